// The shell commands typed at the console: directories, files, help, system commands and
// the console's own state.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>
#include "console/colouring.h"
#include "console/screen.h"
#include "frontend/globals.h"
#include "support/console_harness.h"
#include "support/fake_terminal.h"
#include "support/interrupt_polls.h"
#include "support/recent_lines.h"
#include "support/script_files.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace fs = std::filesystem;

namespace {

// Each case works in a fresh directory inside the test's own, which goes, and the working
// directory is put back, when the test ends.
class ShellCommands : public testing::Test {
 protected:
  void SetUp() override {
    resetConsole();
    dir_ = fs::canonical(makeTempDir("shell"));
  }
  // The lines a command printed: those after its command line, before the next prompt.
  static std::vector<std::string> run(const std::string& command) { return printedLines(command); }
  static std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }
  void write(const fs::path& p, const std::string& text) const { std::ofstream(p, std::ios::binary) << text; }

  fs::path dir_;
};

TEST_F(ShellCommands, CdAndPwdFollowTheWorkingDirectory) {
  // The path is taken as it stands: blanks and shell characters are parts of the name.
  fs::path odd = dir_ / "a b;echo x";
  fs::create_directory(odd);
  EXPECT_TRUE(run("cd " + quoted(odd)).empty());
  EXPECT_EQ(fs::current_path(), odd);
  EXPECT_EQ(run("pwd"), std::vector<std::string>{"   " + odd.string()});

  // A missing directory leaves the working directory where it was.
  EXPECT_EQ(run("cd " + quoted(dir_ / "missing")), (std::vector<std::string>{"Invalid path", ""}));
  EXPECT_EQ(fs::current_path(), odd);

  std::vector<std::string> refused = run("cd 5");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("path name not a string"), std::string::npos) << refused[0];
  EXPECT_EQ(fs::current_path(), odd);
}

TEST_F(ShellCommands, LsListsEntriesOrAnswersTheEmptyValue) {
  fs::create_directory(dir_ / "empty");
  write(dir_ / "one", "1");
  write(dir_ / "two;rm", "2");
  fs::current_path(dir_);
  std::vector<std::string> listed = run("ls");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"   empty", "   one", "   two;rm"}));
  EXPECT_TRUE(run("ls \"empty\"").empty());
  // Not a string, too many arguments: nothing listed, the empty value shown.
  for (const char* command : {"ls 5", "ls \"one\" \"two\""})
    EXPECT_EQ(run(command), std::vector<std::string>{"   []"}) << command;
  // Not a directory: the same value, after the name and the reason.
  EXPECT_EQ(run("ls \"one\""), (std::vector<std::string>{"   Cannot open directory \"one\": Not a directory", "   []"}));
}

TEST_F(ShellCommands, CatShowsTextAsItStands) {
  std::string longLine(1500, 'x');
  write(dir_ / "notes.txt", "100%d done\n%s%n\r\n" + longLine + "\nlast");
  EXPECT_EQ(run("cat " + quoted(dir_ / "notes.txt")),
            (std::vector<std::string>{"100%d done", "%s%n", longLine, "last", ""}));
  EXPECT_EQ(run("cat " + quoted(dir_ / "none.txt")),
            std::vector<std::string>{"   Cannot open file \"" + (dir_ / "none.txt").string() + "\""});
  EXPECT_TRUE(run("cat 5").empty());
  EXPECT_EQ(run("cat"), std::vector<std::string>{"   []"});
}

TEST_F(ShellCommands, SystemRunsTheCommandLineAndShowsItsOutput) {
  fs::current_path(dir_);
  EXPECT_EQ(run("system \"echo one; echo two > made.txt; echo three\""),
            (std::vector<std::string>{"one", "three", "", ""}));
  EXPECT_TRUE(fs::exists(dir_ / "made.txt"));
  // A command that prints nothing shows only the two line breaks.
  EXPECT_EQ(run("system \"true\""), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(run("system 5").empty());
}

// The command's error stream comes through the console, each line of it drawn whole in the
// error colour, in order with the output lines; nothing is written past the console.
TEST_F(ShellCommands, SystemShowsTheErrorStreamInTheErrorColour) {
  fs::current_path(dir_);
  EXPECT_EQ(run("system \"echo out; ls /nonexistent_zz; sleep 0.2; echo after\""),
            (std::vector<std::string>{"out", "ls: cannot access '/nonexistent_zz': No such file or directory",
                                      "after", "", ""}));
  freshScr();
  bool drawn = false;
  for (int r = 0; r < 24; ++r) {
    if (testTerminal().rowText(r).rfind("ls: cannot access", 0) != 0) continue;
    drawn = true;
    EXPECT_EQ(testTerminal().attrAt(r, 0), syntax_attrs[SC_ERROR]);
    EXPECT_EQ(testTerminal().attrAt(r, 30), syntax_attrs[SC_ERROR]);
  }
  EXPECT_TRUE(drawn);
  // The commands' input is not the terminal's: one that reads it ends at once.
  EXPECT_EQ(run("system \"cat; echo read\""), (std::vector<std::string>{"read", "", ""}));
}

// Ctrl-C ends the command's whole process group, one that ignores the interrupt included, and
// the line after it in the command never runs.
TEST_F(ShellCommands, CtrlCEndsACommandThatIgnoresIt) {
  fs::current_path(dir_);
  InterruptAfterLastKey ctrlC(40);
  std::vector<std::string> lines = runConsole("system \"trap '' INT; sleep 60; echo done\"\n");
  EXPECT_TRUE(ctrlC.taken());
  for (const std::string& l : lines) {
    bool commandLine = l.rfind(">>", 0) == 0;
    EXPECT_TRUE(commandLine || l.find("done") == std::string::npos) << l;
  }
}

TEST_F(ShellCommands, HelpShowsTheSubjectsFile) {
  // The help directory setting is put back however the case ends.
  struct SavedSetting {
    int gv = findGvByStr("help_file_path");
    Value* value = linkMat(getGv(gv));
    ~SavedSetting() {
      updGv(gv, value);
      ucReleaseMat(value);
    }
  } saved;
  int gv = saved.gv;
  updGv(gv, newStrMatCopy((dir_ / "missing").c_str()));
  EXPECT_EQ(run("help"), std::vector<std::string>{"Help file not found"});

  updGv(gv, newStrMatCopy(dir_.c_str()));
  write(dir_ / "intro.txt", "Welcome %d\nsecond line\n");
  write(dir_ / "loops.txt", "for and while\n");
  // The last line end leaves an empty line, and the closing line break another.
  EXPECT_EQ(run("help"), (std::vector<std::string>{"Welcome %d", "second line", "", ""}));
  EXPECT_EQ(run("help \"loops\""), (std::vector<std::string>{"for and while", "", ""}));
  EXPECT_EQ(run("help \"nosuch\""), std::vector<std::string>{"Help file \"nosuch.txt\" not found"});
  EXPECT_EQ(run("help 5"), std::vector<std::string>{"   Error: help subject not a quoated string"});
  EXPECT_TRUE(run("help \"loops\" \"intro\"").empty());

  // The help that ships with the program.
  fs::path shipped = fs::path(VELMO_SCRIPT_TEST_DIR).parent_path().parent_path() / "share";
  updGv(gv, newStrMatCopy(shipped.c_str()));
  std::vector<std::string> intro = run("help");
  ASSERT_GT(intro.size(), 10u);
  EXPECT_EQ(intro[0].rfind("Velmo", 0), 0u) << intro[0];
}

TEST_F(ShellCommands, MemBuffstatChmodeAndClear) {
  std::vector<std::string> mem = run("mem");
  ASSERT_EQ(mem.size(), 1u);
  EXPECT_TRUE(std::regex_match(mem[0], std::regex("   Total memory allocated: [0-9]+ bytes"))) << mem[0];

  std::vector<std::string> stats = run("buffstat");
  ASSERT_FALSE(stats.empty());
  EXPECT_EQ(stats[0].rfind("   matlib 0:  total = ", 0), 0u) << stats[0];

  EXPECT_TRUE(run("chmode").empty());
  EXPECT_EQ(getcwmode(), CWMODE_WORKSHEET);
  runConsole("chmode\n");
  EXPECT_EQ(getcwmode(), CWMODE_SHELL);

  runConsole("mem\nmem\nclear\n");
  EXPECT_EQ(testTerminal().rowText(0), ">>");
  EXPECT_EQ(testTerminal().rowText(1), "");
}

}  // namespace
