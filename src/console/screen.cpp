// The screen buffer: its lines, line breaks, redrawing, and the sink of the output functions.
#include "console/screen.h"
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "console/glyphs.h"
#include "console/modes.h"
#include "console/scrollback.h"
#include "core/exits.h"
#include "core/output.h"
#include "console/terminal.h"
#include "console/window_rows.h"
#include "values/memory.h"
#include "values/vector.h"

int getcwmode() { return consoleState().cwmode; }

namespace {

const char BLANKS[] = "   ";

long long steadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

size_t maxLines() {
  return static_cast<size_t>(persistent().vscr.rows > 0 ? persistent().vscr.rows : 0) + VS_SCROLLBACK_LINES;
}

vsline* newVsline() {
  vsline* l = new vsline;
  l->text = static_cast<char*>(m_malloc(VS_LINE_INIT_CAP));
  std::memset(l->text, ' ', VS_LINE_INIT_CAP);
  l->capacity = VS_LINE_INIT_CAP;
  l->type = VS_FREE_LINE;
  l->length = 0;
  l->errorText = false;
  l->asciiText = true;
  forgetLayout(l);
  l->prev = l->next = nullptr;
  return l;
}

bool inCommandLines(const ConsoleCommand& c, const vsline* l, bool* inside) {
  if (l == c.first) *inside = true;
  bool r = *inside;
  if (l == c.last) *inside = false;
  return r;
}

// The line after a recycled one starts its group when the recycled line started it. Which line
// a continuation follows is not fixed: the call stack ends with a bare continuation line under
// output, and text printed after a command goes on output continuations under it; whatever it
// followed, no continuation is left to head the buffer or to join the group above.
void repairGroupStart(const vsline* taken, vsline* next) {
  if (next->type != VS_CONT_LINE && next->type != VS_OUTPUT_CONT_LINE) return;
  if (taken->prev && taken->type == next->type) return;  // its group's start is further up
  if (taken->type == VS_CMD_LINE && next->type == VS_CONT_LINE) {
    // The rest of a command without its first line would read as a command of its own.
    eraseVsline(next);
    std::memcpy(next->text, ">> ", VS_PREFIX_LEN);  // erased: its layout forgotten
    next->length = VS_PREFIX_LEN;
    next->type = VS_CMD_LINE;
  } else {
    next->type = VS_OUTPUT_LINE;
  }
}

// The oldest line that nothing points at, unlinked and erased; null when every line is in use.
vsline* recycleOldestLine() {
  auto& vs = persistent().vscr;
  bool inside = false, insideHeld = false;
  vsline* l = vs.firstLine;
  for (; l; l = l->next) {
    bool cmd = inCommandLines(consoleState().cmd, l, &inside);
    bool held = inCommandLines(consoleState().heldCommand, l, &insideHeld);
    if (!cmd && !held && l != vs.lastLine && l != vs.topLine && l != vs.currentLine) break;
  }
  if (!l) return nullptr;
  vsline* next = l->next;  // never null: the last line is skipped
  if (l->prev) l->prev->next = next;
  else vs.firstLine = next;
  next->prev = l->prev;
  --vs.lineCount;
  repairGroupStart(l, next);
  eraseVsline(l);
  l->type = VS_FREE_LINE;
  l->prev = l->next = nullptr;
  return l;
}

void formatInto(const char* fmt, va_list ap, int* reported) {
  // Formatted through a copy so that arguments pointing into opbuff stay valid.
  char tmp[OPBUFF_SIZE];
  int r = vsnprintf(tmp, opbufflen, fmt, ap);
  if (r < 0) tmp[0] = 0;
  // Text cut at the buffer's size ends before a character it would cut in two.
  if (r >= static_cast<int>(opbufflen)) tmp[wholeCharactersLength(tmp, opbufflen - 1)] = 0;
  std::memcpy(consoleState().opbuff, tmp, OPBUFF_SIZE);
  if (reported) *reported = r;
}

void appendIndent(int level) {
  for (int i = 0; i <= level; ++i) printStr(BLANKS, 0);
}

void printStrN(const char* text, size_t n, int redraw);

// A message on an output line of its own, indented.
void printMessageLine(const char* text, size_t n, int redraw) {
  addlnbrk(0, VS_OUTPUT_LINE, 0);
  printStr(BLANKS, 0);
  printStrN(text, n, 0);
  if (redraw) reDrawWindow(REDRAW_LAZY);
  consoleState().has_error_msg = 0;
}

// The unlinked chain of lines first..last put in front of the free list.
void pushFreeLines(vsline* first, vsline* last) {
  auto& vs = persistent().vscr;
  first->prev = nullptr;
  last->next = vs.freeLines;
  if (vs.freeLines) vs.freeLines->prev = last;
  vs.freeLines = first;
}

// A line for the buffer: a free one while the buffer is under its bound, a new one while no
// free line is on hand, else the oldest that nothing points at.
vsline* createVsline() {
  auto& vs = persistent().vscr;
  // Free lines are only on hand below the bound; after the window shrank the bound wins.
  if (vs.freeLines && static_cast<size_t>(vs.lineCount) < maxLines()) {
    vsline* l = vs.freeLines;
    vs.freeLines = l->next;
    if (vs.freeLines) vs.freeLines->prev = nullptr;
    l->prev = l->next = nullptr;
    return l;
  }
  if (static_cast<size_t>(vs.lineCount) < maxLines()) return newVsline();
  if (vsline* l = recycleOldestLine()) return l;
  return newVsline();
}

// Appends n characters to the current line, the cursor after them.
void printStrN(const char* text, size_t n, int redraw) {
  vsline* l = persistent().vscr.currentLine;
  appendLineText(l, text, n);
  persistent().vscr.cursorCol = l->length;
  if (redraw) reDrawWindow(REDRAW_FULL);
}

// A new line after the current one, the window scrolling a line when the cursor is on its last
// row.
vsline* insert_vsline() {
  auto& vs = persistent().vscr;
  vsline* l = insertLineAfter(vs.currentLine);
  if (vs.cursorRow == vs.rows - 1 && vs.topLine && vs.topLine->next) vs.topLine = vs.topLine->next;
  return l;
}

// The window's top line and the cursor's row follow the cursor onto line l: the row is l's
// distance in lines below the top line, as rowDown and a step up keep it. A line above the top
// line becomes the top, and one further below than the window's last row moves the top down.
void followCursorLine(vsline* l) {
  auto& vs = persistent().vscr;
  if (!vs.topLine) {
    vs.topLine = l;
    vs.cursorRow = 0;
    return;
  }
  // Walked both ways from the top line at once, so that finding it costs its distance.
  const vsline* down = vs.topLine;
  const vsline* up = vs.topLine;
  long long below = 0;
  while (down != l) {
    if (up == l) {
      vs.topLine = l;
      vs.cursorRow = 0;
      return;
    }
    if (!down && !up) return;  // not a line of the buffer: the window stays
    if (down) down = down->next;
    if (up) up = up->prev;
    ++below;
  }
  const long long lastRow = std::max(vs.rows - 1, 0);
  for (; below > lastRow && vs.topLine->next; --below) vs.topLine = vs.topLine->next;
  vs.cursorRow = static_cast<int>(below);
}

}  // namespace

void moveTerminalCursor(Terminal* t) {
  long long row = cursorWindowRow();
  t->moveCursor(static_cast<int>(std::min<long long>(row, INT_MAX)), cursorWindowCol());
}

void eraseVsline(vsline* line) {
  if (line->length > 0) std::memset(line->text, ' ', static_cast<size_t>(line->length));
  line->length = 0;
  line->errorText = false;
  line->asciiText = true;
  forgetLayout(line);
}

void markCurrentLineErrorText() { persistent().vscr.currentLine->errorText = true; }

void growVsline(vsline* line, size_t need) {
  size_t old = static_cast<size_t>(line->capacity);
  if (need <= old) return;
  if (need > static_cast<size_t>(INT_MAX)) need = INT_MAX;
  line->text = static_cast<char*>(m_realloc(line->text, old, need));
  std::memset(line->text + old, ' ', need - old);
  line->capacity = static_cast<int>(need);
}

vsline* insertLineAfter(vsline* at) {
  auto& vs = persistent().vscr;
  vsline* l;
  if (at != vs.lastLine && at->next->type == VS_FREE_LINE) {
    l = at->next;
  } else {
    l = createVsline();
    l->prev = at;
    l->next = at->next;
    if (at->next) at->next->prev = l;
    else vs.lastLine = l;
    at->next = l;
    ++vs.lineCount;
  }
  l->type = VS_CONT_LINE;
  return l;
}

void appendLineText(vsline* l, const char* text, size_t n) {
  size_t len = static_cast<size_t>(l->length);
  if (len + n > static_cast<size_t>(INT_MAX) - 16) n = 0;  // a line never outgrows an int
  // Grown by half again, so a long row shown piece by piece costs linear, not quadratic, copying.
  const size_t cap = static_cast<size_t>(l->capacity);
  if (len + n >= cap) growVsline(l, std::max(len + n + 16, cap + cap / 2));
  std::memcpy(l->text + len, text, n);
  if (l->asciiText && !asciiOnly(text, static_cast<long long>(n))) l->asciiText = false;
  l->length = static_cast<int>(len + n);
}

// ---- A terminal of plain lines ----
// Each line is written once, in order: what the terminal has not shown of the current line as
// output grows or a key is awaited, and the line's end as the next line begins. What is typed
// the terminal echoes itself, the Enter that ends it included.

namespace {
bool typedLine(const vsline* l) {
  return l->type == VS_CMD_LINE || l->type == VS_CONT_LINE || l->type == VS_INPUT_LINE;
}

int& shownColsOf(const vsline* l) {
  auto& cs = consoleState();
  if (cs.shownLine != l) {
    cs.shownLine = l;
    cs.shownCols = 0;
  }
  return cs.shownCols;
}

void writeUnshown(Terminal* t, const vsline* l) {
  int& shown = shownColsOf(l);
  if (shown < l->length) t->writeLineText(l->text + shown, static_cast<size_t>(l->length - shown), false);
  shown = l->length;
}

// The current line is done with: an output line is written to its end, a typed one ended where
// no Enter ended it (a Ctrl-C); the next line starts with nothing shown.
void endShownLine(Terminal* t, const vsline* l) {
  auto& cs = consoleState();
  if (!typedLine(l)) {
    writeUnshown(t, l);
    t->writeLineText("", 0, true);
  } else if (cs.echoOpen) {
    t->writeLineText("", 0, true);
  }
  cs.echoOpen = false;
  cs.shownLine = nullptr;
  cs.shownCols = 0;
}
}  // namespace

void showLineBeforeKeys() {
  Terminal* t = currentTerminal();
  if (!t->linesOnly()) return;
  const vsline* l = persistent().vscr.currentLine;
  writeUnshown(t, l);
  consoleState().echoOpen = typedLine(l);
  t->refresh();
}

void noteInterruptEchoed() {
  if (currentTerminal()->linesOnly()) consoleState().echoOpen = true;
}

void noteEchoedKey(int key) {
  if (!currentTerminal()->linesOnly()) return;
  const vsline* l = persistent().vscr.currentLine;
  shownColsOf(l) = l->length;
  if (key == 13) consoleState().echoOpen = false;
}

int addlnbrk(int redraw, int lineType, int keepRow) {
  auto& vs = persistent().vscr;
  auto& cmd = consoleState().cmd;
  vsline* cur = vs.currentLine;
  int result = 0;
  if (Terminal* t = currentTerminal(); t->linesOnly()) endShownLine(t, cur);
  if (cur->type == VS_CMD_LINE && cur->length == VS_PREFIX_LEN) {
    // An empty prompt takes the new line's place; a continuation below inherits the command.
    eraseVsline(cur);
    vsline* next = cur->next;
    if (next && next->type == VS_CONT_LINE) {
      next->type = VS_CMD_LINE;
      if (cmd.first == cur) cmd.first = next;
      if (cmd.last == cur) cmd.last = next;
      if (cmd.readLine == cur) {
        cmd.readLine = next;
        cmd.readCol = next->length;
      }
    } else {
      cmd.first = cmd.last = cmd.readLine = nullptr;
    }
    cur->type = lineType;
  } else if (cur->type == VS_CONT_LINE && cur->length == VS_PREFIX_LEN) {
    // The empty line Enter left below a command is taken over by what follows.
    eraseVsline(cur);
    if (cmd.last == cur) cmd.last = cur->prev;
    if (cmd.readLine == cur) {
      cmd.readLine = cur->prev;
      cmd.readCol = cur->prev ? cur->prev->length : 0;
    }
    cur->type = lineType;
  } else {
    // Output made while a command is typed goes above it.
    if (!keepRow && cur->type == VS_CMD_LINE && cur->length > VS_PREFIX_LEN && cur->prev &&
        vs.cursorRow > 0) {
      vs.currentLine = cur->prev;
      --vs.cursorRow;
    }
    bool reused = vs.currentLine != vs.lastLine && vs.currentLine->next->type == VS_FREE_LINE;
    bool scrolls = vs.cursorRow == vs.rows - 1;
    vsline* l = insert_vsline();
    if (!scrolls) ++vs.cursorRow;
    vs.currentLine = l;
    l->type = lineType;
    result = scrolls ? 1 : reused ? 3 : 2;
  }
  vs.cursorCol = 0;
  if (redraw) reDrawWindow(REDRAW_LAZY);
  else vs.windowCurrent = 0;
  return result;
}

bool rowDown() {
  auto& vs = persistent().vscr;
  if (vs.cursorRow < vs.rows - 1) {
    ++vs.cursorRow;
    return false;
  }
  if (vs.topLine && vs.topLine->next) vs.topLine = vs.topLine->next;
  return true;
}

void printStr(const char* text, int redraw) { printStrN(text, std::strlen(text), redraw); }

void saveVsLine(vsline* a, vsline* b) {
  auto& vs = persistent().vscr;
  if (a == vs.firstLine && b == vs.lastLine) return;
  vsline* before = a->prev;
  vsline* after = b->next;
  if (before) before->next = after;
  else vs.firstLine = after;
  if (after) after->prev = before;
  else vs.lastLine = before;
  // The window's top line and the current line never stay on a line that goes: the line before
  // the ones released takes their place (the one after them at the buffer's start).
  vsline* stays = before ? before : after;
  int n = 0;
  for (vsline* l = a;; l = l->next) {
    if (l == vs.topLine) vs.topLine = stays;
    if (l == vs.currentLine) vs.currentLine = stays;
    eraseVsline(l);
    l->type = VS_FREE_LINE;
    ++n;
    if (l == b) break;
  }
  pushFreeLines(a, b);
  vs.lineCount -= n;
}

void initVideoBuf(int below) {
  auto& vs = persistent().vscr;
  auto& cs = consoleState();
  // Screen mode draws nothing, but the prompt is made all the same: what is typed there, unseen,
  // goes on a command line and runs (screen_end() typed blind gives the window back).
  // Worksheet mode moves on to the next command of the sheet when there is one.
  if (cs.cwmode == CWMODE_WORKSHEET && worksheetNewPrompt()) {
    takeCommandCursor();
    showCommand();
    return;
  }
  addlnbrk(0, VS_CMD_LINE, below);
  printStr(">> ", 0);
  cs.cmd = ConsoleCommand::starting(vs.currentLine, vs.currentLine, VS_PREFIX_LEN);
  vs.currentLine->type = VS_CMD_LINE;
  reDrawWindow(REDRAW_FULL);
}

void reDrawWindow(int mode) {
  auto& vs = persistent().vscr;
  auto& cs = consoleState();
  if (cs.cwmode == CWMODE_SCREEN) return;
  if (Terminal* t = currentTerminal(); t->linesOnly()) {
    // Output written as it grows; a typed line the terminal shows itself.
    if (!typedLine(vs.currentLine)) writeUnshown(t, vs.currentLine);
    return;
  }
  long long started = 0;
  if (mode == REDRAW_LAZY) {
    // Output comes far faster than a terminal shows it: the window follows once a frame.
    started = steadyNanoseconds();
    if (started < vs.nextOutputDraw) {
      vs.windowCurrent = 0;
      return;
    }
  }
  if (!vs.topLine) return;
  // A line that gained or lost a row moves the lines after it: only a full redraw shows that.
  if (mode == REDRAW_CURRENT_LINE && windowMoved()) mode = REDRAW_FULL;
  Terminal* t = currentTerminal();
  if (mode != REDRAW_CURRENT_LINE) t->erase();
  // Rows count from the first line drawn, whose rows above the window are skipped.
  WindowPlace place = windowPlace();
  long long row = -place.skip;
  vsline* l = place.line;
  for (; l && row < vs.rows && l->type == VS_FREE_LINE; l = l->next) ++row;
  while (l && row < vs.rows && l->type != VS_FREE_LINE) {
    vsline* last = l;
    long long n = lineRows(l);
    while (last->next && last->next->type == VS_CONT_LINE && row + n < vs.rows) {
      last = last->next;
      n += lineRows(last);
    }
    displayLineGroup(row, l, last, mode);
    row += n;
    l = last->next;
  }
  moveTerminalCursor(t);
  t->refresh();
  vs.windowCurrent = 1;
  // The whole window shows the command as it stands.
  if (mode != REDRAW_CURRENT_LINE) cs.cmd.owed = SHOW_NOTHING;
  noteWindowDrawn();
  if (mode == REDRAW_LAZY) {
    long long ended = steadyNanoseconds();
    vs.nextOutputDraw = ended + std::max(VS_FRAME_NANOSECONDS, (ended - started) * (VS_DRAW_SHARE_INVERSE - 1));
  }
}

void placeCursor() {
  auto& cs = consoleState();
  if (cs.cwmode == CWMODE_SCREEN) return;
  // A cursor moved onto a row out of sight takes the window with it.
  if (windowMoved()) {
    reDrawWindow(REDRAW_FULL);
    return;
  }
  Terminal* t = currentTerminal();
  moveTerminalCursor(t);
  t->refresh();
}

void takeCommandCursor() {
  auto& vs = persistent().vscr;
  const ConsoleCommand& cmd = consoleState().cmd;
  vsline* cur = cmd.cursorLine;
  if (!cur) return;
  // Typing stays on its line: only a move to another line, or lines that came or went, moves rows.
  if (cur != vs.currentLine || cmd.owed == SHOW_ALL) followCursorLine(cur);
  vs.currentLine = cur;
  vs.cursorCol = cmd.cursorCol;
}

void showCommand() {
  auto& vs = persistent().vscr;
  auto& cs = consoleState();
  CommandShow owed = cs.cmd.owed;
  if (owed == SHOW_NOTHING) return;
  cs.cmd.owed = SHOW_NOTHING;
  // A window older than the command, or a line owed that the cursor has left, is drawn whole.
  bool lineWise = owed == SHOW_LINE || owed == SHOW_TYPED;
  if (!vs.windowCurrent || (lineWise && cs.cmd.owedLine != vs.currentLine)) owed = SHOW_ALL;
  switch (owed) {
    case SHOW_CURSOR:
      placeCursor();
      break;
    case SHOW_LINE:
      reDrawWindow(vs.cursorRow == vs.rows - 1 ? REDRAW_FULL : REDRAW_CURRENT_LINE);
      break;
    case SHOW_TYPED:
      if (cs.cwmode == CWMODE_WORKSHEET) reDrawWindow(REDRAW_CURRENT_LINE);
      else drawCurrentCmdLine();
      break;
    default:
      reDrawWindow(REDRAW_FULL);
  }
}

void freshScr(bool onlyChanged) {
  if (!onlyChanged || !persistent().vscr.windowCurrent) reDrawWindow(REDRAW_FULL);
  // The next command's first output shows at once.
  persistent().vscr.nextOutputDraw = 0;
}

void showPendingOutput() {
  if (!persistent().vscr.windowCurrent) reDrawWindow(REDRAW_FULL);
}

void clearWindow() {
  auto& vs = persistent().vscr;
  vs.topLine = vs.currentLine = vs.lastLine;
  vs.cursorRow = 0;
  reDrawWindow(REDRAW_FULL);
}

void resizeWindow() {
  auto& vs = persistent().vscr;
  Terminal* t = currentTerminal();
  vs.rows = t->rows();
  vs.cols = t->cols();
  // Fewer rows lower the bound on the buffer: the oldest lines not in use go to the free list.
  while (static_cast<size_t>(vs.lineCount) > maxLines()) {
    vsline* l = recycleOldestLine();
    if (!l) break;
    pushFreeLines(l, l);
  }
  while (vs.cursorRow >= vs.rows && vs.cursorRow > 0 && vs.topLine && vs.topLine->next) {
    vs.topLine = vs.topLine->next;
    --vs.cursorRow;
  }
  reDrawWindow(REDRAW_FULL);
}

void waitKeyStroke() {
  reDrawWindow(REDRAW_FULL);
  Terminal* t = currentTerminal();
  for (;;) {
    int key = t->getKey();
    if (key == KEY_CODE_RESIZE) {  // no key: the window takes its new size and the wait goes on
      resizeWindow();
      continue;
    }
    if (key != -1) return;  // a key, or the input's end, which the console's next read meets
    // A failed read: Ctrl-C breaking the wait off, which stops the command here, or a read that
    // failed once (twice is the input's end).
    pollInterrupt();
  }
}

void setScreenAttr() {
  auto& vs = persistent().vscr;
  vsline* l = createVsline();
  l->type = VS_OUTPUT_LINE;
  vs.firstLine = vs.lastLine = vs.topLine = vs.currentLine = l;
  vs.lineCount = 1;
  vs.cursorRow = vs.cursorCol = 0;
  persistent().block_type_vec = newVector(5);
}

void clearScreenBuffer() {
  auto& vs = persistent().vscr;
  vsline* last = vs.lastLine;
  if (last != vs.firstLine) saveVsLine(vs.firstLine, last->prev);
  eraseVsline(last);
  last->type = VS_OUTPUT_LINE;
  vs.topLine = vs.currentLine = last;
  vs.cursorRow = vs.cursorCol = 0;
  // The command's lines went with the rest, and the window is at its own place.
  consoleState().cmd = {};
  consoleState().viewBack = 0;
}

void initScreen() {
  Terminal* t = currentTerminal();
  t->start();
  persistent().vscr.cols = t->cols();
  persistent().vscr.rows = t->rows();
}

void showTerminalNotice() {
  const char* notice = currentTerminal()->startNotice();
  if (*notice) xMesg("%s", notice);
}

void finishScreen() {
  addlnbrk(0, VS_CMD_LINE, 0);
  currentTerminal()->end();
}

int getScreenWidth() { return persistent().vscr.cols - VS_PREFIX_LEN; }

// ---- Output sink ----
// The console is where the output functions of every layer write; it installs itself at
// start-up.

namespace {
int sinkPrint(const char* fmt, va_list ap) {
  formatInto(fmt, ap, nullptr);
  consoleState().has_error_msg = 0;
  // Each line end inside the text starts an output continuation line.
  size_t len = std::strlen(consoleState().opbuff);
  const char* p = consoleState().opbuff;
  const char* end = consoleState().opbuff + len;
  for (;;) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!nl) {
      printStrN(p, static_cast<size_t>(end - p), 0);
      break;
    }
    printStrN(p, static_cast<size_t>(nl - p), 0);
    addlnbrk(0, VS_OUTPUT_CONT_LINE, 0);
    p = nl + 1;
    if (p == end) break;
  }
  reDrawWindow(REDRAW_LAZY);
  return static_cast<int>(len);
}

// A message is built whole, however long: a path of thousands of characters in an error is
// said to its end, and the system's reason after it. A zero byte ends it, as on any line.
void sinkMesg(const char* fmt, va_list ap) {
  const std::string text = vformat(fmt, ap);
  printMessageLine(text.c_str(), std::strlen(text.c_str()), 1);
}

void sinkOpenLine(int level, const char* fmt, va_list ap) {
  consoleState().has_error_msg = 0;
  formatInto(fmt, ap, nullptr);
  addlnbrk(0, VS_OUTPUT_LINE, 0);
  appendIndent(level);
  printStr(consoleState().opbuff, 0);
  reDrawWindow(REDRAW_LAZY);
}

void sinkContinueLine(const char* fmt, va_list ap) {
  formatInto(fmt, ap, nullptr);
  printStr(consoleState().opbuff, 0);
  consoleState().has_error_msg = 0;
}

void sinkFinishLine(int level, const char* fmt, va_list ap) {
  consoleState().has_error_msg = 0;
  formatInto(fmt, ap, nullptr);
  printStr(consoleState().opbuff, 0);
  addlnbrk(level == 0, VS_OUTPUT_CONT_LINE, 0);
}

void sinkCloseLine(int level, const char* fmt, va_list ap) {
  consoleState().has_error_msg = 0;
  formatInto(fmt, ap, nullptr);
  addlnbrk(level == 0, VS_OUTPUT_CONT_LINE, 0);
  appendIndent(level);
  printStr(consoleState().opbuff, 0);
}

int sinkLineBreak(int redraw, int lineType) {
  int r = addlnbrk(redraw, lineType, 0);
  consoleState().has_error_msg = 0;
  return r;
}

int sinkSaveError(const char* fmt, va_list ap) {
  const std::string text = vformat(fmt, ap);
  consoleState().errorMesg.assign(text.begin(), text.end());
  consoleState().has_error_msg = 1;
  return static_cast<int>(consoleState().errorMesg.size());
}

void sinkPrintError() {
  if (!consoleState().has_error_msg) return;
  const std::vector<char>& m = consoleState().errorMesg;
  printMessageLine(m.data(), m.size(), 0);
}
}  // namespace

void installConsoleSink() {
  installOutputSink({sinkPrint, sinkMesg, sinkOpenLine, sinkContinueLine, sinkFinishLine,
                     sinkCloseLine, sinkLineBreak, sinkSaveError, sinkPrintError});
}
