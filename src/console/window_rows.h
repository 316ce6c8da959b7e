// Where buffer lines fall on the window's rows: a line wider than the window is drawn over as
// many rows as it needs, while the buffer keeps it as one line. Rows hold glyphs by their
// width (console/glyphs.h): a byte a column on a line of ASCII alone.
#pragma once

struct vsline;
class GlyphRows;

// What a full drawing showed; a change of any of it moves lines on the window. The console's
// record keeps the last one (ConsoleState::drawn).
struct DrawnWindow {
  vsline* line = nullptr;
  long long skip = -1;
  const vsline* current = nullptr;
  long long currentRows = 0;
  int rows = 0, cols = 0;
  bool operator==(const DrawnWindow&) const = default;
};

// The rows a line takes at the window's width; the current line also keeps a row for the
// cursor past its last full row.
long long lineRows(const vsline* l);

// Moves a walk over the glyphs of a line (on rows of the window's width) past every glyph that
// starts before `target`, going on from where an earlier walk left off when it can.
void skipLineGlyphsTo(const vsline* l, GlyphRows& g, long long target);
// The first byte of a line whose glyph goes at or after a place (row * cols + column, at the
// window's width); past the text, the length and a byte for each column beyond its end.
long long firstByteAtPlace(const vsline* l, long long place);

// The first buffer line drawn on the window and how many of its rows lie above row 0.
struct WindowPlace {
  vsline* line;
  long long skip;
};
// The window as drawn: its own place (from the top line, moved down just enough rows that the
// cursor's row is in sight) moved back over the scroll-back by viewBack rows (ConsoleState).
WindowPlace windowPlace();
// Rows of the buffer above the window's own place, counted up to limit.
long long rowsAboveBottom(long long limit);
// The window row and column of the cursor as drawn; the row lies below the window while the
// view is moved back far enough.
long long cursorWindowRow();
int cursorWindowCol();
// The window row of a line's first row as drawn, or false when the line is not on the window
// or above its bottom row.
bool windowRowOfLine(const vsline* line, long long* row);

// Whether the window's place, its size or the rows of the current line changed since the
// last full drawing; such a change moves other lines, so only a full redraw shows it.
bool windowMoved();
void noteWindowDrawn();
