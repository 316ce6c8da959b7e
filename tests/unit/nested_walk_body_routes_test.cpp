// A recursive walk over nested lists and tables run in doubles: the items of a list input held
// as records whatever their kind, tested by `in _R` and `in _hash`, read as numbers or for their
// entries, handed down to the walk itself; the globals it counts in written from the body and
// taken back where the run gives up, so that the general way, running the call again, counts once.
#include <string>
#include <vector>
#include "runtime/compile/scalar_print.h"
#include "support/route_comparison.h"

namespace {

// Words weighed by their depth, figures by their area, blocks walked into; two global counts.
const std::string kNwWalk =
    "global.nw_words = 0; global.nw_figs = 0; global.nw_walk = 0; "
    "global.nw_walk = function (b, depth) -> s, s = 0; for j = 1:#b, x = b#j; "
    "if x in _R, s = s + x * depth; global.nw_words = nw_words + 1; "
    "elseif x in _hash, s = s + x@1 * x@2 + depth; global.nw_figs = nw_figs + 1; "
    "else s = s + nw_walk(x, depth + 1); end, end, end; "
    "nw_one = newlist(0); nw_one.append(8); "
    "nw_doc = (1.5, (2, -3, (4.25, {1 => 2, 2 => 0.5}), newlist(0)), {2 => 7, 1 => -1}, (nw_one, -0.0), newlist(0));";

class NestedWalkBodyRoutesTest : public RouteComparisonTest {};

// The walk compiles whole and runs in doubles, called from the console and from a loop, with the
// same sums and counts; empty blocks and a one-word block included.
TEST_F(NestedWalkBodyRoutesTest, TheWalkRunsInDoubles) {
  std::string text = compiledProgramsOf({kNwWalk, "nw_walk(nw_doc, 0)"});
  for (const char* op : {"LVAL", "RKIND", "JT_REAL", "RNUM", "RHGET", "GPUT"})
    EXPECT_NE(text.find(op), std::string::npos) << op << "\n" << text;
  EXPECT_EQ(text.find("body refused"), std::string::npos) << text;
  expectAlikeInDoubles({"nw_walk(nw_doc, 0)", "[nw_words, nw_figs]",
                        "nw_t = 0; for nw_i = 1:4, nw_t = nw_t + nw_walk(nw_doc, nw_i); end; nw_t", "[nw_words, nw_figs]",
                        "nw_keep = nw_words; nw_walk(nw_doc, 2)", "[nw_keep, nw_words]"},
                       true, kNwWalk);
}

// An item of every kind where a word might stand, between words and a figure: the kind tests
// answer as the general route's (infinities are not real numbers there, NaN is), and where the
// body cannot go on in doubles the words counted before are counted once.
TEST_F(NestedWalkBodyRoutesTest, ItemsOfEveryKind) {
  const char* items[] = {"inf", "-inf", "nan", "-0.0", "3Z", "[1Z, 2Z]", "1:4", "[0.5, 1]", "[]", "1 + 2i",
                         "\"abc\"", "{v = 1}", "5L", "0.5M", "[1B]", "{1, 2}", "(a) -> a", "sin", "0 to 1",
                         "newlist(0)", "(5, (6, 7))", "{1 => \"t\", 2 => 1}", "{3 => 1}", "{1 => 2Z, 2 => 1}",
                         "nw_dflt", "nw_tdflt"};
  std::vector<std::vector<std::string>> cases;
  for (const char* item : items)
    cases.push_back({kNwWalk + " nw_dflt = {1 => 2}; nw_dflt@default = 3; nw_tdflt = {2 => 2}; nw_tdflt@default = \"d\";",
                     std::string("nw_walk((1, 2, ") + item + ", {1 => 1, 2 => 4}, 3), 1)", "[nw_words, nw_figs]"});
  expectBothRoutesAlike(cases, cases.size());
}

// The counted globals replaced by text, held by a variable too, or given a domain; a setting
// written from a body. The general way's answers and errors, and the value held elsewhere stays.
TEST_F(NestedWalkBodyRoutesTest, CountedGlobalsOfOtherKindsAndDomains) {
  expectAlikeInDoubles({"global.nw_words = \"w\";", "nw_walk(nw_doc, 1)", "nw_words", "global.nw_words = 2;",
                        "nw_walk(nw_doc, 1)", "nw_words"},
                       true, kNwWalk);
  // A loop of the console that reads the counts between the walks that write them.
  expectAlikeInDoubles({"nw_c = 0; for nw_i = 1:3, nw_c = nw_c + nw_words + nw_walk(nw_doc, 1) + nw_words; end; nw_c",
                        "nw_c = 0; for nw_i = 1:2, nw_walk(nw_doc, 1); nw_c = nw_c * 10 + nw_figs; end; nw_c",
                        "[nw_words, nw_figs]"},
                       true, kNwWalk);
  // The domain declared once the body was read: the body starts in doubles and leaves the write
  // to the general way, which tests it.
  printed({"global.nw_sum = 0; global.nw_sum = function (b) -> s, s = 0; for j = 1:#b, x = b#j; "
           "if x in _R, global.nw_dom = nw_dom + x; end, s = s + 1; end, end;",
           "global.nw_dom = 0 in _Z;"},
          true);
  expectAlikeInDoubles({"nw_l = (1, 2, {1 => 1}); nw_sum(nw_l)", "nw_dom", "nw_l = (1, 2.5, 4); nw_sum(nw_l)", "nw_dom"}, true,
                       "global.nw_dom = 0;");
  const std::string setting =
      "nw_set = function (b) -> s, s = 0; for j = 1:#b, x = b#j; if x in _R, global.disp_ndigits = x; end, "
      "s = s + 1; end, end;";
  expectAlikeInDoubles({"nw_l = (7, 9, \"a\"); nw_set(nw_l)", "global.disp_ndigits", "nw_l = (3, 40); nw_set(nw_l)",
                        "global.disp_ndigits", "global.disp_ndigits = 6;"},
                       true, setting);
}

// A run that gives up after its writes: past the depth limit (a text walked as a block holds
// itself), and in a loop whose statement calls the walk and then a body that stops at its third
// pass: the statement runs again the general way with the walk's counts taken back.
TEST_F(NestedWalkBodyRoutesTest, AGiveUpAfterWritesCountsOnce) {
  expectAlikeInDoubles({"nw_walk((1, 2, \"abc\"), 1)", "[nw_words, nw_figs]", "nw_deep = (1, {1 => 1, 2 => 1}); "
                        "for nw_i = 1:2100, nw_n = newlist(0); nw_n.append(1); nw_n.append(nw_deep); nw_deep = nw_n; end",
                        "nw_walk(nw_deep, 0)", "[nw_words, nw_figs]", "nw_walk(nw_deep#2#2#2, 0)", "[nw_words, nw_figs]"},
                       true, kNwWalk);
  const std::string stops =
      kNwWalk + " global.nw_lim = 2.5; nw_root = function (b) -> s, s = 0; for j = 1:#b, x = b#j; "
                "global.nw_lim = nw_lim - 1; s = s + sqrt(nw_lim) + x; end, end;";
  expectAlikeInDoubles({"nw_t = 0; for nw_i = 1:3, nw_t = nw_t + nw_walk(nw_doc, 1) + nw_root((1, 2)); end; nw_t",
                        "[nw_words, nw_figs, nw_lim]", "nw_t"},
                       true, stops);
}

// Stopped by the interrupt in a loop of walks that count a word and then a figure: the two
// counts agree or the words lead by one, as the general route leaves them.
TEST_F(NestedWalkBodyRoutesTest, AnInterruptLeavesTheCountsDone) {
  const uint64_t polls[] = {1, 4, 3000, 20001};
  expectInterruptedBothWays(kNwWalk + " nw_t = 0; nw_pair = (2, {1 => 1, 2 => 1});",
                            "for nw_i = 1:1e12, nw_t = nw_t + nw_walk(nw_pair, 1); end;", polls,
                            [](const Stopped& stopped) {
                              std::vector<std::string> after =
                                  printed({"nw_words - nw_figs >= 0 && nw_words - nw_figs <= 1"},
                                          stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"1"})) << stopped.polls;
                            });
}

// `in _R` of a predicate given a domain answers by the domain, and of a body's input given numbers
// by their value: such bodies run the general way.
TEST_F(NestedWalkBodyRoutesTest, OtherTestsAgainstTheRealNumbers) {
  const std::string define =
      "global.nw_r = _R[0 to 3]; nw_in = function (b) -> s, s = 0; for j = 1:#b, x = b#j; "
      "if x in nw_r, s = s + x; else s = s - 100; end, end, end; "
      "nw_num = function (v) -> y, if v in _R, y = v * 2; else y = -1; end, end;";
  expectAlikeInDoubles({"nw_l = (1, 5, 2, -1, inf); nw_in(nw_l)", "nw_num(3) + nw_num(inf) + nw_num(nan)",
                        "nw_t = 0; for nw_i = 1:3, nw_t = nw_t + nw_num(nw_i); end; nw_t"},
                       false, define);
}

// A comparison of a sort that reads the fields of its inputs and then their entries under numbers
// or text literals (or their kind against the real numbers) is no comparison of rows of fields:
// the items answer.
TEST_F(NestedWalkBodyRoutesTest, ASortComparisonReadingEntriesOfItsInputs) {
  const std::string order = "[(nw_s#1).v, (nw_s#2).v, (nw_s#3).v, (nw_s#4).v]";
  expectBothRoutesAlike(
      {{"nw_objs = ({v = 2}, {v = 1}, {v = 3}, {v = 9}); nw_s = 0;",
        "nw_s = sort[\"<\", function (a, b) -> r, r = a.v - b.v; if r > 5, r = a@1; end, end, \"\"](nw_objs); " + order,
        "nw_s = sort[\"<\", function (a, b) -> r, r = b.v - a.v; if a in _R, r = 1; end, end, \"\"](nw_objs); " + order,
        "nw_s = sort[\"<\", function (a, b) -> r, r = a.v - b.v; if r > 5, r = b@\"v\" - a@\"v\"; end, end, \"\"](nw_objs); " +
            order}});
}

}  // namespace
