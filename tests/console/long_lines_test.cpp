// Lines wider than the window: printed or typed, a line is drawn over as many rows as it needs
// while the buffer keeps it whole; the window's place, the scroll-back keys and resizing count
// rows. And Ctrl-A leaves the abandoned command above the new prompt.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

using Lines = std::vector<std::string>;

std::string wrapTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Row k of a line wrapped at the given width, as the window shows it.
std::string wrapRow(const std::string& line, size_t k, size_t cols) {
  return k * cols < line.size() ? wrapTrimmed(line.substr(k * cols, cols)) : "";
}

std::string wrapRepeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// The window row showing the text, or -1.
int wrapRowOf(const std::string& text) {
  for (int r = 0; r < persistent().vscr.rows; ++r)
    if (testTerminal().rowText(r) == text) return r;
  return -1;
}

class LongLines : public testing::Test {
 protected:
  void SetUp() override { resetConsole(); }
  void TearDown() override { resetConsole(); }
};

TEST_F(LongLines, PrintedLineWrapsOverRowsAndStaysOneLineInTheBuffer) {
  runConsole("wl_s = \"0123456789\" * 20\n");
  const std::string shown = "   " + wrapRepeat("0123456789", 20);
  int r = wrapRowOf(">> wl_s = \"0123456789\" * 20");
  ASSERT_GE(r, 0);
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(testTerminal().rowText(r + 1 + static_cast<int>(k)), wrapRow(shown, k, 80)) << k;
  EXPECT_EQ(testTerminal().rowText(r + 4), ">>");
  EXPECT_EQ(testTerminal().cursorRow, r + 4);
  Lines buffer = bufferLines();
  ASSERT_GE(buffer.size(), 2u);
  EXPECT_EQ(wrapTrimmed(buffer[buffer.size() - 2]), shown);
}

// The cursor follows the typed text onto the next row, and editing there reflows the rows.
TEST_F(LongLines, TypedCommandWrapsAndStaysEditable) {
  std::string cmd = "wl_x = 1";
  for (int i = 2; i <= 30; ++i) cmd += " + " + std::to_string(i);
  const std::string typed = ">> " + cmd;
  ASSERT_GT(typed.size(), 80u);
  runKeyLoop(KeySeq().text(cmd));
  FakeTerminal& t = testTerminal();
  int r = wrapRowOf(wrapRow(typed, 0, 80));
  ASSERT_GE(r, 0);
  EXPECT_EQ(t.rowText(r + 1), wrapRow(typed, 1, 80));
  EXPECT_EQ(t.cursorRow, r + 1);
  EXPECT_EQ(t.cursorCol, static_cast<int>(typed.size() % 80));
  runKeyLoop(KeySeq().key(KEY_CODE_LEFT, 2).text("30"));
  const std::string edited = typed.substr(0, typed.size() - 2) + "3030";
  EXPECT_EQ(t.rowText(r + 1), wrapRow(edited, 1, 80));
  EXPECT_EQ(t.cursorCol, static_cast<int>((edited.size() - 2) % 80));
  // Back over the row boundary: the cursor goes up a row.
  runKeyLoop(KeySeq().key(KEY_CODE_LEFT, static_cast<int>(edited.size()) - 2 - 79));
  EXPECT_EQ(t.cursorRow, r);
  EXPECT_EQ(t.cursorCol, 79);
  runConsole(KeySeq().key(KEY_CODE_RIGHT, 200).key(KEY_CODE_BACKSPACE, 2).text("\n"));
  EXPECT_EQ(topNumber("wl_x"), 465);
}

// A line taller than the window: the window shows its last rows, and Shift+Up, PageUp and a
// resize move by rows.
TEST_F(LongLines, ScrollingAndResizingCountRows) {
  FakeTerminal& t = testTerminal();
  t.resize(10, 40);
  runKeyLoop(KeySeq().key(KEY_CODE_RESIZE));
  // Lines above the long one, for a page back to reach past it.
  runConsole("wl_u = 1\nwl_u\nwl_u\nwl_u\n");
  runConsole("wl_t = \"abcdefghij\" * 40\n");
  const std::string shown = "   " + wrapRepeat("abcdefghij", 40);  // 11 rows of 40
  auto expectRowsFrom = [&](size_t first, int rows, const char* what) {
    for (int r = 0; r < rows; ++r) EXPECT_EQ(t.rowText(r), wrapRow(shown, first + r, 40)) << what << " row " << r;
  };
  EXPECT_EQ(t.rowText(9), ">>");
  expectRowsFrom(2, 9, "at the bottom");
  runKeyLoop(KeySeq().key(KEY_CODE_SCROLL_BACK));
  expectRowsFrom(1, 10, "a row back");
  runKeyLoop(KeySeq().key(KEY_CODE_SCROLL_BACK));
  expectRowsFrom(0, 10, "two rows back");
  runKeyLoop(KeySeq().key(KEY_CODE_SCROLL_BACK));
  EXPECT_EQ(t.rowText(0), ">> wl_t = \"abcdefghij\" * 40");
  // A page is the window less a row: 9 rows back from the bottom, row 9 shows what row 0 did.
  runKeyLoop(KeySeq().key(KEY_CODE_PAGE_DOWN).key(KEY_CODE_PAGE_UP));
  for (int r = 7; r < 10; ++r) EXPECT_EQ(t.rowText(r), wrapRow(shown, r - 7, 40)) << "a page back, row " << r;
  EXPECT_EQ(t.rowText(6), ">> wl_t = \"abcdefghij\" * 40");
  // Wider again: the same line takes 6 rows of 80, and typing brings the window back.
  t.resize(10, 80);
  runKeyLoop(KeySeq().key(KEY_CODE_RESIZE).text("z"));
  int top = wrapRowOf(">> wl_t = \"abcdefghij\" * 40");
  ASSERT_GE(top, 0);
  for (int r = 1; r < 7; ++r) EXPECT_EQ(t.rowText(top + r), wrapRow(shown, r - 1, 80)) << "at 80 columns, row " << r;
  EXPECT_EQ(t.rowText(top + 7), ">> z");
  EXPECT_EQ(t.cursorRow, top + 7);
}

TEST_F(LongLines, CtrlALeavesTheAbandonedCommandAboveTheNewPrompt) {
  Lines lines = runConsole(KeySeq().text("wl_e = 1").key(KEY_CTRL_A).text("7 * 6\n"));
  for (std::string& l : lines) l = wrapTrimmed(l);
  EXPECT_EQ(lines, (Lines{">> wl_e = 1", ">> 7 * 6", "    42", ">>"}));
  FakeTerminal& t = testTerminal();
  int r = persistent().vscr.cursorRow;
  EXPECT_EQ(t.rowText(r - 3), ">> wl_e = 1");
  EXPECT_EQ(t.rowText(r), ">>");
  // Later output goes below the new prompt's command, not below the abandoned line.
  runConsole("8 * 6\n");
  lines = bufferLines();
  for (std::string& l : lines) l = wrapTrimmed(l);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(Lines(lines.end() - 6, lines.end()), (Lines{">> wl_e = 1", ">> 7 * 6", "    42", ">> 8 * 6", "    48", ">>"}));
  runConsole("clear\n");
  EXPECT_EQ(wrapRowOf(">> wl_e = 1"), -1);
  EXPECT_EQ(t.rowText(0), ">>");
}

}  // namespace
