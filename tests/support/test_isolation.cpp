// Each test starts from the interpreter's reset, whatever the order; a shuffled run names its
// seed, so the order of a failure can be repeated.
#include <gtest/gtest.h>
#include <cstdio>
#include "support/session_reset.h"

namespace {

class CommandStartForEachTest : public ::testing::EmptyTestEventListener {
  void OnTestIterationStart(const ::testing::UnitTest& unit, int) override {
    if (!GTEST_FLAG_GET(shuffle)) return;
    std::printf("Shuffled with seed %d (--gtest_shuffle --gtest_random_seed=%d repeats the order)\n",
                unit.random_seed(), unit.random_seed());
    std::fflush(stdout);
  }
  void OnTestStart(const ::testing::TestInfo&) override { resetToCommandStart(); }
};

const bool isolationInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CommandStartForEachTest);
  return true;
}();

}  // namespace
