// Function bodies run in doubles reading a global table at a number key: the entry, or the
// table's default, read where the table stands at each read; a missing entry, one of another
// kind, or a global holding no table sends the call the general way, which prints what it prints.
#include <string>
#include <vector>
#include "runtime/compile/scalar_loop.h"
#include "runtime/compile/scalar_print.h"
#include "support/route_comparison.h"

namespace {

class TableReadBodyRoutesTest : public RouteComparisonTest {};

// The read compiles to one operation taking the key and the global's index.
TEST_F(TableReadBodyRoutesTest, AReadIsOneOperation) {
  std::string text = compiledProgramsOf({"global.tb_t = {2 => 5}; tb_f = function (x) -> y, y = tb_t@(x * 2); y = y + 1; end; tb_f(1)"});
  EXPECT_NE(text.find("GHGET"), std::string::npos) << text;
  EXPECT_EQ(text.find("refused"), std::string::npos) << text;
}

// Present keys, a default, keys of fractions and negatives, NaN and infinite entries; a missing
// key with no default, a key whose entry is text or a matrix, a default that is text: the
// general route's error, with its text and place, or its answer.
TEST_F(TableReadBodyRoutesTest, EntriesPresentAbsentAndOfOtherKinds) {
  const std::string define =
      "global.tb_t = {1 => 0.1, -2 => 1e300, 2.5 => 0/0, 7 => 1/0, 8 => \"w\", 9 => [1, 2]}; "
      "tb_f = function (k) -> y, y = tb_t@k; y = y * 3; end; "
      "tb_s = function (n) -> y, y = 0; for i = 1:n, e = tb_t@(i - 3); y = y + e; end; end;";
  expectAlikeInDoubles({"sprintf(\"%.17g %.17g %.17g %.17g\", tb_f(1), tb_f(-2), tb_f(2.5), tb_f(7))"}, true, define);
  // Each call starts its run, which gives the call up to the general route at the read.
  expectAlikeInDoubles({"tb_f(3)", "tb_f(8)", "tb_f(9)", "tb_s(4)", "tb_s(5)"}, true, define);
  expectAlikeInDoubles({"global.tb_t@default = -1.25;", "sprintf(\"%.17g %.17g %.17g\", tb_f(3), tb_s(6), tb_f(1))"}, true, define);
  expectAlikeInDoubles({"global.tb_t@default = \"d\";", "tb_f(3)", "sprintf(\"%.17g\", tb_f(-2))"}, true, define);
}

// The table replaced between calls by a list, a number, text, another table, a set; an entry
// written between calls, by a command and by a loop, then read.
TEST_F(TableReadBodyRoutesTest, TheTableReplacedOrWrittenBetweenCalls) {
  const std::string define = "global.tb_u = {3 => 4}; tb_g = function (k) -> y, y = tb_u@k; y = y + 0.5; end;";
  expectAlikeInDoubles({"tb_g(3)", "global.tb_u = (1, 2, 3);", "tb_g(3)", "global.tb_u = 3;", "tb_g(3)",
                        "global.tb_u = \"abc\";", "tb_g(3)", "global.tb_u = {3 => 9.75};", "tb_g(3)",
                        "global.tb_u = {3, 4};", "tb_g(3)"},
                       true, define);
  expectAlikeInDoubles({"tb_g(3)", "global.tb_u@5 = 2.25;", "tb_g(5)", "global.tb_u@3 = \"x\";", "tb_g(3)",
                        "for tb_i = 1:4, global.tb_u@tb_i = tb_i / 3; end", "sprintf(\"%.17g %.17g\", tb_g(3), tb_g(4))",
                        "tb_s = 0; for tb_i = 1:4, tb_s = tb_s + tb_g(tb_i); end; sprintf(\"%.17g\", tb_s)"},
                       true, define);
}

// Recursion reading a table of earlier answers at composite keys, called from a loop; the same
// recursion when one entry holds text part way down.
TEST_F(TableReadBodyRoutesTest, RecursionReadingATable) {
  const std::string define =
      "global.tb_m = {0 => 0.5}; for tb_n = 1:12, global.tb_m@(tb_n * 64 + 1) = tb_n / 3; end; "
      "global.tb_w = 0; global.tb_w = function (n) -> c, if n < 2, c = n; "
      "else c = tb_m@(n * 64 + 1); c = c + tb_w(n - 1) / 7; end; end;";
  expectAlikeInDoubles({"tb_z = 0; for tb_i = 1:12, tb_z = tb_z + tb_w(tb_i); end; sprintf(\"%.17g\", tb_z)"},
                       true, define);
  expectAlikeInDoubles({"global.tb_m@(10 * 64 + 1) = \"q\";", "tb_w(12)", "global.tb_m@(10 * 64 + 1) = [];", "tb_w(12)"},
                       true, define);
}

// Stopped by the interrupt in a loop calling a body that reads a table: the total is whole.
TEST_F(TableReadBodyRoutesTest, AnInterruptStopsTheLoopWhole) {
  const uint64_t polls[] = {1, 3, 2000};
  expectInterruptedBothWays("global.tb_v = {0 => 3}; for tb_j = 1:4, global.tb_v@tb_j = tb_j * 3; end; "
                            "tb_h = function (k) -> y, y = tb_v@(k % 5); y = y * 2; end; tb_s = 0;",
                            "for tb_i = 1:1e12, tb_s = tb_s + tb_h(tb_i); end;", polls, [](const Stopped& stopped) {
                              std::vector<std::string> after =
                                  printed({"tb_s % 6 == 0 && tb_s >= 0"},
                                          stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"1"})) << stopped.polls;
                            });
}

}  // namespace
