// Globals read as numbers by loops and by the bodies loops and the library call (a callback's
// parameter kept in a global, since a function value captures nothing): read where they stand
// at each use, the run stopping where one holds another kind. Each command runs both ways and
// the texts are compared, and the quick route is seen to run in doubles where it should.
#include <cstdint>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class GlobalReadRoutesTest : public RouteComparisonTest {
 protected:
  static void expectAlike(const std::vector<std::string>& commands, bool inDoubles) {
    expectAlikeInDoubles(commands, inDoubles);
  }
};

// Numbers: a function value and a predicate reading a global, called from loops; a loop reading
// one; a comparison the sort calls back reading one; a recursion; NaN and infinities.
TEST_F(GlobalReadRoutesTest, GlobalsHoldingNumbersAreReadInDoubles) {
  expectAlike({"global.gr_k = 3; gr_f = x -> x * gr_k + 0.25; gr_s = 0; "
               "for gr_i = 1:50, gr_s = gr_s + gr_f(gr_i); end; sprintf(\"%.17g %g\", gr_s, gr_i)"},
              true);
  expectAlike({"global.gr_m = 3; gr_p = x -> x % gr_m == 0; gr_n = 0; for gr_i = 1:40, if gr_p(gr_i), gr_n = gr_n + 1; end; end; "
               "[gr_n, gr_i]"},
              true);
  expectAlike({"global.gr_k = 1.5; gr_s = 0; gr_g = function (n) -> r, r = 0; for i = 1:n, r = r + gr_k * i / 7; end; end; "
               "sprintf(\"%.17g\", gr_g(30))"},
              true);
  expectAlike({"global.gr_w = -1; gr_by = sort[\"<\", (a, b) -> gr_w * (a - b), \"\"]; gr_by((3, 9, 1, 7))"}, true);
  expectAlike({"global.gr_c = 0.5; global.gr_r = 0; global.gr_r = function (n) -> y, if n < 1, y = gr_c; "
               "else y = gr_r(n - 1) * gr_c + n; end; end; sprintf(\"%.17g\", gr_r(20))"},
              true);
  expectAlike({"global.gr_k = 0/0; gr_s = 0; for gr_i = 1:3, gr_s = gr_s + gr_f(gr_i); end; gr_s",
               "global.gr_k = 1/0; gr_s = 0; for gr_i = 1:3, gr_s = gr_s - gr_f(gr_i); end; gr_s",
               "global.gr_k = -1/0; [gr_f(0), gr_f(-1)]"},
              true);
}

// Other kinds: a global holding text, a matrix, the empty value or an integer, as the loop
// starts or set so part way by a function the loop calls (which itself runs the general way);
// a global set to another number between passes.
TEST_F(GlobalReadRoutesTest, GlobalsOfOtherKindsStopTheRunWhereTheyAreRead) {
  const std::string f = "gr_f = x -> x * gr_k + 1; gr_set = function (v) -> r, global.gr_k = v; r = 0; end; ";
  expectAlike({"global.gr_k = 2; " + f + "gr_s = 0; for gr_i = 1:6, gr_s = gr_s + gr_f(gr_i); "
               "if gr_i == 3, gr_set(\"t\"); end; end",
               "[gr_s, gr_i]"},
              true);
  // Each run stops at its first call, whose body stops at the global.
  expectAlike({"global.gr_k = [1, 2]; " + f + "gr_s = 0; for gr_i = 1:3, gr_s = gr_s + gr_f(gr_i); end; gr_s"}, true);
  expectAlike({"global.gr_k = []; " + f + "gr_s = 0; for gr_i = 1:3, gr_s = gr_s + gr_f(gr_i); end; gr_s"}, true);
  expectAlike({"global.gr_k = 2Z; " + f + "gr_s = 0; for gr_i = 1:3, gr_s = gr_s + gr_f(gr_i); end; gr_s"}, true);
  expectAlike({"global.gr_k = 1; " + f + "gr_s = 0; for gr_i = 1:5, gr_s = gr_s + gr_f(gr_i) + gr_set(gr_i); end; "
               "[gr_s, gr_k]"},
              true);
}

// Stopped by the interrupt in a loop calling a body that reads a global: the total is whole.
TEST_F(GlobalReadRoutesTest, AnInterruptStopsALoopReadingAGlobal) {
  const uint64_t polls[] = {1, 3, 2000};
  expectInterruptedBothWays("global.gr_k = 2; gr_f = x -> x * gr_k; gr_s = 0;",
                            "for gr_i = 1:1e12, gr_s = gr_s + gr_f(1); end;", polls, [](const Stopped& stopped) {
                              std::vector<std::string> after = printed({"gr_s % 2 == 0 && gr_s >= 0"}, stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"1"})) << stopped.polls;
                            });
}

}  // namespace
