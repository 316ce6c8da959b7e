// Worksheet mode: the arrows walk over earlier commands, Enter re-runs the command under the
// cursor in place of its old output, and chmode switches between the modes.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "console/editor.h"
#include "console/modes.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

class Worksheet : public testing::Test {
 protected:
  void SetUp() override { resetConsole(); }
  void TearDown() override { resetConsole(); }

  static std::string lineText(const vsline* l) { return l ? std::string(l->text, static_cast<size_t>(l->length)) : "(none)"; }
  // The buffer lines from the one that starts with `first` to the end.
  static std::vector<BufferLine> linesFrom(const std::string& first) {
    std::vector<BufferLine> all = typedBufferLines();
    for (size_t k = all.size(); k-- > 0;)
      if (all[k].text.rfind(first, 0) == 0) return {all.begin() + static_cast<long>(k), all.end()};
    return {};
  }
};

TEST_F(Worksheet, ChmodeTogglesShellAndWorksheetMode) {
  runConsole("chmode\n");
  EXPECT_EQ(getcwmode(), CWMODE_WORKSHEET);
  // The empty line below the command became the worksheet's prompt.
  EXPECT_EQ(lineText(consoleState().cmd.first), ">> ");
  runConsole("chmode\n");
  EXPECT_EQ(getcwmode(), CWMODE_SHELL);
  reset_cwmode(CWMODE_SHELL);  // already there: nothing changes
  EXPECT_EQ(getcwmode(), CWMODE_SHELL);
}

TEST_F(Worksheet, EnterOnAnEarlierCommandRerunsItInPlace) {
  runConsole("wsk = 0;\nwsk = wsk + 1\nwsz = 7\nchmode\n");
  ASSERT_EQ(getcwmode(), CWMODE_WORKSHEET);
  std::vector<BufferLine> before = linesFrom(">> wsk = wsk + 1");
  ASSERT_GE(before.size(), 6u);
  // Up from the prompt: onto chmode, the output of wsz, wsz, its output, the command wanted.
  runConsole(KeySeq().key(KEY_CODE_UP, 5));
  EXPECT_EQ(lineText(persistent().vscr.currentLine), ">> wsk = wsk + 1");
  EXPECT_EQ(lineText(consoleState().cmd.first), ">> wsk = wsk + 1");
  runConsole("\n");
  std::vector<BufferLine> after = linesFrom(">> wsk = wsk + 1");
  ASSERT_EQ(after.size(), before.size());
  // The new value replaced the old output; everything below is as it was.
  EXPECT_NE(after[1].text, before[1].text);
  EXPECT_NE(after[1].text.find('2'), std::string::npos) << after[1].text;
  for (size_t k = 2; k < after.size(); ++k) EXPECT_EQ(after[k], before[k]) << k;
  // The cursor went on to the next command of the sheet.
  EXPECT_EQ(lineText(consoleState().cmd.first), ">> wsz = 7");
  EXPECT_EQ(persistent().vscr.currentLine, consoleState().cmd.last);
  EXPECT_EQ(persistent().vscr.cursorCol, persistent().vscr.currentLine->length);
}

TEST_F(Worksheet, AnEditedCommandRunsAgainWithItsNewText) {
  runConsole("wse = 10\nwsf = 1;\nchmode\n");
  // Up onto chmode, wsf, the output of wse and wse itself.
  runConsole(KeySeq().key(KEY_CODE_UP, 4));
  ASSERT_EQ(lineText(persistent().vscr.currentLine), ">> wse = 10");
  runConsole(KeySeq().key(KEY_CODE_BACKSPACE, 2).text("35\n"));
  std::vector<BufferLine> after = linesFrom(">> wse = 35");
  ASSERT_GE(after.size(), 4u);
  EXPECT_EQ(after[1].type, VS_OUTPUT_LINE);
  EXPECT_NE(after[1].text.find("35"), std::string::npos) << after[1].text;
  EXPECT_EQ(after[2].text, ">> wsf = 1;");
  // No line of the old output is left.
  for (const BufferLine& l : after) EXPECT_EQ(l.text.find("10"), std::string::npos) << l.text;
  EXPECT_EQ(lineText(consoleState().cmd.first), ">> wsf = 1;");
}

TEST_F(Worksheet, DownWalksBackAndCommandsStayOutOfTheHistory) {
  runConsole("wsd = 3\nchmode\n");
  runConsole(KeySeq().key(KEY_CODE_UP, 3));
  ASSERT_EQ(lineText(persistent().vscr.currentLine), ">> wsd = 3");
  // Down onto the output line: no command is current there.
  runConsole(KeySeq().key(KEY_CODE_DOWN));
  EXPECT_EQ(persistent().vscr.currentLine->type, VS_OUTPUT_LINE);
  EXPECT_EQ(consoleState().cmd.first, nullptr);
  runConsole(KeySeq().key(KEY_CODE_DOWN, 2));
  EXPECT_EQ(lineText(consoleState().cmd.first), ">> ");
  int count = consoleState().cmdhist.count;
  runConsole("wsh = 4\n");
  EXPECT_EQ(consoleState().cmdhist.count, count);
}

TEST_F(Worksheet, ShellModeAgainPutsTheNextPromptBelowTheSheet) {
  runConsole("wsa = 1\nwsb = 2\nchmode\n");
  runConsole(KeySeq().key(KEY_CODE_UP, 5));
  ASSERT_EQ(lineText(persistent().vscr.currentLine), ">> wsa = 1");
  reset_cwmode(-1);
  EXPECT_EQ(getcwmode(), CWMODE_SHELL);
  EXPECT_EQ(persistent().vscr.currentLine, persistent().vscr.lastLine);
  EXPECT_EQ(lineText(consoleState().cmd.first), ">> ");
}

// What follows chmode on the same command runs in the mode it switched to, shown below it,
// in either direction; an error after it is shown too.
TEST_F(Worksheet, TheRestOfTheCommandAfterChmodeRuns) {
  for (int from : {CWMODE_SHELL, CWMODE_WORKSHEET}) {
    SCOPED_TRACE(from == CWMODE_SHELL ? "from shell mode" : "from worksheet mode");
    resetConsole();
    reset_cwmode(from);
    runConsole("chmode; q9 = 9, q8 = 8\n");
    EXPECT_NE(getcwmode(), from);
    EXPECT_EQ(commandOutput("q9 + q8", true), (std::vector<std::string>{"17"}));
    runConsole("chmode; 5\n");
    EXPECT_EQ(getcwmode(), from);
    std::vector<BufferLine> after = linesFrom(">> chmode; 5");
    ASSERT_GE(after.size(), 2U);
    EXPECT_EQ(after[1].text.substr(0, after[1].text.find_last_not_of(' ') + 1), "    5");
    std::vector<std::string> failed = runConsole("chmode; undefined_after_chmode\n");
    EXPECT_TRUE(std::any_of(failed.begin(), failed.end(), [](const std::string& l) {
      return l.find("undefined_after_chmode") != std::string::npos && l.rfind("   Error", 0) == 0;
    }));
  }
}

}  // namespace
