// Each test starts where the command loop starts a command: reading the console, with no
// script pushed and no compile state left by the test before it, whatever the order.
#include <gtest/gtest.h>
#include "support/session_reset.h"

namespace {

class CommandStartForEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { resetToCommandStart(); }
};

const bool isolationInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CommandStartForEachTest);
  return true;
}();

}  // namespace
