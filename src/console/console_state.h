// The console's state in a session: the mode, the output buffer, the command being typed or
// read, the line editor and its history, the view over the scroll-back,
// the display formats of numbers and the window last drawn. A fresh record is the console of a
// fresh session; the screen buffer and its window are persistent()'s.
#pragma once
#include "console/editor.h"
#include "console/screen.h"
#include "console/window_rows.h"

struct Vector;
struct MemPod;
struct vsline;

// The command being typed or read at the console: its lines in the buffer, where the console's
// character source reads next, and what became of it. A new command makes it anew (starting: a
// new prompt, the worksheet's next command) and the emptied buffer leaves none (an empty
// record), never cleared a field at a time; in between, typing and reading move its lines and
// its place.
struct ConsoleCommand {
  vsline* first = nullptr;  // its first line; null when there is none
  vsline* last = nullptr;
  vsline* readLine = nullptr;  // where getChar reads next
  int readCol = 0;
  int ready = 0;           // completed with Enter, waits to be read
  int edited = 0;          // changed other than by typing at its end
  int historyWritten = 0;  // already recorded in the history

  // A command of the lines first to last, read from column readCol of the first.
  static ConsoleCommand starting(vsline* first, vsline* last, int readCol) { return {first, last, first, readCol}; }
};

struct ConsoleState {
  // The console mode; the mode switches and worksheet rules build on this.
  int cwmode = CWMODE_SHELL;
  // The shared output buffer and the pending error message.
  char opbuff[OPBUFF_SIZE] = {};
  unsigned char has_error_msg = 0;

  // The command being typed or read.
  ConsoleCommand cmd{};
  // Rows the window is moved up over the scroll-back (0: at its own place). The keys that read
  // the scroll-back move it, every other key brings the window back first; a new prompt leaves
  // it as it is.
  int viewBack = 0;

  // The command history; its entries' lines come from the pods of persistent().
  CmdHistory cmdhist{nullptr, nullptr, nullptr, 0, CMD_HIST_LIMIT};
  int cmdbuffstat = 1;
  // A command began while a script was read, so no prompt was drawn for it: when its reading
  // reaches the console with nothing read, the prompt comes then.
  int promptOwed = 0;
  int READING_INPUT = 0;
  // The key loop's flags: the previous key was a carriage return (CR LF counts once), and the
  // bytes typed minus those Backspace deleted in this loop (guards a readline prompt).
  int prevCR = 0;
  int typedCount = 0;
  // More keys wait behind the one being handled (a paste): typing leaves the drawing, owed,
  // to the last of them, so that a long line typed costs its length and not its square.
  bool keysWaiting = false;
  bool typingDrawOwed = false;

  // The printf formats the value display applies, and the widths of one matrix entry.
  char rm_disp_format[16] = {};  // one real matrix entry
  char rs_disp_format[16] = {};  // a real scalar
  char cm_disp_format[20] = {};  // the two parts and "i" of one complex matrix entry
  char cs_disp_format[20] = {};  // a complex scalar: real part, sign letter, |imaginary part|
  int disp_uw_r = 0;             // characters one real matrix entry takes
  int disp_uw_c = 0;             // characters one complex matrix entry is padded to
  // The settings they are built from: the letter ('g' or 'e') and the digits of matrix
  // entries and of scalars (console/dispsettings.cpp).
  char disp_format = 'g';
  char disp_format_scalar = 'g';
  int disp_ndigits = 6;
  int disp_ndigits_scalar = 6;
  // The nesting of the value being displayed: an item of a list is indented by it.
  int disp_level = 0;
  // What the last full drawing of the window showed (console/window_rows.cpp); none at first,
  // so the next drawing is full.
  DrawnWindow drawn{};
};

extern ConsoleState g_consoleState;
// constexpr so that a member's address stays a constant in static tables.
constexpr ConsoleState& consoleState() { return g_consoleState; }
