// A terminal for tests: keys come from a queue, drawing goes to a grid of cells.
#include "support/fake_terminal.h"
#include <wchar.h>
#include <cwchar>
#include <utility>

namespace {
const char kNotShown[] = "\xEF\xBF\xBD";  // U+FFFD
// Blank cells hold a space, not an empty string, because empty marks the right half of a wide
// character.
std::vector<std::string> blankRow(int cols) { return std::vector<std::string>(static_cast<size_t>(cols), " "); }
}  // namespace

FakeTerminal::FakeTerminal(int rows, int cols) : rows_(rows), cols_(cols) {
  grid.assign(rows, blankRow(cols));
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
  // The callback is taken out before it runs, so keys it queues cannot set it off again; it runs
  // before the last key is returned.
  if (keys.empty() && onLastKey) std::exchange(onLastKey, nullptr)();
  return k;
}

void FakeTerminal::erase() {
  for (auto& row : grid) row = blankRow(cols_);
  for (auto& row : attrs) row.assign(cols_, 0);
}

void FakeTerminal::clearLine(int row) {
  if (row < 0 || row >= rows_) return;
  grid[row] = blankRow(cols_);
  attrs[row].assign(cols_, 0);
}

void FakeTerminal::drawText(int row, int col, const char* text, int n, int attr) {
  if (row < 0 || row >= rows_) return;
  auto& cells = grid[row];
  // Writing over half of a wide character leaves a blank in its other half.
  auto put = [&](int c, const std::string& cell) {
    if (c < 0 || c >= cols_) return;
    // Both neighbours are checked before the cell is overwritten, since its old text tells whether
    // it was a right half.
    if (cells[c].empty() && c > 0) cells[c - 1] = " ";
    if (c + 1 < cols_ && cells[c + 1].empty()) cells[c + 1] = " ";
    cells[c] = cell;
    attrs[row][c] = attr;
  };
  std::mbstate_t state{};
  for (int i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      put(col++, std::string(1, text[i]));
      ++i;
      continue;
    }
    wchar_t wc = 0;
    size_t k = utf8 ? std::mbrtowc(&wc, text + i, static_cast<size_t>(n - i), &state) : static_cast<size_t>(-1);
    // mbrtowc reports a bad or cut-off sequence as a huge size_t, so the comparison with the bytes
    // left catches both.
    int w = k == 0 || k > static_cast<size_t>(n - i) ? -1 : wcwidth(wc);
    if (w < 0) {
      state = {};
      put(col++, kNotShown);
      // Only one byte is skipped, so decoding resumes at the next: two bytes of a cut-off
      // three-byte character give two U+FFFD cells.
      ++i;
      continue;
    }
    std::string ch(text + i, k);
    i += static_cast<int>(k);
    if (w == 0) {
      if (col > 0 && col - 1 < cols_) cells[col - 1] += ch;
      continue;
    }
    put(col, ch);
    for (int c = col + 1; c < col + w && c < cols_; ++c) {
      // With a wide character in columns 4 and 5, drawing another at 3 takes column 4, so 5 turns
      // blank.
      if (c + 1 < cols_ && cells[c + 1].empty()) cells[c + 1] = " ";
      cells[c].clear();
      attrs[row][c] = attr;
    }
    col += w;
  }
}

void FakeTerminal::drawGlyph(int row, int col, TermGlyph g, int attr) {
  static const char kGlyphChars[] = {'-', '|', '+', '+', '+', '+'};  // in TermGlyph order
  char c = kGlyphChars[static_cast<int>(g)];
  // The length of 1 matters, as c has no terminator.
  drawText(row, col, &c, 1, attr);
}

void FakeTerminal::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  grid.assign(rows, blankRow(cols));
  attrs.assign(rows, std::vector<int>(cols, 0));
}

void FakeTerminal::type(const std::string& text) {
  // The cast keeps bytes above 127 positive; a signed 0xFF would equal the -1 that pollKey returns
  // for no key.
  for (char c : text) keys.push_back(c == '\n' ? 13 : static_cast<unsigned char>(c));
}

std::string FakeTerminal::rowText(int row) const {
  std::string s;
  // Right halves are empty and add nothing, so a wide character appears once; at() throws for a
  // row outside the grid.
  for (const std::string& cell : grid.at(row)) s += cell;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
