// A counting loop over a:s:b makes as many passes as the range a:s:b has elements, in doubles and
// on the general route.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/frames/frame_state.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

TEST(RangeLoopsTest, PassesAreTheElementsOfTheRange) {
  initVelmoForTests();
  const char* ranges[] = {
      "0:0.1:0.3",  "0:0.1:0.7",   "0:0.2:1.4",   "-1:0.1:0",           "0:0.1:1000.1", "1:-0.1:0.3",
      "0:-0.1:-0.7", "2.2:-0.2:0.2", "0:0.1:0.35", "0:0.1:0.29999999999999", "0:0.25:0.7", "0:3:8.999999999999998",
      "1:5",        "5:-1:1",      "0:0.1:-0.3",
  };
  for (bool doubles : {true, false}) {
    frameState().g_doublesOff = !doubles;
    for (const char* r : ranges) {
      std::string loop = std::string("rl_n = 0; for rl_i = ") + r + ", rl_n = rl_n + 1; end; rl_n == length(" + r + ")";
      EXPECT_EQ(commandOutput(loop, true), std::vector<std::string>{"1"}) << r << (doubles ? " in doubles" : "");
    }
    frameState().g_doublesOff = false;
  }
}

}  // namespace
