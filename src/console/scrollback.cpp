// Reading the scroll-back: the window moved up over earlier rows while the command being typed keeps its place.
#include "console/scrollback.h"
#include <algorithm>
#include <climits>
#include "console/console_state.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/window_rows.h"

namespace {

// The window is drawn again; the cursor shows only while its row is in sight.
void showView() {
  auto& vs = persistent().vscr;
  reDrawWindow(REDRAW_FULL);
  currentTerminal()->setCursorVisible(cursorWindowRow() < vs.rows);
  placeCursor();
}

}  // namespace

void scrollView(int rows) {
  auto& vs = persistent().vscr;
  auto& cs = consoleState();
  if (cs.cwmode == CWMODE_SCREEN || !vs.topLine) return;
  // Rows, not lines: a long line is read a row at a time. The view stays an int.
  long long want = std::clamp(static_cast<long long>(cs.viewBack) + rows, 0LL, static_cast<long long>(INT_MAX));
  int back = static_cast<int>(rowsAboveBottom(want));
  if (back == cs.viewBack) return;
  cs.viewBack = back;
  showView();
}

int scrollPage() { return std::max(persistent().vscr.rows - 1, 1); }

bool returnViewToBottom() {
  auto& cs = consoleState();
  if (cs.viewBack == 0) return false;
  cs.viewBack = 0;
  showView();
  return true;
}
