// The command being typed is a record of its own: the editing steps change its lines and its
// cursor and draw nothing; the screen takes the cursor after each key and draws what changed
// once no more keys wait.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "console/editor.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

using Lines = std::vector<std::string>;

class CommandRecord : public testing::Test {
 protected:
  // ">> abc" and "   def" typed and completed, the empty line below them waiting with the
  // cursor: the window shows them from its first row.
  void SetUp() override {
    resetConsole();
    for (const char* line : {"abc\n", "def\n"}) {
      testTerminal().type(line);
      ASSERT_EQ(grabLine(), 0);
    }
    ASSERT_EQ(commandLines(), (Lines{">> abc", "   def", "   "}));
    ASSERT_EQ(persistent().vscr.cursorRow, 2);
  }
};

// Up, the history's step, recalls the block in place of the command: the record holds the new
// lines and the cursor at their end, and nothing is drawn nor does the screen's cursor move
// until the screen takes the record's cursor and draws.
TEST_F(CommandRecord, AStepChangesTheRecordAndOnlyTheScreenDraws) {
  writeCmdHist();
  initVideoBuf();
  FakeTerminal& t = testTerminal();
  auto& vs = persistent().vscr;
  const ConsoleCommand& cmd = consoleState().cmd;
  vsline* prompt = vs.currentLine;
  const int row = vs.cursorRow;
  const int refreshes = t.refreshes;
  cmd_up();
  EXPECT_EQ(commandLines(), (Lines{">> abc", "   def"}));
  EXPECT_EQ(cmd.first, prompt);
  EXPECT_EQ(cmd.cursorLine, cmd.last);
  EXPECT_EQ(cmd.cursorCol, 6);
  EXPECT_EQ(cmd.owed, SHOW_ALL);
  EXPECT_EQ(vs.currentLine, prompt);
  EXPECT_EQ(vs.cursorRow, row);
  EXPECT_EQ(t.refreshes, refreshes);
  EXPECT_EQ(t.rowText(row), ">>");
  takeCommandCursor();
  EXPECT_EQ(vs.currentLine, cmd.last);
  EXPECT_EQ(vs.cursorCol, 6);
  EXPECT_EQ(vs.cursorRow, row + 1);
  EXPECT_EQ(t.refreshes, refreshes);
  showCommand();
  EXPECT_EQ(cmd.owed, SHOW_NOTHING);
  EXPECT_EQ(t.rowText(row), ">> abc");
  EXPECT_EQ(t.rowText(row + 1), "   def");
  EXPECT_EQ(t.cursorRow, row + 1);
  EXPECT_EQ(t.cursorCol, 6);
}

// Keys that wait behind one another (a paste) are drawn once, after the last of them, whatever
// they do: moving over lines, dropping the blank last line, typing, joining.
TEST_F(CommandRecord, KeysThatWaitAreDrawnOnceAfterTheLast) {
  FakeTerminal& t = testTerminal();
  const int refreshes = t.refreshes;
  // Up drops the blank line, Up and Left into "abc", "Y" typed, Down to the end of "def",
  // Backspace there.
  runKeyLoop(KeySeq()
                 .key(KEY_CODE_UP, 2)
                 .key(KEY_CODE_LEFT)
                 .text("Y")
                 .key(KEY_CODE_DOWN)
                 .key(KEY_CODE_BACKSPACE));
  EXPECT_EQ(t.refreshes, refreshes + 1);
  EXPECT_EQ(commandLines(), (Lines{">> abYc", "   de"}));
  const ConsoleCommand& cmd = consoleState().cmd;
  EXPECT_EQ(cmd.cursorLine, cmd.last);
  EXPECT_EQ(cmd.cursorCol, 5);
  EXPECT_EQ(t.rowText(0), ">> abYc");
  EXPECT_EQ(t.rowText(1), "   de");
  EXPECT_EQ(t.rowText(2), "");
  EXPECT_EQ(t.cursorRow, 1);
  EXPECT_EQ(t.cursorCol, 5);
}

}  // namespace
