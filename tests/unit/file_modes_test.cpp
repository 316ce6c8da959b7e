// Which file modes each reading and writing method and builtin accepts: every mode against
// every one of them.
#include <gtest/gtest.h>
#include <string>
#include "support/command_fixtures.h"
#include "support/test_directory.h"

namespace {

enum class Way { Read, Write };

struct FileOp {
  const char* call;  // with F for the file value
  Way way;
};

constexpr FileOp kFileOps[] = {
    {"F.readline()", Way::Read},      {"F.getc()", Way::Read},
    {"F.scanf(\"%d\")", Way::Read},   {"F.read(2)", Way::Read},
    {"fscanf(F, \"%d\")", Way::Read}, {"F.writeline(\"x\")", Way::Write},
    {"F.printf(\"%d\", 1)", Way::Write}, {"F.write(\"x\")", Way::Write},
    {"writeline(F, \"x\")", Way::Write}, {"fprintf(F, \"%d\", 1)", Way::Write},
};

struct FileModeCase {
  const char* mode;
  bool reads, writes;
};

// Appending is writing; the update modes do both, whatever their first letter.
constexpr FileModeCase kFileModes[] = {
    {"r", true, false},  {"w", false, true},  {"a", false, true},
    {"r+", true, true},  {"w+", true, true},  {"a+", true, true},
    {"rt", true, false}, {"r+b", true, true},
};

std::string withFile(std::string call) {
  for (size_t at = call.find('F'); at != std::string::npos; at = call.find('F', at + 3)) call.replace(at, 1, "fmF");
  return call;
}

class FileModesTest : public ParsedCommandTest {
 protected:
  std::string name() const { return testDir() + "/modes.txt"; }
  std::string open(const char* mode) const {
    return "fmF = fopen(\"" + name() + "\", \"" + mode + "\");";
  }
};

TEST_F(FileModesTest, EveryModeAgainstEveryReadAndWrite) {
  for (const FileModeCase& m : kFileModes) {
    for (const FileOp& op : kFileOps) {
      ASSERT_EQ(commandError("fmW = fopen(\"" + name() + "\", \"w\"); writeline(fmW, \"12 ab\"); close(fmW);"), "");
      ASSERT_EQ(commandError(open(m.mode)), "") << m.mode;
      bool allowed = op.way == Way::Read ? m.reads : m.writes;
      std::string refusal = op.way == Way::Read ? "not in read mode" : "not in writing mode";
      std::string got = commandError(withFile(op.call));
      if (allowed) EXPECT_EQ(got, "") << m.mode << " " << op.call;
      else EXPECT_NE(got.find(refusal), std::string::npos) << m.mode << " " << op.call << ": " << got;
      ASSERT_EQ(commandError("close(fmF);"), "");
      // A closed file refuses each of them, rewind included.
      EXPECT_NE(commandError(withFile(op.call)).find("not open"), std::string::npos) << op.call;
      EXPECT_NE(commandError("fmF.rewind()").find("not open"), std::string::npos);
    }
  }
}

}  // namespace
