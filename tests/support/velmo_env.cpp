// Start-up of the whole system once per test process, over a fake terminal.
#include "support/velmo_env.h"
#include "console/terminal.h"
#include "startup/session.h"

FakeTerminal& testTerminal() {
  static FakeTerminal term(24, 80);
  return term;
}

bool velmoStarted() { return interpreterStarted(); }

void initVelmoForTests() {
  if (interpreterStarted()) return;
  setTerminal(&testTerminal());
  // Fixed seeds: a script whose output depends on the draws passes or fails every time.
  startInterpreter({"/opt/velmo-test-rt", false, 1});
}
