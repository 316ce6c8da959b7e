// The programs over doubles as the compiler lays them out, written one operation a line: a loop
// and a function body as compiled, refused ones with their reason.
#include <string>
#include "runtime/compile/scalar_print.h"
#include "support/route_comparison.h"

namespace {

class ScalarProgramTextTest : public RouteComparisonTest {
 protected:
  // The programs compiled while `commands` ran on the quick route, written out.
  static std::string programsOf(const std::vector<std::string>& commands) {
    std::string text;
    showCompiledPrograms(&text);
    printed(commands, true);
    showCompiledPrograms(nullptr);
    return text;
  }
};

// Each operation under its row's name, with the operands its row's columns name: the register
// it sets, those it reads, a jump's target and poll, a stop's index, a table's index.
TEST_F(ScalarProgramTextTest, ALoopOneOperationALine) {
  EXPECT_EQ(programsOf({"pt_s = 0; for pt_i = 1:3, pt_s = pt_s + pt_i * 2; end; pt_s"}),
            "loop: 3 variables, 1 literals, 5 registers, 5 operations\n"
            "0 FOR v0 = v0 v1 -> 4\n"
            "1 MUL_A t0 = v0 2\n"
            "2 ADD_B v2 = v2 t0\n"
            "3 NEXT v0 = v0 v1 -> 0 poll\n"
            "4 EXIT\n");
  EXPECT_EQ(programsOf({"pt_m = zeros(1, 3); pt_n = zeros(1, 3);",
                        "for pt_i = 1:3, pt_n[pt_i] = pt_m[pt_i] / 4 + 1; end; pt_n"}),
            "loop: 2 variables, 2 literals, 7 registers, 7 operations\n"
            "0 FOR v0 = v0 v1 -> 6\n"
            "1 LOAD1_A t0 = v0 stop 0\n"
            "2 MUL_A t1 = t0 0.25\n"
            "3 ADD_A t2 = t1 1\n"
            "4 STORE1_C v0 t2 stop 0 x=1\n"
            "5 NEXT v0 = v0 v1 -> 0 poll\n"
            "6 EXIT\n");
}

}  // namespace
