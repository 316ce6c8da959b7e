// The one instance of the front end's reading state.
#include "frontend/parser_state.h"

ParserState g_parserState;
