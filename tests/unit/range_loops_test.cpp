// A counting loop over a:s:b makes as many passes as the range a:s:b has elements, in doubles and
// on the general route, at top level and nested in other loops.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/compile/scalar_runner.h"
#include "runtime/frames/frame_state.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

const char* const kLoopRanges[] = {
    "0:0.1:0.3",  "0:0.1:0.7",   "0:0.2:1.4",   "-1:0.1:0",           "0:0.1:1000.1", "1:-0.1:0.3",
    "0:-0.1:-0.7", "2.2:-0.2:0.2", "0:0.1:0.35", "0:0.1:0.29999999999999", "0:0.25:0.7", "0:3:8.999999999999998",
    "1:5",        "5:-1:1",      "0:0.1:-0.3",  "0:0.1:2",            "1:-0.3:-2",
};

TEST(RangeLoopsTest, PassesAreTheElementsOfTheRange) {
  initVelmoForTests();
  for (bool doubles : {true, false}) {
    frameState().g_doublesOff = !doubles;
    for (const char* r : kLoopRanges) {
      std::string loop = std::string("rl_n = 0; for rl_i = ") + r + ", rl_n = rl_n + 1; end; rl_n == length(" + r + ")";
      EXPECT_EQ(commandOutput(loop, true), std::vector<std::string>{"1"}) << r << (doubles ? " in doubles" : "");
    }
    frameState().g_doublesOff = false;
  }
}

// A loop nested in another that runs in doubles prepares its limits inside that run, not on the
// general route: each pass of the outer loop counts the inner range as the range counts itself,
// and leaves the counter where the general route leaves it.
TEST(RangeLoopsTest, NestedLoopsMakeAsManyPassesAsTheirRanges) {
  initVelmoForTests();
  // Each wraps the inner loop `for rl_j = R, rl_n = rl_n + 1; end` so that it runs three times.
  const char* const wrappers[] = {
      "for rl_o = 1:3, %s end",
      "for rl_o = 0.5:0.5:1.5, %s end",
      "for rl_o = 3:-1:1, if rl_o == 9, break; end; %s end",
      "rl_o = 0; while rl_o < 3, rl_o = rl_o + 1; %s end",
      "rl_o = 0; do rl_o = rl_o + 1; %s until rl_o >= 3;",
      "for rl_o = 1:3, for rl_p = 1:1, %s end; end",
  };
  for (const char* w : wrappers)
    for (const char* r : kLoopRanges) {
      std::string inner = std::string("for rl_j = ") + r + ", rl_n = rl_n + 1; end;";
      std::string outer = w;
      outer.replace(outer.find("%s"), 2, inner);
      std::string command = "rl_n = 0; " + outer + " rl_n == 3 * length(" + r + ")";
      std::vector<std::string> counter[2];
      for (bool doubles : {true, false}) {
        frameState().g_doublesOff = !doubles;
        uint64_t before = scalarRunsMade();
        EXPECT_EQ(commandOutput(command, true), std::vector<std::string>{"1"})
            << outer << (doubles ? " in doubles" : "");
        if (doubles) {
          EXPECT_GT(scalarRunsMade(), before) << outer;
        }
        // The counter ends one step past the last element, the same double both ways.
        counter[doubles] = commandOutput("printf(\"%.17g\", rl_j)", true);
        frameState().g_doublesOff = false;
      }
      EXPECT_EQ(counter[1], counter[0]) << outer;
    }
}

}  // namespace
