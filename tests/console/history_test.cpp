// The command history: what is recorded, the 101-entry bound, and recall with Up and Down.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "console/editor.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "core/exits.h"
#include "frontend/input.h"
#include "frontend/parser_state.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/vector.h"

namespace {

using Lines = std::vector<std::string>;

std::vector<Lines> historyEntries() {
  std::vector<Lines> out;
  if (!consoleState().cmdhist.head) return out;
  for (CmdHistEntry* e = consoleState().cmdhist.head->next; e != consoleState().cmdhist.tail; e = e->next) {
    Lines l;
    for (uint32_t i = 0; i < e->lines->count; ++i) l.push_back(static_cast<const char*>(elementAt(e->lines, i)));
    out.push_back(l);
  }
  return out;
}

// How many lines a line lies below the window's top line; -1 when it is not at or below it.
int linesBelowTopLine(const vsline* line) {
  int k = 0;
  for (const vsline* l = persistent().vscr.topLine; l; l = l->next, ++k)
    if (l == line) return k;
  return -1;
}

class History : public testing::Test {
 protected:
  void SetUp() override { resetConsole(); }
};

TEST_F(History, UpAndDownWalkOverEarlierCommands) {
  runConsole("one\ntwo\nthree\n");
  struct Step {
    int key;
    Lines shown;
  };
  const Step steps[] = {
      {KEY_CODE_UP, {">> three"}}, {KEY_CODE_UP, {">> two"}},     {KEY_CODE_UP, {">> one"}},
      {KEY_CODE_DOWN, {">> two"}}, {KEY_CODE_DOWN, {">> three"}}, {KEY_CODE_DOWN, {">> three"}},  // newest: stays
  };
  for (const Step& s : steps) EXPECT_EQ(runKeyLoop(KeySeq().key(s.key)), s.shown);
  EXPECT_EQ(persistent().vscr.cursorCol, 8);
  // Enter runs the recalled command: the parser receives its text.
  size_t n = historyEntries().size();
  ReadCommands after = readCommands("\n");
  EXPECT_EQ(after.received, (Lines{"three"}));
  EXPECT_EQ(after.lines, (Lines{">> three", ">> "}));
  EXPECT_EQ(historyEntries().size(), std::min<size_t>(n + 1, 101));
  EXPECT_EQ(historyEntries().back(), (Lines{"three"}));
}

TEST_F(History, KeepsTheNewest101Commands) {
  KeySeq keys;
  for (int i = 0; i < 150; ++i) keys.text("c" + std::to_string(i) + "\n");
  runConsole(keys);
  std::vector<Lines> entries = historyEntries();
  ASSERT_EQ(entries.size(), 101u);
  EXPECT_EQ(entries.front(), (Lines{"c49"}));
  EXPECT_EQ(entries.back(), (Lines{"c149"}));
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP, 101)), (Lines{">> c49"}));
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP)), (Lines{">> c49"}));  // the 102nd Up does nothing
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_DOWN, 100)), (Lines{">> c149"}));
}

TEST_F(History, EmptyCommandsAreNotRecorded) {
  runConsole("kept\n");
  size_t n = historyEntries().size();
  // Blanks after the prompt are text: recorded as typed.
  EXPECT_EQ(readCommands("\n   \n").received, (Lines{"", "   "}));
  std::vector<Lines> entries = historyEntries();
  ASSERT_EQ(entries.size(), std::min<size_t>(n + 1, 101));
  EXPECT_EQ(entries.back(), (Lines{"   "}));
}

TEST_F(History, ACommandIsRecordedOnceWhateverItsStatements) {
  runConsole("before\n");
  size_t n = historyEntries().size();
  testTerminal().type("a; b\n");
  EXPECT_EQ(getChar(), 'a');
  EXPECT_EQ(getChar(), ';');
  writeCmdHist();    // after the first statement
  setCmdBuffStat();  // the second one is read from the same line
  EXPECT_EQ(getChar(), ' ');
  EXPECT_EQ(getChar(), 'b');
  EXPECT_EQ(getChar(), '\n');
  writeCmdHist();
  std::vector<Lines> entries = historyEntries();
  EXPECT_EQ(entries.size(), std::min<size_t>(n + 1, 101));
  EXPECT_EQ(entries.back(), (Lines{"a; b"}));
}

// A command of three lines as the parser leaves it after reading a block: one entry, three strings.
class MultiLineHistory : public History {
 protected:
  void SetUp() override {
    History::SetUp();
    runConsole("solo\n");
    for (const char* line : {"for i\n", "x\n", "end\n"}) {
      testTerminal().type(line);
      ASSERT_EQ(grabLine(), 0);
    }
    writeCmdHist();
    ASSERT_EQ(historyEntries().back(), (Lines{"for i", "x", "end"}));
    initVideoBuf();
    promptRow_ = persistent().vscr.cursorRow;
  }
  int promptRow_ = 0;
};

// Each check is one run of the key loop (re-entering it off the last line starts a new prompt).
TEST_F(MultiLineHistory, RecallShowsEveryLine) {
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP)), (Lines{">> for i", "   x", "   end"}));
  EXPECT_EQ(persistent().vscr.currentLine, consoleState().cmd.last);
  EXPECT_EQ(persistent().vscr.cursorRow, promptRow_ + 2);
  EXPECT_EQ(persistent().vscr.cursorCol, 6);
  EXPECT_EQ(persistent().vscr.lastLine, consoleState().cmd.last);
  FakeTerminal& t = testTerminal();
  EXPECT_EQ(t.rowText(promptRow_), ">> for i");
  EXPECT_EQ(t.rowText(promptRow_ + 1), "   x");
  EXPECT_EQ(t.rowText(promptRow_ + 2), "   end");
}

TEST_F(MultiLineHistory, UpOnTheFirstLineOfABlockRecallsTheOlderEntryOnOneLine) {
  // Up recalls the block, two more Ups climb its lines, the fourth recalls "solo".
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP, 4)), (Lines{">> solo"}));
  EXPECT_EQ(persistent().vscr.lastLine, consoleState().cmd.first);  // the block's other lines left the buffer
  EXPECT_EQ(persistent().vscr.cursorRow, promptRow_);
  EXPECT_EQ(persistent().vscr.cursorCol, 7);
  EXPECT_EQ(consoleState().cmd.readLine, consoleState().cmd.first);
  EXPECT_EQ(consoleState().cmd.readCol, 3);
  FakeTerminal& t = testTerminal();
  EXPECT_EQ(t.rowText(promptRow_), ">> solo");
  EXPECT_EQ(t.rowText(promptRow_ + 1), "");
}

TEST_F(MultiLineHistory, DownBringsTheBlockBackAndStopsAtTheNewest) {
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP, 4).key(KEY_CODE_DOWN)), (Lines{">> for i", "   x", "   end"}));
  EXPECT_EQ(persistent().vscr.cursorRow, promptRow_ + 2);
  SetUp();
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP).key(KEY_CODE_DOWN)), (Lines{">> for i", "   x", "   end"}));
  EXPECT_EQ(persistent().vscr.currentLine, consoleState().cmd.last);
}

TEST_F(MultiLineHistory, DownFromTheLastLineOfABlockCollapsesIt) {
  runConsole("after\n");
  int row = persistent().vscr.cursorRow;
  // Up shows "after", Up the block with the cursor on its last line, Down "after" again.
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP, 2).key(KEY_CODE_DOWN)), (Lines{">> after"}));
  EXPECT_EQ(persistent().vscr.cursorRow, row);
  EXPECT_EQ(persistent().vscr.lastLine, consoleState().cmd.first);
  EXPECT_EQ(testTerminal().rowText(row), ">> after");
  EXPECT_EQ(testTerminal().rowText(row + 1), "");
}

TEST_F(MultiLineHistory, RecallDuringAParseAbandonsIt) {
  parserState().charcount = 2;
  EXPECT_THROW(runKeyLoop(KeySeq().key(KEY_CODE_UP)), CommandLoopJump);
  EXPECT_EQ(consoleState().cmdbuffstat, 0);
  EXPECT_EQ(consoleState().cmd.ready, 0);
  EXPECT_EQ(commandLines(), (Lines{">> for i", "   x", "   end"}));
  parserState().charcount = 0;
}

TEST_F(MultiLineHistory, RecallAtTheBottomOfTheWindowKeepsTheCursorOnScreen) {
  for (int i = 0; i < 14; ++i) runConsole("f" + std::to_string(i) + "\n");
  ASSERT_EQ(persistent().vscr.cursorRow, 23);
  runKeyLoop(KeySeq().key(KEY_CODE_UP, 15));  // back over the 14 to the block
  EXPECT_EQ(commandLines(), (Lines{">> for i", "   x", "   end"}));
  EXPECT_EQ(persistent().vscr.cursorRow, 23);
  EXPECT_EQ(testTerminal().rowText(23), "   end");
  EXPECT_EQ(testTerminal().rowText(21), ">> for i");
  EXPECT_EQ(linesBelowTopLine(consoleState().cmd.first), 21);
}

}  // namespace
