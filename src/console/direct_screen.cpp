// Screen mode on the terminal: entering and leaving it and the drawing attribute scripts set.
#include "console/direct_screen.h"
#include "console/console_state.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace {

// The colour pairs of screen mode, all foregrounds on black.
struct ScreenPair {
  int pair;
  TermColour fg;
};
constexpr ScreenPair kScreenPairs[] = {
    {1, TERM_RED},  {2, TERM_BLUE},  {3, TERM_MAGENTA}, {4, TERM_GREEN}, {5, TERM_YELLOW},
    {6, TERM_CYAN}, {7, TERM_WHITE}, {8, TERM_WHITE},   {9, TERM_MAGENTA},
};

int drawAttr = termAttr(TERM_PAIR_PLAIN);

}  // namespace

void enterScreenMode() {
  Terminal* t = currentTerminal();
  t->setCursorVisible(false);
  consoleState().cwmode = CWMODE_SCREEN;
  t->erase();
  for (const ScreenPair& p : kScreenPairs) t->definePair(p.pair, p.fg);
  drawAttr = termAttr(TERM_PAIR_PLAIN);
  t->refresh();
}

void restoreConsoleTerminal() {
  Terminal* t = currentTerminal();
  // Starting the terminal again defines the console's colour pairs again; a window that
  // changed size meanwhile keeps the console's cursor inside it.
  t->end();
  initScreen();
  resizeWindow();
  t->setCursorVisible(true);
}

// Called in screen mode, so that nothing is drawn before the command ends.
void leaveScreenMode() {
  restoreConsoleTerminal();
  consoleState().cwmode = CWMODE_WORKSHEET;
}

void leaveScreenModeIfOn() {
  if (consoleState().cwmode == CWMODE_SCREEN) leaveScreenMode();
}

int screenDrawAttr() { return drawAttr; }

void setScreenColourPair(int pair) { drawAttr = termAttr(pair); }

bool screenCellInWindow(long long row, long long col) {
  Terminal* t = currentTerminal();
  return row >= 0 && col >= 0 && row < t->rows() && col < t->cols();
}
