// Interrupts for the tests: raised as Ctrl-C would raise them, and taken at a counted poll, so
// that where a command stops is the same on any machine and at any speed.
#pragma once
#include <cstdint>
#include <gtest/gtest.h>
#include "core/exits.h"
#include "support/fake_terminal.h"
#include "support/session_reset.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"

// The interrupt raised as the object is made and taken by the poll after `passed` polls, those of
// the key loop typing the command included: where a command stops is the same on any machine
// and at any speed. Gone, it lowers an interrupt no poll took.
class InterruptAtPoll {
 public:
  explicit InterruptAtPoll(uint64_t passed) { raiseInterruptAfterPolls(passed); }
  ~InterruptAtPoll() { clearInterrupt(); }
  InterruptAtPoll(const InterruptAtPoll&) = delete;
  InterruptAtPoll& operator=(const InterruptAtPoll&) = delete;
};

// The interrupt raised as the last key of the command is read and taken by the poll after
// `passed` polls from there: the count starts where the command does, whatever its length (and
// a Ctrl-C while a key is read would take that key). Gone, it lowers an interrupt no poll took.
class InterruptAfterLastKey {
 public:
  explicit InterruptAfterLastKey(uint64_t passed) {
    testTerminal().onLastKey = [this, passed] {
      raiseInterruptAfterPolls(passed);
      raised_ = true;
    };
  }
  ~InterruptAfterLastKey() {
    testTerminal().onLastKey = nullptr;
    clearInterrupt();
  }
  // Whether the command took the interrupt: raised and lowered by a poll, not still waiting.
  bool taken() const { return raised_ && g_interruptPending == 0; }
  InterruptAfterLastKey(const InterruptAfterLastKey&) = delete;
  InterruptAfterLastKey& operator=(const InterruptAfterLastKey&) = delete;

 private:
  bool raised_ = false;
};

// Counts that stop a long loop some thousand polls in, and at the seven polls after: each stop
// falls at another place of the pass it meets, and each is the same on every run.
constexpr uint64_t kLoopStops[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007};

// Tests that interrupt commands at the console: the parse state and the console start clean, and
// no interrupt is left pending after.
class InterruptedConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetParseState();
    resetConsole();
  }
  void TearDown() override {
    clearInterrupt();
    resetParseState();
  }
};
