// A recursive walk over tables of nodes run in doubles: a node's entries under text literals read
// as numbers or held as records (its list of parts), the parts held as records whatever their
// kind, tested by `in _hash`, walked into by the walk itself or summed item by item. Every part
// of another kind, a node changed or shared between walks, a walk that meets a redefined global,
// an error caught and an interrupt leave what the general route leaves.
#include <string>
#include <vector>
#include "runtime/compile/scalar_print.h"
#include "support/route_comparison.h"

namespace {

// Weights by depth and the numbers of the leaf lists; a tree of three levels, a node shared by two
// parents, an empty list of numbers.
const std::string kNtWalk =
    "global.nt_walk = 0; "
    "global.nt_walk = function (t, depth) -> s, s = t@\"weight\" * depth; parts = t@\"parts\"; "
    "for j = 1:#parts, x = parts#j; if x in _hash, s = s + nt_walk(x, depth + 1); "
    "else for k = 1:#x, s = s + x#k; end, end, end, end; "
    "nt_leaf = {\"weight\" => 2.5, \"name\" => \"leaf\", \"parts\" => ((1, 2.25), (0.1, 0.2, 0.3))}; "
    "nt_tree = {\"weight\" => 4, \"parts\" => ((1, 2, 3), nt_leaf, newlist(0), "
    "{\"weight\" => -1.5, \"parts\" => ((-0.0, 7), nt_leaf)})};";

class TableWalkBodyRoutesTest : public RouteComparisonTest {};

// The walk compiles whole and runs in doubles, called from the console and from a loop, with the
// sums of the general route.
TEST_F(TableWalkBodyRoutesTest, TheWalkRunsInDoubles) {
  std::string text = compiledProgramsOf({kNtWalk, "nt_walk(nt_tree, 1)"});
  for (const char* op : {"RHGETT", "RHVAL", "RLLEN", "RLVAL", "RLGET", "JT_KIND"})
    EXPECT_NE(text.find(op), std::string::npos) << op << "\n" << text;
  EXPECT_EQ(text.find("body refused"), std::string::npos) << text;
  expectAlikeInDoubles({"printf(\"%.17g\\n\", nt_walk(nt_tree, 1))",
                        "nt_t = 0; for nt_i = 1:5, nt_t = nt_t + nt_walk(nt_tree, nt_i); end; printf(\"%.17g\\n\", nt_t)",
                        "nt_l = (nt_tree, nt_leaf); nt_t = 0; for nt_i = 1:2, nt_t = nt_t + nt_walk(nt_l#nt_i, 2); end; "
                        "printf(\"%.17g\\n\", nt_t)"},
                       true, kNtWalk);
}

// A part of every kind beside the nodes and the lists of numbers, a node whose entries are of
// other kinds or absent (a table's default standing in), and a walk given something other than a
// table: the sums, or the errors, of the general route.
TEST_F(TableWalkBodyRoutesTest, PartsAndEntriesOfEveryKind) {
  const char* parts[] = {"5", "\"abc\"", "[]", "[1, 2]", "1:3", "(1, \"a\")", "(1, (2, 3))", "(2, [])",
                         "{\"weight\" => 1}", "{\"weight\" => \"w\", \"parts\" => (1, 2)}",
                         "{\"weight\" => 2, \"parts\" => 3}", "{\"weight\" => 2, \"parts\" => \"ab\"}",
                         "{\"weight\" => 2, \"parts\" => {\"weight\" => 1}}", "{\"weight\" => 2Z, \"parts\" => (1, 2)}",
                         "{\"weight\" => inf, \"parts\" => (nan, 1)}", "{1 => 2}", "nt_dflt", "nt_tdflt", "{v = 1}",
                         "(a) -> a", "0 to 1", "{1, 2}"};
  const std::string defaults =
      " nt_dflt = {\"parts\" => (1, 2)}; nt_dflt@default = 3; nt_tdflt = {\"weight\" => 1}; nt_tdflt@default = (4, 5);";
  std::vector<std::vector<std::string>> cases;
  for (const char* part : parts)
    cases.push_back({kNtWalk + defaults, std::string("nt_n = {\"weight\" => 1, \"parts\" => ((1, 2), ") + part +
                                             ", nt_leaf)}; nt_walk(nt_n, 2)"});
  for (const char* given : {"(1, 2)", "5", "\"weight\"", "[]", "{v = 1}"})
    cases.push_back({kNtWalk, std::string("nt_walk(") + given + ", 1)"});
  expectBothRoutesAlike(cases);
}

// Between walks the tree changes: a part retyped, a list of numbers shared with a variable and
// then stored into through it, a node's list replaced; in the walk a global table the tree is also
// held by written under numbers, and a global function redefined by the function the walk calls.
TEST_F(TableWalkBodyRoutesTest, ChangesBetweenAndDuringWalks) {
  expectAlikeInDoubles({"nt_walk(nt_tree, 1)", "nt_keep = nt_tree@\"parts\"; nt_first = nt_keep#1; nt_first#2 = 20; "
                        "nt_walk(nt_tree, 1)", "nt_keep#1 = 9; nt_walk(nt_tree, 1)", "nt_tree@\"parts\" = (nt_leaf, 1); "
                        "nt_walk(nt_tree, 1)", "nt_walk(nt_leaf, 3)", "nt_keep#1"},
                       true, kNtWalk);
  // The walk writes entries of the table a global holds, the tree itself.
  const std::string logs =
      kNtWalk + " global.nt_log = nt_tree; global.nt_lw = function (t, depth) -> s, s = t@\"weight\"; "
                "global.nt_log@depth = s; parts = t@\"parts\"; for j = 1:#parts, x = parts#j; "
                "if x in _hash, s = s + nt_lw(x, depth + 1); end, end, end;";
  expectAlikeInDoubles({"nt_lw(nt_tree, 1)", "[nt_log@1, nt_log@2, nt_log@3]", "nt_lw(nt_log, 1)", "nt_walk(nt_tree, 1)"},
                       true, logs);
  // The tree given is held by a global table's entry alone, which the walk overwrites first.
  const std::string alone =
      kNtWalk + " global.nt_h = {1 => {\"weight\" => 4, \"parts\" => ((1, 2), {\"weight\" => 1, \"parts\" => ((3, 4))})}}; "
                "global.nt_hw = function (t, depth) -> s, global.nt_h@depth = 0; s = t@\"weight\"; parts = t@\"parts\"; "
                "for j = 1:#parts, x = parts#j; if x in _hash, s = s + nt_hw(x, depth + 1); end, end, end;";
  expectAlikeInDoubles({"nt_hw(nt_h@1, 1)", "nt_h"}, true, alone);
  // A part's function redefines the walk: the walk met after runs the new one.
  const std::string redefines =
      kNtWalk + " global.nt_swap = function (t) -> y, global.nt_walk = function (t, depth) -> s, s = 100; end; y = 1; end; "
                "global.nt_rw = function (t, depth) -> s, s = t@\"weight\"; parts = t@\"parts\"; "
                "for j = 1:#parts, x = parts#j; if x in _hash, s = s + nt_walk(x, depth + 1) + nt_swap(x); end, end, end;";
  expectAlikeInDoubles({"nt_rw(nt_tree, 1)", "nt_rw(nt_tree, 1)", "nt_walk(nt_tree, 1)"}, true, redefines);
}

// An error the general route raises deep in a walk (a text where a node's weight stands, met in
// the third part) is caught by try; the walks after it run in doubles again.
TEST_F(TableWalkBodyRoutesTest, AnErrorCaughtMidWalk) {
  expectAlikeInDoubles({"nt_bad = {\"weight\" => 1, \"parts\" => ((1, 2), nt_leaf, {\"weight\" => \"w\", \"parts\" => (1, 2)})};",
                        "nt_r = 0; try, nt_r = nt_walk(nt_bad, 1); catch anything, nt_r = -1; end; nt_r",
                        "nt_walk(nt_tree, 1)"},
                       true, kNtWalk);
}

// Stopped by the interrupt in a loop of walks: the total holds the walks the loop's passes finished
// (the pass stopped, or the one after it), added one by one, and the tree walks to the same sum
// after.
TEST_F(TableWalkBodyRoutesTest, AnInterruptLeavesWholeWalks) {
  const uint64_t polls[] = {1, 5, 3000, 20001};
  expectInterruptedBothWays(kNtWalk + " nt_t = 0; nt_i = 1; nt_w = nt_walk(nt_tree, 1);",
                            "for nt_i = 1:1e12, nt_t = nt_t + nt_walk(nt_tree, 1); end;", polls,
                            [](const Stopped& stopped) {
                              std::vector<std::string> after = printed(
                                  {"nt_u = 0; nt_ok = nt_t == 0 && nt_i == 1; for nt_j = 1:nt_i, nt_u = nt_u + nt_w; "
                                   "nt_ok = nt_ok || (nt_j >= nt_i - 1 && nt_u == nt_t); end; "
                                   "nt_ok && nt_walk(nt_tree, 1) == nt_w"},
                                  stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"1"})) << stopped.polls;
                            });
}

}  // namespace
