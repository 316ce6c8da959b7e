// The screen buffer's bound and recycling, and when and how the window is redrawn.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include "console/console_state.h"
#include "core/output.h"
#include "console/editor.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

std::string text(const vsline* l) { return std::string(l->text, l->length); }

int walkCount() {
  int n = 0;
  for (vsline* l = persistent().vscr.firstLine; l; l = l->next) ++n;
  return n;
}

class Buffer : public testing::Test {
 protected:
  void SetUp() override { resetConsole(); }
};

TEST_F(Buffer, ThousandsOfCommandsStayWithinRowsPlus2048Lines) {
  KeySeq keys;
  for (int i = 0; i < 1100; ++i) keys.text("c" + std::to_string(i) + "\n");
  runConsole(keys);
  EXPECT_EQ(persistent().vscr.lineCount, 24 + 2048);
  EXPECT_EQ(walkCount(), persistent().vscr.lineCount);
  EXPECT_EQ(persistent().vscr.firstLine->prev, nullptr);
  EXPECT_EQ(text(persistent().vscr.lastLine), ">> ");
  EXPECT_EQ(persistent().vscr.currentLine, persistent().vscr.lastLine);
  // Each command is a name that is not defined: its error line is the last output.
  EXPECT_EQ(text(persistent().vscr.lastLine->prev), undefinedSymbolLine("c1099"));
  EXPECT_EQ(text(persistent().vscr.lastLine->prev->prev), ">> c1099");
  EXPECT_EQ(testTerminal().rowText(23), ">>");
  EXPECT_EQ(testTerminal().rowText(22), undefinedSymbolLine("c1099"));
}

// Commands of two lines and output of two lines, over and over: the oldest lines go first, and the
// line that then starts the buffer keeps the look of the start of a command or of an output block.
TEST_F(Buffer, RecyclingRepairsTheLineThatBecomesFirst) {
  bool sawCmdRepair = false, sawOutputRepair = false;
  auto check = [&] {
    ASSERT_LE(persistent().vscr.lineCount, 24 + 2048);
    vsline* f = persistent().vscr.firstLine;
    ASSERT_NE(f->type, VS_CONT_LINE);
    ASSERT_NE(f->type, VS_OUTPUT_CONT_LINE);
    if (f->type == VS_CMD_LINE) {
      ASSERT_EQ(text(f).substr(0, 3), ">> ");
    }
    sawCmdRepair |= f->type == VS_CMD_LINE && text(f) == ">> ";
    sawOutputRepair |= f->type == VS_OUTPUT_LINE && text(f) == "w";
  };
  for (int i = 0; i < 800; ++i) {
    testTerminal().type("a\nb\n");
    grabLine();
    check();
    grabLine();
    check();
    xOpenLine(0, "v");
    xFinishLine(1, "x");
    check();
    xContinueLine("w");
    initVideoBuf();
    check();
  }
  EXPECT_TRUE(sawCmdRepair);
  EXPECT_TRUE(sawOutputRepair);
  EXPECT_EQ(walkCount(), persistent().vscr.lineCount);
}

// Each group of lines is made below a buffer already full of the test's own messages, then pushed
// out by more messages; whatever line a continuation followed, it heads the buffer as a line start
// once that line is recycled. What the earlier tests left in the buffer plays no part.
TEST_F(Buffer, RecyclingRepairsAContinuationWhateverItFollowed) {
  struct Group {
    const char* what;
    void (*make)();  // from an empty prompt
    int line;        // which line of the group, from its command line, the check looks at
    int type;        // that line's type once it heads the buffer
    const char* text;
  };
  const Group groups[] = {
      // The call stack of a failed call ends with a bare continuation line under output.
      {"call stack", [] { runConsole("buf_dom(5)\n"); }, 4, VS_OUTPUT_LINE, ""},
      // Printed text goes on the line Enter left below the command, then on output continuations.
      {"printed text",
       [] {
         testTerminal().type("pc\n");
         grabLine();
         xPrint("pa\npb\n");
         initVideoBuf();
       },
       2, VS_OUTPUT_LINE, "pb"},
      {"two-line command", [] { runConsole("[1,\n2]\n"); }, 1, VS_CMD_LINE, ">> "},
  };
  runConsole("buf_dom = function (x in 1:3) -> y, y = x; end\n");
  const int bound = 24 + VS_SCROLLBACK_LINES;
  for (const Group& g : groups) {
    SCOPED_TRACE(g.what);
    for (int i = 0; i < bound; ++i) xMesg("filler %d", i);
    resetConsole();
    vsline* cmd = persistent().vscr.currentLine;
    g.make();
    ASSERT_EQ(text(cmd).substr(0, 3), ">> ");
    vsline* key = cmd;
    for (int i = 0; i < g.line; ++i) key = key->next;
    bool keyFirst = false;
    int continuationsFirst = 0;
    for (int i = 0; i < bound && !keyFirst; ++i) {
      xMesg("more %d", i);
      const vsline* f = persistent().vscr.firstLine;
      continuationsFirst += f->type == VS_CONT_LINE || f->type == VS_OUTPUT_CONT_LINE;
      keyFirst = f == key;
    }
    EXPECT_EQ(continuationsFirst, 0);
    EXPECT_TRUE(keyFirst);
    EXPECT_EQ(key->type, g.type);
    EXPECT_EQ(text(key), g.text);
    EXPECT_EQ(walkCount(), persistent().vscr.lineCount);
    resetConsole();
  }
}

TEST_F(Buffer, ShrinkingTheWindowLowersTheBound) {
  KeySeq keys;
  for (int i = 0; i < 1100; ++i) keys.text("c\n");
  runConsole(keys);
  ASSERT_EQ(persistent().vscr.lineCount, 24 + 2048);
  testTerminal().resize(10, 80);
  runKeyLoop(KeySeq().key(KEY_CODE_RESIZE));
  EXPECT_EQ(persistent().vscr.lineCount, 10 + 2048);
  runConsole(keys);
  EXPECT_EQ(persistent().vscr.lineCount, 10 + 2048);
  EXPECT_EQ(walkCount(), persistent().vscr.lineCount);
  EXPECT_EQ(testTerminal().rowText(9), ">>");
  resetConsole();
  EXPECT_LE(persistent().vscr.lineCount, 24 + 2048);
}

TEST_F(Buffer, ACommandBeingEditedIsNeverRecycled) {
  KeySeq keys;
  for (int i = 0; i < 1100; ++i) keys.text("c\n");
  runConsole(keys);
  ASSERT_EQ(persistent().vscr.lineCount, 24 + 2048);
  xMesg("off the prompt");
  // A command being edited high up in the buffer (as on a worksheet) keeps its lines.
  vsline* a = persistent().vscr.firstLine;
  vsline* b = a->next;
  consoleState().cmd.first = a;
  consoleState().cmd.last = b;
  std::string ta = text(a), tb = text(b);
  for (int i = 0; i < 10; ++i) xMesg("more %d", i);
  EXPECT_EQ(persistent().vscr.firstLine, a);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(text(a), ta);
  EXPECT_EQ(text(b), tb);
  EXPECT_EQ(persistent().vscr.lineCount, 24 + 2048);
  consoleState().cmd.first = consoleState().cmd.last = nullptr;
  resetConsole();
}

TEST_F(Buffer, ClearWindowEmptiesTheWindowButKeepsTheLines) {
  runConsole("a\nb\n");
  int count = persistent().vscr.lineCount;
  clearWindow();
  FakeTerminal& t = testTerminal();
  EXPECT_EQ(persistent().vscr.cursorRow, 0);
  EXPECT_EQ(persistent().vscr.topLine, persistent().vscr.lastLine);
  EXPECT_EQ(t.rowText(0), ">>");
  for (int r = 1; r < 24; ++r) EXPECT_EQ(t.rowText(r), "") << r;
  EXPECT_EQ(persistent().vscr.lineCount, count);
  std::vector<std::string> after = runConsole("buf_nodef\n");  // a name no test defines
  EXPECT_EQ(after, (std::vector<std::string>{">> buf_nodef", undefinedSymbolLine("buf_nodef"), ">> "}));
  EXPECT_EQ(t.rowText(1), undefinedSymbolLine("buf_nodef"));
}

// Output brings the window up to date once a frame: the first output after a command's end at
// once, what follows within the frame when it ends (or the command does), never line by line.
TEST_F(Buffer, OutputRedrawsOnceAFrame) {
  FakeTerminal& t = testTerminal();
  auto& vs = persistent().vscr;
  freshScr();
  EXPECT_EQ(vs.nextOutputDraw, 0);
  int row = vs.cursorRow;
  xPrintLineBrk(0, VS_OUTPUT_LINE);
  xPrint("first\n");
  EXPECT_EQ(vs.windowCurrent, 1);
  EXPECT_EQ(t.rowText(row), "first");
  EXPECT_GT(vs.nextOutputDraw, 0);
  // Within the frame nothing is drawn, whichever output function it comes from.
  vs.nextOutputDraw = INT64_MAX;
  int refreshes = t.refreshes;
  xMesg("held");
  xOpenLine(0, "%s", "opened");
  xPrint("no line end");
  EXPECT_EQ(vs.windowCurrent, 0);
  EXPECT_EQ(t.refreshes, refreshes);
  EXPECT_EQ(t.rowText(row + 2), "");
  // The frame over, the next output shows all of it.
  vs.nextOutputDraw = 0;
  xPrint(", then more");
  EXPECT_EQ(vs.windowCurrent, 1);
  EXPECT_EQ(t.rowText(row + 2), "   held");
  EXPECT_EQ(t.rowText(row + 3), "   openedno line end, then more");
  // Held output shows when the command ends.
  vs.nextOutputDraw = INT64_MAX;
  xMesg("at the end");
  EXPECT_EQ(vs.windowCurrent, 0);
  freshScr();
  EXPECT_EQ(t.rowText(row + 4), "   at the end");
}

TEST_F(Buffer, TypingIntoAStaleWindowRedrawsItFirst) {
  FakeTerminal& t = testTerminal();
  int row = persistent().vscr.cursorRow;
  xPrintLineBrk(0, VS_OUTPUT_LINE);  // the empty prompt becomes the output line
  xPrint("out\n");
  initVideoBuf();
  t.erase();
  persistent().vscr.windowCurrent = 0;
  runKeyLoop(KeySeq().text("k"));
  EXPECT_EQ(t.rowText(row), "out");
  EXPECT_EQ(t.rowText(row + 2), ">> k");
}

TEST_F(Buffer, ScreenModeDrawsNothing) {
  FakeTerminal& t = testTerminal();
  freshScr();
  int refreshes = t.refreshes;
  consoleState().cwmode = CWMODE_SCREEN;
  xMesg("hidden");
  freshScr();
  initVideoBuf();  // the prompt is made, unseen
  consoleState().cwmode = CWMODE_SHELL;
  EXPECT_EQ(t.refreshes, refreshes);
  EXPECT_EQ(text(persistent().vscr.currentLine), ">> ");
  EXPECT_EQ(text(persistent().vscr.currentLine->prev), "   hidden");
  resetConsole();
}

TEST_F(Buffer, FinishScreenEndsTheTerminalAfterALineBreak) {
  FakeTerminal& t = testTerminal();
  runConsole("a\n");
  vsline* prompt = persistent().vscr.currentLine;
  finishScreen();
  EXPECT_TRUE(t.ended);
  EXPECT_EQ(persistent().vscr.currentLine, prompt);  // the empty prompt itself takes the break
  EXPECT_EQ(prompt->length, 0);
  EXPECT_EQ(prompt->type, VS_CMD_LINE);
  t.ended = false;
  // A session ends here; the tests after this one go on from a prompt, so it gets its prefix
  // back rather than stand in the buffer as a command line with no prompt.
  growVsline(prompt, VS_PREFIX_LEN);
  std::memcpy(prompt->text, ">> ", VS_PREFIX_LEN);
  prompt->length = VS_PREFIX_LEN;
  resetConsole();
}

}  // namespace
