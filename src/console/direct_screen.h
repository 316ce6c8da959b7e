// The terminal side of screen mode: taking the terminal over for scripts and giving it back.
#pragma once

// Enters screen mode: the cursor hidden, the window erased, the screen colour pairs defined.
void enterScreenMode();
// Leaves screen mode for worksheet mode with the console's terminal settings restored; the
// buffer shows again at the next full redraw.
void leaveScreenMode();
// Leaves screen mode as leaveScreenMode does, when it is on.
void leaveScreenModeIfOn();
// The console's terminal settings after screen mode (colour pairs, cursor); the mode is the caller's.
void restoreConsoleTerminal();

// The attribute drawing takes in screen mode, and the colour pair that sets it.
int screenDrawAttr();
void setScreenColourPair(int pair);
// True when (row, col) lies in the window.
bool screenCellInWindow(long long row, long long col);
