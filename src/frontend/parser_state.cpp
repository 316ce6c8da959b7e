// The one instance of the front end's reading state.
#include "frontend/parser_state.h"

constinit ParserState g_parserState{};
