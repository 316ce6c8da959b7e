// The screen buffer: its lines, line breaks, redrawing, and the sink of the output functions.
#include "console/screen.h"
#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "console/console_state.h"
#include "console/modes.h"
#include "console/scrollback.h"
#include "core/output.h"
#include "console/terminal.h"
#include "console/window_rows.h"
#include "values/memory.h"
#include "values/vector.h"

int getcwmode() { return consoleState().cwmode; }

namespace {

const char BLANKS[] = "   ";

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
  l->prev = l->next = nullptr;
  return l;
}

bool inCurrentCommand(const vsline* l, bool* inside) {
  if (l == persistent().vscr.cmdFirst) *inside = true;
  bool r = *inside;
  if (l == persistent().vscr.cmdLast) *inside = false;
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
    std::memcpy(next->text, ">> ", VS_PREFIX_LEN);
    next->length = VS_PREFIX_LEN;
    next->type = VS_CMD_LINE;
  } else {
    next->type = VS_OUTPUT_LINE;
  }
}

// The oldest line that nothing points at, unlinked and erased; null when every line is in use.
vsline* recycleOldestLine() {
  bool inside = false;
  vsline* l = persistent().vscr.firstLine;
  for (; l; l = l->next) {
    bool cmd = inCurrentCommand(l, &inside);
    if (!cmd && l != persistent().vscr.lastLine && l != persistent().vscr.topLine && l != persistent().vscr.currentLine) break;
  }
  if (!l) return nullptr;
  vsline* next = l->next;  // never null: the last line is skipped
  if (l->prev) l->prev->next = next;
  else persistent().vscr.firstLine = next;
  next->prev = l->prev;
  --persistent().vscr.lineCount;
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
  std::memcpy(consoleState().opbuff, tmp, OPBUFF_SIZE);
  if (reported) *reported = r;
}

void appendIndent(int level) {
  for (int i = 0; i <= level; ++i) printStr(BLANKS, 0);
}

// opbuff as a message on an output line of its own, indented.
void printMessageLine(int redraw) {
  addlnbrk(redraw, VS_OUTPUT_LINE, 0);
  printStr(BLANKS, redraw);
  printStr(consoleState().opbuff, redraw);
  consoleState().has_error_msg = 0;
}

// The unlinked chain of lines first..last put in front of the free list.
void pushFreeLines(vsline* first, vsline* last) {
  first->prev = nullptr;
  last->next = persistent().vscr.freeLines;
  if (persistent().vscr.freeLines) persistent().vscr.freeLines->prev = last;
  persistent().vscr.freeLines = first;
}

}  // namespace

void moveTerminalCursor(Terminal* t) {
  long long row = cursorWindowRow();
  t->moveCursor(static_cast<int>(std::min<long long>(row, INT_MAX)), cursorWindowCol());
}

void eraseVsline(vsline* line) {
  if (line->length > 0) std::memset(line->text, ' ', static_cast<size_t>(line->length));
  line->length = 0;
}

void growVsline(vsline* line, size_t need) {
  size_t old = static_cast<size_t>(line->capacity);
  if (need <= old) return;
  if (need > static_cast<size_t>(INT_MAX)) need = INT_MAX;
  line->text = static_cast<char*>(m_realloc(line->text, old, need));
  std::memset(line->text + old, ' ', need - old);
  line->capacity = static_cast<int>(need);
}

vsline* createVsline() {
  // Free lines are only on hand below the bound; after the window shrank the bound wins.
  if (persistent().vscr.freeLines && static_cast<size_t>(persistent().vscr.lineCount) < maxLines()) {
    vsline* l = persistent().vscr.freeLines;
    persistent().vscr.freeLines = l->next;
    if (persistent().vscr.freeLines) persistent().vscr.freeLines->prev = nullptr;
    l->prev = l->next = nullptr;
    return l;
  }
  if (static_cast<size_t>(persistent().vscr.lineCount) < maxLines()) return newVsline();
  if (vsline* l = recycleOldestLine()) return l;
  return newVsline();
}

vsline* insert_vsline() {
  vsline* cur = persistent().vscr.currentLine;
  vsline* l;
  if (cur != persistent().vscr.lastLine && cur->next->type == VS_FREE_LINE) {
    l = cur->next;
  } else {
    l = createVsline();
    l->prev = cur;
    l->next = cur->next;
    if (cur->next) cur->next->prev = l;
    else persistent().vscr.lastLine = l;
    cur->next = l;
    ++persistent().vscr.lineCount;
  }
  if (persistent().vscr.cursorRow == persistent().vscr.rows - 1 && persistent().vscr.topLine && persistent().vscr.topLine->next) persistent().vscr.topLine = persistent().vscr.topLine->next;
  l->type = VS_CONT_LINE;
  return l;
}

int addlnbrk(int redraw, int lineType, int keepRow) {
  vsline* cur = persistent().vscr.currentLine;
  int result = 0;
  if (cur->type == VS_CMD_LINE && cur->length == VS_PREFIX_LEN) {
    // An empty prompt takes the new line's place; a continuation below inherits the command.
    eraseVsline(cur);
    vsline* next = cur->next;
    if (next && next->type == VS_CONT_LINE) {
      next->type = VS_CMD_LINE;
      if (persistent().vscr.cmdFirst == cur) persistent().vscr.cmdFirst = next;
      if (persistent().vscr.cmdLast == cur) persistent().vscr.cmdLast = next;
      if (persistent().vscr.readLine == cur) {
        persistent().vscr.readLine = next;
        persistent().vscr.readCol = next->length;
      }
    } else {
      persistent().vscr.cmdFirst = persistent().vscr.cmdLast = persistent().vscr.readLine = nullptr;
    }
    cur->type = lineType;
  } else if (cur->type == VS_CONT_LINE && cur->length == VS_PREFIX_LEN) {
    // The empty line Enter left below a command is taken over by what follows.
    eraseVsline(cur);
    if (persistent().vscr.cmdLast == cur) persistent().vscr.cmdLast = cur->prev;
    if (persistent().vscr.readLine == cur) {
      persistent().vscr.readLine = cur->prev;
      persistent().vscr.readCol = cur->prev ? cur->prev->length : 0;
    }
    cur->type = lineType;
  } else {
    // Output made while a command is typed goes above it.
    if (!keepRow && cur->type == VS_CMD_LINE && cur->length > VS_PREFIX_LEN && cur->prev &&
        persistent().vscr.cursorRow > 0) {
      persistent().vscr.currentLine = cur->prev;
      --persistent().vscr.cursorRow;
    }
    bool reused = persistent().vscr.currentLine != persistent().vscr.lastLine && persistent().vscr.currentLine->next->type == VS_FREE_LINE;
    bool scrolls = persistent().vscr.cursorRow == persistent().vscr.rows - 1;
    vsline* l = insert_vsline();
    if (!scrolls) ++persistent().vscr.cursorRow;
    persistent().vscr.currentLine = l;
    l->type = lineType;
    result = scrolls ? 1 : reused ? 3 : 2;
  }
  persistent().vscr.cursorCol = 0;
  if (redraw) reDrawWindow(REDRAW_LAZY);
  else persistent().vscr.windowCurrent = 0;
  return result;
}

void printStrN(const char* text, size_t n, int redraw) {
  vsline* l = persistent().vscr.currentLine;
  size_t len = static_cast<size_t>(l->length);
  if (len + n > static_cast<size_t>(INT_MAX) - 16) n = 0;  // a line never outgrows an int
  // Grown by half again, so a long row shown piece by piece costs linear, not quadratic, copying.
  const size_t cap = static_cast<size_t>(l->capacity);
  if (len + n >= cap) growVsline(l, std::max(len + n + 16, cap + cap / 2));
  std::memcpy(l->text + len, text, n);
  l->length = static_cast<int>(len + n);
  persistent().vscr.cursorCol = l->length;
  if (redraw) reDrawWindow(REDRAW_FULL);
}

void printStr(const char* text, int redraw) { printStrN(text, std::strlen(text), redraw); }

void saveVsLine(vsline* a, vsline* b) {
  if (a == persistent().vscr.firstLine && b == persistent().vscr.lastLine) return;
  vsline* before = a->prev;
  vsline* after = b->next;
  if (before) before->next = after;
  else persistent().vscr.firstLine = after;
  if (after) after->prev = before;
  else persistent().vscr.lastLine = before;
  int n = 0;
  for (vsline* l = a;; l = l->next) {
    eraseVsline(l);
    l->type = VS_FREE_LINE;
    ++n;
    if (l == b) break;
  }
  pushFreeLines(a, b);
  persistent().vscr.lineCount -= n;
}

void initVideoBuf(int below) {
  auto& cs = consoleState();
  if (cs.cwmode == CWMODE_SCREEN) return;
  // Worksheet mode moves on to the next command of the sheet when there is one.
  if (cs.cwmode == CWMODE_WORKSHEET && worksheetNewPrompt()) return;
  addlnbrk(0, VS_CMD_LINE, below);
  printStr(">> ", 0);
  persistent().vscr.cmdFirst = persistent().vscr.cmdLast = persistent().vscr.readLine = persistent().vscr.currentLine;
  persistent().vscr.readCol = VS_PREFIX_LEN;
  persistent().vscr.currentLine->type = VS_CMD_LINE;
  persistent().vscr.edited = persistent().vscr.cmdReady = persistent().vscr.historyWritten = 0;
  reDrawWindow(REDRAW_FULL);
}

void reDrawWindow(int mode) {
  auto& cs = consoleState();
  if (cs.cwmode == CWMODE_SCREEN) return;
  if (mode == REDRAW_LAZY) {
    double elapsed = static_cast<double>(clock() - persistent().vscr.lastRedraw) / 1000000.0;
    if (elapsed < VS_LAZY_REDRAW_SECONDS) {
      persistent().vscr.windowCurrent = 0;
      return;
    }
  }
  if (!persistent().vscr.topLine) return;
  // A line that gained or lost a row moves the lines after it: only a full redraw shows that.
  if (mode == REDRAW_CURRENT_LINE && windowMoved()) mode = REDRAW_FULL;
  Terminal* t = currentTerminal();
  if (mode != REDRAW_CURRENT_LINE) t->erase();
  // Rows count from the first line drawn, whose rows above the window are skipped.
  WindowPlace place = windowPlace();
  long long row = -place.skip;
  vsline* l = place.line;
  for (; l && row < persistent().vscr.rows && l->type == VS_FREE_LINE; l = l->next) ++row;
  while (l && row < persistent().vscr.rows && l->type != VS_FREE_LINE) {
    vsline* last = l;
    long long n = lineRows(l);
    while (last->next && last->next->type == VS_CONT_LINE && row + n < persistent().vscr.rows) {
      last = last->next;
      n += lineRows(last);
    }
    displayLineGroup(row, l, last, mode);
    row += n;
    l = last->next;
  }
  moveTerminalCursor(t);
  persistent().vscr.lastRedraw = clock();
  t->refresh();
  persistent().vscr.windowCurrent = 1;
  noteWindowDrawn();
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

void freshScr() { reDrawWindow(REDRAW_FULL); }

void clearWindow() {
  persistent().vscr.topLine = persistent().vscr.currentLine = persistent().vscr.lastLine;
  persistent().vscr.cursorRow = 0;
  reDrawWindow(REDRAW_FULL);
}

void resizeWindow() {
  Terminal* t = currentTerminal();
  persistent().vscr.rows = t->rows();
  persistent().vscr.cols = t->cols();
  // Fewer rows lower the bound on the buffer: the oldest lines not in use go to the free list.
  while (static_cast<size_t>(persistent().vscr.lineCount) > maxLines()) {
    vsline* l = recycleOldestLine();
    if (!l) break;
    pushFreeLines(l, l);
  }
  while (persistent().vscr.cursorRow >= persistent().vscr.rows && persistent().vscr.cursorRow > 0 && persistent().vscr.topLine && persistent().vscr.topLine->next) {
    persistent().vscr.topLine = persistent().vscr.topLine->next;
    --persistent().vscr.cursorRow;
  }
  reDrawWindow(REDRAW_FULL);
}

void waitKeyStroke() {
  reDrawWindow(REDRAW_FULL);
  currentTerminal()->getKey();
}

int read_ch() { return currentTerminal()->getKey(); }

void clearscr() { currentTerminal()->erase(); }

void setScreenAttr() {
  vsline* l = createVsline();
  l->type = VS_OUTPUT_LINE;
  persistent().vscr.firstLine = persistent().vscr.lastLine = persistent().vscr.topLine = persistent().vscr.currentLine = l;
  persistent().vscr.lineCount = 1;
  persistent().vscr.cursorRow = persistent().vscr.cursorCol = 0;
  persistent().block_type_vec = newVector(5);
}

void clearScreenBuffer() {
  vsline* last = persistent().vscr.lastLine;
  if (last != persistent().vscr.firstLine) saveVsLine(persistent().vscr.firstLine, last->prev);
  eraseVsline(last);
  last->type = VS_OUTPUT_LINE;
  persistent().vscr.topLine = persistent().vscr.currentLine = last;
  persistent().vscr.cmdFirst = persistent().vscr.cmdLast = persistent().vscr.readLine = nullptr;
  persistent().vscr.readCol = persistent().vscr.cmdReady = persistent().vscr.viewBack = 0;
  persistent().vscr.cursorRow = persistent().vscr.cursorCol = 0;
}

void initScreen() {
  Terminal* t = currentTerminal();
  t->start();
  persistent().vscr.cols = t->cols();
  persistent().vscr.rows = t->rows();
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
      printStrN(p, static_cast<size_t>(end - p), 1);
      break;
    }
    printStrN(p, static_cast<size_t>(nl - p), 0);
    addlnbrk(1, VS_OUTPUT_CONT_LINE, 0);
    p = nl + 1;
    if (p == end) break;
  }
  return static_cast<int>(len);
}

void sinkMesg(const char* fmt, va_list ap) {
  formatInto(fmt, ap, nullptr);
  printMessageLine(1);
}

void sinkOpenLine(int level, const char* fmt, va_list ap) {
  consoleState().has_error_msg = 0;
  formatInto(fmt, ap, nullptr);
  addlnbrk(0, VS_OUTPUT_LINE, 0);
  appendIndent(level);
  printStr(consoleState().opbuff, 1);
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
  int r = 0;
  formatInto(fmt, ap, &r);
  consoleState().has_error_msg = 1;
  return r;
}

void sinkPrintError() {
  if (!consoleState().has_error_msg) return;
  printMessageLine(0);
}
}  // namespace

void installConsoleSink() {
  installOutputSink({sinkPrint, sinkMesg, sinkOpenLine, sinkContinueLine, sinkFinishLine,
                     sinkCloseLine, sinkLineBreak, sinkSaveError, sinkPrintError});
}
