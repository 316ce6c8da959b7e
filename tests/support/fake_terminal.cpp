// A terminal for tests: keys come from a queue, drawing goes to a character grid.
#include "support/fake_terminal.h"
#include <utility>

FakeTerminal::FakeTerminal(int rows, int cols) : rows_(rows), cols_(cols) {
  grid.assign(rows, std::string(cols, ' '));
  attrs.assign(rows, std::vector<int>(cols, 0));
}

int FakeTerminal::getKey() {
  if (keys.empty()) throw KeysExhausted{};
  return pollKey();
}

int FakeTerminal::pollKey() {
  if (keys.empty()) return -1;
  int k = keys.front();
  keys.pop_front();
  if (keys.empty() && onLastKey) std::exchange(onLastKey, nullptr)();
  return k;
}

void FakeTerminal::erase() {
  for (auto& row : grid) row.assign(cols_, ' ');
  for (auto& row : attrs) row.assign(cols_, 0);
}

void FakeTerminal::clearLine(int row) {
  if (row < 0 || row >= rows_) return;
  grid[row].assign(cols_, ' ');
  attrs[row].assign(cols_, 0);
}

void FakeTerminal::drawText(int row, int col, const char* text, int n, int attr) {
  if (row < 0 || row >= rows_) return;
  for (int i = 0; i < n && col + i < cols_; ++i)
    if (col + i >= 0) {
      grid[row][col + i] = text[i];
      attrs[row][col + i] = attr;
    }
}

void FakeTerminal::drawGlyph(int row, int col, TermGlyph g, int attr) {
  static const char kGlyphChars[] = {'-', '|', '+', '+', '+', '+'};  // in TermGlyph order
  char c = kGlyphChars[static_cast<int>(g)];
  drawText(row, col, &c, 1, attr);
}

void FakeTerminal::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  grid.assign(rows, std::string(cols, ' '));
  attrs.assign(rows, std::vector<int>(cols, 0));
}

void FakeTerminal::type(const std::string& text) {
  for (char c : text) keys.push_back(c == '\n' ? 13 : static_cast<unsigned char>(c));
}

std::string FakeTerminal::rowText(int row) const {
  std::string s = grid.at(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
