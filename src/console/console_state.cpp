// The one instance of the console's state.
#include "console/console_state.h"

constinit ConsoleState g_consoleState{};
