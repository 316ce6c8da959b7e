// Assignment typed at the console: the values statements display, their error lines, and
// loop counters that assignments copy rather than share.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/exec/routine_table.h"
#include "frontend/tree.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

class AssignConsoleTest : public LiteralStandInSuite {
 protected:
  void SetUp() override { resetConsole(); }

  // The output lines of one typed command, without the input line, the prompt that follows
  // and trailing blanks; runs of blanks inside a line shrink to one.
  static std::vector<std::string> output(const std::string& command) { return commandOutput(command); }
  using Lines = std::vector<std::string>;
};

TEST_F(AssignConsoleTest, StatementsDisplayTheirValue) {
  EXPECT_EQ(output("cw = [1, 2]"), (Lines{"1 2"}));
  EXPECT_EQ(output("cw += 1"), (Lines{"2 3"}));
  EXPECT_EQ(output("cw *= 2"), (Lines{"4 6"}));
  // x++ shows the old value, ++x the new one.
  EXPECT_EQ(output("cw++"), (Lines{"4 6"}));
  EXPECT_EQ(output("--cw"), (Lines{"4 6"}));
  EXPECT_EQ(output("cw"), (Lines{"4 6"}));
  EXPECT_EQ(output("cv = 7; cv /= 0"), (Lines{"inf"}));
  EXPECT_EQ(output("[cq, cr] = [1, 2];"), (Lines{}));
  EXPECT_EQ(output("cr"), (Lines{"2"}));
}

TEST_F(AssignConsoleTest, ErrorLinesNameTheStatement) {
  Lines lines = output("[cq, cr] = [1, 2, 3]");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("lvalue has 2 items, while rhs has 3 items"), std::string::npos) << lines[0];
  output("cd1 = 1.5 in [1.5, 2]");
  lines = output("cd1 += 1");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("assignment justification failed"), std::string::npos) << lines[0];
  EXPECT_EQ(output("cd1"), (Lines{"1.5"}));
  lines = output("cs = [1, 2]; cs += [1, 2, 3]");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("'+=' cannot be evaluated"), std::string::npos) << lines[0];
  lines = output("ci = 7Z; ci /= 0");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("divide by zero"), std::string::npos) << lines[0];
  // Only the maintainer may reset a builtin's attribute, so an element change is refused.
  output("ct = trivial");
  lines = output("ct.p[1] = 5");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("resetting built-in function 'trivial' parameter 'p' failed"),
            std::string::npos) << lines[0];
}

TEST_F(AssignConsoleTest, AssignmentsStoreACopyOfALoopCounter) {
  output("lp = 0; lt = 0; for li = 1:3, lp>> = li; (lm, lz) = (li, 0); lt = li; lt += 0; end");
  // The counter has moved past the range; what the assignments stored has not followed it.
  EXPECT_EQ(output("li"), (Lines{"4"}));
  EXPECT_EQ(output("lp>>"), (Lines{"3"}));
  EXPECT_EQ(output("lm"), (Lines{"3"}));
  EXPECT_EQ(output("lt"), (Lines{"3"}));
}

}  // namespace
