// Text past ASCII at the console: typed and edited a character at a time (a wide character, an
// emoji, a letter with its combining accent each one step), drawn in the columns each character
// takes, wrapped where a wide character no longer fits, and every byte that is not part of a
// character the terminal shows drawn visibly as \xHH. Texts stay bytes.
#include <gtest/gtest.h>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "console/direct_screen.h"
#include "console/modes.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "core/output.h"
#include "library/builtins/screen_bf.h"
#include "support/console_harness.h"
#include "support/test_directory.h"
#include "support/value_makers.h"
#include "support/velmo_env.h"

namespace {

using Lines = std::vector<std::string>;

std::string repeatText(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// The window row showing exactly the text, or -1.
int windowRowOf(const std::string& text) {
  for (int r = 0; r < testTerminal().rows(); ++r)
    if (testTerminal().rowText(r) == text) return r;
  return -1;
}

class Utf8Text : public testing::Test {
 protected:
  void SetUp() override { resetConsole(); }
  void TearDown() override {
    if (getcwmode() == CWMODE_SCREEN) leaveScreenMode();
    resetConsole();
  }
  // A window of the given size, the console told of it as by the resize key.
  static void windowOf(int rows, int cols) {
    testTerminal().resize(rows, cols);
    runKeyLoop(KeySeq().key(KEY_CODE_RESIZE));
  }
};

// Keys typed at a fresh prompt: the command line they leave in the buffer, the row the window
// shows for it and the cursor's column there, on a terminal that shows UTF-8 and on one that
// shows ASCII alone.
TEST_F(Utf8Text, EditorStepsOverWholeCharacters) {
  const std::string acute = "\xCC\x81";  // U+0301, combining acute accent
  struct Case {
    const char* name;
    bool utf8;
    KeySeq keys;
    std::string line;  // in the buffer
    std::string row;   // on the window
    int cursorCol;
  };
  const Case cases[] = {
      {"typed as it stands", true, KeySeq().text("café 字 😀"), ">> café 字 😀", ">> café 字 😀", 13},
      {"Left over a wide character", true, KeySeq().text("a字b").key(KEY_CODE_LEFT, 2).text("X"), ">> aX字b",
       ">> aX字b", 5},
      {"Backspace deletes a wide character whole", true, KeySeq().text("a字b").key(KEY_CODE_LEFT).key(KEY_CODE_BACKSPACE),
       ">> ab", ">> ab", 4},
      {"Delete deletes an emoji whole", true, KeySeq().text("a😀b").key(KEY_CODE_LEFT, 2).key(KEY_CODE_DELETE), ">> ab",
       ">> ab", 4},
      {"a combining accent is one character with its letter", true,
       KeySeq().text("xe" + acute + "y").key(KEY_CODE_LEFT).key(KEY_CODE_BACKSPACE), ">> xy", ">> xy", 4},
      {"Right over a letter and its accent", true,
       KeySeq().text("e" + acute + "e" + acute).key(KEY_CODE_LEFT, 2).key(KEY_CODE_RIGHT).text("|"),
       ">> e" + acute + "|e" + acute, ">> e" + acute + "|e" + acute, 5},
      {"an accent typed first goes whole, the prompt stays", true, KeySeq().text(acute).key(KEY_CODE_BACKSPACE, 2),
       ">> ", ">>", 3},
      {"a character's bytes typed in the middle make it there", true, KeySeq().text("ab").key(KEY_CODE_LEFT).text("字"),
       ">> a字b", ">> a字b", 6},
      {"a byte that is not UTF-8 is one step, shown as \\xHH", true,
       KeySeq().text("a\xFF").key(KEY_CODE_LEFT).text("b"), ">> ab\xFF", ">> ab\\xFF", 5},
      {"ASCII terminal: a character's bytes shown as \\xHH", false, KeySeq().text("é"), ">> é", ">> \\xC3\\xA9", 11},
      {"ASCII terminal: still one step a character", false,
       KeySeq().text("a字b").key(KEY_CODE_LEFT).key(KEY_CODE_BACKSPACE), ">> ab", ">> ab", 4},
      {"ASCII terminal: the cursor after a shown character", false, KeySeq().text("字b").key(KEY_CODE_LEFT),
       ">> 字b", ">> \\xE5\\xAD\\x97b", 15},
      {"ASCII terminal: an accent is a character of its own", false,
       KeySeq().text("e" + acute).key(KEY_CODE_BACKSPACE), ">> e", ">> e", 4},
  };
  for (const Case& c : cases) {
    resetConsole();
    std::optional<Utf8Terminal> shown;
    if (c.utf8) shown.emplace();
    Lines lines = runKeyLoop(c.keys);
    ASSERT_FALSE(lines.empty()) << c.name;
    EXPECT_EQ(lines[0], c.line) << c.name;
    FakeTerminal& t = testTerminal();
    EXPECT_EQ(t.rowText(t.cursorRow), c.row) << c.name;
    EXPECT_EQ(t.cursorCol, c.cursorCol) << c.name;
  }
}

// The parser reads the bytes typed, and the history gives them back; a text's length counts bytes.
TEST_F(Utf8Text, TypedCharactersRunAndComeBackFromTheHistory) {
  Utf8Terminal shown;
  runConsole("ut_s = \"é字😀\"\n");
  Lines recalled = runKeyLoop(KeySeq().key(KEY_CODE_UP));
  EXPECT_EQ(recalled, (Lines{">> ut_s = \"é字😀\""}));
  EXPECT_GE(windowRowOf(">> ut_s = \"é字😀\""), 0);
  runConsole("\n");
  EXPECT_EQ(printedLines("length(ut_s)"), (Lines{"             9 "}));
}

// What a readline prompt ends in stays, even when a combining accent typed after it would make
// one character of the prompt's last letter and the accent.
TEST_F(Utf8Text, ReadLineBackspaceLeavesThePrompt) {
  Utf8Terminal shown;
  testTerminal().type("\xCC\x81");
  testTerminal().press(KEY_CODE_BACKSPACE);
  testTerminal().press(KEY_CODE_BACKSPACE);
  testTerminal().type("é\n");
  int start = -1, last = -1;
  char* t = getLine("name? e", &start, &last);
  EXPECT_EQ(std::string(t + start, last - start + 1), "é");
  EXPECT_EQ(std::string(t, start), "   name? e");
}

// Lines wrap by columns: 30 wide characters in a window of 40 columns take 18 on the first row
// (three columns of prefix, and the 19th would cross the edge) and 12 on the next; a wide
// character that exactly fills a row leaves the next prompt at its place.
TEST_F(Utf8Text, LinesWrapByTheWidthOfTheirCharacters) {
  Utf8Terminal shown;
  windowOf(12, 40);
  FakeTerminal& t = testTerminal();
  runConsole("ut_w = \"漢\" * 30\n");
  int r = windowRowOf(">> ut_w = \"漢\" * 30");
  ASSERT_GE(r, 0);
  EXPECT_EQ(t.rowText(r + 1), "   " + repeatText("漢", 18));
  EXPECT_EQ(t.rowText(r + 2), repeatText("漢", 12));
  EXPECT_EQ(t.rowText(r + 3), ">>");
  EXPECT_EQ(t.cursorRow, r + 3);
  EXPECT_EQ(t.cursorCol, 3);

  runConsole("ut_f = \"" + repeatText("a", 35) + "漢\"\n");
  r = windowRowOf("   " + repeatText("a", 35) + "漢");
  ASSERT_GE(r, 0);
  EXPECT_EQ(t.rowText(r + 1), ">>");

  // Typed past the edge, the cursor follows the wide characters onto the next row and back.
  runKeyLoop(KeySeq().text(repeatText("字", 20)));
  r = windowRowOf(">> " + repeatText("字", 18));
  ASSERT_GE(r, 0);
  EXPECT_EQ(t.rowText(r + 1), repeatText("字", 2));
  EXPECT_EQ(t.cursorRow, r + 1);
  EXPECT_EQ(t.cursorCol, 4);
  runKeyLoop(KeySeq().key(KEY_CODE_LEFT, 3));
  EXPECT_EQ(t.cursorRow, r);
  EXPECT_EQ(t.cursorCol, 37);
}

// Every way text reaches the window: a value, bytes that are not UTF-8, a file shown by cat (as
// help shows its pages: from column 0, 100 two-byte characters over two rows of 80), and what
// a system command prints.
TEST_F(Utf8Text, OutputIsDrawnInColumnsOfCharacters) {
  Utf8Terminal shown;
  FakeTerminal& t = testTerminal();
  runConsole("\"€ Γ 字 ✓\"\n");
  EXPECT_GE(windowRowOf("   € Γ 字 ✓"), 0);
  runConsole("ut_bad = \"a\\xff\\xe5\\xad!\"\n");
  EXPECT_GE(windowRowOf("   a\\xFF\\xE5\\xAD!"), 0);

  TempDir dir("utf8-cat");
  const std::string path = dir.path() + "/accents.txt";
  std::ofstream(path) << repeatText("é", 100) << "\n";
  runConsole("cat \"" + path + "\"\n");
  int r = windowRowOf(repeatText("é", 80));
  ASSERT_GE(r, 0);
  EXPECT_EQ(t.rowText(r + 1), repeatText("é", 20));
  runConsole("system \"echo 字✓字\"\n");
  EXPECT_GE(windowRowOf("字✓字"), 0);
}

// Output that grows a line piece by piece, drawn after each piece, places it as if it came at
// once, however the pieces cut its characters: a letter and its combining accent, the bytes of
// a wide character.
TEST_F(Utf8Text, LineGrownInPiecesIsPlacedWhole) {
  Utf8Terminal shown;
  windowOf(6, 10);
  FakeTerminal& t = testTerminal();
  xPrintLineBrk(1, VS_OUTPUT_LINE);
  for (const char* piece : {"abcdefg", "e", "\xCC", "\x81", "\xE5", "\xAD\x97", "z", "\xF0\x9F\x98", "\x80"}) {
    xPrint("%s", piece);
    reDrawWindow(REDRAW_FULL);
  }
  int r = windowRowOf("abcdefge\xCC\x81字");
  ASSERT_GE(r, 0);
  EXPECT_EQ(t.rowText(r + 1), "z😀");
  EXPECT_EQ(t.cursorRow, r + 1);
  EXPECT_EQ(t.cursorCol, 3);
}

// Text longer than one output call takes is cut before the character the cut would split; a
// message is whole.
TEST_F(Utf8Text, LongOutputIsCutBetweenCharacters) {
  const std::string text = repeatText("é", 300);
  xMesg("%s", "");
  xContinueLine("%s", text.c_str());
  vsline* l = persistent().vscr.currentLine;
  EXPECT_EQ(std::string(l->text, l->length), "   " + repeatText("é", 254));
  xMesg("%s", text.c_str());
  l = persistent().vscr.currentLine;
  EXPECT_EQ(std::string(l->text, l->length), "   " + text);
}

// Screen mode: text drawn past the right edge goes on at the start of the next row, a wide
// character that would cross it whole; the cursor ends after it. A byte that is no character,
// in text or put in a cell, shows as \xHH.
TEST_F(Utf8Text, ScreenTextWrapsWideCharactersWhole) {
  Utf8Terminal shown;
  screen_init_bf(theEmptyMat(), nullptr, nullptr);
  screen_drawtext_bf(vlist({newRealScalarMat(0), newRealScalarMat(77), str("a字字")}), nullptr, nullptr);
  FakeTerminal& t = testTerminal();
  EXPECT_EQ(t.rowText(0), std::string(77, ' ') + "a字");
  EXPECT_EQ(t.rowText(1), "字");
  EXPECT_EQ(t.cursorRow, 1);
  EXPECT_EQ(t.cursorCol, 2);
  screen_drawtext_bf(vlist({newRealScalarMat(2), newRealScalarMat(0), str("\xE9t\xC3\xA9")}), nullptr, nullptr);
  EXPECT_EQ(t.rowText(2), "\\xE9té");
  screen_putch_bf(vlist({newRealScalarMat(3), newRealScalarMat(1), str("\xE9")}), nullptr, nullptr);
  EXPECT_EQ(t.rowText(3), " \\xE9");
  leaveScreenMode();
  cleanTempMats();
}

}  // namespace
