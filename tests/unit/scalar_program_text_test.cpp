// The programs over doubles as the compiler lays them out, written one operation a line: a loop
// and a function body as compiled, refused ones with their reason.
#include <string>
#include "runtime/compile/scalar_loop.h"
#include "runtime/compile/scalar_print.h"
#include "support/route_comparison.h"

namespace {

class ScalarProgramTextTest : public RouteComparisonTest {};

// Each operation under its row's name, with the operands its row's columns name: the register
// it sets, those it reads, a jump's target and poll, a stop's index, a table's index.
TEST_F(ScalarProgramTextTest, ALoopOneOperationALine) {
  EXPECT_EQ(compiledProgramsOf({"pt_s = 0; for pt_i = 1:3, pt_s = pt_s + pt_i * 2; end; pt_s"}),
            "loop: 3 variables, 1 literals, 5 registers, 5 operations\n"
            "0 FOR v0 = v0 v1 -> 4\n"
            "1 MUL_A t0 = v0 2\n"
            "2 ADD_B v2 = v2 t0\n"
            "3 NEXT v0 = v0 v1 -> 0 poll\n"
            "4 EXIT\n");
  EXPECT_EQ(compiledProgramsOf({"pt_m = zeros(1, 3); pt_n = zeros(1, 3);",
                        "for pt_i = 1:3, pt_n[pt_i] = pt_m[pt_i] / 4 + 1; end; pt_n"}),
            "loop: 2 variables, 2 literals, 7 registers, 7 operations\n"
            "0 FOR v0 = v0 v1 -> 6\n"
            "1 LOAD1_A t0 = v0 stop 0\n"
            "2 MUL_A t1 = t0 0.25\n"
            "3 ADD_A t2 = t1 1\n"
            "4 STORE1_C v0 t2 stop 0 x=1\n"
            "5 NEXT v0 = v0 v1 -> 0 poll\n"
            "6 EXIT\n");
  // A pass that sets no register but the counter steps the counter the runner holds.
  EXPECT_EQ(compiledProgramsOf({"pt_L = newlist(0); for pt_k = 1:3, pt_L.append(0); end;",
                                "for pt_i = 1:3, pt_L#pt_i = 2; end; pt_L"}),
            "loop: 2 variables, 1 literals, 3 registers, 4 operations\n"
            "0 FOR v0 = v0 v1 -> 3\n"
            "1 LPUT 0\n"
            "2 NEXT_D v0 = v0 v1 -> 0 poll\n"
            "3 EXIT\n"
            "loop: 2 variables, 1 literals, 3 registers, 4 operations\n"
            "0 FOR v0 = v0 v1 -> 3\n"
            "1 LSET v0 2 stop 0\n"
            "2 NEXT_D v0 = v0 v1 -> 0 poll\n"
            "3 EXIT\n");
}

// A body whose first statement is a loop keeps its program and the loop's side by side at that
// statement: a call the body's program does not take (an input left out) runs the loop in
// doubles, and both print what the general route prints.
TEST_F(ScalarProgramTextTest, ABodyAndTheLoopItBeginsBothCompiled) {
  const std::string define = "pt_f = function (x, z) -> y, while x > 1, x = x / 2; end; y = x; end;";
  EXPECT_EQ(compiledProgramsOf({define, "pt_f(10)"}),
            "body: 3 variables, 2 literals, 5 registers, 6 operations\n"
            "0 JT_GT v1 1 -> 3\n"
            "1 MOV v0 = v1\n"
            "2 RET v0\n"
            "3 DIV v1 = v1 2\n"
            "4 JT_GT_A v1 1 -> 3 poll\n"
            "5 JUMP -> 1 poll\n"
            "loop: 1 variables, 2 literals, 3 registers, 5 operations\n"
            "0 JT_GT v0 1 -> 2\n"
            "1 EXIT\n"
            "2 DIV v0 = v0 2\n"
            "3 JT_GT_A v0 1 -> 2 poll\n"
            "4 JUMP -> 1 poll\n");
  EXPECT_STREQ(scalarLastRefusal(), "");
  expectAlikeInDoubles({"pt_f(10)", "pt_f(1000.5, 1)", "pt_f(-3)"}, true, define);
  // The body run in doubles too, its loop inside it.
  expectAlikeInDoubles({"pt_f(10, 0)"}, true, define);
}

// A function body refused keeps its reason on its program, as a loop does.
TEST_F(ScalarProgramTextTest, RefusedBodiesNameTheirReason) {
  struct Case {
    const char* define;
    const char* reason;
  };
  const Case cases[] = {
      {"pt_g = function (x) -> y, y = [x, 1]; end;", "an expression of a kind the doubles do not compile"},
      {"pt_g = function (x) -> y, disp(x); y = x; end;", "a statement of a kind the doubles do not compile"},
      {"pt_g = function (x) -> y, if x > 0, w = 1; end; y = w; end;",
       "a body that reads a variable before it is set, or an input as what it does not hold"},
      {"pt_g = function (a, b, c, d, e, f, g, h, i) -> y, y = a + i; end;",
       "more inputs, outputs or locals than a body run in doubles takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.define);
    EXPECT_EQ(compiledProgramsOf({c.define}), std::string("body refused: ") + c.reason + "\n");
  }
}

}  // namespace
