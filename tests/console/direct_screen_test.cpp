// The direct-screen builtins: the statuses they answer for every argument problem, what they
// draw on the terminal, and screen mode taken and given back at the console.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "library/builtins/screen_bf.h"
#include "console/direct_screen.h"
#include "console/modes.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/value_makers.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

using Body = Value* (*)(Value*, Vector*, PcNode*);

class DirectScreen : public testing::Test {
 protected:
  void SetUp() override {
    resetConsole();
    testTerminal().erase();
  }
  void TearDown() override {
    if (getcwmode() == CWMODE_SCREEN) leaveScreenMode();
    testTerminal().keys.clear();
    cleanTempMats();
    resetConsole();
  }
  // The status a body answers: its integer result.
  static int statusOf(Body body, Value* args) {
    Value* r = body(args, nullptr, nullptr);
    EXPECT_EQ(r->l2type, L2_INT_SCALAR);
    return r->l2type == L2_INT_SCALAR ? intData(r)[0] : -100;
  }
  static Value* num(double x) { return newRealScalarMat(x); }
  static FakeTerminal& term() { return testTerminal(); }
};

struct StatusCase {
  const char* what;
  Body body;
  std::function<Value*()> args;
  int status;
};

TEST_F(DirectScreen, OutsideScreenModeOnlyInitWorks) {
  Value* none = theEmptyMat();
  const StatusCase cases[] = {
      {"end", screen_end_bf, [=] { return none; }, -2},
      {"end with an argument", screen_end_bf, [] { return num(1); }, -1},
      {"getch", screen_getch_bf, [=] { return none; }, -2},
      {"erase of one argument", screen_erase_bf, [] { return num(1); }, -1},
      {"erase", screen_erase_bf, [] { return vlist({num(1), num(2)}); }, -2},
      {"paint of one argument", screen_paint_bf, [] { return num(1); }, -2},
      {"size", screen_size_bf, [=] { return none; }, -2},
      {"drawtext of four", screen_drawtext_bf, [] { return vlist({num(1), num(2), str("a"), num(3)}); }, -2},
      {"setcolor", screen_setcolor_bf, [] { return num(1); }, -2},
      {"refresh", screen_refresh_bf, [=] { return none; }, -2},
      {"init with an argument", screen_init_bf, [] { return num(0); }, -1},
  };
  for (const StatusCase& c : cases) EXPECT_EQ(statusOf(c.body, c.args()), c.status) << c.what;
  EXPECT_EQ(getcwmode(), CWMODE_SHELL);
}

TEST_F(DirectScreen, ArgumentProblemsInScreenModeGiveTheirStatus) {
  ASSERT_EQ(statusOf(screen_init_bf, theEmptyMat()), 0);
  ASSERT_EQ(getcwmode(), CWMODE_SCREEN);
  const double nan = std::nan("");
  const StatusCase cases[] = {
      {"getch with an argument", screen_getch_bf, [] { return num(1); }, -1},
      {"erase of three", screen_erase_bf, [] { return vlist({num(1), num(2), num(3)}); }, -1},
      {"erase of lengths 2 and 1", screen_erase_bf, [] { return vlist({intRow({1, 2}), num(2)}); }, -3},
      {"erase at strings", screen_erase_bf, [] { return vlist({str("a"), num(2)}); }, -1},
      {"erase at a list", screen_erase_bf, [] { return vlist({num(1), listOf({num(1)})}); }, -1},
      {"paint with 2 colours for 3 cells", screen_paint_bf,
       [] { return vlist({intRow({1, 2, 3}), intRow({1, 2, 3}), intRow({1, 2})}); }, -3},
      {"paint of two", screen_paint_bf, [] { return vlist({num(1), num(2)}); }, -1},
      {"paint colour a string", screen_paint_bf, [] { return vlist({num(1), num(2), str("red")}); }, -1},
      {"putch of two characters", screen_putch_bf, [] { return vlist({num(1), num(1), str("ab")}); }, -4},
      {"putch of an empty string", screen_putch_bf, [] { return vlist({num(1), num(1), str("")}); }, -4},
      {"putch of a number", screen_putch_bf, [] { return vlist({num(1), num(1), num(65)}); }, -4},
      {"putch lengths differ", screen_putch_bf, [] { return vlist({intRow({1, 2}), num(1), str("x")}); }, -3},
      {"drawbox of three", screen_drawbox_bf, [] { return vlist({num(1), num(1), num(2)}); }, -1},
      {"drawbox not integers", screen_drawbox_bf, [] { return vlist({num(1), num(1.5), num(2), num(2)}); }, -3},
      {"drawbox at NaN", screen_drawbox_bf, [=] { return vlist({num(nan), num(1), num(2), num(2)}); }, -3},
      {"drawbox in colour 12", screen_drawbox_bf, [] { return vlist({num(1), num(1), num(2), num(2), num(12)}); }, -3},
      {"drawbox in colour 0", screen_drawbox_bf, [] { return vlist({num(1), num(1), num(2), num(2), num(0)}); }, -3},
      {"size with an argument", screen_size_bf, [] { return num(1); }, -1},
      {"resize of one", screen_resize_bf, [] { return num(1); }, -1},
      {"resize not integers", screen_resize_bf, [] { return vlist({num(1e10), num(2)}); }, -3},
      {"resize", screen_resize_bf, [] { return vlist({num(10), num(20)}); }, 0},
      {"drawtext of four", screen_drawtext_bf, [] { return vlist({num(1), num(2), str("a"), num(3)}); }, -1},
      {"drawtext of one", screen_drawtext_bf, [] { return str("a"); }, -1},
      {"drawtext text not a string", screen_drawtext_bf, [] { return vlist({num(1), num(2), num(3)}); }, -3},
      {"drawtext fifth not an integer", screen_drawtext_bf,
       [] { return vlist({num(1), num(2), str("a"), num(3), str("x")}); }, -3},
      {"drawtext outside", screen_drawtext_bf, [] { return vlist({num(24), num(0), str("a")}); }, -1},
      {"drawtext at a negative column", screen_drawtext_bf, [] { return vlist({num(0), num(-1), str("a")}); }, -1},
      {"moveto outside", screen_moveto_bf, [] { return vlist({num(3), num(80)}); }, -1},
      {"moveto not integers", screen_moveto_bf, [] { return vlist({num(3), str("4")}); }, -3},
      {"getyx with an argument", screen_getyx_bf, [] { return num(0); }, -1},
      {"setcolor of a string", screen_setcolor_bf, [] { return str("1"); }, -1},
      {"setcolor of two", screen_setcolor_bf, [] { return vlist({num(1), num(2)}); }, -1},
      {"setcolor of the smallest int", screen_setcolor_bf, [] { return num(-2147483648.0); }, 0},
      {"refresh with an argument", screen_refresh_bf, [] { return num(1); }, -1},
  };
  for (const StatusCase& c : cases) EXPECT_EQ(statusOf(c.body, c.args()), c.status) << c.what;
  // None of them drew anything.
  for (int r = 0; r < 24; ++r) EXPECT_EQ(term().rowText(r), "") << r;
}

TEST_F(DirectScreen, CellsAreDrawnWhereTheyLieInTheWindow) {
  statusOf(screen_init_bf, theEmptyMat());
  // Positions outside the window, and NaN, are skipped; the rest drawn.
  EXPECT_EQ(statusOf(screen_putch_bf, vlist({realRow({0, 1, -1, 30, std::nan("")}), realRow({2, 3, 0, 0, 0}), str("*")})), 1);
  EXPECT_EQ(term().rowText(0), "  *");
  EXPECT_EQ(term().rowText(1), "   *");
  // One colour for all cells; reverse-video blanks in pair abs(colour) mod 8.
  EXPECT_EQ(statusOf(screen_paint_bf, vlist({intRow({5, 5, 5}), intRow({1, 2, 3}), num(-11)})), 1);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(term().attrAt(5, c), termAttr(3) | TERM_ATTR_REVERSE) << c;
  // One colour per cell.
  EXPECT_EQ(statusOf(screen_paint_bf, vlist({intRow({6, 6}), intRow({0, 1}), intRow({1, 10})})), 1);
  EXPECT_EQ(term().attrAt(6, 0), termAttr(1) | TERM_ATTR_REVERSE);
  EXPECT_EQ(term().attrAt(6, 1), termAttr(2) | TERM_ATTR_REVERSE);
  // Erase puts blanks back.
  EXPECT_EQ(statusOf(screen_erase_bf, vlist({num(0), num(2)})), 1);
  EXPECT_EQ(term().rowText(0), "");
  // A range of rows works as a vector of coordinates.
  Value* rows = newRngMat(1, 3, 10, 1);
  EXPECT_EQ(statusOf(screen_putch_bf, vlist({rows, intRow({7, 7, 7}), str("#")})), 1);
  for (int r = 10; r <= 12; ++r) EXPECT_EQ(term().rowText(r), "       #") << r;
}

TEST_F(DirectScreen, BoxesTextColoursAndTheCursor) {
  statusOf(screen_init_bf, theEmptyMat());
  EXPECT_EQ(statusOf(screen_drawbox_bf, vlist({num(2), num(5), num(3), num(4)})), 1);
  EXPECT_EQ(term().rowText(2), "    +----+");
  EXPECT_EQ(term().rowText(3), "    |    |");
  EXPECT_EQ(term().rowText(4), "    |    |");
  EXPECT_EQ(term().rowText(5), "    +----+");
  EXPECT_EQ(term().attrAt(2, 4), termAttr(8));  // no colour given: pair 8
  // A box reaching past the right edge is cut there; its right side and corners are skipped.
  EXPECT_EQ(statusOf(screen_drawbox_bf, vlist({num(20), num(77), num(2), num(10), num(3)})), 1);
  EXPECT_EQ(term().rowText(20), std::string(76, ' ') + "+---");
  EXPECT_EQ(term().rowText(21), std::string(76, ' ') + "|");
  EXPECT_EQ(term().attrAt(20, 77), termAttr(3));
  // Huge sizes only reach outside the window.
  EXPECT_EQ(statusOf(screen_drawbox_bf, vlist({num(0), num(0), num(2147483647.0), num(2147483647.0)})), 1);

  EXPECT_EQ(statusOf(screen_drawtext_bf, vlist({num(8), num(3), str("hello")})), 0);
  EXPECT_EQ(term().rowText(8), "   hello");
  EXPECT_EQ(statusOf(screen_drawtext_bf, vlist({num(9), num(0), str("red"), num(9), num(0)})), 0);
  EXPECT_EQ(term().attrAt(9, 0), termAttr(1));  // 9 mod 8
  EXPECT_EQ(statusOf(screen_setcolor_bf, num(-8)), 0);
  EXPECT_EQ(statusOf(screen_drawtext_bf, vlist({num(10), num(0), str("x")})), 0);
  EXPECT_EQ(term().attrAt(10, 0), termAttr(2));  // (8 mod 7) + 1

  // Text past the right edge goes on at the start of the next row; the cursor ends after it.
  EXPECT_EQ(statusOf(screen_drawtext_bf, vlist({num(0), num(78), str("abcd")})), 0);
  EXPECT_EQ(term().rowText(0), std::string(78, ' ') + "ab");
  EXPECT_EQ(term().rowText(1), "cd");
  EXPECT_EQ(ints(screen_getyx_bf(theEmptyMat(), nullptr, nullptr)), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(statusOf(screen_drawtext_bf, vlist({num(23), num(79), str("xyz")})), 0);
  EXPECT_EQ(term().rowText(23), std::string(79, ' ') + "x");

  EXPECT_EQ(statusOf(screen_moveto_bf, vlist({num(3), num(4)})), 0);
  Value* yx = screen_getyx_bf(theEmptyMat(), nullptr, nullptr);
  EXPECT_EQ(ints(yx), (std::vector<int32_t>{3, 4}));
  Value* size = screen_size_bf(theEmptyMat(), nullptr, nullptr);
  EXPECT_EQ(size->nrows, 2u);
  EXPECT_EQ(ints(size), (std::vector<int32_t>{24, 80}));
}

// Text that reaches the window's end, exactly or cut there, leaves the cursor on the window's
// last cell (nothing scrolls); text ending before it leaves the cursor after it. The cursor is
// moved elsewhere first, so that one left where it was shows.
TEST_F(DirectScreen, TextReachingTheWindowsEndLeavesTheCursorOnItsLastCell) {
  statusOf(screen_init_bf, theEmptyMat());
  const struct {
    int row, col;
    std::string text;
    std::vector<int32_t> cursor;
    const char* lastRow;  // the window's last row after the call, its trailing blanks dropped
  } cases[] = {
      {23, 79, "xyz", {23, 79}, "x"},
      {23, 77, "abc", {23, 79}, "abc"},
      {22, 78, "abcd", {23, 2}, "cd"},
      {0, 0, std::string(24 * 80 + 5, 'q'), {23, 79}, "q"},
      {23, 0, std::string(80, 'r'), {23, 79}, "r"},
  };
  for (const auto& c : cases) {
    term().erase();
    ASSERT_EQ(statusOf(screen_moveto_bf, vlist({num(5), num(5)})), 0);
    EXPECT_EQ(statusOf(screen_drawtext_bf, vlist({num(c.row), num(c.col), str(c.text.c_str())})), 0) << c.text;
    EXPECT_EQ(ints(screen_getyx_bf(theEmptyMat(), nullptr, nullptr)), c.cursor) << c.row << " " << c.col;
    std::string last = term().rowText(23);
    last.erase(0, last.find_first_not_of(' '));
    EXPECT_EQ(last.substr(0, std::strlen(c.lastRow)), c.lastRow) << c.row << " " << c.col;
  }
}

TEST_F(DirectScreen, KeysAreReadWithoutWaiting) {
  statusOf(screen_init_bf, theEmptyMat());
  Value* k = screen_getch_bf(theEmptyMat(), nullptr, nullptr);
  EXPECT_EQ(k->l2type, L2_STRING);
  EXPECT_EQ(k->len, 0u);
  term().press('q');
  term().press(KEY_CODE_UP);
  EXPECT_EQ(text(screen_getch_bf(theEmptyMat(), nullptr, nullptr)), "q");
  // A special key comes out as its low byte.
  Value* up = screen_getch_bf(theEmptyMat(), nullptr, nullptr);
  ASSERT_EQ(up->len, 1u);
  EXPECT_EQ(static_cast<unsigned char>(strData(up)[0]), KEY_CODE_UP & 0xff);
}

TEST_F(DirectScreen, ScreenModeAtTheConsoleDrawsAndGivesTheConsoleBack) {
  runConsole("sq = 5\n");
  runConsole("screen_init(); screen_drawtext(3, 6, \"in screen\"); sq = sq + 1\n");
  EXPECT_EQ(getcwmode(), CWMODE_SCREEN);
  EXPECT_FALSE(term().cursorVisible);
  EXPECT_EQ(term().pairColour[5], TERM_YELLOW);
  // Only what the script drew is on the terminal: no buffer line, no value, no prompt.
  for (int r = 0; r < 24; ++r) EXPECT_EQ(term().rowText(r), r == 3 ? "      in screen" : "") << r;
  runConsole("screen_end()\n");
  EXPECT_EQ(getcwmode(), CWMODE_WORKSHEET);
  EXPECT_TRUE(term().cursorVisible);
  EXPECT_FALSE(term().ended);
  // The console is drawn again, with what screen mode kept from it.
  bool seen = false;
  for (int r = 0; r < 24; ++r) seen |= term().rowText(r).rfind(">> screen_init();", 0) == 0;
  EXPECT_TRUE(seen);
  EXPECT_EQ(commandOutput("sq", true), (std::vector<std::string>{"6"}));
}

// Screen mode draws no prompt: a command that fails there, or that Ctrl-C stops, gives the
// console its window back as screen_end does, with the message, and the variables stay.
TEST_F(DirectScreen, AFailureInScreenModeGivesTheConsoleBack) {
  struct FailCase {
    const char* what;
    const char* command;
    const char* message;  // the start of the error line shown, or null for none
    uint64_t interruptAt;  // polls before Ctrl-C, 0 for no Ctrl-C
  };
  const FailCase cases[] = {
      {"run-time error", "screen_init(); [1,2]*[3,4]\n", "   Error", 0},
      {"undefined name", "screen_init(); undefined_sym_q + 1\n", "   Error", 0},
      {"parse error", "screen_init(); 1 + )\n", "   Error", 0},
      {"Ctrl-C in a loop", "screen_init(); while 1, end\n", nullptr, 1000},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.what);
    runConsole("sk = 41\n");
    {
      InterruptAfterLastKey ctrlC(c.interruptAt);
      if (!c.interruptAt) testTerminal().onLastKey = nullptr;
      runConsole(c.command);
    }
    EXPECT_NE(getcwmode(), CWMODE_SCREEN);
    EXPECT_TRUE(term().cursorVisible);
    // The window shows the console again: the command, its message and a prompt.
    std::vector<std::string> rows;
    for (int r = 0; r < 24; ++r) rows.push_back(term().rowText(r));
    auto shown = [&](const std::string& start) {
      return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(shown(std::string(">> ") + std::string(c.command, std::strlen(c.command) - 1)));
    if (c.message) {
      EXPECT_TRUE(shown(c.message));
    }
    EXPECT_EQ(commandOutput("sk + 1", true), (std::vector<std::string>{"42"}));
  }
}

// The prompt is made in screen mode all the same, unseen: what is typed there runs.
TEST_F(DirectScreen, ACommandTypedUnseenInScreenModeRuns) {
  runConsole("sk = 3\nscreen_init()\n");
  ASSERT_EQ(getcwmode(), CWMODE_SCREEN);
  runConsole("sk = sk + 1; screen_end()\n");
  EXPECT_EQ(getcwmode(), CWMODE_WORKSHEET);
  EXPECT_EQ(commandOutput("sk", true), (std::vector<std::string>{"4"}));
}

TEST_F(DirectScreen, ChmodeLeavesScreenModeForShellMode) {
  runConsole("screen_init()\n");
  ASSERT_EQ(getcwmode(), CWMODE_SCREEN);
  runConsole("chmode\n");
  EXPECT_EQ(getcwmode(), CWMODE_SHELL);
  EXPECT_TRUE(term().cursorVisible);
}

}  // namespace
