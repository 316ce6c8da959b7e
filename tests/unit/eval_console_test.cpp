// Expressions typed at the console: the lines the command loop shows for their values and
// their errors.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "runtime/exec/routine_table.h"
#include "frontend/tree.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

// The literal node's routine belongs to the statement layer; it stands in here until that
// layer registers its own.
class EvalConsole : public LiteralStandInSuite {
 protected:
  void SetUp() override { resetConsole(); }

  // The lines a command shows between its command line and the next prompt, each with its
  // runs of blanks made single and the ends trimmed.
  static std::vector<std::string> run(const std::string& command) {
    std::vector<std::string> shown;
    for (const std::string& printed : printedLines(command)) {
      std::istringstream words(printed);
      std::string word, line;
      while (words >> word) line += (line.empty() ? "" : " ") + word;
      shown.push_back(line);
    }
    return shown;
  }

  using Lines = std::vector<std::string>;
};

TEST_F(EvalConsole, ValuesOfExpressions) {
  struct Case {
    const char* command;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"1 + 2", {"3"}},
      {"ans", {"3"}},
      {"m = [1, 2; 3, 4]", {"1 2", "3 4"}},
      {"m'", {"1 3", "2 4"}},
      {"m ^ 2", {"7 10", "15 22"}},
      {"-m + 1", {"0 -1", "-2 -3"}},
      {"[m, m][1, 1]", {"1"}},
      {"3 > 2", {"1"}},
      {"2 >= 3", {"0"}},
      {"m == m'", {"0"}},
      {"m < 5 && 1", {"1"}},
      {"0 || m > 4", {"0"}},
      {"!m", {"0"}},
      {"1:4", {"1 2 3 4"}},
      {"[\"ab\", \"cd\"]", {"abcd"}},
      {"[1Z, 2Z; 3Z, 4Z]", {"1 2", "3 4"}},
      {"#m", {"1"}},
      {"[1; 1] (- m", {"1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.command), c.shown) << c.command;
}

TEST_F(EvalConsole, ASemicolonKeepsTheValueUnshown) {
  EXPECT_EQ(run("7 - 2;"), Lines{});
  EXPECT_EQ(run("ans"), Lines{"5"});
}

TEST_F(EvalConsole, ErrorsOfExpressions) {
  struct Case {
    const char* command;
    const char* message;
  };
  const Case cases[] = {
      {"[1, 2] < [1, 2, 3]", "sizes don't match"},
      {"q = [1, 2; 3, 4]; [q; 1]", "building matrix using block with 1 columns, while 2 expected"},
      {"[[1; 2], 3]", "building matrix using block with 1 rows, while 2 expected"},
      {"[\"ab\"; \"cd\"]", "string cannot be used to build matrix"},
      {"5:0:5", "invalid range step value 0"},
      {"2 to 1", "interval left limit 2 greater than right limit 1"},
  };
  for (const Case& c : cases) {
    Lines shown = run(c.command);
    ASSERT_EQ(shown.size(), 1u) << c.command;
    EXPECT_NE(shown[0].find(c.message), std::string::npos) << c.command << ": " << shown[0];
    EXPECT_EQ(shown[0].rfind("Error", 0), 0u) << shown[0];
  }
}

}  // namespace
