// The line editor's keys: what the parser's character reads receive, the screen after whole
// commands of the real command loop, and the key loop alone.
#include <gtest/gtest.h>
#include <algorithm>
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
#include "values/matrix.h"

namespace {

using Lines = std::vector<std::string>;

std::string editorLineText(const vsline* l) { return std::string(l->text, l->length); }

class Editor : public testing::Test {
 protected:
  void SetUp() override { resetConsole(); }
};

// What the parser receives for each typed command, and the command lines the buffer keeps.
TEST_F(Editor, TypedCommandsAreReadAndShown) {
  struct Case {
    const char* name;
    KeySeq keys;
    Lines received;  // the text of each command as the parser reads it
    Lines lines;     // from the prompt the case starts on
  };
  const Case cases[] = {
      {"plain", KeySeq().text("x = 1\n"), {"x = 1"}, {">> x = 1", ">> "}},
      {"tab is a blank", KeySeq().text("a\tb\n"), {"a b"}, {">> a b", ">> "}},
      {"insert in the middle", KeySeq().text("abc").key(KEY_CODE_LEFT, 2).text("X\n"), {"aXbc"},
       {">> aXbc", ">> "}},
      {"backspace", KeySeq().text("abd").key(KEY_CODE_BACKSPACE).text("c\n"), {"abc"}, {">> abc", ">> "}},
      {"backspace stops at the prompt", KeySeq().key(KEY_CODE_BACKSPACE, 3).text("x").key(KEY_CODE_LEFT, 4)
                                            .key(KEY_CODE_BACKSPACE).text("\n"),
       {"x"}, {">> x", ">> "}},
      {"delete under the cursor", KeySeq().text("abc").key(KEY_CODE_LEFT, 2).key(KEY_CODE_DELETE).text("\n"),
       {"ac"}, {">> ac", ">> "}},
      {"delete at the end does nothing", KeySeq().text("ab").key(KEY_CODE_DELETE).text("\n"), {"ab"},
       {">> ab", ">> "}},
      {"right stops at the end", KeySeq().text("ab").key(KEY_CODE_RIGHT, 3).text("c\n"), {"abc"},
       {">> abc", ">> "}},
      {"unknown keys and key 0 are ignored", KeySeq().text("a").key(0).key(27).key(127).key(500).text("b\n"),
       {"ab"}, {">> ab", ">> "}},
      {"empty command", KeySeq().text("\n"), {""}, {">> ", ">> "}},
      {"two commands", KeySeq().text("a\nb\n"), {"a", "b"}, {">> a", ">> b", ">> "}},
      {"CR LF is one Enter", KeySeq().text("a\r").key(KEY_LINE_FEED).text("b\r").key(KEY_LINE_FEED), {"a", "b"},
       {">> a", ">> b", ">> "}},
      {"line feed alone is Enter", KeySeq().text("a").key(KEY_LINE_FEED).key(KEY_LINE_FEED), {"a", ""},
       {">> a", ">> ", ">> "}},
      {"Enter anywhere on the last line completes it whole", KeySeq().text("abc").key(KEY_CODE_LEFT, 2).text("\n"),
       {"abc"}, {">> abc", ">> "}},
      {"Ctrl-S resubmits from the first line", KeySeq().text("abc").key(KEY_CODE_LEFT, 2).key(KEY_CTRL_S),
       {"abc"}, {">> abc", ">> "}},
  };
  for (const Case& c : cases) {
    resetConsole();
    ReadCommands got = readCommands(c.keys);
    EXPECT_EQ(got.received, c.received) << c.name;
    EXPECT_EQ(got.lines, c.lines) << c.name;
  }
}

TEST_F(Editor, CtrlAStartsAFreshPromptAndKeepsTheAbandonedText) {
  vsline* abandoned = persistent().vscr.currentLine;
  ReadCommands got = readCommands(KeySeq().text("old").key(KEY_CTRL_A).text("new\n"));
  EXPECT_EQ(editorLineText(abandoned), ">> old");  // left in the buffer, never read
  EXPECT_EQ(got.received, (Lines{"new"}));
  EXPECT_EQ(std::count(got.lines.begin(), got.lines.end(), ">> new"), 1);
  EXPECT_EQ(editorLineText(persistent().vscr.currentLine), ">> ");
  EXPECT_EQ(consoleState().cmd.first, persistent().vscr.currentLine);
}

TEST_F(Editor, ScreenShowsTheBufferAndTheCursor) {
  runConsole("ed_nodef\n");  // a name no test defines: one error line below the command
  FakeTerminal& t = testTerminal();
  int row = persistent().vscr.cursorRow;
  ASSERT_GE(row, 2);
  EXPECT_EQ(t.rowText(row), ">>");
  EXPECT_EQ(t.rowText(row - 1), undefinedSymbolLine("ed_nodef"));
  EXPECT_EQ(t.rowText(row - 2), ">> ed_nodef");
  EXPECT_EQ(t.cursorRow, row);
  EXPECT_EQ(t.cursorCol, 3);
  runKeyLoop(KeySeq().text("ab").key(KEY_CODE_LEFT));
  EXPECT_EQ(t.rowText(row), ">> ab");
  EXPECT_EQ(t.cursorCol, 4);
  EXPECT_EQ(persistent().vscr.cursorCol, 4);
}

TEST_F(Editor, WindowFollowsTheCursorOnceTheBufferIsTallerThanIt) {
  for (int i = 0; i < 20; ++i) runConsole("cmd" + std::to_string(i) + "\n");
  FakeTerminal& t = testTerminal();
  EXPECT_EQ(persistent().vscr.cursorRow, 23);
  EXPECT_EQ(t.rowText(23), ">>");
  EXPECT_EQ(t.rowText(22), undefinedSymbolLine("cmd19"));
  EXPECT_EQ(t.rowText(21), ">> cmd19");
  // Row 0 shows the top line, and every row the line after the one above it.
  vsline* l = persistent().vscr.topLine;
  for (int r = 0; r < 24; ++r, l = l->next) EXPECT_EQ(t.rowText(r), editorLineText(l).substr(0, editorLineText(l).find_last_not_of(' ') + 1));
}

TEST_F(Editor, ResizeKeepsTheCursorInTheWindow) {
  for (int i = 0; i < 20; ++i) runConsole("c" + std::to_string(i) + "\n");
  ASSERT_EQ(persistent().vscr.cursorRow, 23);
  FakeTerminal& t = testTerminal();
  t.resize(10, 40);
  runKeyLoop(KeySeq().key(KEY_CODE_RESIZE).text("z"));
  EXPECT_EQ(persistent().vscr.rows, 10);
  EXPECT_EQ(persistent().vscr.cols, 40);
  EXPECT_EQ(persistent().vscr.cursorRow, 9);
  EXPECT_EQ(t.rowText(9), ">> z");
  // The error line goes on over the rows it needs at 40 columns, its last above the prompt.
  const std::string err = undefinedSymbolLine("c19");
  const int errRows = static_cast<int>((err.size() + 39) / 40);
  EXPECT_EQ(t.rowText(9 - errRows), err.substr(0, 40));
  EXPECT_EQ(t.rowText(8), err.substr(static_cast<size_t>(errRows - 1) * 40));
  EXPECT_EQ(getScreenWidth(), 37);
  t.resize(24, 80);  // a taller window keeps the rows where they are
  runKeyLoop(KeySeq().key(KEY_CODE_RESIZE));
  EXPECT_EQ(persistent().vscr.cursorRow, 9);
  EXPECT_EQ(t.rowText(9), ">> z");
}

// pause waits for a key, and a resize of the window is none: the window takes its new size while
// pause goes on waiting, and the key after it is the one pause takes, not the start of the next
// command.
TEST_F(Editor, PauseWaitsThroughAResize) {
  FakeTerminal& t = testTerminal();
  runConsole("ep_z = 0;\n");
  t.resize(12, 50);
  runConsole(KeySeq().text("pause(); ep_z = 5\n").key(KEY_CODE_RESIZE).text("k").text("ep_after = ep_z + 1\n"));
  EXPECT_EQ(persistent().vscr.rows, 12);
  EXPECT_EQ(persistent().vscr.cols, 50);
  EXPECT_EQ(topNumber("ep_after"), 6);
  EXPECT_EQ(topValue("kep_after"), nullptr) << "the resize ended pause, and its key began the next command";
  t.resize(24, 80);
  runKeyLoop(KeySeq().key(KEY_CODE_RESIZE));
  runConsole("ep_z = 0; ep_after = 0;\n");
}

// Multi-line commands arise while the parser waits for more lines; the key loop alone shows it.
class MultiLine : public Editor {
 protected:
  // ">> abc" and "   def" completed, the empty line below them waiting: cursor on it.
  void SetUp() override {
    Editor::SetUp();
    testTerminal().type("abc\n");
    ASSERT_EQ(grabLine(), 0);
    testTerminal().type("def\n");
    ASSERT_EQ(grabLine(), 0);
    ASSERT_EQ(commandLines(), (Lines{">> abc", "   def", "   "}));
  }
};

TEST_F(MultiLine, UpOnTheEmptyLastLineRemovesIt) {
  int count = persistent().vscr.lineCount;
  int row = persistent().vscr.cursorRow;
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP)), (Lines{">> abc", "   def"}));
  EXPECT_EQ(persistent().vscr.lineCount, count - 1);
  EXPECT_EQ(editorLineText(persistent().vscr.currentLine), "   def");
  EXPECT_EQ(persistent().vscr.cursorCol, 6);
  EXPECT_EQ(persistent().vscr.cursorRow, row - 1);
  EXPECT_EQ(consoleState().cmd.readLine, consoleState().cmd.last);
  EXPECT_EQ(consoleState().cmd.readCol, 6);
}

// Each case is one run of the key loop: entering the loop anywhere but on the command's last
// line starts a new prompt, so a sequence of moves is checked where it ends.
TEST_F(MultiLine, LeftAndRightCrossLines) {
  const int lastRow = persistent().vscr.cursorRow;  // the empty line; "def" above it, "abc" above that
  struct Case {
    const char* name;
    KeySeq keys;
    const char* line;
    int col, row;
  };
  const Case cases[] = {
      {"left to column 3, then onto the line above",
       KeySeq().key(KEY_CODE_UP).key(KEY_CODE_LEFT, 4), ">> abc", 6, lastRow - 2},
      {"left stops at column 3 of the first line",
       KeySeq().key(KEY_CODE_UP).key(KEY_CODE_LEFT, 9), ">> abc", 3, lastRow - 2},
      {"right from the end onto the next line",
       KeySeq().key(KEY_CODE_UP, 2).key(KEY_CODE_RIGHT), "   def", 3, lastRow - 1},
      {"right stops at the end of the last line",
       KeySeq().key(KEY_CODE_UP, 2).key(KEY_CODE_RIGHT, 9), "   def", 6, lastRow - 1},
      {"down goes to the end of the next line",
       KeySeq().key(KEY_CODE_UP, 2).key(KEY_CODE_LEFT, 3).key(KEY_CODE_DOWN), "   def", 6, lastRow - 1},
  };
  for (const Case& c : cases) {
    SetUp();
    runKeyLoop(c.keys);
    EXPECT_EQ(editorLineText(persistent().vscr.currentLine), c.line) << c.name;
    EXPECT_EQ(persistent().vscr.cursorCol, c.col) << c.name;
    EXPECT_EQ(persistent().vscr.cursorRow, c.row) << c.name;
    EXPECT_EQ(commandLines(), (Lines{">> abc", "   def"})) << c.name;
  }
}

// Up and Left leave the window's top row for the line above the same way: the window scrolls
// back a line to show it on that row, and the command keeps its lines.
TEST_F(MultiLine, UpAndLeftFromTheTopRowScrollTheWindowBack) {
  FakeTerminal& t = testTerminal();
  t.resize(3, 80);
  resizeWindow();
  for (const char* line : {"ghi\n", "jkl\n"}) {
    t.type(line);
    ASSERT_EQ(grabLine(), 0);
  }
  // ">> abc" to "   jkl" and the empty line below them, the last three on the window.
  ASSERT_EQ(persistent().vscr.cursorRow, 2);
  // Up drops the empty line, Up reaches the top row, Up scrolls onto "   def"; Left to its
  // prompt column, and once more onto "abc".
  runKeyLoop(KeySeq().key(KEY_CODE_UP, 3).key(KEY_CODE_LEFT, 4));
  EXPECT_EQ(editorLineText(persistent().vscr.currentLine), ">> abc");
  EXPECT_EQ(persistent().vscr.topLine, persistent().vscr.currentLine);
  EXPECT_EQ(persistent().vscr.cursorRow, 0);
  EXPECT_EQ(persistent().vscr.cursorCol, 6);
  EXPECT_EQ(t.rowText(0), ">> abc");
  EXPECT_EQ(t.rowText(1), "   def");
  EXPECT_EQ(t.rowText(2), "   ghi");
  EXPECT_EQ(commandLines(), (Lines{">> abc", "   def", "   ghi", "   jkl"}));
}

TEST_F(MultiLine, EnterOnAnEarlierLineSplitsIt) {
  consoleState().cmd.edited = 0;
  Lines got = runKeyLoop(KeySeq().key(KEY_CODE_UP, 2).key(KEY_CODE_LEFT).text("\n"));
  EXPECT_EQ(got, (Lines{">> ab", "   c", "   def"}));
  EXPECT_EQ(consoleState().cmd.ready, 0);
  EXPECT_EQ(consoleState().cmd.edited, 1);
  EXPECT_EQ(editorLineText(persistent().vscr.currentLine), "   c");
  EXPECT_EQ(persistent().vscr.cursorCol, 4);
}

TEST_F(MultiLine, EnterOnTheLastLineAfterAnEditRestartsTheParse) {
  // Up twice, "Y" into "abc", Enter splits that line, Down to the last line, Enter completes.
  KeySeq keys = KeySeq().key(KEY_CODE_UP, 2).key(KEY_CODE_LEFT).text("Y\n").key(KEY_CODE_DOWN).text("\n");
  EXPECT_THROW(runKeyLoop(keys), CommandLoopJump);
  EXPECT_EQ(consoleState().cmdbuffstat, 0);
  EXPECT_EQ(consoleState().cmd.readLine, consoleState().cmd.first);
  EXPECT_EQ(consoleState().cmd.readCol, 3);
  EXPECT_EQ(consoleState().cmd.ready, 1);
  EXPECT_EQ(commandLines(), (Lines{">> abY", "   c", "   def", "   "}));
}

TEST_F(Editor, OnlyChangesBeforeTheEndCountAsEdits) {
  struct Case {
    KeySeq keys;
    int edited;
  };
  const Case cases[] = {
      {KeySeq().text("abc"), 0},
      {KeySeq().text("abc").key(KEY_CODE_LEFT).key(KEY_CODE_RIGHT).text("d"), 0},
      {KeySeq().text("abc").key(KEY_CODE_LEFT).text("d"), 1},
      {KeySeq().text("abc").key(KEY_CODE_BACKSPACE), 1},
      {KeySeq().text("abc").key(KEY_CODE_LEFT).key(KEY_CODE_DELETE), 1},
  };
  for (const Case& c : cases) {
    resetConsole();
    runKeyLoop(c.keys);
    EXPECT_EQ(consoleState().cmd.edited, c.edited) << commandLines()[0];
  }
}

TEST_F(MultiLine, BackspaceAtColumnThreeJoinsLines) {
  // On the continuation line: joins it to the line above, cursor at the end of the joined line.
  runKeyLoop(KeySeq().key(KEY_CODE_UP).key(KEY_CODE_LEFT, 3).key(KEY_CODE_BACKSPACE));
  EXPECT_EQ(commandLines(), (Lines{">> abcdef"}));
  EXPECT_EQ(persistent().vscr.currentLine, consoleState().cmd.first);
  EXPECT_EQ(consoleState().cmd.last, consoleState().cmd.first);
  EXPECT_EQ(persistent().vscr.cursorCol, 9);
  // On the first line: nothing.
  runKeyLoop(KeySeq().key(KEY_CODE_LEFT, 10).key(KEY_CODE_BACKSPACE));
  EXPECT_EQ(commandLines(), (Lines{">> abcdef"}));
}

TEST_F(MultiLine, DeleteAtTheEndOfALineJoinsTheNext) {
  runKeyLoop(KeySeq().key(KEY_CODE_UP, 2).key(KEY_CODE_DELETE));
  EXPECT_EQ(commandLines(), (Lines{">> abcdef"}));
  EXPECT_EQ(persistent().vscr.cursorCol, 6);
  EXPECT_EQ(consoleState().cmd.edited, 1);
}

TEST_F(MultiLine, CtrlAWhileTheParserReadsAbandonsTheParse) {
  parserState().charcount = 4;  // the parser has taken characters of this command
  EXPECT_THROW(runKeyLoop(KeySeq().key(KEY_CODE_UP, 2).key(KEY_CTRL_A)), CommandLoopJump);
  EXPECT_EQ(consoleState().cmdbuffstat, 0);
  EXPECT_EQ(persistent().vscr.currentLine, consoleState().cmd.last);  // the cursor went to the end of the command first
  EXPECT_EQ(consoleState().cmd.historyWritten, 1);          // the abandoned command enters the history
  parserState().charcount = 0;
}

TEST_F(Editor, FailedKeyReadActsAsCtrlA) {
  Lines got = runKeyLoop(KeySeq().text("old").key(-1).text("new"));
  EXPECT_EQ(got, (Lines{">> new"}));
}

TEST_F(Editor, InterruptDuringAKeyReadUnwindsToTheCommandLoop) {
  runKeyLoop(KeySeq().text("ab"));
  testTerminal().press(-1);
  g_interruptPending = 1;
  try {
    grabLine();
    FAIL() << "no unwind";
  } catch (const CommandLoopJump& j) {
    EXPECT_TRUE(j.interrupted);
  }
  EXPECT_EQ(g_interruptPending, 0);
  EXPECT_EQ(commandLines(), (Lines{">> ab"}));  // the typed text stays
}

TEST_F(Editor, StatementsLeftOnTheLineRunBeforeANewPrompt) {
  vsline* prompt = persistent().vscr.currentLine;
  testTerminal().type("a; b\n");
  EXPECT_EQ(getChar(), 'a');
  EXPECT_EQ(getChar(), ';');
  setCmdBuffStat();  // " b" is unread: no new prompt
  EXPECT_EQ(consoleState().cmd.first, prompt);
  EXPECT_EQ(getChar(), ' ');
  EXPECT_EQ(getChar(), 'b');
  EXPECT_EQ(getChar(), '\n');
  setCmdBuffStat();  // the line is used up
  EXPECT_NE(consoleState().cmd.first, prompt);
  EXPECT_EQ(editorLineText(persistent().vscr.currentLine), ">> ");
}

TEST_F(Editor, OnlySeparatorsLeftMeanTheLineIsUsedUp) {
  vsline* prompt = persistent().vscr.currentLine;
  testTerminal().type("a ;, \n");
  EXPECT_EQ(getChar(), 'a');
  setCmdBuffStat();
  EXPECT_NE(consoleState().cmd.first, prompt);
}

TEST_F(Editor, CharacterSourceHandsOutEachLineWithALineEnd) {
  testTerminal().type("ab\n");
  EXPECT_EQ(getChar(), 'a');
  EXPECT_EQ(getChar(), 'b');
  EXPECT_EQ(getChar(), '\n');
  EXPECT_EQ(consoleState().cmd.ready, 1);  // the empty line below waits as the command's last line
  testTerminal().type("c\n");  // the parser asks for more: typed on that line
  EXPECT_EQ(getChar(), 'c');
  EXPECT_EQ(getChar(), '\n');
  EXPECT_EQ(commandLines(), (Lines{">> ab", "   c", "   "}));
}

TEST_F(Editor, EmptyLinesAloneGiveAFreshPromptNotAContinuation) {
  parserState().charcount = 0;
  testTerminal().type("\n");
  EXPECT_EQ(getChar(), '\n');
  parserState().charcount = 1;  // a line end taken, no token made
  testTerminal().type("x\n");
  EXPECT_EQ(getChar(), 'x');
  EXPECT_EQ(commandLines(), (Lines{">> x", "   "}));
  parserState().charcount = 0;
}

class ReadLine : public Editor {};

TEST_F(ReadLine, PromptIsTextAndCannotBeErased) {
  testTerminal().type("ab");
  testTerminal().press(KEY_CODE_BACKSPACE);
  testTerminal().press(KEY_CODE_BACKSPACE);
  testTerminal().press(KEY_CODE_BACKSPACE);  // nothing typed is left: the prompt stays
  testTerminal().press(KEY_CODE_LEFT);       // arrows do nothing
  testTerminal().press(KEY_CODE_UP);
  testTerminal().type("c\n");
  int start = -1, last = -1;
  char* t = getLine("100%s? ", &start, &last);
  EXPECT_EQ(start, 3 + 7);
  EXPECT_EQ(std::string(t, last + 1), "   100%s? c");
  EXPECT_EQ(std::string(t + start, last - start + 1), "c");
  EXPECT_EQ(consoleState().READING_INPUT, 0);
  EXPECT_EQ(persistent().vscr.currentLine->type, VS_CONT_LINE);
  EXPECT_EQ(persistent().vscr.currentLine->prev->type, VS_INPUT_LINE);
  EXPECT_EQ(consoleState().cmd.readCol, last + 1);
}

TEST_F(ReadLine, WithoutPromptTextStartsAtColumnThree) {
  testTerminal().type("xy\n");
  int start = -1, last = -1;
  char* t = getLine(nullptr, &start, &last);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(std::string(t + start, last - start + 1), "xy");
}

// The statements typed after a readline on its command's line run once the line is read: in a
// block, after a command whose output outgrew the scroll-back (its own lines are kept), and the
// next command reads as usual.
TEST_F(ReadLine, StatementsAfterItOnTheTypedLineRun) {
  struct Case {
    const char* keys;
    const char* answer;  // what rl_s holds
  };
  const Case cases[] = {
      {"rl_s = readline(); rl_n = 1\nhello\n", "hello"},
      {"if 1, rl_s = readline(\"? \"); end; rl_n = 1\nin a block\n", "in a block"},
      {"for rl_i = 1:2100, disp(\"x\"); end; rl_s = readline(); rl_n = rl_i\nafter output\n", "after output"},
      {"rl_s = readline(); rl_t = readline(); rl_n = 1\nfirst\nsecond\n", "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    runConsole("rl_n = 0; rl_s = 0;\n");
    Lines shown = runConsole(c.keys);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& l) { return l.find("Error") != std::string::npos; }),
              0)
        << "the typed line was read again as a command";
    ASSERT_NE(topValue("rl_s"), nullptr);
    ASSERT_EQ(topValue("rl_s")->l2type, L2_STRING);
    EXPECT_EQ(std::string(strData(const_cast<Value*>(topValue("rl_s")))), c.answer);
    EXPECT_GE(topNumber("rl_n"), 1) << "the statement after readline did not run";
    runConsole("rl_m = 7\n");
    EXPECT_EQ(topNumber("rl_m"), 7);
  }
  ASSERT_NE(topValue("rl_t"), nullptr);
  ASSERT_EQ(topValue("rl_t")->l2type, L2_STRING);
  EXPECT_EQ(std::string(strData(const_cast<Value*>(topValue("rl_t")))), "second");
}

TEST_F(ReadLine, FlagIsClearedWhenTheKeysRunOut) {
  testTerminal().type("x");
  int start, last;
  EXPECT_THROW(getLine("? ", &start, &last), KeysExhausted);
  EXPECT_EQ(consoleState().READING_INPUT, 0);
}

}  // namespace
