// Indexing typed at the console: displayed selections, grown targets and error lines.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/exec/routine_table.h"
#include "frontend/funcdef.h"
#include "frontend/parser.h"
#include "frontend/tree.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/velmo_env.h"

namespace {

// Types commands at a console that is reset before each test and compares the text that comes back
// with what indexing should display. The helper output gives the cleaned lines of a command, and
// errorOf cuts a one-line error down to its message. Variables last from one command to the next
// within a test, so the order of the commands matters: later expectations read targets that
// earlier commands grew, shared or failed to change.
class IndexConsoleTest : public LiteralStandInSuite {
 protected:
  void SetUp() override { resetConsole(); }

  // The output lines of one typed command without the input and prompt lines; runs of blanks
  // shrink to one and leading and trailing blanks go.
  static std::vector<std::string> output(const std::string& command) { return commandOutput(command); }
  // The one error line of a command, from its message on.
  static std::string errorOf(const std::string& command) {
    std::vector<std::string> lines = output(command);
    // Anything but exactly one line comes back as its count, such as "<0 lines>", so an unexpected
    // success shows up as a mismatch and lines[0] is not read from an empty vector.
    if (lines.size() != 1) return "<" + std::to_string(lines.size()) + " lines>";
    return errorMessage(lines[0]);
  }
  using Lines = std::vector<std::string>;
};

TEST_F(IndexConsoleTest, ReferencesDisplayWhatTheySelect) {
  // Each element equals its own position counted along the rows, so ixa[5] showing 5 pins row
  // order; counting down the columns would give 3.
  output("ixa = [1, 2, 3; 4, 5, 6];");
  struct Case {
    const char* command;
    Lines shown;
  } cases[] = {
      {"ixa[2, 3]", {"6"}},
      {"ixa[5]", {"5"}},
      {"ixa[:, 2]", {"2", "5"}},
      {"ixa[2, :]", {"4 5 6"}},
      {"ixa[1, [3, 1]]", {"3 1"}},
      {"ixa[1:2, 2:3]", {"2 3", "5 6"}},
      {"ixa[$, $]", {"6"}},
      {"ixa[$]", {"6"}},
      {"ixa[[6; 1]]", {"6", "1"}},
      {"ixn = [1Z, 2Z, 3Z]; ixn[3:-1:2]", {"3 2"}},
      {"ixr = 1:5; ixr[[2, 4]]", {"2 4"}},
      {"ixs = \"hello\"; ixs[[5, 1]]", {"oh"}},
  };
  for (const Case& c : cases) EXPECT_EQ(output(c.command), c.shown) << c.command;
}

TEST_F(IndexConsoleTest, BadIndicesPrintTheirMessages) {
  output("ixb = [1, 2; 3, 4];");
  EXPECT_EQ(errorOf("ixb[5]"), "index value 5 out of bound 1-4");
  // The same kind of miss ends in " -- xxvv" when the index comes from a variable, and lacks that
  // ending when it is typed as a number.
  EXPECT_EQ(errorOf("ixk = 9; ixb[ixk]"), "index value 9 out of bound 1-4 -- xxvv");
  EXPECT_EQ(errorOf("ixb[1, ixk]"), "index value 9 out of bound 1-2 -- xxvv");
  EXPECT_EQ(errorOf("ixb[1, 5]"), "(real matrix)[] undefined");
  EXPECT_EQ(errorOf("ixs = \"ab\"; ixs[1, 1]"), "(string)[] undefined");
  EXPECT_EQ(errorOf("ixb[0] = 1"), "invalid index 0");
  EXPECT_EQ(errorOf("ixb[[1, 2]] = [1, 2, 3]"), "sizes don't match");
  EXPECT_EQ(errorOf("ixb[1, 1:2] = [1, 2, 3]"), "sizes don't match");
  // The failed stores above must have written nothing, so the matrix still shows its first values.
  EXPECT_EQ(output("ixb"), (Lines{"1 2", "3 4"}));
}

TEST_F(IndexConsoleTest, AssignmentsGrowShareAndDisplayTheTarget) {
  // Position 5 lies past the three entries: the row grows to five, and the skipped fourth entry is
  // filled with 0.
  EXPECT_EQ(output("ixx = [1, 2, 3]; ixx[5] = 9"), (Lines{"1 2 3 0 9"}));
  EXPECT_EQ(output("ixx[2, 2] = 7"), (Lines{"1 2 3 0 9", "0 7 0 0 0"}));
  // Both names hold the same value until the store, which must give ixx its own copy; otherwise
  // ixy[1] would show 0 as well.
  EXPECT_EQ(output("ixy = ixx; ixx[1] = 0; ixy[1]"), (Lines{"1"}));
  EXPECT_EQ(output("ixx[1]"), (Lines{"0"}));
  EXPECT_EQ(output("ixm = [1, 2; 3, 4]; ixm[$ + 1, :] = [5, 6]"), (Lines{"1 2", "3 4", "5 6"}));
  EXPECT_EQ(output("ixm[:, 1] = 0"), (Lines{"0 2", "0 4", "0 6"}));
  // The target stays an integer row, so 2.7 is cut to 2 and the gap at position 3 becomes 0.
  EXPECT_EQ(output("ixi = [1Z, 2Z]; ixi[4] = 2.7"), (Lines{"1 2 0 2"}));
  EXPECT_EQ(output("ixq = [1, 2; 3, 4]; ixq[\\] = 8"), (Lines{"8 2", "3 8"}));
  // The row appended above left ixm with three rows and two columns, so it has no diagonal to
  // store into.
  EXPECT_EQ(errorOf("ixm[\\] = 8"), ", 'ixm' not a square matrix");
}

TEST_F(IndexConsoleTest, BracketsOnAFunctionSetItsParameters) {
  // Later lines use EXPECT and not ASSERT, so a failed comparison still reaches the line that puts
  // the saved services back.
  const ParseServices saved = parseServices;
  registerFunctionDefinitions();
  output("ixp1 = [a = 1] (x) -> x + a;");
  output("ixp2 = [a = 1 in [1, 2], b = 2 in [2, 5]] (x) -> x + a - b;");
  EXPECT_EQ(output("ixq = ixp1[5]; ixq(1)"), (Lines{"6"}));
  EXPECT_EQ(output("ixp1(1)"), (Lines{"2"}));  // the indexed function keeps its parameter
  // The brackets set the parameters in the order of their declaration: a = 2 and b = 5 give 10 + 2
  // - 5 = 7, while the untouched ixp2 below gives 10 + 1 - 2 = 9.
  EXPECT_EQ(output("ixr = ixp2[2, 5]; ixr(10)"), (Lines{"7"}));
  EXPECT_EQ(output("ixp2(10)"), (Lines{"9"}));
  EXPECT_EQ(errorOf("ixp2[2, 9]"), "spawning function 'ixp2' failed -- parameter value not in domain");
  EXPECT_EQ(errorOf("ixp2[3, 5]"), "spawning function 'ixp2' failed -- parameter value not in domain");
  EXPECT_EQ(errorOf("ixp2[2]"), "(user-defined function)[] undefined");
  std::string e = errorOf("ixp1[1, 2]");
  EXPECT_NE(e.find("function has 1 parameters, 2 given"), std::string::npos) << e;
  parseServices = saved;  // the readers as the test found them
}

}  // namespace
