// Function bodies run in doubles writing a global table at a number key: the entry written where
// the table lies, and taken back when the run gives the call up (or a loop stops in the statement
// that called it), so the general way, running it again, writes it once; a table held elsewhere
// too, or a global holding no table, sends the call the general way before anything is written.
#include <string>
#include <vector>
#include "runtime/compile/scalar_print.h"
#include "support/route_comparison.h"

namespace {

class TableWriteBodyRoutesTest : public RouteComparisonTest {};

// A memoised recursion compiles whole, its write one operation, and leaves the same table: the
// same entries in the same order, as the keys and values listed show.
TEST_F(TableWriteBodyRoutesTest, AMemoisedRecursionWritesItsTable) {
  const std::string define =
      "global.tw_k = {-1 => 0}; global.tw_k@default = -1; global.tw_w = 0; "
      "global.tw_w = function (n, k) -> c, if n == 0, c = 1; elseif n < 0 || k == 0, c = 0; "
      "else c = tw_k@(n * 64 + k); if c < 0, c = (tw_w(n, k - 1) + tw_w(n - k, k)) % 1009; "
      "global.tw_k@(n * 64 + k) = c; end, end, end;";
  std::string text = compiledProgramsOf({define, "tw_w(6, 6)"});
  EXPECT_NE(text.find("GHPUT"), std::string::npos) << text;
  EXPECT_EQ(text.find("refused"), std::string::npos) << text;
  expectAlikeInDoubles({"tw_w(40, 40)", "tw_k", "tw_s = 0; for tw_i = 1:30, tw_s = tw_s + tw_w(tw_i, 3); end; tw_s",
                        "tw_k"},
                       true, define);
}

// Keys at the edges of the numbers: NaN (kept with its record), -0 and 0 (one key), the
// infinities, a number past 2^53, fractions, whole numbers that the table's number part holds;
// then the same writes taken back by a give-up at the end of the call.
TEST_F(TableWriteBodyRoutesTest, KeysAtTheEdgesOfTheNumbers) {
  const std::string define =
      "global.tw_x = {0 => 1, 3 => 2}; tw_k = function (z) -> y, global.tw_x@(0/0) = 1; global.tw_x@(-0) = 2; "
      "global.tw_x@(1/0) = 3; global.tw_x@(-1/0) = 4; global.tw_x@(2^53 + 2) = 5; global.tw_x@0.1 = 6; "
      "global.tw_x@(0/0) = 7; for i = 1:12, global.tw_x@i = i * 10; end; y = tw_x@(-0) + tw_x@(1/0) + sqrt(z); end;";
  expectAlikeInDoubles({"tw_k(4)", "tw_x", "[tw_x@0, tw_x@(-0), tw_x@(2^53 + 2), tw_x@7]"}, true, define);
  expectAlikeInDoubles({"tw_k(-4)", "tw_x", "tw_k(-4)", "tw_x"}, true, define);
}

// A body that writes and then gives up (an entry of text read after the write, a call past the
// depth limit, a square root that would be complex): the counter it adds to counts once, a new
// key is not left twice nor out of its place, an entry of text it overwrote is the general way's
// to overwrite, and a number shared with a variable stays the variable's.
TEST_F(TableWriteBodyRoutesTest, AWriteIsTakenBackWhereTheRunGivesUp) {
  const std::string define =
      "global.tw_t = {0 => 0, 5 => \"x\", 6 => 2.5, 7 => \"q\"}; tw_v = 4.25; global.tw_t@8 = tw_v; "
      "tw_f = function (k) -> y, global.tw_t@0 = tw_t@0 + 1; global.tw_t@(k + 100) = k; "
      "global.tw_t@7 = k / 2; global.tw_t@8 = k; y = tw_t@k; y = sqrt(y - 1); end; "
      "global.tw_d = 0; global.tw_d = function (n) -> c, if n == 0, c = 0; else global.tw_t@0 = tw_t@0 + 1; "
      "c = tw_d(n - 1) + 1; end, end;";
  expectAlikeInDoubles({"tw_f(6)", "tw_t", "tw_v"}, true, define);
  expectAlikeInDoubles({"tw_f(5)", "tw_t", "tw_v", "tw_f(0)", "tw_t", "tw_f(6)", "tw_t"}, true, define);
  expectAlikeInDoubles({"tw_d(50)", "tw_t@0", "tw_d(3000)", "tw_t@0", "tw_t"}, true, define);
  // Entries written again and again in a loop, new keys among them, and a give-up at the end:
  // every one of them back as it was before the general way runs the call.
  const std::string loops =
      "global.tw_l = {0 => 0, 1 => \"s\"}; tw_e = function (n, z) -> y, for i = 1:n, "
      "global.tw_l@0 = tw_l@0 + 1; global.tw_l@(100 + i % 3) = i; global.tw_l@1 = i; end; y = sqrt(z); end;";
  expectAlikeInDoubles({"tw_e(1000, 4)", "tw_l", "tw_e(1000, -4)", "tw_l"}, true, loops);
  // More globals written in turn than the run keeps the records of: each kept or taken back.
  const std::string globals =
      "global.tw_g1 = 0; global.tw_g2 = 0; global.tw_g3 = 0; global.tw_g4 = 0; global.tw_g5 = 0; global.tw_g6 = 0; "
      "tw_r6 = function (n, z) -> y, for i = 1:n, global.tw_g1 = tw_g1 + 1; global.tw_g2 = tw_g2 + 2; "
      "global.tw_g3 = tw_g3 + 3; global.tw_g4 = tw_g4 + 4; global.tw_g5 = tw_g5 + 5; global.tw_g6 = tw_g6 + i; end; "
      "y = sqrt(z); end;";
  const std::string shown = "[tw_g1, tw_g2, tw_g3, tw_g4, tw_g5, tw_g6]";
  expectAlikeInDoubles({"tw_r6(300, 4)", shown, "tw_r6(300, -4)", shown}, true, globals);
}

// A loop calling a body that writes: where a later call of the same statement gives up, the
// statement runs again the general way with the first call's writes taken back; where a later
// statement stops, the writes of the statements done stay.
TEST_F(TableWriteBodyRoutesTest, ALoopStoppedInAStatementRunsItAgainOnce) {
  const std::string define =
      "global.tw_c = {1 => 0, 2 => 0, 3 => 9, 4 => -4, 5 => 1}; "
      "tw_g = function (k) -> y, global.tw_c@1 = tw_c@1 + k; y = k; end; "
      "tw_h = function (k) -> y, global.tw_c@2 = tw_c@2 + 1; y = sqrt(tw_c@(k + 2)); end; tw_m = [1, 2];";
  expectAlikeInDoubles({"tw_s = 0; for tw_i = 1:3, tw_s = tw_s + tw_g(tw_i) + tw_h(tw_i); end; tw_s", "[tw_c@1, tw_c@2]"}, true,
                       define);
  expectAlikeInDoubles({"tw_s = 0; for tw_i = 1:3, tw_s = tw_s + tw_g(tw_i); tw_x = tw_m[tw_i]; end; tw_s", "[tw_c@1, tw_c@2]"},
                       true, define);
  expectAlikeInDoubles({"tw_s = 0; for tw_i = 1:4, if tw_g(tw_i) > 2, tw_s = tw_s + tw_m[tw_i]; end, end; tw_s", "[tw_c@1, tw_c@2]"},
                       true, define);
  // A set's add and a list's append compile to operations of their own: one whose argument
  // calls a writer gives up there and runs again once; one that calls none gives up after a
  // writer's statement, whose writes stay.
  const std::string members = define + " tw_v = newlist(0); tw_v.append(1); tw_v.append(\"b\"); tw_v.append(3);";
  expectAlikeInDoubles({"tw_S = {-1}; tw_L = newlist(0); for tw_i = 1:3, tw_S.add(tw_h(tw_i)); tw_L.append(tw_h(tw_i)); end; "
                        "[length(tw_S), length(tw_L)]",
                        "[tw_c@1, tw_c@2]"},
                       true, members);
  expectAlikeInDoubles({"tw_S = {-1}; tw_s = 0; for tw_i = 1:3, tw_s = tw_s + tw_g(tw_i); tw_S.add(tw_v#tw_i); end; "
                        "[tw_s, length(tw_S)]",
                        "[tw_c@1, tw_c@2]"},
                       true, members);
  // A global count the first statement's call made a number of its own for, written again by
  // the second statement after a table write, before that statement gives up: both back.
  const std::string counts = define + " global.tw_n = 0; tw_a = function (k) -> y, global.tw_n = tw_n + 1; y = k; end;";
  expectAlikeInDoubles({"tw_s = 0; for tw_i = 1:3, tw_s = tw_s + tw_a(tw_i); tw_s = tw_s + tw_g(tw_i) + tw_a(tw_i) + "
                        "tw_h(tw_i); end; tw_s",
                        "[tw_n, tw_c@1, tw_c@2]"},
                       true, counts);
}

// The table held by another variable too, the global replaced by a number, by text, by a list,
// and a table put back: the general way copies or refuses as it does, and the body runs in
// doubles again once the table is the global's alone.
TEST_F(TableWriteBodyRoutesTest, ATableHeldElsewhereOrReplaced) {
  const std::string define =
      "global.tw_u = {1 => 1}; tw_p = function (k) -> y, global.tw_u@k = k * 3; y = tw_u@k; y = y + 1; end;";
  expectAlikeInDoubles({"tw_held = tw_u;", "tw_p(2)", "tw_held", "tw_u", "clear tw_held", "tw_p(3)", "tw_u"}, true,
                       define);
  expectAlikeInDoubles({"global.tw_u = 3;", "tw_p(2)", "global.tw_u = \"abc\";", "tw_p(2)", "global.tw_u = (1, 2);",
                        "tw_p(2)", "global.tw_u = {2 => 0};", "tw_p(2)", "tw_u"},
                       true, define);
}

// Stopped by the interrupt in a loop of calls that each write two entries: the two counts agree
// or the second lags by one, the way the general route leaves them.
TEST_F(TableWriteBodyRoutesTest, AnInterruptLeavesTheWritesDone) {
  const uint64_t polls[] = {1, 3, 2000};
  expectInterruptedBothWays(
      "global.tw_q = {1 => 0, 2 => 0}; tw_r = function (k) -> y, global.tw_q@1 = tw_q@1 + 1; "
      "global.tw_q@2 = tw_q@2 + 1; y = k; end; tw_s = 0;",
      "for tw_i = 1:1e12, tw_s = tw_s + tw_r(tw_i); end;", polls, [](const Stopped& stopped) {
        std::vector<std::string> after =
            printed({"tw_q@1 - tw_q@2 >= 0 && tw_q@1 - tw_q@2 <= 1"}, stopped.quick);
        EXPECT_EQ(after, std::vector<std::string>({"1"})) << stopped.polls;
      });
}

}  // namespace
