// A terminal for tests: keys come from a queue, drawing goes to a character grid.
#include "support/fake_terminal.h"

FakeTerminal::FakeTerminal(int rows, int cols) : rows_(rows), cols_(cols) {
  grid.assign(rows, std::string(cols, ' '));
}

int FakeTerminal::getKey() {
  if (keys.empty()) throw KeysExhausted{};
  int k = keys.front();
  keys.pop_front();
  return k;
}

void FakeTerminal::erase() {
  for (auto& row : grid) row.assign(cols_, ' ');
}

void FakeTerminal::clearLine(int row) {
  if (row >= 0 && row < rows_) grid[row].assign(cols_, ' ');
}

void FakeTerminal::drawText(int row, int col, const char* text, int n, int) {
  if (row < 0 || row >= rows_) return;
  for (int i = 0; i < n && col + i < cols_; ++i)
    if (col + i >= 0) grid[row][col + i] = text[i];
}

void FakeTerminal::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  grid.assign(rows, std::string(cols, ' '));
}

void FakeTerminal::type(const std::string& text) {
  for (char c : text) keys.push_back(c == '\n' ? 13 : static_cast<unsigned char>(c));
}

std::string FakeTerminal::rowText(int row) const {
  std::string s = grid.at(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
