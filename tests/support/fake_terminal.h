// A terminal for tests: keys come from a queue, drawing goes to a grid of cells, each holding
// what a terminal shows there (a wide character takes two cells).
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "console/terminal.h"

// Thrown by getKey when the queued keys are used up, to end a scripted session.
struct KeysExhausted {};

class FakeTerminal : public Terminal {
 public:
  FakeTerminal(int rows = 24, int cols = 80);
  void start() override { ended = false; }
  void end() override { ended = true; }
  int rows() override { return rows_; }
  int cols() override { return cols_; }
  int getKey() override;
  void ungetKey(int key) override { keys.push_front(key); }
  void erase() override;
  void clearLine(int row) override;
  void drawText(int row, int col, const char* text, int n, int attr) override;
  void moveCursor(int row, int col) override { cursorRow = row; cursorCol = col; }
  void refresh() override { ++refreshes; }
  bool showsUtf8() override { return utf8; }
  void setCursorVisible(bool on) override { cursorVisible = on; }
  int pollKey() override;  // the next queued key, -1 when none is queued
  bool keyWaiting() override { return !keys.empty(); }
  void definePair(int pair, TermColour fg) override { pairColour[pair & TERM_ATTR_PAIR_MASK] = fg; }
  void drawGlyph(int row, int col, TermGlyph g, int attr) override;
  void cursorPosition(int* row, int* col) override { *row = cursorRow; *col = cursorCol; }

  void resize(int rows, int cols);
  void type(const std::string& text);   // each character as a key; '\n' as carriage return
  void press(int key) { keys.push_back(key); }
  std::string rowText(int row) const;   // the drawn row without trailing blanks, as UTF-8
  int attrAt(int row, int col) const { return attrs.at(row).at(col); }

  std::deque<int> keys;
  // Called once, as the last queued key is handed out: a test that must time what the command
  // does, not how long its keys take to be read, starts its clock here.
  std::function<void()> onLastKey;
  // Each cell's text: a character with the combining ones drawn over it, empty for the right
  // half of a wide one. A byte that a terminal cannot show (not UTF-8, or past ASCII when the
  // terminal does not show UTF-8) lands as U+FFFD, so that a test sees it.
  std::vector<std::vector<std::string>> grid;
  std::vector<std::vector<int>> attrs;  // the attribute each cell was drawn with
  int pairColour[TERM_ATTR_PAIR_MASK + 1] = {};
  bool cursorVisible = true;
  int cursorRow = 0, cursorCol = 0, refreshes = 0;
  bool ended = false;
  bool utf8 = false;  // shows UTF-8: characters decoded and placed by the C library's locale

 private:
  int rows_, cols_;
};

// While it lives, the test terminal shows UTF-8 as one in a UTF-8 locale does: the C library's
// character type is C.UTF-8's (the console's widths are the C library's), then put back.
class Utf8Terminal {
 public:
  Utf8Terminal();
  ~Utf8Terminal();
  Utf8Terminal(const Utf8Terminal&) = delete;
  Utf8Terminal& operator=(const Utf8Terminal&) = delete;

 private:
  std::string savedLocale_;
};
