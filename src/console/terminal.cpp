// Which terminal the console talks to: the curses one unless a test installed another.
#include "console/terminal.h"

namespace {
Terminal* installed = nullptr;
}

Terminal* currentTerminal() { return installed ? installed : cursesTerminal(); }

void setTerminal(Terminal* t) { installed = t; }
