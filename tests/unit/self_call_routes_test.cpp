// Bodies calling themselves, whose next levels run in doubles in the runner of the first: the
// depth limit met at the same level both ways, a recursion whose levels start recursions of
// their own, a function replaced by a call of its own recursion, and an error caught and the
// recursion run again.
#include <cstdint>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

// A sum down a chain of pairs, a walk of three numbers taking its depth from its first, and a
// recursion of the general route (a text joined refuses the doubles there) running both at its
// bottom.
const std::string kScDefine =
    "global.sc_sum = 0; global.sc_sum = function (p) -> s, if #p == 0, s = 0; else s = p#1 + sc_sum(p#2); end; end; "
    "global.sc_walk = 0; global.sc_walk = function (n, a, b) -> r, if n <= 0, r = a - b; "
    "else r = sc_walk(n - 1, b * 0.5, a + n / 3); end; end; "
    "global.sc_down = 0; global.sc_down = function (t, n, q, w) -> s, u = [t, \"x\"]; "
    "if n == 0, s = sc_sum(q) + sc_walk(w, 1, 2); else s = sc_down(t, n - 1, q, w); end; end;";

class SelfCallRoutesTest : public RouteComparisonTest {};

// Chains and walks at the depth limit, and one level past it, from the bottom of a recursion of
// the general route, whose frames count towards the limit: the answer, or the message of a
// recursion too deep, the same both ways.
TEST_F(SelfCallRoutesTest, TheDepthLimitIsMetAtTheSameLevel) {
  // The deepest chain a sum from the console goes down: one more pair passes the limit (given up
  // in doubles then at every level the general route takes, it is met below past a recursion).
  std::vector<std::string> commands = {kScDefine, "sc_q = (2046, ()); for sc_k = 2045:-1:1, sc_q = (sc_k / 8, sc_q); end; "
                                                  "sprintf(\"%.17g\", sc_sum(sc_q))"};
  commands.push_back("sc_q = (); for sc_k = 1:44, sc_q = (sc_k / 8, sc_q); end;");
  for (const char* depth : {"45", "46"}) {
    commands.push_back(std::string("sc_q = (") + depth + ", sc_q); sc_down(\"ab\", 2000, sc_q, 0)");
    commands.push_back(std::string("sc_down(\"ab\", 2000, (), ") + depth + ")");
  }
  std::vector<std::string> quick = printed(commands, true);
  EXPECT_EQ(quick, printed(commands, false));
  std::string all;
  for (const std::string& line : quick) all += line + "\n";
  EXPECT_NE(all.find("recursion depth is too deep"), std::string::npos) << all;
  EXPECT_NE(all.find("263550.375"), std::string::npos) << all;  // 2046 + 2045 * 2046 / 16
  expectAlikeInDoubles({"sc_q = (); for sc_k = 1:2000, sc_q = (sc_k, sc_q); end; [sc_sum(sc_q), sc_walk(2000, 3, 4)]"},
                       true, kScDefine);
}

// A recursion down a chain of chains, each level summing its item's chain by a recursion of its
// own (whose levels lie past the outer one's): lengths whose levels together fit the depth limit
// and pass it, an item at some depth that is no chain (from a loop too, whose statement the
// general route then runs), and a stop by the interrupt at several depths, after which the same
// sums run again.
const std::string kScNested =
    kScDefine + " global.sc_outer = 0; global.sc_outer = function (p) -> s, if #p == 0, s = 0; "
                "else s = sc_sum(p#1) * 0.5 + sc_outer(p#2) - #p; end; end; "
                "sc_c = (); for sc_k = 1:30, sc_c = (sc_k * 1.5, sc_c); end; "
                "sc_n = (); for sc_k = 1:40, sc_n = (sc_c, sc_n); end;";

TEST_F(SelfCallRoutesTest, LevelsStartingRecursionsOfTheirOwn) {
  expectAlikeInDoubles({"sprintf(\"%.17g\", sc_outer(sc_n))",
                        "sc_t = 0; for sc_i = 1:3, sc_t = sc_t + sc_outer(sc_n#2) - sc_sum(sc_c); end; sprintf(\"%.17g\", sc_t)"},
                       true, kScNested);
  expectBothRoutesAlike(
      {{kScNested, "sc_l = (); for sc_k = 1:2030, sc_l = (sc_k, sc_l); end;",
        "sc_m = (sc_l, ()); for sc_k = 1:10, sc_m = (sc_c, sc_m); end; sc_outer(sc_m)",
        "sc_m = (sc_l, ()); for sc_k = 1:20, sc_m = (sc_c, sc_m); end; sc_outer(sc_m)",
        "sc_m = (); for sc_k = 1:10, sc_m = (sc_c, sc_m); end; sc_outer((sc_c, (sc_l, sc_m)))"},
       {kScNested, "sc_outer((sc_c, (sc_c, ((1, (2, [3, 4])), sc_n))))", "sc_outer((sc_c, (sc_c, (7, sc_n))))",
        "sc_outer((sc_c, (sc_c, (\"ab\", sc_n))))", "sprintf(\"%.17g\", sc_outer(sc_n))",
        "sc_t = 0; for sc_i = 1:4, sc_t = sc_t * 2 + sc_sum((sc_i, (2, (3, \"\")))) + sc_outer(sc_n); end; sc_t"}});
  const uint64_t polls[] = {2, 40, 700};
  expectInterruptedBothWays(kScNested + " sc_t = 0;", "for sc_i = 1:1e12, sc_t = sc_t + sc_outer(sc_n); end;", polls,
                            [](const Stopped& stopped) {
                              std::vector<std::string> after =
                                  printed({"[sc_t % 13870, sc_outer(sc_n), #sc_n, sc_n#1#1]"}, stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"0 13870 2 45"})) << stopped.polls;
                            });
}

// A level whose call of another function replaces the recursing function (the doubles refuse
// that callee: the recursion runs the general way, the levels below the replacement calling the
// new function), and errors met deep in a recursion caught by try, the recursion then run again
// in doubles.
TEST_F(SelfCallRoutesTest, AReplacementAndACaughtErrorMidRecursion) {
  const std::string define =
      kScDefine + " global.sc_redo = 0; global.sc_hook = function (n) -> y, y = 0; if n == 20, "
                  "global.sc_redo = function (p) -> s, s = 1000 + #p; end; end; end; "
                  "global.sc_redo = function (p) -> s, if #p == 0, s = 0; "
                  "else s = p#1 + sc_hook(p#1) + sc_redo(p#2); end; end; "
                  "sc_q = (); for sc_k = 1:30, sc_q = (sc_k, sc_q); end;";
  expectBothRoutesAlike({{define, "sc_redo(sc_q)", "sc_redo(sc_q)", "sc_sum(sc_q)"}});
  const std::string program = kScDefine +
                              "\nsc_q = (); for sc_k = 1:300, sc_q = (sc_k, sc_q); end;\n"
                              "sc_bad = sc_q; for sc_k = 1:150, sc_bad = sc_bad#2; end;\n"
                              "sc_bad = (1, (2, ({v = 1}, sc_bad)));\n"

                              "sc_t = 0;\n"
                              "for sc_i = 1:3\n"
                              "  try\n"
                              "    sc_t = sc_t + sc_sum(sc_bad);\n"
                              "  catch anything\n"
                              "    sc_t = sc_t + 1000 + sc_sum(sc_q);\n"
                              "  end\n"
                              "  try\n"
                              "    sc_t = sc_t + sc_down(\"ab\", 1990, sc_q, 0);\n"
                              "  catch anything\n"
                              "    sc_t = sc_t + sc_walk(sc_i * 100, sc_t, 1);\n"
                              "  end\n"
                              "end\n";
  ProgramsCompared done = compareProgramsBothWays(1, [&program] { return program; }, [](const std::string& path) {
    return std::vector<std::string>{"run(\"" + path + "\")", "sprintf(\"%.17g\", sc_t)"};
  });
  EXPECT_EQ(done.compared, 1);
  EXPECT_GT(done.quickRuns, 0u);
}

}  // namespace
