// Conditions of jumps and loops compiled at their first run (comparisons joined by &&, || and !,
// their leaves read where they lie) print what the general route prints: the same condition met
// again with its variables holding other kinds, a measure whose global is rebound, leaves that
// run code or raise errors, and an interrupt inside a loop whose test is compiled.
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "runtime/frames/funcstack.h"
#include "support/interrupt_polls.h"
#include "support/route_comparison.h"

namespace {

class ConditionCodeRoutesTest : public RouteComparisonTest {};

TEST_F(ConditionCodeRoutesTest, CompiledConditionsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      // A reader of numbers in a function of two outputs, its scan compiled once and then given
      // texts of digits, an empty text, positions past the end, fractional, zero and NaN, a number
      // where the text was, a real matrix (its elements compared with texts), a list.
      {"cc_num = function (s, i) -> (v, j), v = 0; j = i; while j <= length(s) && s[j] >= \"0\" && s[j] <= \"9\", "
       "v = v * 10 + convert(s[j], \"D\"); j = j + 1; end; end;",
       "[cc_v, cc_j] = cc_num(\"12+345\", 1); [cc_v, cc_j]", "[cc_v, cc_j] = cc_num(\"12+345\", 4); [cc_v, cc_j]",
       "[cc_v, cc_j] = cc_num(\"\", 1); [cc_v, cc_j]", "[cc_v, cc_j] = cc_num(\"77\", 9); [cc_v, cc_j]",
       "[cc_v, cc_j] = cc_num(\"908\", 1.5); [cc_v, cc_j]", "[cc_v, cc_j] = cc_num(\"908\", 0); [cc_v, cc_j]",
       "[cc_v, cc_j] = cc_num(\"908\", nan); [cc_v, cc_j]", "[cc_v, cc_j] = cc_num(\"5\", -1); [cc_v, cc_j]",
       "[cc_v, cc_j] = cc_num(42, 1); [cc_v, cc_j]", "[cc_v, cc_j] = cc_num([1, 2, 3], 1); [cc_v, cc_j]",
       "[cc_v, cc_j] = cc_num((\"1\", \"2\"), 1); [cc_v, cc_j]", "[cc_v, cc_j] = cc_num(\"4x\", 1); [cc_v, cc_j]"},
      // The same scan while length names another builtin or a user function, and back.
      {"cc_num = function (s, i) -> (v, j), v = 0; j = i; while j <= length(s) && s[j] >= \"0\" && s[j] <= \"9\", "
       "v = v * 10 + convert(s[j], \"D\"); j = j + 1; end; end; cc_keep = length;",
       "[cc_v, cc_j] = cc_num(\"123\", 1); [cc_v, cc_j]", "global.length = nrows;",
       "[cc_v, cc_j] = cc_num(\"123\", 1); [cc_v, cc_j]", "global.length = function (x) -> r, r = 2; end;",
       "[cc_v, cc_j] = cc_num(\"123\", 1); [cc_v, cc_j]", "global.length = cc_none;", "global.length = 7;",
       "[cc_v, cc_j] = cc_num(\"123\", 1); [cc_v, cc_j]", "global.length = cc_keep;",
       "[cc_v, cc_j] = cc_num(\"123\", 1); [cc_v, cc_j]"},
      // One compiled condition over characters, literals of one character, of several and none,
      // a character against a character and a text variable, literals on either side, numbers
      // against characters, NaN, and elements of real matrices, its variables' kinds changing
      // from one pass to the next.
      {"cc_t = function (s, c, k) -> r, r = 0; if (s[k] == \"(\" || \"-\" == s[k]) && !(c >= s[k]), r = 1; "
       "elseif s[k] > \"ab\" || s[k] == \"\" || c < \"\", r = 2; elseif s[k] == 5 || k != k, r = 3; "
       "elseif s[k + 1] <= c && !(s[1] != s[k]), r = 4; end; end;",
       "cc_r = []; cc_ks = [1, 2, 3, 2.5, 4]; for cc_i = 1:length(cc_ks), cc_r = [cc_r, cc_t(\"(-ba\", \"-\", cc_ks[cc_i])]; end; cc_r",
       "cc_r = []; for cc_i = 1:length(cc_ks), cc_r = [cc_r, cc_t(\"bb(a\", \"b\", cc_ks[cc_i])]; end; cc_r",
       "cc_r = []; for cc_i = 1:length(cc_ks), cc_r = [cc_r, cc_t([5, 40, 5, 1], 7, cc_ks[cc_i])]; end; cc_r",
       "cc_t(\"ab\", 3, 1)", "cc_t(\"ab\", 3, 0)", "cc_t(\"ab\", 3, nan)", "cc_t(\"ab\", 3, 2)", "cc_t(\"ab\", (1, 2), 2)", "cc_t(\"\", \"a\", 1)", "cc_t(nan, nan, 1)",
       "cc_m2 = [\"ab\"; \"cd\"]", "cc_q = [\"ab\", \"cd\"]; [cc_t(cc_q, \"c\", 3), cc_t(cc_q, \"d\", 4)]"},
      // A variable's text against literals of one character, on either side: texts of one
      // character, of two, empty, and numbers, NaN, a list and a matrix in the variable.
      {"cc_u = function (c) -> r, r = 0; if c == \"(\" || \"b\" < c && !(c >= \"y\"), r = 1; "
       "elseif c != \"-\", r = 2; end; end;",
       "[cc_u(\"(\"), cc_u(\"c\"), cc_u(\"-\"), cc_u(\"z\"), cc_u(\"bb\"), cc_u(\"\"), cc_u(\"((\"), cc_u(\"a\")]",
       "cc_u(5)", "cc_u(nan)", "cc_u((\"(\", 1))", "cc_u([40, 41])", "cc_u(\"(\")"},
      // Item counts of variables compared: lists of every length, the empty value, a value list,
      // and values #x counts otherwise or refuses, in a function and in a loop that grows a chain.
      {"cc_len = function (p) -> r, r = 0; if #p == 0, r = 1; elseif #p > 2 && !(#p >= 5), r = 2; "
       "elseif 1 < #p, r = 3; end; end;",
       "[cc_len(()), cc_len(newlist(0)), cc_len((1, 2, 3)), cc_len((1, 2)), cc_len((1, 2, 3, 4, 5, 6)), cc_len((7))]",
       "cc_len(\"abc\")", "cc_len(\"\")", "cc_len(7)", "cc_len([1, 2, 3])", "cc_len({1 => 2})", "cc_len(1:4)",
       "cc_len(cc_none)", "cc_len({a = 1})",
       "cc_c = 0; cc_p = (); for cc_i = 1:6, if #cc_p < 3 || #cc_p == 5, cc_c = cc_c * 2 + 1; else cc_c = cc_c * 2; end; "
       "cc_p = (cc_i, cc_p); if cc_i == 2, cc_p = (1, 2, 3, 4, 5); elseif cc_i == 3, cc_p = (1, 2, 3, 4, 5, 6); end; end; cc_c"},
      // Leaves that run code: calls counted, so that a leaf the general route does not reach
      // is not reached, and one that raises its error.
      {"global.cc_n = 0; global.cc_f = function (x) -> r, global.cc_n = cc_n + 1; r = x; end; cc_s = \"a(b\";",
       "cc_c = 0; for cc_i = 1:3, if cc_s[cc_i] == \"(\" || cc_f(cc_i) > 2 && !(cc_f(-cc_i) < -3), cc_c = cc_c + 1; end; end; [cc_c, cc_n]",
       "cc_c = 0; cc_i = 1; while cc_i <= length(cc_s) && (cc_f(cc_s[cc_i]) != \"b\" || cc_i < 2), cc_i = cc_i + 1; end; [cc_i, cc_n]",
       "if cc_s[2] == \"(\" && cc_undefined < 1, 1; end", "if cc_s[1] == \"x\" || cc_s[[1, 2]] < \"b\", 1; end",
       "cc_l = (1, 2); if cc_s[1] == \"a\" && cc_l, 1; end", "if !cc_s, 1; end",
       "cc_m = [1, 2; 3, 4]; if cc_m[2] < 3 && cc_m[cc_i - 2] == 1, 1; end; [cc_m[2], cc_i]"},
      // Membership of a variable in a domain a variable or global holds, alone and under &&, ||
      // and !: type predicates, sets of numbers and texts, a table (the truth of its entry), an
      // interval, a class, a user function and a number, the walked value of every kind and
      // the domain variable given another kind between passes.
      {"cc_walk = function (xs, d) -> r, r = 0; for k = 1:#xs, x = xs#k; if x in d, r = r * 2 + 1; else r = r * 2; end; "
       "if !(x in _hash) && (x in _list || x in _R), r = r + 100; end; end; end;",
       "cc_xs = ({1 => 2}, (1, 2), 3, \"a\", {1, 3}, 2.5, nan, [1, 2], 1:3, 3Z, 0.5M, 1 + 2i, {v = 1}, sin, \"\", ());",
       "cc_walk(cc_xs, _hash)", "cc_walk(cc_xs, _list)", "cc_walk(cc_xs, _R[0 to 3])", "cc_walk(cc_xs, {1, 3, \"a\"})",
       "cc_walk(cc_xs, {\"a\", \"b\"})", "cc_walk(cc_xs, {3 => 1, \"a\" => 0, 2.5 => 7})", "cc_walk(cc_xs, 0 to 3)",
       "cc_walk(cc_xs, (v) -> v == 3 || v == \"a\")", "cc_walk(cc_xs, 3)", "cc_walk(cc_xs, [1, 3])",
       "cc_walk(cc_xs, cc_undefined)", "cc_walk((1, 2, 3), (v) -> v / cc_undefined)",
       "cc_d = _hash; cc_r = 0; for cc_k = 1:#cc_xs, cc_x = cc_xs#cc_k; if cc_x in cc_d, cc_r = cc_r * 2 + 1; "
       "cc_d = {3, 2.5}; else cc_r = cc_r * 2; cc_d = _hash; end; end; cc_r",
       "cc_r = 0; for cc_k = 1:#cc_xs, cc_x = cc_xs#cc_k; if cc_x in {1, 3, 2.5}, cc_r = cc_r + cc_k; end; "
       "cc_x = \"a\"; end; [cc_r, cc_x in {\"a\"}]"},
      // A global domain redefined by a function the condition itself calls, and one rebound
      // between passes by a call in the body; a variable read before it is set.
      {"global.cc_dom = _hash; global.cc_flip = function () -> r, global.cc_dom = _list; r = 1; end;",
       "global.cc_back = function () -> r, global.cc_dom = _hash; r = 0; end;",
       "cc_g = function (xs) -> r, r = 0; for k = 1:#xs, x = xs#k; if cc_flip() && x in cc_dom, r = r * 2 + 1; "
       "else r = r * 2; end; cc_back(); end; end;",
       "cc_g(({1 => 2}, (1, 2), 3))", "cc_dom",
       "cc_h = function (xs) -> r, r = 0; for k = 1:#xs, x = xs#k; if x in cc_dom, r = r * 2 + 1; cc_flip(); "
       "else r = r * 2; cc_back(); end; end; end;",
       "cc_h(({1 => 2}, (1, 2), (3), {4 => 5}, 7))", "cc_dom", "global.cc_dom = {7, 5};", "cc_h(({1 => 2}, 7, 5, 8))",
       "cc_e = function () -> r, r = 0; if cc_q in _hash, r = 1; end; end;", "cc_e()"},
  };
  expectBothRoutesAlike(cases);
}

// Random conditions (fixed seed) of comparisons nested under &&, || and !, over characters at
// computed positions, literals, lengths and a variable that holds a text, a number, NaN or a
// matrix in turn on the passes of one loop, so that each compiled condition meets every kind.
TEST_F(ConditionCodeRoutesTest, RandomNestedConditionsPrintWhatTheGeneralRoutePrints) {
  std::mt19937 rng(20261216);
  auto pick = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  auto leaf = [&]() -> std::string {
    static const char* l[] = {"cc_a[cc_i]", "cc_a[cc_i + 1]", "cc_a[2]", "cc_v", "cc_v[1]", "\"n\"", "\"na\"",
                              "\"\"", "length(cc_a)", "length(cc_v)", "cc_i", "2.5", "cc_w"};
    return l[pick(13)];
  };
  static const char* ops[] = {" == ", " != ", " < ", " > ", " <= ", " >= "};
  std::function<std::string(int)> condition = [&](int depth) -> std::string {
    if (depth == 0 || pick(3) == 0) return leaf() + ops[pick(6)] + leaf();
    switch (pick(3)) {
      case 0: return "(" + condition(depth - 1) + " && " + condition(depth - 1) + ")";
      case 1: return "(" + condition(depth - 1) + " || " + condition(depth - 1) + ")";
      default: return "!(" + condition(depth - 1) + ")";
    }
  };
  runConsole("cc_a = \"banana\"; cc_kinds = (\"n\", 3, nan, [1, 5, 9], \"zz\", 0);\n");
  for (int i = 0; i < 60; ++i) {
    std::string cond = condition(3);
    std::vector<std::string> commands = {
        "cc_c = 0; for cc_i = 0:7, cc_v = cc_kinds#(cc_i % 6 + 1); cc_w = cc_kinds#((cc_i + 3) % 6 + 1); if " + cond +
        ", cc_c = cc_c * 2 + 1; else cc_c = cc_c * 2; end; end; [cc_c, cc_i]"};
    EXPECT_EQ(printed(commands, true), printed(commands, false)) << cond;
  }
}

// A loop whose compiled test never fails is stopped by the interrupt: no frame is left behind,
// the variables hold what the passes before the stop gave them, and the next command runs.
TEST_F(ConditionCodeRoutesTest, AnInterruptStopsALoopWhoseTestIsCompiled) {
  std::vector<std::string> seen;
  for (bool quick : {true, false}) {
    frameState().g_doublesOff = !quick;
    runConsole("cc_spin = function (s) -> (n, j), n = 0; j = 1; while j <= length(s) && s[j] != \"x\" || !(n < 0), "
               "n = n + 1; j = j % 3 + 1; end; end; cc_n = -1; cc_j = -1;\n");
    {
      InterruptAfterLastKey interrupt(1000);
      runConsole("[cc_n, cc_j] = cc_spin(\"abc\");\n");
      EXPECT_TRUE(interrupt.taken()) << quick;
    }
    frameState().g_doublesOff = false;
    EXPECT_EQ(getStackDepth(), 0u);
    EXPECT_EQ(topNumber("cc_n"), -1) << quick;
    EXPECT_EQ(topNumber("cc_j"), -1) << quick;
    seen.push_back(commandOutput("cc_w = \"abc\"; cc_k = 1; while cc_k <= length(cc_w) && cc_w[cc_k] != \"c\", cc_k = cc_k + 1; end; cc_k", true).back());
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], "3");
}

// An interrupt inside a loop tested by membership steps: nothing left on the stack, the variables
// as they were, and the same test answering afterwards.
TEST_F(ConditionCodeRoutesTest, AnInterruptStopsALoopTestedByMembership) {
  std::vector<std::string> seen;
  for (bool quick : {true, false}) {
    frameState().g_doublesOff = !quick;
    runConsole("cc_mspin = function (xs) -> (n, j), n = 0; j = 1; while xs#j in _hash || !(xs#j in {9}) && j in _R, "
               "n = n + 1; j = j % 3 + 1; end; end; cc_n = -1; cc_j = -1;\n");
    {
      InterruptAfterLastKey interrupt(1000);
      runConsole("[cc_n, cc_j] = cc_mspin(({1 => 2}, (1), 3));\n");
      EXPECT_TRUE(interrupt.taken()) << quick;
    }
    frameState().g_doublesOff = false;
    EXPECT_EQ(getStackDepth(), 0u);
    EXPECT_EQ(topNumber("cc_n"), -1) << quick;
    EXPECT_EQ(topNumber("cc_j"), -1) << quick;
    seen.push_back(commandOutput("cc_y = {1 => 2}; cc_k = 0; while cc_y in _hash, cc_k = cc_k + 1; if cc_k == 3, cc_y = 1; end; end; cc_k", true).back());
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], "3");
}

}  // namespace
