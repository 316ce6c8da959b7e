// Reading the scroll-back: the window moved up over earlier lines while the command being typed keeps its place.
#pragma once

struct vsline;

// The line drawn on window row 0: the window's own top line, or one above it while the window
// is moved over the scroll-back.
vsline* viewTopLine();
// Moves the window back (lines > 0) or forward over the scroll-back, no further back than the
// first line of the buffer and no further forward than the window's own place. Screen mode
// has no buffer on show: there it does nothing.
void scrollView(int lines);
// The step of PageUp and PageDown: a window less a line, so one line stays in sight.
int scrollPage();
// Puts a moved window back at its place; true when it was moved.
bool returnViewToBottom();
