// Loops run in doubles reading an entry of a table a variable holds under a literal text key
// (t@"weight"), and measuring one under a literal key (length(t@"name") + 1): each read where the
// table stands at that pass; an entry of another kind, an absent key, a measuring builtin
// rebound mid-loop or a table replaced sends the pass the general way, which prints what it prints.
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class TableEntryLoopRoutesTest : public RouteComparisonTest {};

// Each read and measure is one operation of the loop, which is not refused.
TEST_F(TableEntryLoopRoutesTest, ReadsAndMeasuresAreOperations) {
  std::string text = compiledProgramsOf(
      {"tl_t = {\"w\" => 5, \"n\" => \"abc\"}; tl_s = 0; "
       "for tl_i = 1:3, tl_x = length(tl_t@\"n\") + 1; tl_s = tl_s + tl_t@\"w\" + tl_x; end; tl_s"});
  EXPECT_NE(text.find("HGETT"), std::string::npos) << text;
  EXPECT_NE(text.find("HDIM"), std::string::npos) << text;
  EXPECT_EQ(text.find("loop refused"), std::string::npos) << text;
}

// Entries of every kind read and measured under text and number literals, the default for an
// absent key, in a function's loop (the bench's shape) and at the command line; the entry made
// text, a list or a matrix, or taken out, mid-loop by a call; the table replaced by a list, a
// number and another table mid-loop; length rebound to a user function and to another builtin
// mid-loop: the general route's answer or its error, with its text and place.
TEST_F(TableEntryLoopRoutesTest, EntriesOfEveryKindAndChangesMidLoop) {
  const std::string define =
      "tl_t = {\"w\" => 0.1, \"n\" => \"abcd\", \"i\" => 7Z, \"m\" => [1, 2, 3; 4, 5, 6], 3 => \"xy\", "
      "\"e\" => \"\", \"l\" => (1, 2), \"z\" => 1/0};"
      "tl_f = function (t, n) -> s, s = 0; for i = 1:n, s = s + t@\"w\"; end; end; "
      "tl_g = function (t, n) -> s, s = 0; for i = 1:n, x = length(t@\"n\") + 1; s = s + x; end; end;";
  const std::vector<std::string> cases[] = {
      {"tl_s = 0; for tl_i = 1:4, tl_s = tl_s + tl_t@\"w\" * tl_i; end; sprintf(\"%.17g\", tl_s)",
       "tl_s = 0; for tl_i = 1:2, tl_s = tl_s + tl_t@\"z\"; end; tl_s",
       "tl_s = 0; for tl_i = 1:2, tl_s += length(tl_t@\"n\") + nrows(tl_t@\"m\") + ncols(tl_t@\"m\"); "
       "tl_s = tl_s + length(tl_t@3) * 10 + length(tl_t@\"e\") + length(tl_t@\"i\") + length(tl_t@\"w\"); end; tl_s",
       "sprintf(\"%.17g %.17g\", tl_f(tl_t, 3), tl_g(tl_t, 3))"},
      // Kinds the reads take no number from, absent keys with and without a default.
      {"tl_s = 0; for tl_i = 1:2, tl_s = tl_s + tl_t@\"n\"; end; tl_s",
       "tl_s = 0; for tl_i = 1:2, tl_s = tl_s + tl_t@\"m\"; end; tl_s",
       "tl_s = 0; for tl_i = 1:2, tl_s = tl_s + tl_t@\"absent\"; end; tl_s",
       "tl_s = 0; for tl_i = 1:2, tl_s += length(tl_t@\"l\"); end; tl_s",
       "tl_s = 0; for tl_i = 1:2, tl_s += length(tl_t@\"absent\"); end; tl_s",
       "tl_t@default = 2.5; tl_s = 0; for tl_i = 1:2, tl_s = tl_s + tl_t@\"absent\" + length(tl_t@\"gone\"); end; tl_s",
       "tl_f({\"w\" => \"q\"}, 2)", "tl_g({\"n\" => newlist(3)}, 2)", "tl_f(5, 2)", "tl_g((1, 2), 2)"},
      // Changed mid-loop by a function run in doubles: an entry under a number key, and the
      // global the measuring builtin is called through made a number (which multiplies).
      {"global.tl_h = {\"w\" => 1, 3 => \"ab\"}; global.tl_c = 0; global.tl_c = function (k) -> y, y = 0; "
       "if k == 2, global.tl_h@3 = k * 2; end; end; tl_s = 0; "
       "tl_p = function (t, n) -> s, s = 0; for i = 1:n, s = s + t@\"w\" + length(t@3) + tl_c(i); end; end; "
       "tl_u = tl_h; tl_p(tl_h, 4)", "tl_p(tl_u, 4)", "[tl_h@3, length(tl_u@3)]"},
      // The builtin comes back as the last command, so that both routes start alike.
      {"tl_keep = length; tl_r = function (k) -> y, y = 0; if k == 2, global.length = 100; end; end; tl_s = 0; "
       "for tl_i = 1:3, tl_s += length(tl_t@\"w\") + tl_r(tl_i); end; tl_s", "global.length = tl_keep;",
       "tl_s = 0; for tl_i = 1:3, tl_s += length(tl_t@\"n\") + tl_r(tl_i); end; tl_s", "global.length = tl_keep;"},
  };
  for (const auto& commands : cases) expectAlikeInDoubles(commands, true, define);
}

// Stopped by the interrupt in a loop reading and measuring entries: the sum is whole.
TEST_F(TableEntryLoopRoutesTest, AnInterruptStopsTheLoopWhole) {
  const uint64_t polls[] = {1, 3, 2000};
  expectInterruptedBothWays("tl_v = {\"w\" => 2, \"n\" => \"abcd\"}; tl_s = 0;",
                            "for tl_i = 1:1e12, tl_s = tl_s + tl_v@\"w\" + length(tl_v@\"n\"); end;", polls,
                            [](const Stopped& stopped) {
                              std::vector<std::string> after = printed({"tl_s % 6 == 0 && tl_s >= 0"}, stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"1"})) << stopped.polls;
                            });
}

// A variable given a table's list under a text literal in a loop (p = t@"parts"; #p, p#k) is
// one operation; the loop is not refused for the variable holding a list.
TEST_F(TableEntryLoopRoutesTest, AListEntryTakenIntoAVariableIsAnOperation) {
  std::string text = compiledProgramsOf(
      {"tl_t = {\"p\" => (4, 5, 6), \"w\" => 2}; tl_s = 0; "
       "for tl_i = 1:3, tl_p = tl_t@\"p\"; tl_s = tl_s + #tl_p * tl_p#2; end; tl_s"});
  EXPECT_NE(text.find("HLIST"), std::string::npos) << text;
  EXPECT_NE(text.find("ELEN"), std::string::npos) << text;
  EXPECT_EQ(text.find("loop refused"), std::string::npos) << text;
}

// The list entry taken into a variable and read by #p and p#k: in a function's loop (the bench's
// shape) and at the command line; items of every kind; the entry made a number, text, a matrix,
// another kind or absent, the table's default a list for an absent key; the variable read before
// the loop takes it, given a domain, or changed after the loop (the table keeps its own list); a
// table grown mid-loop: the general route's answer or its error.
TEST_F(TableEntryLoopRoutesTest, AListEntryTakenIntoAVariable) {
  const std::string define =
      "tl_L = (1.5, \"ab\", (7, 8), [1, 2; 3, 4], 5Z, {\"k\" => 1}); "
      "tl_t = {\"p\" => tl_L, \"q\" => newlist(0), \"n\" => 4, \"s\" => \"abc\"}; "
      "tl_f = function (t, n) -> s, s = 0; for i = 1:n, p = t@\"p\"; s = s + #p; end; end; "
      "tl_g = function (t, k) -> s, s = 0; for i = 1:3, p = t@\"p\"; s = s + #p * i + p#k; end; end;";
  const std::vector<std::string> cases[] = {
      {"[tl_f(tl_t, 5), tl_g(tl_t, 1), tl_g(tl_t, 5)]", "tl_g(tl_t, 2)", "tl_g(tl_t, 3)", "tl_g(tl_t, 9)",
       "tl_s = 0; for tl_i = 1:4, tl_p = tl_t@\"q\"; tl_s = tl_s + #tl_p + tl_i; end; [tl_s, #tl_p]",
       "tl_p.append(3); [#tl_p, #(tl_t@\"q\")]", "tl_p = 7; tl_f(tl_t, 2) + tl_p"},
      // Entries the route takes no list from, and a default list for an absent key.
      {"tl_s = 0; for tl_i = 1:2, tl_p = tl_t@\"p\"; tl_s = tl_s + #tl_p; tl_p = tl_t@\"n\"; end; tl_s",
       "tl_f(tl_t, 0)", "tl_f({\"p\" => 3}, 2)", "tl_f({\"p\" => \"abc\"}, 2)", "tl_f({\"x\" => 1}, 2)",
       "tl_d = {\"x\" => 1}; tl_d@default = (1, 2, 3); tl_f(tl_d, 2)", "tl_f(tl_L, 2)"},
      // The table grown past its buckets and number part mid-loop, one of its number keys equal to
      // the text key ("p" is 112), which makes the entry a number; two variables given the one
      // list, one of them changed after the loop.
      {"tl_u = {\"p\" => (1, 2)}; tl_s = 0; for tl_i = 1:300, tl_p = tl_u@\"p\"; tl_u@(tl_i * 7) = tl_i; "
       "tl_s = tl_s + #tl_p * tl_u@(tl_i * 7); end; [tl_s, tl_u@2100, #tl_p]",
       "tl_u = {\"p\" => tl_L, \"r\" => tl_L}; tl_s = 0; for tl_i = 1:2, tl_p = tl_u@\"p\"; tl_q = tl_u@\"r\"; "
       "tl_s = tl_s + #tl_p + #tl_q; end; tl_p#1 = 9; [tl_s, tl_p#1, tl_q#1, (tl_u@\"p\")#1, tl_L#1]"},
  };
  for (const auto& commands : cases) expectAlikeInDoubles(commands, true, define);
  // Read before the loop first takes it (what the variable held, then the list), or given a
  // domain: refused, the general route's answers.
  expectAlikeInDoubles({"tl_p = (9, 9); tl_s = 0; for tl_i = 1:3, tl_s = tl_s * 10 + #tl_p; tl_p = tl_t@\"p\"; end; tl_s",
                        "tl_p = 5; tl_s = 0; for tl_i = 1:3, tl_s = tl_s + tl_p#1; tl_p = tl_t@\"p\"; end; tl_s",
                        "tl_dm = function (t) -> n, w = newlist(0) in _list; for i = 1:2, w = t@\"p\"; end; n = #w; end; "
                        "[tl_dm(tl_t), tl_dm(tl_t)]"},
                       false, define);
}

// Stopped by the interrupt in a loop taking a list entry: the total counts whole passes, and the
// variable holds the table's list.
TEST_F(TableEntryLoopRoutesTest, AnInterruptLeavesTheListEntryTaken) {
  const uint64_t polls[] = {1, 3, 2000};
  expectInterruptedBothWays("tl_t = {\"p\" => (1, 2, 3)}; tl_s = 0; tl_p = (7, 8, 3);",
                            "for tl_i = 1:1e12, tl_p = tl_t@\"p\"; tl_s = tl_s + #tl_p; end;", polls,
                            [](const Stopped& stopped) {
                              std::vector<std::string> after =
                                  printed({"[tl_s % 3, #tl_p, tl_p#3]"}, stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"0 3 3"})) << stopped.polls;
                            });
}

}  // namespace
