// Reading the scroll-back: the window moved up over earlier rows while the command being typed keeps its place.
#pragma once

// Moves the window back (rows > 0) or forward over the scroll-back, no further back than the
// first row of the buffer and no further forward than the window's own place. Screen mode has
// no buffer on show: there it does nothing.
void scrollView(int rows);
// The step of PageUp and PageDown: a window less a row, so one row stays in sight.
int scrollPage();
// Puts a moved window back at its place; true when it was moved.
bool returnViewToBottom();
