// Which terminal the console talks to, and the stream it writes to.
#include "console/terminal.h"
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
Terminal* installed = nullptr;
}

Terminal* currentTerminal() {
  if (!installed) installed = descriptionDrawsScreens() ? cursesTerminal() : lineTerminal();
  return installed;
}

void setTerminal(Terminal* t) { installed = t; }

FILE* consoleOutput() {
  if (isatty(STDOUT_FILENO)) return stdout;
  // The console is the session's face: it goes where the session's user is, and output
  // redirected elsewhere gets none of its drawing.
  if (FILE* tty = fopen("/dev/tty", "w")) return tty;
  int err = errno;
  fprintf(stderr, "velmo: standard output is not a terminal and the controlling terminal "
                  "(/dev/tty) cannot be opened: %s\n", strerror(err));
  exit(1);
}
