// Why a loop is not run in doubles: each refusal is named, as compiling the loop or starting its
// run finds it, and the loop prints what the general route prints.
#include <string>
#include <vector>
#include "runtime/compile/scalar_loop.h"
#include "runtime/compile/scalar_print.h"
#include "support/route_comparison.h"

namespace {

class LoopRefusalRoutesTest : public RouteComparisonTest {
 protected:
  // The reason the last loop of `command` was refused for, typed on the quick route.
  static std::string refusedFor(const std::string& command) {
    printed({command}, true);
    return scalarLastRefusal();
  }
};

TEST_F(LoopRefusalRoutesTest, EachRefusalNamesItsReason) {
  struct Case {
    const char* setup;
    const char* loop;
    const char* reason;  // "" where the loop runs in doubles
  };
  const Case cases[] = {
      {"lf_s = 0;", "for lf_i = 1:3, lf_s = lf_s + lf_i; end; lf_s", ""},
      // As the loop is compiled.
      {"lf_s = 0;", "for lf_i = 1:3, disp(lf_i); end; lf_i", "a statement of a kind the doubles do not compile"},
      {"lf_s = 0;", "for lf_i = 1:3, lf_s = lf_s + [1, 2]; end; lf_s",
       "an expression of a kind the doubles do not compile"},
      {"lf_s = 0; lf_m = [1, 2; 3, 4];", "for lf_i = 1:2, lf_s = lf_s + lf_m[lf_i, lf_i, 1]; end; lf_s",
       "an expression of a kind the doubles do not compile"},
      {"lf_s = 0; lf_f4 = function (a, b, c, d) -> y, y = a + b * c - d; w = \"q\"; end;",
       "for lf_i = 1:3, lf_s = lf_s + lf_f4(lf_i, 1, 2, 3); end; lf_s", "a call of a form the doubles do not make"},
      {"lf_s = 0; lf_m = [1, 2, 3];", "for lf_i = 1:3, lf_s = lf_s + lf_m[lf_i]; lf_m = 5; end; [lf_s, lf_m]",
       "a variable that holds things of different kinds in different places"},
      // As its run starts.
      {"lf_s = \"ab\";", "for lf_i = 1:3, lf_s = lf_s + lf_i; end; lf_s",
       "a variable read before it is set holds no real scalar"},
      {"lf_d = 2 in 0:100;", "for lf_i = 1:3, lf_d = lf_i * 30; end; [lf_d, lf_i]", "a variable it sets has a domain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    expectAlikeInDoubles({c.loop}, *c.reason == 0, c.setup);
    printed({c.setup}, true);
    EXPECT_EQ(refusedFor(c.loop), c.reason);
  }
}

// A loop in a function is compiled once: the reason stays on its program, and a loop that runs
// after one refused leaves no reason behind.
TEST_F(LoopRefusalRoutesTest, TheReasonStaysWithTheLoop) {
  runConsole("lf_g = function (n) -> y, y = 0; for k = 1:n, y = y + [k, 1]; end; end;\n");
  for (int call = 0; call < 2; ++call)
    EXPECT_EQ(refusedFor("lf_g(3)"), "an expression of a kind the doubles do not compile") << "call " << call;
  EXPECT_EQ(refusedFor("lf_s = 0; for lf_i = 1:3, lf_s = lf_s + lf_i; end"), "");
}

// A loop refused for what its variables held as it was compiled is compiled again when one of
// them holds another kind as it starts: a list where a number stood (the item count of a list),
// a number where a list stood (a variable moved and read as a number). The bodies refuse, so the
// loops run on their own.
TEST_F(LoopRefusalRoutesTest, ARefusalForKindsIsTriedAgainWhenTheyChange) {
  const std::string define =
      "lf_L = newlist(0); lf_L.append(1.5); lf_L.append(-2); "
      "lf_r = function (x) -> s, w = \"a\"; s = 0; for i = 1:3, t = x; s = s + t * i; end; end; "
      "lf_k = function (x) -> s, w = \"a\"; s = 0; for i = 1:3, s = s + #x * i; end; end;";
  expectAlikeInDoubles({"lf_r(lf_L)", "lf_r(2)", "lf_r(lf_L)", "lf_r(4)", "lf_k(5)", "lf_k(lf_L)", "lf_k(5)"}, true,
                       define);
  printed({define}, true);
  EXPECT_EQ(refusedFor("lf_r(lf_L)"), "a variable used both as a number and as a record");
  EXPECT_EQ(refusedFor("lf_r(2)"), "");
  EXPECT_EQ(refusedFor("lf_k(5)"), "an expression of a kind the doubles do not compile");
  EXPECT_EQ(refusedFor("lf_k(lf_L)"), "");
}

// A loop refused whatever its variables hold is compiled again a few times at most, however
// often they change.
TEST_F(LoopRefusalRoutesTest, KindsThatKeepChangingAreTriedAFewTimes) {
  runConsole(
      "lf_L = newlist(0); lf_L.append(1.5); "
      "lf_d = function (x) -> s, w = \"a\"; s = 0; for i = 1:2, s = s + #x * i; disp(i); end; end;\n");
  std::string text;
  showCompiledPrograms(&text);
  for (int call = 0; call < 4; ++call) printed({"lf_d(5)", "lf_d(lf_L)"}, true);
  showCompiledPrograms(nullptr);
  size_t compiled = 0;
  for (size_t at = text.find("loop refused"); at != std::string::npos; at = text.find("loop refused", at + 1))
    ++compiled;
  EXPECT_EQ(compiled, 4u) << text;  // the first time and three times again
}

}  // namespace
