// Loops the doubles refuse as they start for what their first pass changes (an object shared
// with a list, made the variable's own by the first field store; a variable given its first
// number) run that pass the general way and are tried in doubles again: each command runs both
// ways and the texts are compared, and the quick route is seen to run them in doubles.
#include <cstdint>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class LoopRetryRoutesTest : public RouteComparisonTest {
 protected:
  void SetUp() override {
    RouteComparisonTest::SetUp();
    runConsole(
        "LrP = class\n"
        "  x = 0\n"
        "end;\n");
  }
  // The commands print the same both ways, each route starting from a list of three objects,
  // and the quick route ran a loop in doubles or not.
  static void expectAlike(const std::vector<std::string>& commands, bool inDoubles) {
    expectAlikeInDoubles(commands, inDoubles,
                         "lr_l = newlist(0); for lr_k = 1:3, lr_o = LrP.new(); lr_o.x = lr_k; lr_l.append(lr_o); end;");
  }
};

// An object shared with its list: the first store copies it, as the general route's does, and
// the passes after it store in place; a loop of no pass or of one leaves the list and the
// variable as the general route leaves them (the same object when nothing was stored: objects
// compare by identity), and so does one that leaves in its first pass.
TEST_F(LoopRetryRoutesTest, AnObjectSharedWithAListIsStoredIntoAsTheGeneralRouteStores) {
  expectAlike({"lr_q = lr_l#2; for lr_i = 1:50, lr_q.x = lr_q.x + lr_i / 4; end; "
               "[lr_q.x, (lr_l#2).x, lr_i, lr_q == lr_l#2, lr_q == lr_l#1]"},
              true);
  expectAlike({"lr_q = lr_l#2; for lr_i = 1:0, lr_q.x = lr_i; end; [lr_q == lr_l#2, lr_q.x]"}, false);
  expectAlike({"lr_q = lr_l#2; for lr_i = 1:1, lr_q.x = 5; end; [lr_q == lr_l#2, lr_q.x, (lr_l#2).x]"}, true);
  expectAlike({"lr_q = lr_l#1; for lr_i = 1:10, lr_q.x = lr_i; if lr_i >= 1, break; end; end; "
               "[lr_q.x, lr_i, lr_q == lr_l#1, (lr_l#1).x]"},
              false);
  expectAlike({"lr_q = lr_l#3; lr_n = 0; while lr_n < 40, lr_q.x = lr_q.x * 1.25 + lr_n; lr_n = lr_n + 1; end; "
               "sprintf(\"%.17g %.17g %d\", lr_q.x, (lr_l#3).x, lr_n)"},
              true);
}

// A variable that holds no number as the loop starts and is given one in the first pass, in
// counting, stepped and condition loops; an error in the first pass; a variable that never
// holds a number, in an inner loop started again and again (refused after its first pass each
// time, then no longer tried after it) and then started with a number.
TEST_F(LoopRetryRoutesTest, AVariableGivenItsFirstNumberInTheFirstPassPrintsWhatTheGeneralRoutePrints) {
  expectAlike({"lr_s = \"a\"; for lr_i = 1:20, if lr_i == 1, lr_s = 0; end; lr_s = lr_s + lr_i / 3; end; "
               "sprintf(\"%.17g %g\", lr_s, lr_i)"},
              true);
  expectAlike({"lr_s = \"x\"; for lr_i = 10:-2:1, if lr_i == 10, lr_s = 1; end; lr_s = lr_s * lr_i; end; [lr_s, lr_i]"},
              true);
  expectAlike({"lr_t = []; lr_n = 0; while lr_n < 30, if lr_n == 0, lr_t = 1; end; lr_t = lr_t * 1.5; "
               "lr_n = lr_n + 1; end; sprintf(\"%.17g %g\", lr_t, lr_n)"},
              true);
  expectAlike({"lr_t = []; lr_n = 0; until lr_n >= 7, if lr_n == 0, lr_t = 2; end; lr_t = lr_t / 3; "
               "lr_n = lr_n + 1; end; sprintf(\"%.17g %g\", lr_t, lr_n)"},
              true);
  expectAlike({"lr_s = \"a\"; for lr_i = 1:5, lr_s = lr_s + [1, 2] * [lr_i, 1]; end", "lr_i", "lr_s"}, false);
  expectAlike({"lr_f = function (u, m) -> r, r = 0; for j = 1:m, for i = 1:3, v = u; r = r + i; end; end; end; "
               "[lr_f(\"ab\", 40), lr_f(2, 5), lr_f(\"c\", 2)]"},
              true);
}

// The interrupt in the first pass, which runs the general way, and in the passes after it, run
// in doubles: the variable keeps what the passes so far gave it.
TEST_F(LoopRetryRoutesTest, AnInterruptStopsARetriedLoop) {
  const uint64_t polls[] = {1, 3, 2000};
  expectInterruptedBothWays("lr_s = \"a\"; lr_i = 0;", "for lr_i = 1:1e9, if lr_i == 1, lr_s = 0; end; lr_s = lr_s + 1; end;",
                            polls, [](const Stopped& stopped) {
                              std::vector<std::string> after = printed({"lr_s == lr_i || lr_s == lr_i - 1 || lr_s == \"a\""}, stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"1"})) << stopped.polls;
                            });
}

// An inner counting loop whose runs in doubles stop in their first pass (a list's items are rows
// of three) is left to the general route for a number of starts, then tried again: once the
// items are numbers it runs in doubles. Plain and stepped loops, the items turned at several
// outer passes; the interrupt in such a nest leaves every item whole.
TEST_F(LoopRetryRoutesTest, AnInnerLoopStoppingInItsFirstPassIsWalkedThenTriedAgain) {
  const std::string setup = "lw_L = newlist(0); for lw_k = 1:3, lw_L.append([lw_k, lw_k, 2] + 0); end; lw_s = 0; ";
  const std::string shown = "sprintf(\"%.17g %.17g %.17g %.17g\", lw_s, sum(lw_L#1), sum(lw_L#3), lw_i)";
  for (const char* inner : {"for lw_i = 1:3", "for lw_i = 3:-1:1", "for lw_i = 0.5:1.25:3"}) {
    for (int turn : {5, 40, 150}) {
      const std::string loop = setup + "for lw_o = 1:160\n" + inner +
                               ", lw_j = ceil(lw_i); lw_L#lw_j = lw_L#lw_j + 1; lw_s = lw_s + lw_i * lw_o; end\n"
                               "if lw_o == " + std::to_string(turn) + ", for lw_k = 1:3, lw_L#lw_k = lw_k; end; end\nend; " +
                               shown;
      expectAlikeInDoubles({loop}, true);
    }
  }
  const uint64_t polls[] = {3, 500, 1003};
  expectInterruptedBothWays(setup, "for lw_o = 1:1e12, for lw_i = 1:3, lw_L#lw_i = lw_L#lw_i + 1; end; end", polls,
                            [](const Stopped& stopped) {
                              // Item 1 is added to first in each pass: one more than item 3, or as many.
                              EXPECT_EQ(printed({"lw_a = lw_L#1; lw_b = lw_L#3; lw_a[1] == lw_a[2] && lw_b[1] == lw_b[2] "
                                                 "&& lw_a[3] == lw_a[1] + 1 && lw_b[3] == lw_b[1] - 1 && "
                                                 "(lw_b[1] - lw_a[1] == 2 || lw_b[1] - lw_a[1] == 1)"},
                                                stopped.quick),
                                        std::vector<std::string>({"1"}));
                            });
}

}  // namespace
