// The direct-screen builtins: scripts take the terminal over in screen mode and draw characters,
// painted cells, boxes and text on it, read keys without waiting, and give it back. Every
// problem with the arguments is answered by a status number, never by an error.
#include "library/builtins/screen_bf.h"
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include "library/support/bfargs.h"
#include "console/direct_screen.h"
#include "console/glyphs.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "core/exits.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/pools.h"

namespace {

// Status numbers of the builtins.
constexpr int ST_DONE = 0;
constexpr int ST_DRAWN = 1;           // erase, paint, putch and drawbox
constexpr int ST_BAD_ARGS = -1;       // wrong kind or count of arguments
constexpr int ST_NOT_SCREEN = -2;     // not in screen mode
constexpr int ST_BAD_VALUES = -3;     // not integers, lengths that differ, no such colour
constexpr int ST_NOT_CHAR = -4;       // the character is not a one-character string
constexpr int ST_OUTSIDE = -1;        // a position outside the window

// A box with no colour of its own; the pairs of screen mode a box may name.
constexpr int kNoColour = -1;
constexpr int kBoxDefaultPair = 8;
constexpr int kLastScreenPair = 9;

Value* status(int s) { return newIntScalarMat(s); }
bool noArgument(const Value* args) { return args == theEmptyMat(); }
bool inScreenMode() { return getcwmode() == CWMODE_SCREEN; }
bool listOf(const Value* args, uint32_t n) { return bfArgIsList(args) && args->len == n; }
Value* item(Value* args, uint32_t k) { return listData(args)[k]; }

// abs(c) modulo m without overflow at the most negative int.
int absMod(int c, int m) {
  long long a = c < 0 ? -static_cast<long long>(c) : c;
  return static_cast<int>(a % m);
}

bool readInts(Value* args, std::initializer_list<std::pair<uint32_t, int*>> wanted) {
  for (const auto& [k, out] : wanted)
    if (extract_integer(item(args, k), out) != 1) return false;
  return true;
}

// A vector of coordinates read as ints: integer kinds as they are, real ones truncated as the
// conversion to integers does (NaN and huge values land outside the window). Kinds that are
// not numbers are refused rather than converted.
class Coords {
 public:
  explicit Coords(Value* v) : v_(v) {
    switch (v->l2type) {
      case L2_INT_MATRIX: case L2_INT_SCALAR: case L2_RANGE: case L2_BYTE_MATRIX:
      case L2_BINARY_MATRIX: case L2_NULL:
        ok_ = true;
        break;
      case L2_BIGINT: case L2_MPF:
        v_ = copy_ = convToIntMat(v);
        ok_ = true;
        break;
      default:
        ok_ = isDenseReal(v);
    }
  }
  ~Coords() {
    if (copy_) releaseMat(copy_);
  }
  Coords(const Coords&) = delete;
  Coords& operator=(const Coords&) = delete;

  bool ok() const { return ok_; }
  uint64_t size() const { return v_->l2type == L2_NULL ? 0 : v_->len; }
  int at(uint64_t k) const {
    switch (v_->l2type) {
      case L2_INT_MATRIX: case L2_INT_SCALAR: return intData(v_)[k];
      case L2_RANGE: return dbl_to_int32(rangeEntry(v_, k));
      case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return byteData(v_)[k];
      default: return dbl_to_int32(v_->rdata[k]);
    }
  }

 private:
  Value* v_;
  Value* copy_ = nullptr;
  bool ok_ = false;
};

// Cell k of a long list of cells: a Ctrl-C is heard every so many cells.
// A byte past ASCII, which is no character alone, shows as \xHH from the cell on.
void putCell(uint64_t k, int row, int col, char c, int attr) {
  pollEvery(k + 1);
  if (!screenCellInWindow(row, col)) return;
  if (static_cast<unsigned char>(c) < 0x80) {
    currentTerminal()->drawText(row, col, &c, 1, attr);
    return;
  }
  std::string shown;
  appendGlyphText(shown, &c, glyphAt(&c, 0, 1, false));
  currentTerminal()->drawText(row, col, shown.data(), static_cast<int>(shown.size()), attr);
}

void putGlyph(long long row, long long col, TermGlyph g, int attr) {
  if (screenCellInWindow(row, col)) currentTerminal()->drawGlyph(static_cast<int>(row), static_cast<int>(col), g, attr);
}

// A line of n cells drawn from its first cell, cut at the window's edge; nothing at all when
// the first cell lies outside the window.
void glyphLine(long long row, long long col, long long n, bool across, TermGlyph g, int attr) {
  if (!screenCellInWindow(row, col)) return;
  for (long long k = 0; k < n && screenCellInWindow(row, col); ++k) {
    currentTerminal()->drawGlyph(static_cast<int>(row), static_cast<int>(col), g, attr);
    (across ? col : row) += 1;
  }
}

Value* intPair(int a, int b) {
  Value* r = newIntMat(2, 1);
  intData(r)[0] = a;
  intData(r)[1] = b;
  return r;
}

}  // namespace

// ---- entering and leaving ----

Value* screen_init_bf(Value* args, Vector*, PcNode*) {
  if (!noArgument(args)) return status(ST_BAD_ARGS);
  enterScreenMode();
  return status(ST_DONE);
}

Value* screen_end_bf(Value* args, Vector*, PcNode*) {
  if (!noArgument(args)) return status(ST_BAD_ARGS);
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  leaveScreenMode();
  return status(ST_DONE);
}

// ---- keys ----

Value* screen_getch_bf(Value* args, Vector*, PcNode*) {
  if (!noArgument(args)) return status(ST_BAD_ARGS);
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  int key = currentTerminal()->pollKey();
  // Only the low byte is kept, so special keys come out as control characters.
  int low = key < 0 ? 0 : key & 0xff;
  if (low == 0) return newStrMatCopy("");
  Value* s = newStrMat(2);
  strData(s)[0] = static_cast<char>(low);
  return s;
}

// ---- cells ----

Value* screen_erase_bf(Value* args, Vector*, PcNode*) {
  if (!listOf(args, 2)) return status(ST_BAD_ARGS);
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  Coords rows(item(args, 0)), cols(item(args, 1));
  if (!rows.ok() || !cols.ok()) return status(ST_BAD_ARGS);
  if (rows.size() != cols.size()) return status(ST_BAD_VALUES);
  int attr = screenDrawAttr();
  for (uint64_t k = 0; k < rows.size(); ++k) putCell(k, rows.at(k), cols.at(k), ' ', attr);
  currentTerminal()->refresh();
  return status(ST_DRAWN);
}

Value* screen_paint_bf(Value* args, Vector*, PcNode*) {
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  if (!listOf(args, 3)) return status(ST_BAD_ARGS);
  Coords rows(item(args, 0)), cols(item(args, 1)), colours(item(args, 2));
  if (!rows.ok() || !cols.ok() || !colours.ok()) return status(ST_BAD_ARGS);
  uint64_t n = rows.size();
  if (cols.size() != n || (colours.size() != n && colours.size() != 1)) return status(ST_BAD_VALUES);
  bool one = colours.size() == 1;
  for (uint64_t k = 0; k < n; ++k) {
    int pair = absMod(colours.at(one ? 0 : k), 8);
    putCell(k, rows.at(k), cols.at(k), ' ', termAttr(pair) | TERM_ATTR_REVERSE);
  }
  currentTerminal()->refresh();
  return status(ST_DRAWN);
}

Value* screen_putch_bf(Value* args, Vector*, PcNode*) {
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  if (!listOf(args, 3)) return status(ST_BAD_ARGS);
  Value* ch = item(args, 2);
  if (ch->l2type != L2_STRING || ch->len != 1) return status(ST_NOT_CHAR);
  Coords rows(item(args, 0)), cols(item(args, 1));
  if (!rows.ok() || !cols.ok()) return status(ST_BAD_ARGS);
  if (rows.size() != cols.size()) return status(ST_BAD_VALUES);
  int attr = screenDrawAttr();
  for (uint64_t k = 0; k < rows.size(); ++k) putCell(k, rows.at(k), cols.at(k), strData(ch)[0], attr);
  currentTerminal()->refresh();
  return status(ST_DRAWN);
}

// ---- boxes and text ----

Value* screen_drawbox_bf(Value* args, Vector*, PcNode*) {
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  if (!bfArgIsList(args) || (args->len != 4 && args->len != 5)) return status(ST_BAD_ARGS);
  int r, c, h, w, colour = kNoColour;
  if (!readInts(args, {{0, &r}, {1, &c}, {2, &h}, {3, &w}})) return status(ST_BAD_VALUES);
  if (args->len == 5 && !readInts(args, {{4, &colour}})) return status(ST_BAD_VALUES);
  // The colour names a pair directly: one that screen mode does not define is refused.
  if (colour != kNoColour && (colour < 1 || colour > kLastScreenPair)) return status(ST_BAD_VALUES);
  int pair = colour == kNoColour ? kBoxDefaultPair : colour;
  setScreenColourPair(pair);
  int attr = screenDrawAttr();
  // Wide arithmetic: sizes near the int limits only put cells outside the window.
  long long top = r, bottom = static_cast<long long>(r) + h;
  long long left = static_cast<long long>(c) - 1, right = static_cast<long long>(c) + w;
  glyphLine(top, left, static_cast<long long>(w) + 1, true, TermGlyph::HLINE, attr);
  glyphLine(bottom, left, static_cast<long long>(w) + 1, true, TermGlyph::HLINE, attr);
  glyphLine(top, left, h, false, TermGlyph::VLINE, attr);
  glyphLine(top, right, h, false, TermGlyph::VLINE, attr);
  putGlyph(top, left, TermGlyph::ULCORNER, attr);
  putGlyph(bottom, left, TermGlyph::LLCORNER, attr);
  putGlyph(bottom, right, TermGlyph::LRCORNER, attr);
  putGlyph(top, right, TermGlyph::URCORNER, attr);
  currentTerminal()->refresh();
  return status(ST_DRAWN);
}

Value* screen_drawtext_bf(Value* args, Vector*, PcNode*) {
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  if (!bfArgIsList(args) || (args->len != 3 && args->len != 5)) return status(ST_BAD_ARGS);
  int row, col, colour = kNoColour, extra;
  Value* text = item(args, 2);
  if (!readInts(args, {{0, &row}, {1, &col}}) || text->l2type != L2_STRING) return status(ST_BAD_VALUES);
  if (args->len == 5 && !readInts(args, {{3, &colour}, {4, &extra}})) return status(ST_BAD_VALUES);
  if (colour != kNoColour) setScreenColourPair(absMod(colour, 8));
  if (!screenCellInWindow(row, col)) return status(ST_OUTSIDE);
  // Text goes on at the start of the next row past the right edge (a character that would cross
  // it goes there whole), and stops at the window's end.
  Terminal* t = currentTerminal();
  const char* p = strData(text);
  const long long n = text->len;
  const int width = t->cols();
  const bool utf8 = terminalShowsUtf8();
  std::string piece;
  int pieceCol = col;
  auto flush = [&] {
    if (!piece.empty()) t->drawText(row, pieceCol, piece.data(), static_cast<int>(piece.size()), screenDrawAttr());
    piece.clear();
  };
  auto nextRow = [&] {
    flush();
    col = pieceCol = 0;
    ++row;
  };
  for (long long k = 0; k < n && row < t->rows();) {
    Glyph g = glyphAt(p, k, n, utf8);
    if (col > 0 && col + g.width > width) {
      nextRow();
      continue;
    }
    appendGlyphText(piece, p + k, g);
    k += g.bytes;
    col += g.width;
    if (col >= width) nextRow();
  }
  if (row < t->rows()) flush();
  // The cursor ends after the text, as writing leaves it; text that reached the window's end
  // (filling it to its last cell, or cut there) leaves it on the last cell, as nothing scrolls.
  if (row < t->rows()) t->moveCursor(row, col);
  else t->moveCursor(t->rows() - 1, width - 1);
  return status(ST_DONE);
}

// ---- the window and the cursor ----

Value* screen_size_bf(Value* args, Vector*, PcNode*) {
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  if (!noArgument(args)) return status(ST_BAD_ARGS);
  Terminal* t = currentTerminal();
  return intPair(t->rows(), t->cols());
}

// The window follows the terminal; a script cannot resize it.
Value* screen_resize_bf(Value* args, Vector*, PcNode*) {
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  if (!listOf(args, 2)) return status(ST_BAD_ARGS);
  int rows, cols;
  if (!readInts(args, {{0, &rows}, {1, &cols}})) return status(ST_BAD_VALUES);
  return status(ST_DONE);
}

Value* screen_moveto_bf(Value* args, Vector*, PcNode*) {
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  if (!listOf(args, 2)) return status(ST_BAD_ARGS);
  int row, col;
  if (!readInts(args, {{0, &row}, {1, &col}})) return status(ST_BAD_VALUES);
  if (!screenCellInWindow(row, col)) return status(ST_OUTSIDE);
  currentTerminal()->moveCursor(row, col);
  return status(ST_DONE);
}

Value* screen_getyx_bf(Value* args, Vector*, PcNode*) {
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  if (!noArgument(args)) return status(ST_BAD_ARGS);
  int row, col;
  currentTerminal()->cursorPosition(&row, &col);
  return intPair(row, col);
}

Value* screen_setcolor_bf(Value* args, Vector*, PcNode*) {
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  int colour;
  if (bfArgIsList(args) || extract_integer(args, &colour) != 1) return status(ST_BAD_ARGS);
  setScreenColourPair(absMod(colour, 7) + 1);
  return status(ST_DONE);
}

Value* screen_refresh_bf(Value* args, Vector*, PcNode*) {
  if (!inScreenMode()) return status(ST_NOT_SCREEN);
  if (!noArgument(args)) return status(ST_BAD_ARGS);
  currentTerminal()->refresh();
  return status(ST_DONE);
}
