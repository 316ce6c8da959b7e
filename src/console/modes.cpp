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

// The worksheet's walk: the cursor to the end of the line above or below, that line drawn
// again (the window follows when the screen takes the cursor).
void moveUpLine() {
  auto& cmd = consoleState().cmd;
  vsline* prev = cmd.cursorLine->prev;
  cmd.cursorLine = prev;
  cmd.cursorCol = prev->length;
  cmd.owe(SHOW_LINE);
}

void moveDownLine() {
  auto& cmd = consoleState().cmd;
  vsline* next = cmd.cursorLine->next;
  cmd.cursorLine = next;
  cmd.cursorCol = next->length;
  cmd.owe(SHOW_LINE);
}

// From the cursor's line down to the end of the current command.
void moveToCommandEnd() {
  auto& cmd = consoleState().cmd;
  vsline* l = cmd.cursorLine;
  while (l != cmd.last && l->next) l = l->next;
  cmd.cursorLine = l;
  cmd.cursorCol = l->length;
  cmd.owe(SHOW_LINE);
}

// The sheet's command of the lines first to last is a new command, as a new prompt's is, the
// cursor at its end.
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
      // The empty line goes and the cursor moves on to the next command of the sheet, which
      // takes the empty line's row.
      if (vs.topLine == cur) vs.topLine = next;
      saveVsLine(cur, cur);
      startCommand(next, commandEnd(next));
      consoleState().cmd.owe(SHOW_ALL);
      return true;
    }
    // The empty line itself becomes the prompt.
    eraseVsline(cur);
    cur->type = VS_CMD_LINE;
    printStr(">> ", 0);
    startCommand(cur, cur);
    consoleState().cmd.owe(SHOW_ALL);
    return true;
  }
  if (!startsCommand) return false;
  startCommand(next, commandEnd(next));
  consoleState().cmd.owe(SHOW_LINE);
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
  vsline* cur = consoleState().cmd.cursorLine;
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
  vsline* cur = consoleState().cmd.cursorLine;
  vsline* next = cur->next;
  if (cur == persistent().vscr.lastLine || !next || next->type == VS_FREE_LINE) return;
  if (next->type == VS_CMD_LINE) {
    makeCurrentCommand(next, commandEnd(next));
    abandonParseIfStarted();
    moveToCommandEnd();
    return;
  }
  if (isOutputLine(next)) clearCommandMarkers();
  moveDownLine();
}
