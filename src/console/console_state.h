// The console's state in a session: the mode, the output buffer, the command being typed or
// read, the line editor and its history, the view over the scroll-back,
// the display formats of numbers and the window last drawn. A fresh record is the console of a
// fresh session; the screen buffer and its window are persistent()'s.
#pragma once
#include <vector>
#include "console/editor.h"
#include "console/screen.h"
#include "console/window_rows.h"

struct Vector;
struct MemPod;
struct vsline;

// What the editing steps changed that the window does not show yet, least first. The steps
// note it (ConsoleCommand::owe) and draw nothing; the screen draws the most that is owed
// (showCommand, console/screen.h) once the key loop has no more keys waiting.
enum CommandShow : unsigned char {
  SHOW_NOTHING,
  SHOW_CURSOR,  // the cursor moved
  SHOW_LINE,    // the cursor's line again (the worksheet's walk); the window when the cursor is on its last row
  SHOW_TYPED,   // text typed on the cursor's line: that line, in shell mode recoloured with its command
  SHOW_ALL,     // lines came, went, were split or joined: the whole window
};

// The command being typed or read at the console, with the cursor the keys move: its text,
// where the console's character source reads next, what became of it and what of it the window
// does not show yet. Its text is the buffer's lines first to last: the scroll-back holds them,
// so that the output around a command, the worksheet's commands edited where they stand, a
// line wrapped over rows and its colouring all read the one copy (a copy of its own would have
// to be put back into the buffer at every change to be shown). The editing steps
// (console/editor.cpp, history.cpp, the worksheet's walk in modes.cpp) change the lines, the
// cursor and the flags here, and note what changed; they move no window row and draw nothing.
// After each key the screen takes the cursor (its current line and column, and the window's top
// line and cursor row that follow it: takeCommandCursor), and it draws what is owed once no key
// waits, so that a paste costs its length and not its square.
// A new command makes the record anew (starting: a new prompt, the worksheet's next command)
// and the emptied buffer leaves none (an empty record), never cleared a field at a time; in
// between, typing and reading move its lines, its cursor and its read place.
struct ConsoleCommand {
  vsline* first = nullptr;  // its first line; null when there is none
  vsline* last = nullptr;
  vsline* readLine = nullptr;  // where getChar reads next
  int readCol = 0;
  // The cursor: a line of the command (in a worksheet, any line the arrows reach) and a byte
  // column of it. The key loop starts from the screen's cursor, where output may have moved it.
  vsline* cursorLine = nullptr;
  int cursorCol = 0;
  int ready = 0;           // completed with Enter, waits to be read
  int edited = 0;          // changed other than by typing at its end
  int historyWritten = 0;  // already recorded in the history
  // What the window does not show yet, and the line a SHOW_LINE or SHOW_TYPED is owed for.
  CommandShow owed = SHOW_NOTHING;
  const vsline* owedLine = nullptr;

  // Notes what the window must show of a change: the most owed is drawn, and a line owed for
  // one line and then for another is the whole window.
  void owe(CommandShow what) {
    auto lineWise = [](CommandShow s) { return s == SHOW_LINE || s == SHOW_TYPED; };
    if (lineWise(what) && lineWise(owed) && owedLine != cursorLine) what = SHOW_ALL;
    if (what <= owed) return;
    owed = what;
    owedLine = cursorLine;
  }

  // A command of the lines first to last, read from column readCol of the first, the cursor
  // at its end.
  static ConsoleCommand starting(vsline* first, vsline* last, int readCol) {
    return {first, last, first, readCol, last, last->length};
  }
};

struct ConsoleState {
  // The console mode; the mode switches and worksheet rules build on this.
  int cwmode = CWMODE_SHELL;
  // The shared output buffer and the pending error message, kept whole however long (a
  // message may name a path of thousands of characters). A vector, not a string: clang's
  // constant initialisation of the record takes an empty vector but not libstdc++'s string.
  char opbuff[OPBUFF_SIZE] = {};
  std::vector<char> errorMesg;
  unsigned char has_error_msg = 0;
  // On a terminal of plain lines: the line whose first shownCols characters the terminal shows
  // (written by us or echoed as typed), and whether the terminal's cursor stands on a typed line
  // that no Enter has ended.
  const vsline* shownLine = nullptr;
  int shownCols = 0;
  bool echoOpen = false;

  // The command being typed or read.
  ConsoleCommand cmd{};
  // While readline takes a line typed in the middle of a command (statements after its call
  // wait on the command's lines): that command, whose lines the scroll-back keeps until it is
  // read on from where it stopped.
  ConsoleCommand heldCommand{};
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
