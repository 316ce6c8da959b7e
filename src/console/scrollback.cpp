// Reading the scroll-back: the window moved up over earlier lines while the command being typed keeps its place.
#include "console/scrollback.h"
#include <algorithm>
#include "console/console_state.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace {

// Lines above l in the buffer, counted up to limit.
int linesAbove(const vsline* l, int limit) {
  int n = 0;
  for (; n < limit && l && l->prev; l = l->prev) ++n;
  return n;
}

// The window is drawn again; the cursor shows only while its row is in sight.
void showView() {
  auto& vs = consoleState().vscr;
  reDrawWindow(REDRAW_FULL);
  currentTerminal()->setCursorVisible(vs.cursorRow + vs.viewBack < vs.rows);
  placeCursor();
}

}  // namespace

vsline* viewTopLine() {
  auto& vs = consoleState().vscr;
  vsline* l = vs.topLine;
  for (int i = 0; i < vs.viewBack && l && l->prev; ++i) l = l->prev;
  return l;
}

void scrollView(int lines) {
  auto& cs = consoleState();
  if (cs.cwmode == CWMODE_SCREEN || !cs.vscr.topLine) return;
  // The buffer holds at most a window and the scroll-back, so the sum stays small.
  long long want = std::clamp(static_cast<long long>(cs.vscr.viewBack) + lines, 0LL,
                              static_cast<long long>(cs.vscr.rows) + VS_SCROLLBACK_LINES);
  int back = linesAbove(cs.vscr.topLine, static_cast<int>(want));
  if (back == cs.vscr.viewBack) return;
  cs.vscr.viewBack = back;
  showView();
}

int scrollPage() { return std::max(consoleState().vscr.rows - 1, 1); }

bool returnViewToBottom() {
  auto& vs = consoleState().vscr;
  if (vs.viewBack == 0) return false;
  vs.viewBack = 0;
  showView();
  return true;
}
