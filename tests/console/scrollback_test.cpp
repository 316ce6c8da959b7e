// PageUp, PageDown, Shift+Up and Shift+Down move the window over the scroll-back while the command
// being typed keeps its place; any other key brings the window back first and then acts.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "console/modes.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/direct_screen.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

constexpr int ROWS = 24;
constexpr int PAGE = ROWS - 1;
constexpr int F1 = 265;  // a key the console does not use

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> windowRows() {
  std::vector<std::string> rows;
  for (int r = 0; r < ROWS; ++r) rows.push_back(testTerminal().rowText(r));
  return rows;
}

// The rows the window shows when moved `back` lines up from its place: the buffer's lines from
// that one on, as many as there are rows.
std::vector<std::string> bufferWindow(int back) {
  std::vector<std::string> all = bufferLines();
  int top = 0;
  for (vsline* l = persistent().vscr.firstLine; l != persistent().vscr.topLine; l = l->next) ++top;
  std::vector<std::string> rows;
  for (int k = top - back; k < top - back + ROWS; ++k)
    rows.push_back(k >= 0 && k < static_cast<int>(all.size()) ? trimmed(all[k]) : "");
  return rows;
}

// The buffer keeps only the window's lines, as at the start of a session.
void forgetEarlierLines() {
  vsline* top = persistent().vscr.topLine;
  if (top->prev) saveVsLine(persistent().vscr.firstLine, top->prev);
}

std::string printLines(int n) { return "for i = 1:" + std::to_string(n) + ", printf(\"line %d\", i); end\n"; }

class Scrollback : public testing::Test {
 protected:
  void SetUp() override { resetConsole(); }
  void TearDown() override {
    if (getcwmode() == CWMODE_SCREEN) leaveScreenMode();
    reset_cwmode(CWMODE_SHELL);
    resetConsole();
  }
  // 60 numbered lines printed and "abc" typed at the prompt: the window shows "line 38" to
  // "line 60" and the prompt on its last row.
  static void sixtyLinesAndATypedCommand() {
    runConsole(printLines(60) + "abc");
    ASSERT_EQ(testTerminal().rowText(0), "   line 38");
    ASSERT_EQ(testTerminal().rowText(ROWS - 1), ">> abc");
  }
};

TEST_F(Scrollback, KeysMoveTheWindowAndTheCommandKeepsItsPlace) {
  struct Case {
    const char* what;
    KeySeq keys;
    int back;         // lines the window is then moved up from its place
    const char* top;  // what row 0 shows
  };
  const Case cases[] = {
      {"PageUp", KeySeq().key(KEY_CODE_PAGE_UP), PAGE, "   line 15"},
      {"Shift+Up three times", KeySeq().key(KEY_CODE_SCROLL_BACK, 3), 3, "   line 35"},
      {"PageUp then Shift+Down", KeySeq().key(KEY_CODE_PAGE_UP).key(KEY_CODE_SCROLL_FORWARD), PAGE - 1, "   line 16"},
      {"to the first printed line", KeySeq().key(KEY_CODE_PAGE_UP).key(KEY_CODE_SCROLL_BACK, 14), 37, "   line 1"},
      {"to the command that printed", KeySeq().key(KEY_CODE_PAGE_UP).key(KEY_CODE_SCROLL_BACK, 15), 38,
       ">> for i = 1:60, printf(\"line %d\", i); end"},
      {"PageUp then PageDown", KeySeq().key(KEY_CODE_PAGE_UP).key(KEY_CODE_PAGE_DOWN), 0, "   line 38"},
      {"two PageUps, one PageDown", KeySeq().key(KEY_CODE_PAGE_UP, 2).key(KEY_CODE_PAGE_DOWN), PAGE, "   line 15"},
      {"PageDown at the bottom", KeySeq().key(KEY_CODE_PAGE_DOWN), 0, "   line 38"},
      {"Shift+Down at the bottom", KeySeq().key(KEY_CODE_SCROLL_FORWARD), 0, "   line 38"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetConsole();
    sixtyLinesAndATypedCommand();
    const int lines = persistent().vscr.lineCount;
    const int row = persistent().vscr.cursorRow, col = persistent().vscr.cursorCol;
    runKeyLoop(c.keys);
    EXPECT_EQ(testTerminal().rowText(0), c.top);
    EXPECT_EQ(windowRows(), bufferWindow(c.back));
    // Only the view moved: the command, the cursor's place in it and the buffer are as they were;
    // the terminal's cursor shows while its row is in sight.
    EXPECT_EQ(commandLines(), std::vector<std::string>{">> abc"});
    EXPECT_EQ(persistent().vscr.cursorRow, row);
    EXPECT_EQ(persistent().vscr.cursorCol, col);
    EXPECT_EQ(persistent().vscr.lineCount, lines);
    EXPECT_EQ(testTerminal().cursorVisible, c.back == 0);
  }
}

TEST_F(Scrollback, StopsAtTheOldestLineOfAFullBuffer) {
  runConsole(printLines(2100) + "abc");
  ASSERT_EQ(persistent().vscr.lineCount, ROWS + VS_SCROLLBACK_LINES);
  std::vector<std::string> all = bufferLines();
  std::vector<std::string> oldest;
  for (int k = 0; k < ROWS; ++k) oldest.push_back(trimmed(all[k]));
  runKeyLoop(KeySeq().key(KEY_CODE_PAGE_UP, 2 * (ROWS + VS_SCROLLBACK_LINES) / PAGE));
  EXPECT_EQ(windowRows(), oldest);
  // One more step back changes nothing; a step forward moves from the top.
  runKeyLoop(KeySeq().key(KEY_CODE_SCROLL_BACK));
  EXPECT_EQ(windowRows(), oldest);
  runKeyLoop(KeySeq().key(KEY_CODE_SCROLL_FORWARD));
  EXPECT_EQ(testTerminal().rowText(0), trimmed(all[1]));
  runKeyLoop(KeySeq().key(KEY_CODE_PAGE_DOWN, 2 * (ROWS + VS_SCROLLBACK_LINES) / PAGE));
  EXPECT_EQ(windowRows(), bufferWindow(0));
  EXPECT_EQ(testTerminal().rowText(ROWS - 1), ">> abc");
  EXPECT_TRUE(testTerminal().cursorVisible);
  EXPECT_EQ(persistent().vscr.lineCount, ROWS + VS_SCROLLBACK_LINES);
}

TEST_F(Scrollback, AShortHistoryScrollsOnlyAsFarAsItGoes) {
  forgetEarlierLines();
  // Less than a window: nothing to read above it.
  runConsole("abc");
  std::vector<std::string> shown = windowRows();
  runKeyLoop(KeySeq().key(KEY_CODE_PAGE_UP).key(KEY_CODE_SCROLL_BACK));
  EXPECT_EQ(windowRows(), shown);
  EXPECT_TRUE(testTerminal().cursorVisible);

  // Eight lines above the window (the command and lines 1 to 7): PageUp goes back eight.
  resetConsole();
  forgetEarlierLines();
  runConsole(printLines(30) + "abc");
  ASSERT_EQ(testTerminal().rowText(0), "   line 8");
  runKeyLoop(KeySeq().key(KEY_CODE_PAGE_UP));
  EXPECT_EQ(testTerminal().rowText(0), ">> for i = 1:30, printf(\"line %d\", i); end");
  EXPECT_EQ(windowRows(), bufferWindow(8));
  runKeyLoop(KeySeq().key(KEY_CODE_PAGE_UP));
  EXPECT_EQ(windowRows(), bufferWindow(8));
  runKeyLoop(KeySeq().key(KEY_CODE_PAGE_DOWN));
  EXPECT_EQ(testTerminal().rowText(0), "   line 8");
  EXPECT_TRUE(testTerminal().cursorVisible);
}

TEST_F(Scrollback, AnyOtherKeyReturnsToTheBottomAndThenActs) {
  struct Case {
    const char* what;
    KeySeq keys;  // pressed after a PageUp
    std::vector<std::string> command;
  };
  const Case cases[] = {
      {"a typed character", KeySeq().text("d"), {">> abcd"}},
      {"Backspace", KeySeq().key(KEY_CODE_BACKSPACE), {">> ab"}},
      {"Left, then typing", KeySeq().key(KEY_CODE_LEFT).text("X"), {">> abXc"}},
      {"Ctrl-A", KeySeq().key(KEY_CTRL_A), {">> "}},
      {"a key the console does not use", KeySeq().key(F1), {">> abc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetConsole();
    sixtyLinesAndATypedCommand();
    runKeyLoop(KeySeq().key(KEY_CODE_PAGE_UP));
    ASSERT_EQ(testTerminal().rowText(0), "   line 15");
    EXPECT_EQ(runKeyLoop(c.keys), c.command);
    EXPECT_EQ(windowRows(), bufferWindow(0));
    EXPECT_EQ(testTerminal().rowText(ROWS - 1), trimmed(c.command.back()));
    EXPECT_TRUE(testTerminal().cursorVisible);
  }
}

TEST_F(Scrollback, EnterWhileReadingRunsTheCommandAtTheBottom) {
  runConsole(printLines(60) + "sbx = 6 * 7");
  runConsole(KeySeq().key(KEY_CODE_PAGE_UP, 2).text("\n"));
  EXPECT_EQ(testTerminal().rowText(ROWS - 3), ">> sbx = 6 * 7");
  EXPECT_EQ(testTerminal().rowText(ROWS - 2), "    42");
  EXPECT_EQ(testTerminal().rowText(ROWS - 1), ">>");
  EXPECT_EQ(windowRows(), bufferWindow(0));
  EXPECT_TRUE(testTerminal().cursorVisible);
}

// A worksheet shows the same buffer: the keys read it, and an arrow walks the sheet from the
// window's place.
TEST_F(Scrollback, WorksheetModeReadsTheScrollbackToo) {
  runConsole(printLines(60) + "chmode\n");
  ASSERT_EQ(getcwmode(), CWMODE_WORKSHEET);
  vsline* before = persistent().vscr.currentLine;
  runKeyLoop(KeySeq().key(KEY_CODE_PAGE_UP));
  EXPECT_EQ(windowRows(), bufferWindow(PAGE));
  EXPECT_EQ(persistent().vscr.currentLine, before);
  runKeyLoop(KeySeq().key(KEY_CODE_UP));
  EXPECT_EQ(windowRows(), bufferWindow(0));
  EXPECT_EQ(persistent().vscr.currentLine, before->prev);
}

// Screen mode draws what a script paints, not the buffer: the keys do nothing there.
TEST_F(Scrollback, ScreenModeIgnoresTheKeys) {
  runConsole(printLines(60));
  enterScreenMode();
  testTerminal().drawText(0, 0, "painted", 7, 0);
  std::vector<std::string> shown = windowRows();
  runKeyLoop(KeySeq().key(KEY_CODE_PAGE_UP).key(KEY_CODE_SCROLL_BACK).key(KEY_CODE_PAGE_DOWN));
  EXPECT_EQ(windowRows(), shown);
  EXPECT_EQ(consoleState().viewBack, 0);
}

}  // namespace
