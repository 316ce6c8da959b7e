// Where buffer lines fall on the window's rows: a long line wraps at the window's width, and
// the window's place, the scroll-back and the cursor count rows rather than lines.
#include "console/window_rows.h"
#include <algorithm>
#include "console/console_state.h"
#include "console/glyphs.h"
#include "console/screen.h"

namespace {

long long windowCols() { return std::max(persistent().vscr.cols, 1); }

// The glyphs of a line on rows of the window's width.
GlyphRows lineGlyphs(const vsline* l) {
  return GlyphRows(l->text, l->length, static_cast<int>(windowCols()), terminalShowsUtf8());
}

// A walk over a line's glyphs goes on from the glyph start the line keeps when that lies ahead
// of it and at most at `target` (a byte, or a place when byPlace), and the line keeps the
// furthest settled start the walk passed: a long line that output keeps growing is placed again
// from near its end, not from its start.
void resumeFromKept(const vsline* l, GlyphRows& g, long long target, bool byPlace) {
  bool kept = l->layoutCols == g.cols() && l->layoutUtf8 == g.utf8();
  if (kept && l->layoutPos > g.pos() && (byPlace ? l->layoutSpot : l->layoutPos) <= target)
    g.resume(l->layoutPos, l->layoutSpot);
}
void keepSettled(const vsline* l, const GlyphRows& g) {
  bool kept = l->layoutCols == g.cols() && l->layoutUtf8 == g.utf8();
  if (kept && l->layoutPos >= g.settledPos()) return;
  l->layoutPos = g.settledPos();
  l->layoutSpot = g.settledSpot();
  l->layoutCols = g.cols();
  l->layoutUtf8 = g.utf8();
}

// Where the glyph that starts at byte `pos` of a line goes, as row * cols + column; past the
// end of the text, where the end is and a column for each byte beyond it. An ASCII line has a
// column for each byte.
long long placeInLine(const vsline* l, long long pos) {
  if (l->asciiText) return pos;
  GlyphRows g = lineGlyphs(l);
  skipLineGlyphsTo(l, g, pos);
  return g.nextPlace() + std::max(pos - l->length, 0LL);
}

// The cursor's place in the current line.
long long cursorPlace() {
  const auto& vs = persistent().vscr;
  return vs.currentLine ? placeInLine(vs.currentLine, vs.cursorCol) : vs.cursorCol;
}

DrawnWindow windowNow() {
  const auto& vs = persistent().vscr;
  WindowPlace p = windowPlace();
  return {p.line, p.skip, vs.currentLine, vs.currentLine ? lineRows(vs.currentLine) : 0, vs.rows, vs.cols};
}

// The bottom place with the cursor's row on it.
struct BottomView {
  WindowPlace place;
  long long cursorRow;
};

BottomView bottomView() {
  const auto& vs = persistent().vscr;
  vsline* top = vs.topLine;
  const vsline* cur = vs.currentLine;
  if (!top) return {{nullptr, 0}, vs.cursorRow};
  // The cursor is at most a window of lines below the top line; past that the buffer is not
  // laid out from the top line and the window stays where it is.
  long long row = 0;
  const vsline* l = top;
  for (int steps = 0; l && l != cur && steps <= vs.rows; l = l->next, ++steps) row += lineRows(l);
  if (l != cur) return {{top, 0}, vs.cursorRow};
  // The whole of the cursor's line is in sight, its last row on the window's last at most; a
  // line taller than the window is shown from the cursor's row at the most.
  long long cursor = row + cursorPlace() / windowCols();
  long long over = std::clamp(row + lineRows(cur) - std::max(vs.rows, 1), 0LL, cursor);
  long long cursorRow = cursor - over;
  vsline* first = top;
  while (first != cur && over >= lineRows(first)) {
    over -= lineRows(first);
    first = first->next;
  }
  return {{first, over}, cursorRow};
}

// The window at its own place: from the top line, moved down just enough rows that the
// cursor's row is in sight.
WindowPlace bottomPlace() { return bottomView().place; }

}  // namespace

long long lineRows(const vsline* l) {
  if (l->type == VS_FREE_LINE) return 1;
  long long cols = windowCols();
  long long end = l->length;
  if (!l->asciiText) {
    GlyphRows g = lineGlyphs(l);
    skipLineGlyphsTo(l, g, l->length);
    end = g.spot();
  }
  long long rows = std::max((end + cols - 1) / cols, 1LL);
  const auto& vs = persistent().vscr;
  if (l == vs.currentLine) rows = std::max(rows, cursorPlace() / cols + 1);
  return rows;
}

void skipLineGlyphsTo(const vsline* l, GlyphRows& g, long long target) {
  resumeFromKept(l, g, target, false);
  g.skipTo(target);
  keepSettled(l, g);
}

long long firstByteAtPlace(const vsline* l, long long place) {
  if (l->asciiText) return place;
  GlyphRows g = lineGlyphs(l);
  resumeFromKept(l, g, place, true);
  g.skipToPlace(place);
  keepSettled(l, g);
  return g.pos() < l->length ? g.pos() : l->length + std::max(place - g.spot(), 0LL);
}

WindowPlace windowPlace() {
  WindowPlace p = bottomPlace();
  long long back = consoleState().viewBack;
  while (p.line && back > p.skip) {
    back -= p.skip;
    if (!p.line->prev) return {p.line, 0};
    p.line = p.line->prev;
    p.skip = lineRows(p.line);
  }
  if (p.line) p.skip -= back;
  return p;
}

long long rowsAboveBottom(long long limit) {
  WindowPlace p = bottomPlace();
  if (!p.line) return 0;
  long long n = p.skip;
  for (const vsline* l = p.line; n < limit && l->prev;) {
    l = l->prev;
    n += lineRows(l);
  }
  return std::min(n, limit);
}

long long cursorWindowRow() { return bottomView().cursorRow + consoleState().viewBack; }

int cursorWindowCol() { return static_cast<int>(cursorPlace() % windowCols()); }

bool windowRowOfLine(const vsline* line, long long* row) {
  WindowPlace p = windowPlace();
  long long r = -p.skip;
  const int rows = persistent().vscr.rows;
  for (const vsline* l = p.line; l && r < rows; l = l->next) {
    if (l == line) {
      *row = r;
      return true;
    }
    r += lineRows(l);
  }
  return false;
}

bool windowMoved() { return !(windowNow() == consoleState().drawn); }

void noteWindowDrawn() { consoleState().drawn = windowNow(); }

