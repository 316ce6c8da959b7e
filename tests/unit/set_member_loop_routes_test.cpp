// Loops run in doubles that add numbers to a set a variable holds, remove them and ask for them
// (S.add(e), S.remove(e), e in S): the same members in the same order, the same ans, the same
// copies of a set held elsewhere, and the same refusals as the general route.
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class SetMemberLoopRoutesTest : public RouteComparisonTest {};

// Members added in a scattered order, every other one removed (the last member takes a removed
// one's place) and asked for, as a condition and as a value; the sets shown list the members in
// their order.
TEST_F(SetMemberLoopRoutesTest, MembersAddedRemovedAndAskedForInOrder) {
  const std::string setup = "sm_S = {-1}; sm_h = 0; sm_v = 0;";
  expectAlikeInDoubles({"for sm_i = 1:200, sm_S.add((sm_i * 37) % 211); end", "sm_S",
                        "for sm_i = 1:2:200, sm_S.remove((sm_i * 37) % 211); end", "sm_S",
                        "for sm_i = -3:215, if sm_i in sm_S, sm_h = sm_h + 1; end; sm_v = sm_v + (sm_i / 2 in sm_S) * sm_i; end",
                        "[sm_h, sm_v, length(sm_S)]"},
                       true, setup);
  // Adds and removes of one loop, with a member asked for between them and a number never there.
  expectAlikeInDoubles({"for sm_i = 1:300, sm_S.add(sm_i % 17); if !(sm_i % 5 in sm_S), sm_h = sm_h + sm_i; end; "
                        "sm_S.remove(sm_i % 13 + 0.5); sm_S.remove((sm_i * 7) % 19); end",
                        "sm_S", "sm_h"},
                       true, setup);
}

// The statement's value is the set: a loop leaves it in ans as its last add or remove left it,
// ans letting go of a set it held before; a statement that shows it runs the general way. A
// method's statement inside a function keeps nothing.
TEST_F(SetMemberLoopRoutesTest, TheSetGoesToAnsAsTheLastChangeLeftIt) {
  const std::string setup = "sm_S = {3, 1};";
  expectAlikeInDoubles({"ans = 7; for sm_i = 1:6, sm_S.add(sm_i * 2); sm_S.remove(sm_i); end", "ans", "sm_S"}, true,
                       setup);
  expectAlikeInDoubles({"sm_S.add(5);", "for sm_i = 1:4, sm_S.remove(sm_i); end", "ans", "sm_S"}, true, setup);
  expectAlikeInDoubles({"ans = 7; for sm_i = 1:3, if sm_i > 5 in sm_S, sm_S.add(sm_i); end, end", "ans"}, true, setup);
  expectAlikeInDoubles({"for sm_i = 1:3, sm_S.add(sm_i + 10), end", "ans"}, false, setup);
  expectAlikeInDoubles({"sm_f = function (S) -> r, for i = 1:5, S.add(i * i); end; r = S; end;", "ans = 7;",
                        "sm_f(sm_S)", "ans", "sm_S"},
                       true, setup);
}

// A set held by another variable (or by a literal) is copied by the first change, as the general
// route's change copies it; the other holder keeps the set as it was.
TEST_F(SetMemberLoopRoutesTest, ASharedSetIsCopiedFirst) {
  const std::string setup = "sm_S = {1, 2, 3, 4}; sm_T = sm_S;";
  expectAlikeInDoubles({"for sm_i = 1:3, sm_S.remove(sm_i); sm_S.add(sm_i + 4); end", "sm_S", "sm_T"}, true, setup);
  expectAlikeInDoubles({"sm_g = function (S) -> r, T = S; for i = 1:3, S.remove(i); end; r = T; end;", "sm_g(sm_S)",
                        "sm_S"},
                       true, setup);
  // A set a literal of a function's body holds is the literal's too: each call starts from it.
  expectAlikeInDoubles({"sm_e = function (n) -> r, S = {}; T = {0}; for i = 1:n, S.add(i); T.remove(0); end; "
                        "r = [length(S), length(T)]; end;",
                        "sm_e(3)", "sm_e(2)", "sm_e(0)"},
                       true);
}

// NaN (kept with its record), -0 (equal to 0), the infinities, and members of other kinds that
// equal numbers ("a" is 97) or none ("ab", a row): found, added and removed as the general route
// finds, adds and removes them.
TEST_F(SetMemberLoopRoutesTest, SpecialNumbersAndMembersOfOtherKinds) {
  const std::string setup =
      "sm_S = {1, \"a\", \"ab\", [1, 2], inf, 0, 0/0}; sm_w = [97, -0, 0/0, -inf, inf, 98, 2]; sm_h = [];";
  expectAlikeInDoubles({"for sm_i = 1:7, sm_h[sm_i] = sm_w[sm_i] in sm_S; end", "sm_h",
                        "for sm_i = 1:7, sm_S.add(sm_w[sm_i]); end", "sm_S",
                        "for sm_i = 1:7, sm_S.remove(sm_w[sm_i]); sm_h[sm_i] = sm_w[sm_i] in sm_S; end", "sm_S",
                        "sm_h"},
                       true, setup);
  expectAlikeInDoubles({"sm_S = {-0, 0/0};", "for sm_i = 1:3, sm_S.add(0); sm_S.add(0/0); sm_S.add(-sm_i / 0); end",
                        "sm_S", "for sm_i = 1:2, sm_S.remove(0); sm_S.remove(0/0); end", "sm_S"},
                       true);
}

// A set variable with a domain is refused, and the domain refuses the change on both routes; a
// loop that meets another kind in the variable (a list, a matrix, a number, a set again) as it
// starts again takes it the general way, then runs in doubles once more for a set.
TEST_F(SetMemberLoopRoutesTest, DomainsAndOtherKindsBetweenRuns) {
  expectAlikeInDoubles({"for sm_i = 1:10, sm_D.add(sm_i); end", "sm_D", "for sm_i = 1:10, sm_D.remove(sm_i); end",
                        "sm_D"},
                       false, "clear sm_D; sm_p = function (x) -> y, y = length(x) < 5; end; sm_D = {1, 2} in sm_p;");
  const std::string define =
      "sm_m = function (S, n) -> h, h = 0; for i = 1:n, if i in S, h = h + i; end, end, end; "
      "sm_a = function (S, n) -> S, for i = 1:n, S.add(i); end, end;";
  expectAlikeInDoubles({"sm_m({2, 4, \"a\"}, 100)", "sm_m([1, 2, 3], 3)", "sm_m(newlist(0), 3)", "sm_m(5, 6)",
                        "sm_m({5, 6}, 9)", "sm_a({9}, 4)", "sm_a(newlist(0), 2)", "sm_a({7}, 3)"},
                       true, define);
}

// A run that stops in a later statement leaves the change made once, and the general route runs
// on from there with ans holding the set.
TEST_F(SetMemberLoopRoutesTest, AStopAfterAChangeGoesOnFromTheNextStatement) {
  const std::string setup = "sm_S = {0}; sm_m = [1, 2, 3]; sm_x = 0; ans = 5;";
  expectAlikeInDoubles({"for sm_i = 1:6, sm_S.add(sm_i); sm_x = sm_x + sm_m[sm_i]; end", "sm_x", "ans", "sm_S"}, true,
                       setup);
}

// Stopped by the interrupt in a loop of adds and removes: ans holds the set as it stands on both
// routes, and each number lies in 0..96 and is the last added or a member left.
TEST_F(SetMemberLoopRoutesTest, AnInterruptLeavesTheSetInAns) {
  const uint64_t polls[] = {1, 3, 2000};
  expectInterruptedBothWays(
      "sm_S = {-1}; sm_S.add(-2);",
      "for sm_i = 1:1e12, sm_S.add(sm_i % 97); sm_S.remove((sm_i * 5) % 97); end", polls, [](const Stopped& stopped) {
        std::vector<std::string> after = printed(
            {"sm_ok = ans == sm_S; sm_n = 0; for sm_k = -2:96, sm_n = sm_n + (sm_k in sm_S); end; "
             "[sm_ok, sm_n == length(sm_S), -1 in sm_S, -2 in sm_S]"},
            stopped.quick);
        EXPECT_EQ(after, std::vector<std::string>({"1 1 1 1"}));
      });
}

}  // namespace
