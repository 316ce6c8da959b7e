// The console's scroll-back buffer of text lines, its window, and the primitives that fill it.
#pragma once
#include <cstddef>
#include <ctime>
#include "core/persistent.h"

struct Vector;
class Terminal;

// Line types.
constexpr int VS_CMD_LINE = 0;         // first line of a typed command, prefix ">> "
constexpr int VS_CONT_LINE = 1;        // further line of a typed command
constexpr int VS_FREE_LINE = 2;        // erased line
constexpr int VS_OUTPUT_LINE = 3;      // first line of a message or displayed value
constexpr int VS_OUTPUT_CONT_LINE = 4; // further output line
constexpr int VS_INPUT_LINE = 6;       // line the readline builtin reads on

constexpr int VS_PREFIX_LEN = 3;         // ">> " or three blanks, part of the line's text
constexpr int VS_LINE_INIT_CAP = 512;    // bytes of a new line's text buffer
constexpr int VS_SCROLLBACK_LINES = 2048; // lines kept beyond the window's rows
// Output brings the window up to date at most once a frame, and spends at most a tenth of the
// time drawing: a drawing that took longer puts the next off by nine times as long.
constexpr long long VS_FRAME_NANOSECONDS = 40000000;
constexpr long long VS_DRAW_SHARE_INVERSE = 10;

// Console modes.
constexpr int CWMODE_SHELL = 0;
constexpr int CWMODE_WORKSHEET = 1;
constexpr int CWMODE_SCREEN = 2;

// Redraw modes of reDrawWindow.
constexpr int REDRAW_LAZY = 0;  // output's drawing: once a frame at most
constexpr int REDRAW_FULL = 1;
constexpr int REDRAW_CURRENT_LINE = 2;

struct vsline {
  char* text;      // not terminated; blanks beyond length
  int capacity;
  int type;
  int length;      // characters used, the prefix included
  bool errorText;  // drawn whole in the error colour (a command's error stream), not coloured as code
  // Holds no byte past ASCII, so that each byte is a glyph of one column (console/glyphs.h).
  // Cleared by any write that may bring other bytes; set again only when the line is erased.
  bool asciiText;
  // Where the glyphs of a line past ASCII are known to fall (console/window_rows.cpp): a glyph
  // start that no text appended later changes, and where the glyphs before it end, at the
  // width and character set they were placed for; layoutCols 0 when none is known. Any change
  // of the text but an append forgets it (forgetLayout).
  mutable long long layoutPos;
  mutable long long layoutSpot;
  mutable int layoutCols;
  mutable bool layoutUtf8;
  vsline* prev;
  vsline* next;
};


int getcwmode();

// Lines.
// A continuation line after `at` (a free line in place there, else a new one); the window's
// rows stay as they are.
vsline* insertLineAfter(vsline* at);
// Appends n bytes to a line's text (its room grown by half again, so that a long line built
// piece by piece costs linear copying).
void appendLineText(vsline* l, const char* text, size_t n);
int addlnbrk(int redraw, int lineType, int keepRow);
// The cursor's row one down as it moves onto the next line, or the window scrolls a line when
// the cursor is on its last row; true when it scrolled.
bool rowDown();
void printStr(const char* text, int redraw);
// Releases the lines a to b to the free list; the window's top line or the current line, were
// it one of them, becomes the line before them.
void saveVsLine(vsline* a, vsline* b);
// Makes room for at least need bytes in a line's text (counted allocation, blank fill).
void growVsline(vsline* line, size_t need);
// Blanks a line's used text and sets its length to 0.
void eraseVsline(vsline* line);
// A change of a line's text other than an append: where its glyphs fall is found again.
inline void forgetLayout(vsline* line) { line->layoutCols = 0; }
// The current line is drawn whole in the error colour, whatever it holds.
void markCurrentLineErrorText();

// The window.
// A new prompt; below keeps it under a command left on the current line, which would else
// take the prompt's place at the bottom as output does.
void initVideoBuf(int below = 0);
void reDrawWindow(int mode);
// The window drawn whole after a command; onlyChanged leaves one that shows the buffer as it is.
void freshScr(bool onlyChanged = false);
// Draws the window when output made since its last drawing does not show yet.
void showPendingOutput();
void clearWindow();
void resizeWindow();
// Waits for one key, which is dropped (pause): a resize of the window is not one, and Ctrl-C stops
// the command.
void waitKeyStroke();
// Draws a line and the continuation lines after it through last, the first on the given window
// row; mode REDRAW_CURRENT_LINE draws only the current line. The colouring display goes here.
void displayLineGroup(long long row, vsline* first, vsline* last, int mode);
// Draws the current line of a command being typed and places the cursor (typing redraw).
void drawCurrentCmdLine();
// The command's cursor (ConsoleCommand, console/console_state.h) becomes the screen's: its
// current line and column, the window's top line and the cursor's row following it. Draws
// nothing; the key loop calls it after every key, however the key's step is left.
void takeCommandCursor();
// Draws what the command's editing owes the window (the steps draw nothing themselves).
void showCommand();
// Puts the terminal cursor at the screen cursor and shows it.
void placeCursor();
// Moves the terminal's cursor to where the screen cursor is drawn (no refresh).
void moveTerminalCursor(Terminal* t);

// Start and end.
void setScreenAttr();
// The buffer back to one empty output line at the window's top, as start-up leaves it.
void clearScreenBuffer();
void initScreen();
// Says once, as the session starts, what the terminal had to say as it started (a description
// it fell back to).
void showTerminalNotice();
// On a terminal of plain lines: writes what it does not show yet of the current line (a prompt)
// before keys are awaited; after a key, notes that its echo shows the line as the key left it.
void showLineBeforeKeys();
void noteEchoedKey(int key);
// Ctrl-C stopped a command: the terminal echoed it where its cursor stood, and the next line
// starts below that.
void noteInterruptEchoed();
void finishScreen();
int getScreenWidth();
// Makes the screen buffer the sink of the output functions of every layer.
void installConsoleSink();

// The size of the shared output buffer.
constexpr size_t OPBUFF_SIZE = 512;
constexpr size_t opbufflen = 510;  // any one output call contributes at most 509 characters
