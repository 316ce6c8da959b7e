// Each test starts from the interpreter's reset, whatever the order; a shuffled run names its
// seed, so the order of a failure can be repeated.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "support/session_reset.h"

namespace {

class CommandStartForEachTest : public ::testing::EmptyTestEventListener {
  void OnTestIterationStart(const ::testing::UnitTest& unit, int) override {
    if (!GTEST_FLAG_GET(shuffle)) return;
    // A shard's order needs its place among the shards too.
    const char* shard = std::getenv("GTEST_SHARD_INDEX");
    const char* shards = std::getenv("GTEST_TOTAL_SHARDS");
    std::string env = shard && shards ? std::string("GTEST_TOTAL_SHARDS=") + shards + " GTEST_SHARD_INDEX=" + shard + " " : "";
    std::printf("Shuffled with seed %d (%svelmo_tests --gtest_shuffle --gtest_random_seed=%d repeats the order)\n",
                unit.random_seed(), env.c_str(), unit.random_seed());
    std::fflush(stdout);
  }
  void OnTestStart(const ::testing::TestInfo&) override { resetToCommandStart(); }
};

const bool isolationInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CommandStartForEachTest);
  return true;
}();

}  // namespace
