// The sweep of temporaries before each command: what a command leaves unlinked, by any route
// that marks a value temporary, is freed by the next one, and nothing a variable holds is.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/frames/funcstack.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/pools.h"

namespace {

// Records in use, bucket by bucket over the three pools. A temporary the sweep missed stays in
// use for good, so a command run again leaves one more each time.
std::vector<uint32_t> recordCountsInUse() {
  std::vector<uint32_t> u;
  auto add = [&u](PoolBucketStat s) { u.push_back(s.total - s.freeInAll); };
  for (int b = 0; b < REAL_BUCKETS; ++b) add(realPoolStat(b));
  for (int b = 0; b < GMAT_BUCKETS; ++b) add(gmatPoolStat(b));
  add(barePoolStat());
  return u;
}

// What the command loop does before the next command reads its line.
void sweepAsTheCommandLoopDoes() {
  dumpFuncStack();
  cleanTempMats();
}

bool printsError(const std::vector<std::string>& lines) {
  for (const std::string& l : lines)
    if (l.find("Error") != std::string::npos) return true;
  return false;
}

struct SweepCase {
  const char* route;
  const char* setup;    // typed once
  const char* command;  // typed twice: the first run interns its names and sizes the pools
  bool fails;
};

// Each command leaves temporaries behind by one route: most fail after making them, when
// nothing downstream releases them.
const SweepCase kSweepCases[] = {
    {"operator results, error mid-statement", "tswA = [1, 2]", "tswB = (tswA + 1) * (tswA * 2) + [1, 2, 3]", true},
    {"builtin result", "", "tswB = sum([1, 2, 3] * 2) + [1, 2] * [3, 4]", true},
    {"string builder", "", "tswB = sprintf(\"k%d\", 3) + [1, 2] * [1, 2]", true},
    {"user function results",
     "tswF = function (x) -> y, y = [x, x + 1]; end", "tswB = tswF(1) + tswF(2) + [1, 2, 3]", true},
    {"scalar function results from the kept scalar",
     "tswG = function (x) -> y, y = x + 1; end; tswT = 0; for i = 1:5, tswT = tswT + tswG(i); end",
     "tswB = tswG(1) * tswG(2) + [1, 2] * [3, 4]", true},
    {"builtin value call", "tswS = sin", "tswB = tswS([1, 2]) + [1, 2, 3]", true},
    {"partial application",
     "tswP = function (a, b, c) -> y, y = [a, b, c]; end; tswQ = tswP(., 2, .)", "tswB = tswQ(1, 3) + [1, 2]", true},
    {"entry of a temporary list", "", "tswB = ([1, 2], [3, 4, 5])#2 + [1, 2]", true},
    {"entry of a held list", "tswL = ([1, 2], [3, 4, 5])", "tswB = tswL#2 + [1, 2]", true},
    {"item taken out of a list",
     "", "tswM = newlist(0); tswM.append([1, 2]); tswM.append([3, 4]); tswB = tswM.pop() + [1, 2, 3]", true},
    {"hash entry", "tswH = {\"a\" => [1, 2]}", "tswB = tswH@\"a\" + [1, 2, 3]", true},
    {"object method result",
     "tswC = class\n  x = 1\n  common m = function () -> y, y = [parent.x, 2]; end\nend; tswO = tswC.new()",
     "tswB = tswO.m() + [1, 2, 3]", true},
    {"error inside a try block",
     "", "try\n tswB = [1, 2] * [3, 4]\ncatch anything\n tswB = ([5, 6] + 1) * 2\nend", false},
    {"loop of string keys and list appends",
     "tswK = {\"k0\" => 0}; tswK@default = 0",
     "tswN = newlist(0); for i = 1:40, key = sprintf(\"k%d\", (i * 31) % 7); tswK@key = tswK@key + 1; "
     "tswN.append(i % 17); end",
     false},
};

TEST(TempSweepTest, EveryTemporaryACommandLeavesIsFreedByTheNextAndNoMore) {
  initVelmoForTests();
  for (const SweepCase& c : kSweepCases) {
    resetConsole();
    if (*c.setup) runConsole(std::string(c.setup) + "\n");
    auto run = [&c] {
      std::vector<std::string> lines = runConsole(std::string(c.command) + "\n");
      EXPECT_EQ(printsError(lines), c.fails) << c.route;
      sweepAsTheCommandLoopDoes();
    };
    run();
    std::vector<uint32_t> before = recordCountsInUse();
    run();
    run();
    EXPECT_EQ(recordCountsInUse(), before) << c.route;
  }
}

}  // namespace
