// Indexing typed at the console: displayed selections, grown targets and error lines.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "executor/routine_table.h"
#include "frontend/funcdef.h"
#include "frontend/parser.h"
#include "frontend/tree.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/velmo_env.h"

namespace {

class IndexConsoleTest : public LiteralStandInSuite {
 protected:
  void SetUp() override { resetConsole(); }

  // The output lines of one typed command without the input and prompt lines; runs of blanks
  // shrink to one and leading and trailing blanks go.
  static std::vector<std::string> output(const std::string& command) { return commandOutput(command); }
  // The one error line of a command, from its message on.
  static std::string errorOf(const std::string& command) {
    std::vector<std::string> lines = output(command);
    if (lines.size() != 1) return "<" + std::to_string(lines.size()) + " lines>";
    return errorMessage(lines[0]);
  }
  using Lines = std::vector<std::string>;
};

TEST_F(IndexConsoleTest, ReferencesDisplayWhatTheySelect) {
  output("ca = [1, 2, 3; 4, 5, 6];");
  struct Case {
    const char* command;
    Lines shown;
  } cases[] = {
      {"ca[2, 3]", {"6"}},
      {"ca[5]", {"5"}},
      {"ca[:, 2]", {"2", "5"}},
      {"ca[2, :]", {"4 5 6"}},
      {"ca[1, [3, 1]]", {"3 1"}},
      {"ca[1:2, 2:3]", {"2 3", "5 6"}},
      {"ca[$, $]", {"6"}},
      {"ca[$]", {"6"}},
      {"ca[[6; 1]]", {"6", "1"}},
      {"cn = [1Z, 2Z, 3Z]; cn[3:-1:2]", {"3 2"}},
      {"cr = 1:5; cr[[2, 4]]", {"2 4"}},
      {"cs = \"hello\"; cs[[5, 1]]", {"oh"}},
  };
  for (const Case& c : cases) EXPECT_EQ(output(c.command), c.shown) << c.command;
}

TEST_F(IndexConsoleTest, BadIndicesPrintTheirMessages) {
  output("cb = [1, 2; 3, 4];");
  EXPECT_EQ(errorOf("cb[5]"), "index value 5 out of bound 1-4");
  EXPECT_EQ(errorOf("ck = 9; cb[ck]"), "index value 9 out of bound 1-4 -- xxvv");
  EXPECT_EQ(errorOf("cb[1, ck]"), "index value 9 out of bound 1-2 -- xxvv");
  EXPECT_EQ(errorOf("cb[1, 5]"), "(real matrix)[] undefined");
  EXPECT_EQ(errorOf("cs = \"ab\"; cs[1, 1]"), "(string)[] undefined");
  EXPECT_EQ(errorOf("cb[0] = 1"), "invalid index 0");
  EXPECT_EQ(errorOf("cb[[1, 2]] = [1, 2, 3]"), "sizes don't match");
  EXPECT_EQ(errorOf("cb[1, 1:2] = [1, 2, 3]"), "sizes don't match");
  EXPECT_EQ(output("cb"), (Lines{"1 2", "3 4"}));
}

TEST_F(IndexConsoleTest, AssignmentsGrowShareAndDisplayTheTarget) {
  EXPECT_EQ(output("cx = [1, 2, 3]; cx[5] = 9"), (Lines{"1 2 3 0 9"}));
  EXPECT_EQ(output("cx[2, 2] = 7"), (Lines{"1 2 3 0 9", "0 7 0 0 0"}));
  EXPECT_EQ(output("cy = cx; cx[1] = 0; cy[1]"), (Lines{"1"}));
  EXPECT_EQ(output("cx[1]"), (Lines{"0"}));
  EXPECT_EQ(output("cm = [1, 2; 3, 4]; cm[$ + 1, :] = [5, 6]"), (Lines{"1 2", "3 4", "5 6"}));
  EXPECT_EQ(output("cm[:, 1] = 0"), (Lines{"0 2", "0 4", "0 6"}));
  EXPECT_EQ(output("ci = [1Z, 2Z]; ci[4] = 2.7"), (Lines{"1 2 0 2"}));
  EXPECT_EQ(output("cq = [1, 2; 3, 4]; cq[\\] = 8"), (Lines{"8 2", "3 8"}));
  EXPECT_EQ(errorOf("cm[\\] = 8"), ", 'cm' not a square matrix");
}

TEST_F(IndexConsoleTest, BracketsOnAFunctionSetItsParameters) {
  bool registered = parseServices.readmap != nullptr;
  if (!registered) registerFunctionDefinitions();
  output("cp1 = [a = 1] (x) -> x + a;");
  output("cp2 = [a = 1 in [1, 2], b = 2 in [2, 5]] (x) -> x + a - b;");
  EXPECT_EQ(output("cq = cp1[5]; cq(1)"), (Lines{"6"}));
  EXPECT_EQ(output("cp1(1)"), (Lines{"2"}));  // the indexed function keeps its parameter
  EXPECT_EQ(output("cr = cp2[2, 5]; cr(10)"), (Lines{"7"}));
  EXPECT_EQ(output("cp2(10)"), (Lines{"9"}));
  EXPECT_EQ(errorOf("cp2[2, 9]"), "spawning function 'cp2' failed -- parameter value not in domain");
  EXPECT_EQ(errorOf("cp2[3, 5]"), "spawning function 'cp2' failed -- parameter value not in domain");
  EXPECT_EQ(errorOf("cp2[2]"), "(user-defined function)[] undefined");
  std::string e = errorOf("cp1[1, 2]");
  EXPECT_NE(e.find("function has 1 parameters, 2 given"), std::string::npos) << e;
  if (!registered) unregisterFunctionDefinitions();
}

}  // namespace
