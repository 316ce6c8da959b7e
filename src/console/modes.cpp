// Console modes and worksheet mode: in a worksheet the arrows walk over earlier commands, Enter
// re-runs the command under the cursor in place of its old output, and the cursor goes on to
// the next command below.
#include "console/modes.h"
#include "console/console_state.h"
#include "console/direct_screen.h"
#include "console/editor.h"
#include "console/screen.h"
#include "core/exits.h"
#include "frontend/input.h"

namespace {

bool isCommandLine(const vsline* l) { return l->type == VS_CMD_LINE || l->type == VS_CONT_LINE; }
bool isOutputLine(const vsline* l) {
  return l->type == VS_OUTPUT_LINE || l->type == VS_OUTPUT_CONT_LINE || l->type == VS_INPUT_LINE;
}

// The command a line belongs to: back to its command line, on over its continuation lines.
vsline* commandStart(vsline* l) {
  while (l->type == VS_CONT_LINE && l->prev && isCommandLine(l->prev)) l = l->prev;
  return l;
}
vsline* commandEnd(vsline* first) {
  vsline* l = first;
  while (l->next && l->next->type == VS_CONT_LINE) l = l->next;
  return l;
}

// The lines first to last become the command read; what became of the command stays.
void makeCurrentCommand(vsline* first, vsline* last) {
  auto& cmd = consoleState().cmd;
  cmd.first = first;
  cmd.last = last;
  cmd.readLine = first;
  cmd.readCol = VS_PREFIX_LEN;
}

void clearCommandMarkers() {
  auto& cmd = consoleState().cmd;
  cmd.first = cmd.last = cmd.readLine = nullptr;
}

// Text the parser has taken from the old command is void once another command is current.
void abandonParseIfStarted() {
  if (!parsingInProgress()) return;
  consoleState().cmdbuffstat = 0;
  consoleState().cmd.ready = 0;
  parseErrorExit();
}

void moveUpLine() {
  auto& vs = persistent().vscr;
  vsline* prev = vs.currentLine->prev;
  vs.currentLine = prev;
  vs.cursorCol = prev->length;
  if (vs.cursorRow > 0) {
    --vs.cursorRow;
    reDrawWindow(REDRAW_CURRENT_LINE);
  } else {
    vs.topLine = prev;
    reDrawWindow(REDRAW_FULL);
  }
}

void moveDownLine() {
  auto& vs = persistent().vscr;
  vsline* next = vs.currentLine->next;
  vs.currentLine = next;
  vs.cursorCol = next->length;
  bool scrolled = rowDown();
  reDrawWindow(scrolled ? REDRAW_FULL : REDRAW_CURRENT_LINE);
}

// From the current line down to the end of the current command; the window is redrawn fully
// when asked, when it scrolled or when the cursor is on its last row, else the current line.
void moveToCommandEnd(bool full) {
  auto& vs = persistent().vscr;
  const auto& cmd = consoleState().cmd;
  bool scrolled = false;
  vsline* l = vs.currentLine;
  while (l != cmd.last && l->next) {
    l = l->next;
    scrolled |= rowDown();
  }
  vs.currentLine = l;
  vs.cursorCol = l->length;
  reDrawWindow(full || scrolled || vs.cursorRow == vs.rows - 1 ? REDRAW_FULL : REDRAW_CURRENT_LINE);
}

// The sheet's command of the lines first to last is a new command, as a new prompt's is.
void startCommand(vsline* first, vsline* last) {
  consoleState().cmd = ConsoleCommand::starting(first, last, VS_PREFIX_LEN);
}

}  // namespace

void reset_cwmode(int mode) {
  auto& vs = persistent().vscr;
  auto& cs = consoleState();
  const ConsoleCommand& cmd = cs.cmd;
  if (mode == -1) mode = cs.cwmode == CWMODE_SHELL ? CWMODE_WORKSHEET : CWMODE_SHELL;
  if (mode == cs.cwmode) return;
  if (mode != CWMODE_SHELL) {
    cs.cwmode = mode;
    return;
  }
  // The shell's prompt goes below every line that follows the current command.
  vsline* after = cmd.last ? cmd.last->next : nullptr;
  if (!after || after->type != VS_FREE_LINE) {
    while (vs.currentLine->next && vs.currentLine->next->type != VS_FREE_LINE) {
      vs.currentLine = vs.currentLine->next;
      rowDown();
    }
  }
  // Screen mode leaves nothing drawn, but the console gets its colours and cursor back.
  if (cs.cwmode == CWMODE_SCREEN) restoreConsoleTerminal();
  // Statements after the switch on the same command still run, their output below every line;
  // the prompt then comes after them, as after any command.
  if (!(cmd.ready && commandTextUnread())) initVideoBuf();  // by the rules of the mode being left
  cs.cwmode = CWMODE_SHELL;
}

bool worksheetNewPrompt() {
  auto& vs = persistent().vscr;
  vsline* cur = vs.currentLine;
  vsline* next = cur->next;
  bool startsCommand = next && next->type == VS_CMD_LINE;
  if (isCommandLine(cur) && cur->length <= VS_PREFIX_LEN) {
    if (startsCommand) {
      // The empty line goes and the cursor moves on to the next command of the sheet.
      if (vs.topLine == cur) vs.topLine = next;
      saveVsLine(cur, cur);
      vs.currentLine = next;
      startCommand(next, commandEnd(next));
      moveToCommandEnd(true);
      return true;
    }
    // The empty line itself becomes the prompt.
    eraseVsline(cur);
    cur->type = VS_CMD_LINE;
    printStr(">> ", 0);
    startCommand(cur, cur);
    reDrawWindow(REDRAW_FULL);
    return true;
  }
  if (!startsCommand) return false;
  startCommand(next, commandEnd(next));
  moveToCommandEnd(false);
  return true;
}

void worksheetDropOldOutput() {
  vsline* first = consoleState().cmd.last ? consoleState().cmd.last->next : nullptr;
  if (!first || first->type != VS_OUTPUT_LINE) return;
  vsline* last = first;
  while (last->next && (last->next->type == VS_OUTPUT_LINE || last->next->type == VS_OUTPUT_CONT_LINE))
    last = last->next;
  saveVsLine(first, last);
}

void worksheetUp() {
  vsline* cur = persistent().vscr.currentLine;
  vsline* prev = cur->prev;
  if (cur == persistent().vscr.firstLine || !prev || prev->type == VS_FREE_LINE) return;
  if (isCommandLine(prev) && cur->type != VS_CONT_LINE) {
    makeCurrentCommand(commandStart(prev), prev);
    abandonParseIfStarted();
  } else if (isOutputLine(prev)) {
    clearCommandMarkers();
  }
  moveUpLine();
}

void worksheetDown() {
  vsline* cur = persistent().vscr.currentLine;
  vsline* next = cur->next;
  if (cur == persistent().vscr.lastLine || !next || next->type == VS_FREE_LINE) return;
  if (next->type == VS_CMD_LINE) {
    makeCurrentCommand(next, commandEnd(next));
    abandonParseIfStarted();
    moveToCommandEnd(false);
    return;
  }
  if (isOutputLine(next)) clearCommandMarkers();
  moveDownLine();
}
