// Start-up of the whole system once per test process, over a fake terminal.
#pragma once
#include "support/fake_terminal.h"

FakeTerminal& testTerminal();
// Installs the fake terminal and runs the real start-up once; safe to call from every test.
void initVelmoForTests();
// Whether the start-up has run in this process.
bool velmoStarted();
