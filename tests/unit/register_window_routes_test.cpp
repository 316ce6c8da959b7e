// Deep recursions run in doubles, each level's registers a window just past its caller's in one
// stack of chunks: values a level holds across its call, several outputs, four inputs, depths
// that cross from chunk to chunk at every phase and that reach the depth limit, a recursion
// replaced while it runs, errors and interrupts that leave it part way, each compared with the
// general route.
#include <cstdint>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

// Each level keeps numbers in its registers across its call (t, u, k), takes two outputs of its
// callee, or gives four arguments; rw_down walks down d levels before a tree of calls, so that
// the tree's calls leave and re-enter a chunk where one ends.
const std::string kRwDefine =
    "global.rw_f = 0; global.rw_f = function (n, a) -> s, if n == 0, s = a; "
    "else t = a * 3 - n; s = t / 2 + rw_f(n - 1, t % 7) * 0.5 + t; end; end; "
    "global.rw_m = 0; global.rw_m = function (n) -> (x, y), if n == 0, x = 1; y = 0.5; "
    "else u = n / 3; [p, q] = rw_m(n - 1); x = q + u; y = p * 0.5 - u; end; end; "
    "global.rw_n = 0; global.rw_n = function (n, a, b, c) -> s, if n == 0, s = a + b * c; "
    "else k = a - c; s = k + rw_n(n - 1, b, c * 0.5, a % 5) / 4; end; end; "
    "global.rw_fib = 0; global.rw_fib = function (n) -> s, if n < 2, s = n; "
    "else s = rw_fib(n - 1) + rw_fib(n - 2); end; end; "
    "global.rw_down = 0; global.rw_down = function (d, k) -> s, if d == 0, s = rw_fib(k); "
    "else s = d % 3 + rw_down(d - 1, k); end; end;";

class RegisterWindowRoutesTest : public RouteComparisonTest {};

// Every digit alike both ways, the last levels before the depth limit too; one level past it is
// refused with the general route's message.
TEST_F(RegisterWindowRoutesTest, DeepRecursionsKeepEachLevelsRegisters) {
  // The checked build walks fewer depths of the sweep (its general route is far slower).
  const std::string sweep = "rw_t = 0; for rw_d = 700:" + std::to_string(131 * kCheckedShare) +
                            ":2000, rw_t = rw_t * 0.5 + rw_down(rw_d, 9); end; sprintf(\"%.17g\", rw_t)";
  expectAlikeInDoubles({"sprintf(\"%.17g\", rw_f(1500, 2))",
                        "[rw_x, rw_y] = rw_m(1800); sprintf(\"%.17g %.17g\", rw_x, rw_y)",
                        "sprintf(\"%.17g\", rw_n(1200, 1, 2, 3))", sweep, "sprintf(\"%.17g\", rw_f(2045, 1))",
                        "rw_f(2046, 1)", "rw_f(3000, 2)", "sprintf(\"%.17g\", rw_f(1500, 2))"},
                       true, kRwDefine);
  std::vector<std::string> deep = printed({kRwDefine, "rw_f(3000, 2)"}, true);
  ASSERT_FALSE(deep.empty());
  EXPECT_NE(deep.front().find("recursion depth is too deep"), std::string::npos) << deep.front();
}

// A callee that replaces the recursion as its deepest level runs (the doubles leave the call to
// the general route), then the new function and the old one made again, from a loop as well.
TEST_F(RegisterWindowRoutesTest, ARecursionReplacedWhileItRuns) {
  const std::string define =
      kRwDefine +
      " global.rw_neg = function (n) -> s, s = -n; end; global.rw_plain = function (n, a) -> s, s = n + a; end; "
      "global.rw_swap = 0; global.rw_r = 0; global.rw_r = function (n) -> s, if n == 0, s = rw_swap(1); "
      "else s = n * 0.5 + rw_r(n - 1); end; end; "
      "global.rw_swap = function (k) -> y, global.rw_r = rw_neg; y = k; end;";
  expectBothRoutesAlike({{define, "rw_r(1500)", "rw_r(1500)", "global.rw_r = rw_f(., 2); rw_r(1400)",
                          "rw_t = 0; for rw_i = 1:3, rw_t = rw_t + rw_f(1000 + rw_i, 2); "
                          "global.rw_f = rw_plain; end; rw_t"}});
}

// A body given a function that fails at the bottom of a deep recursion: the error is caught by a
// try around the call and by one a level of a general recursion holds, and the same recursion
// runs again in doubles after.
TEST_F(RegisterWindowRoutesTest, AnErrorCaughtDeepDownThenTheRecursionAgain) {
  const std::string program =
      kRwDefine +
      "\nglobal.rw_e = 0; global.rw_e = function (f, n) -> s, if n == 0, s = f(n); "
      "else s = n % 4 + rw_e(f, n - 1); end; end;\n"
      "global.rw_ok = function (x) -> y, y = x + 0.25; end;\n"
      "global.rw_bad = function (x) -> y, y = [1, 2] * [x, 1]; end;\n"
      "global.rw_g = 0; global.rw_g = function (n) -> s\n"
      "  if n == 0\n"
      "    try\n"
      "      s = rw_e(rw_bad, 800);\n"
      "    catch anything\n"
      "      s = 0.5 + rw_e(rw_ok, 800);\n"
      "    end\n"
      "  else\n"
      "    s = 1 + rw_g(n - 1);\n"
      "  end\n"
      "end\n"
      "rw_t = 0;\n"
      "for rw_i = 1:4\n"
      "  try\n"
      "    if rw_i % 2 == 0, rw_t = rw_t + rw_e(rw_bad, 1500); else rw_t = rw_t + rw_e(rw_ok, 1500); end\n"
      "  catch anything\n"
      "    rw_t = rw_t + 1000 + rw_e(rw_ok, 1600);\n"
      "  end\n"
      "end\n"
      "rw_t = rw_t + rw_g(1000) + rw_e(rw_ok, 1500);\n";
  ProgramsCompared done = compareProgramsBothWays(1, [&program] { return program; }, [](const std::string& path) {
    return std::vector<std::string>{"run(\"" + path + "\")", "sprintf(\"%.17g\", rw_t)",
                                    "sprintf(\"%.17g\", rw_f(1500, 2))"};
  });
  EXPECT_EQ(done.compared, 1);
  EXPECT_GT(done.quickRuns, 0u);
}

// Ctrl-C deep in a recursion, in the first call of a loop or later: no level is left behind, and
// the recursion gives what it gave before.
TEST_F(RegisterWindowRoutesTest, AnInterruptDeepDownThenTheRecursionAgain) {
  const uint64_t polls[] = {700, 2200};
  expectInterruptedBothWays(kRwDefine + " rw_v = rw_f(1500, 2); rw_t = 0;",
                            "for rw_i = 1:1e12, rw_t = rw_t + rw_f(1500, 2) + rw_down(1700, 5); end;", polls,
                            [](const Stopped& stopped) {
                              std::vector<std::string> after =
                                  printed({"[rw_f(1500, 2) == rw_v, rw_down(1700, 5) - rw_down(1699, 5)]"}, stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"1 2"})) << stopped.polls;
                            });
}

}  // namespace
