// Opens that fail: a directory is refused by every way a file is opened by name, and the message
// says the system's reason after the name, whole however long the name is.
#include <gtest/gtest.h>
#include <string>
#include "support/command_fixtures.h"
#include "support/script_files.h"
#include "support/test_directory.h"

namespace {

class FileOpenErrorsTest : public ParsedCommandTest {};

TEST_F(FileOpenErrorsTest, EveryOpenSaysWhyItFailed) {
  const std::string dir = testDir();
  const std::string missing = dir + "/none/x.txt";
  // Longer than any one name the system takes, and longer than any buffer of a message.
  const std::string longName = dir + "/" + std::string(5000, 'n');
  struct Case {
    std::string command, want;
  };
  const Case cases[] = {
      {"foF = fopen(\"" + dir + "\")", "opening file '" + dir + "' failed: Is a directory"},
      {"foF = fopen(\"" + dir + "\", \"r+\")", "opening file '" + dir + "' failed: Is a directory"},
      {"foF = fopen(\"" + dir + "\", \"w\")", "opening file '" + dir + "' failed: Is a directory"},
      {"foF = fopen(\"" + missing + "\")", "opening file '" + missing + "' failed: No such file or directory"},
      {"foF = fopen(\"" + longName + "\", \"w\")", "opening file '" + longName + "' failed: File name too long"},
      {"foG.open(\"" + dir + "\")", "opening file '" + dir + "' failed: Is a directory"},
      {"foG.open(\"" + missing + "\", \"a\")",
       "opening file '" + missing + "' with mode 'a' failed: No such file or directory"},
      {"with(\"" + dir + "\")", "opening file '" + dir + "' failed: Is a directory"},
      {"run(\"" + dir + "\")", "opening file '" + dir + "' failed: Is a directory"},
  };
  writeFile(dir + "/fo.txt", "one\n");
  for (const Case& c : cases) {
    ASSERT_EQ(commandError("foG = fopen(\"" + dir + "/fo.txt\")"), "");
    std::string got = commandError(c.command);
    // The prefix naming the command is the raisers' own, and the note naming the builtin and
    // its argument follows in parentheses: the message is what stands between them, whole.
    const size_t at = got.find(c.want);
    ASSERT_NE(at, std::string::npos) << c.command.substr(0, 60) << ": " << got;
    const std::string after = got.substr(at + c.want.size());
    EXPECT_TRUE(after.empty() || after.rfind(" (", 0) == 0) << c.command.substr(0, 60) << ": " << after;
    // The session goes on, and a record whose reopening failed is closed, not broken.
    EXPECT_EQ(commandError("foN = 6 * 7"), "");
    EXPECT_EQ(commandError("close(foG);"), "") << c.command.substr(0, 60);
  }
}

}  // namespace
