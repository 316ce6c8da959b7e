// Start-up of the whole system once per test process, over a fake terminal.
#include "support/velmo_env.h"
#include "startup/startup.h"
#include "console/terminal.h"
#include "frontend/globals.h"

FakeTerminal& testTerminal() {
  static FakeTerminal term(24, 80);
  return term;
}

namespace {
bool started = false;
int globalsAtStart = 0;
}

int startupGlobalCount() { return globalsAtStart; }

bool velmoStarted() { return started; }

void initVelmoForTests() {
  if (started) return;
  started = true;
  setTerminal(&testTerminal());
  initialize();
  publishPaths("/opt/velmo-test-rt");
  globalsAtStart = globalCount();
}
