// Loops run in doubles that walk a table by position, e = T[i], reading the pair's key and value
// as e#1 and e#2: the same sums, the same pair left in e (refilled or made anew, never one another
// variable shares), the same errors and the same refusals as the general route.
#include <cstdint>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class TablePairWalkRoutesTest : public RouteComparisonTest {};

const char* const kTpTable = "tp_h = {-1 => 0.5, 3 => 4, 5.5 => -0, 1e300 => 7, -0 => 1/0};";

// Number keys and values of every sign and size, the walk's pair left in e; e unset, a number,
// a pair another variable shares (which keeps its own), or a text before the loop.
TEST_F(TablePairWalkRoutesTest, WalksSumAsTheGeneralRouteAndLeaveTheLastPair) {
  const std::string walk =
      "tp_w = 0; for tp_i = 1:tp_h.length\n  tp_e = tp_h[tp_i];\n  tp_w = tp_w + tp_e#2 * tp_e#1 + tp_e#1;\nend";
  for (const char* before : {"clear tp_e;", "tp_e = 5;", "tp_e = tp_h[2]; tp_f = tp_e;", "tp_e = \"pair\";"}) {
    SCOPED_TRACE(before);
    expectAlikeInDoubles({walk, "tp_w", "tp_e", "tp_f"}, true, std::string(kTpTable) + " clear tp_f; " + before);
  }
  // The pair another variable shared is its own still, on both routes.
  for (bool quick : {true, false}) {
    printed({std::string(kTpTable) + " tp_e = tp_h[2]; tp_f = tp_e;", walk}, quick);
    EXPECT_EQ(printed({"[tp_f#1, tp_f#2, tp_e#1]"}, quick), std::vector<std::string>({"3 4 -0"})) << quick;
  }
  // Written as a loop over part of the table, twice, the second refilling the pair the first left.
  expectAlikeInDoubles({"tp_w = 0; for tp_i = 2:4, tp_e = tp_h[tp_i]; tp_w = tp_w + tp_e#2; end", "tp_e",
                        "for tp_i = 4:-1:1, tp_e = tp_h[tp_i]; tp_w = tp_w - tp_e#1; end", "tp_e", "tp_w"},
                       true, kTpTable);
}

// Entries that are no pair of real numbers (a text key, a text or matrix value, a NaN key kept with
// its record), positions that name no entry, and a table that grows as it is walked: each goes on
// or raises as the general route does.
TEST_F(TablePairWalkRoutesTest, OtherEntriesAndPositionsGoTheGeneralWay) {
  const std::string mixed = "tp_m = {1 => 2, \"k\" => 3, 4 => \"v\", 5 => [1, 2], 0/0 => 6, 7 => 8};";
  expectAlikeInDoubles({"tp_w = 0; for tp_i = 1:6, tp_e = tp_m[tp_i]; tp_w = tp_w + tp_e#2; end", "tp_w", "tp_e"},
                       true, mixed);
  expectAlikeInDoubles({"tp_w = 0; for tp_i = 1:6, tp_e = tp_m[tp_i]; if tp_i < 2, tp_w = tp_w + tp_e#1; end, end",
                        "tp_w", "tp_e"},
                       true, mixed);
  for (const char* at : {"tp_i + 1", "tp_i + 0.5", "tp_i - 1", "0/0"}) {
    SCOPED_TRACE(at);
    expectAlikeInDoubles({std::string("tp_w = 0; for tp_i = 1:tp_h.length, tp_e = tp_h[") + at +
                              "]; tp_w = tp_w + tp_e#2; end",
                          "tp_w", "tp_e"},
                         true, std::string(kTpTable) + " tp_e = 0;");
  }
  expectAlikeInDoubles({"for tp_i = 1:6, tp_e = tp_h[tp_i]; tp_h@(100 + tp_i) = tp_e#2 + tp_i; end", "tp_h", "tp_e"},
                       true, kTpTable);
}

// A pair read before the assignment sets it, e read as a whole or given a domain, the table
// replaced, the statement shown: refused, or stopped where e holds no list, as the general route
// answers.
TEST_F(TablePairWalkRoutesTest, OtherUsesOfThePairAreRefusedOrStop) {
  expectAlikeInDoubles({"tp_w = 0; for tp_i = 1:3, tp_w = tp_w + tp_e#2; tp_e = tp_h[tp_i]; end", "tp_w", "tp_e"},
                       false, std::string(kTpTable) + " tp_e = 5;");
  // An assignment a pass may skip: e may hold anything at the read.
  for (const char* before : {"tp_e = 5;", "tp_e = tp_h[5];"})
    expectAlikeInDoubles({"tp_w = 0; for tp_i = 1:3, if tp_i > 1, tp_e = tp_h[tp_i]; end; tp_w = tp_w + tp_e#2; end",
                          "tp_w", "tp_e"},
                         false, std::string(kTpTable) + " " + before);
  expectAlikeInDoubles({"for tp_i = 1:3, tp_d = tp_h[tp_i]; tp_w = tp_d#2; end", "tp_d", "tp_w"}, false,
                       std::string(kTpTable) +
                           " clear tp_d; tp_p = function (x) -> y, y = length(x) < 2; end; tp_d = 0 in tp_p;");
  expectBothRoutesAlike({{kTpTable, "for tp_i = 1:3, tp_e = tp_h[tp_i]; tp_x = tp_e; end", "tp_x"},
                         {kTpTable, "for tp_i = 1:3, tp_e = tp_h[tp_i]; tp_n = #tp_e; end", "tp_n"},
                         {kTpTable, "for tp_i = 1:3, tp_e = tp_h[tp_i]; tp_n = tp_e + 1; end", "tp_n"},
                         {kTpTable, "for tp_i = 1:3, tp_e = tp_h[tp_i]; tp_h = 5; end", "tp_h", "tp_e"},
                         {kTpTable, "for tp_i = 1:2\n  tp_e = tp_h[tp_i]\nend"}});
}

// Stopped by the interrupt in a long walk: e holds a pair of the table on both routes, and the sum
// is the walk's sum over the entries it passed.
TEST_F(TablePairWalkRoutesTest, AnInterruptLeavesAPairOfTheTable) {
  const uint64_t polls[] = {1, 3, 2000};
  expectInterruptedBothWays(
      "tp_g = {0 => 0}; for tp_k = 1:50, tp_g@tp_k = tp_k * tp_k; end; tp_w = 0; tp_e = tp_g[1];",
      "for tp_i = 1:1e12, tp_e = tp_g[1 + tp_i % 51]; tp_w = tp_w + tp_e#2 - tp_e#1 * tp_e#1; end", polls,
      [](const Stopped& stopped) {
        std::vector<std::string> after =
            printed({"[tp_w, tp_g@(tp_e#1) == tp_e#2, #tp_e]"}, stopped.quick);
        EXPECT_EQ(after, std::vector<std::string>({"0 1 2"}));
      });
}

}  // namespace
