// The command history: recording commands, and recalling them with Up and Down in place of the command.
#include <cstring>
#include "console/console_state.h"
#include "console/editor.h"
#include "console/modes.h"
#include "console/screen.h"
#include "core/exits.h"
#include "frontend/input.h"
#include "values/memory.h"
#include "values/vector.h"

namespace {

CmdHistEntry* newHistEntry(uint32_t nlines) {
  CmdHistEntry* e = static_cast<CmdHistEntry*>(m_malloc(sizeof(CmdHistEntry)));
  e->lines = newVector(nlines);
  e->prev = e->next = nullptr;
  e->pods = nullptr;
  return e;
}

void makeSentinels() {
  consoleState().cmdhist.head = newHistEntry(0);
  consoleState().cmdhist.tail = newHistEntry(0);
  consoleState().cmdhist.head->next = consoleState().cmdhist.tail;
  consoleState().cmdhist.tail->prev = consoleState().cmdhist.head;
}

// The oldest entry, unlinked and emptied: its strings' pods go back to the shared free list.
CmdHistEntry* recycleOldestEntry(uint32_t nlines) {
  CmdHistEntry* e = consoleState().cmdhist.head->next;
  e->prev->next = e->next;
  e->next->prev = e->prev;
  e->prev = e->next = nullptr;
  persistent().free_cmdhist_mempod = mergeMemPods(persistent().free_cmdhist_mempod, e->pods);
  e->pods = nullptr;
  freeVector(e->lines, nullptr);
  e->lines = newVector(nlines);
  return e;
}

uint32_t entryLineCount(const CmdHistEntry* e) { return e->lines->count; }

// After a recall the parse of the old command text is void; otherwise just show the new text.
void finishRecall() {
  if (parsingInProgress()) {
    consoleState().cmdbuffstat = 0;
    consoleState().cmd.ready = 0;
    parseErrorExit();
  }
  reDrawWindow(REDRAW_FULL);
}

}  // namespace

void releaseCmdHist() {
  CmdHistory& h = consoleState().cmdhist;
  for (CmdHistEntry* e = h.head; e;) {
    CmdHistEntry* next = e->next;
    persistent().free_cmdhist_mempod = mergeMemPods(persistent().free_cmdhist_mempod, e->pods);
    freeVector(e->lines, nullptr);
    m_free(e, sizeof(CmdHistEntry));
    e = next;
  }
  h.head = h.tail = h.current = nullptr;
  h.count = 0;
}

void writeCmdHist() {
  auto& cs = consoleState();
  auto& cmd = cs.cmd;
  if (cs.cwmode == CWMODE_WORKSHEET || cmd.historyWritten || !cmd.first) return;
  uint32_t n = 0;
  for (vsline* l = cmd.first; l; l = l->next) {
    if (l->length > VS_PREFIX_LEN) ++n;
    if (l == cmd.last) break;
  }
  if (n == 0) return;
  if (!cs.cmdhist.head) makeSentinels();
  CmdHistEntry* e = cs.cmdhist.count <= cs.cmdhist.limit ? newHistEntry(n) : recycleOldestEntry(n);
  for (vsline* l = cmd.first; l; l = l->next) {
    if (l->length > VS_PREFIX_LEN) {
      size_t len = static_cast<size_t>(l->length - VS_PREFIX_LEN);
      char* s = static_cast<char*>(newMem(static_cast<uint32_t>(len + 1), nullptr, &persistent().free_cmdhist_mempod, &e->pods));
      std::memcpy(s, l->text + VS_PREFIX_LEN, len);
      s[len] = 0;
      addElement(e->lines, s);
    }
    if (l == cmd.last) break;
  }
  e->next = cs.cmdhist.tail;
  e->prev = cs.cmdhist.tail->prev;
  e->prev->next = e;
  cs.cmdhist.tail->prev = e;
  ++cs.cmdhist.count;
  cs.cmdhist.current = e;
  cmd.historyWritten = 1;
}

// The window row of the command's first line, counted from the window's top line (negative
// above it), -1 when it is in neither direction.
static int find_etop_offset() {
  const auto& vs = persistent().vscr;
  const auto& cmd = consoleState().cmd;
  if (!vs.topLine || !cmd.first) return -1;
  int k = 0;
  for (vsline* l = vs.topLine; l; l = l->next, ++k)
    if (l == cmd.first) return k;
  k = 0;
  for (vsline* l = vs.topLine; l; l = l->prev, ++k)
    if (l == cmd.first) return -k;
  return -1;
}

namespace {

// The command's lines give way to the lines of a history entry, the cursor at its end.
void updateVB(CmdHistEntry* entry) {
  auto& vs = persistent().vscr;
  auto& cmd = consoleState().cmd;
  vsline* first = cmd.first;
  int count = 0;
  bool topInRest = false;
  for (vsline* l = first;; l = l->next) {
    // Each line keeps only its prefix and becomes free in place.
    if (l->length > VS_PREFIX_LEN)
      std::memset(l->text + VS_PREFIX_LEN, ' ', static_cast<size_t>(l->length - VS_PREFIX_LEN));
    l->length = VS_PREFIX_LEN;
    forgetLayout(l);
    l->type = VS_FREE_LINE;
    if (l != first && l == vs.topLine) topInRest = true;
    ++count;
    if (l == cmd.last) break;
  }
  if (count > 1) {
    bool cursorOnLast = vs.currentLine == cmd.last;
    saveVsLine(first->next, cmd.last);
    cmd.last = vs.currentLine = first;
    if (cursorOnLast) vs.cursorRow -= count - 1;
    if (topInRest || find_etop_offset() < 0) {
      vs.topLine = first;
      vs.cursorRow = 0;
    }
  }
  vs.currentLine = cmd.readLine = first;
  vs.cursorCol = cmd.readCol = VS_PREFIX_LEN;
  first->type = VS_CMD_LINE;
  Vector* lines = entry->lines;
  printStr(static_cast<const char*>(elementAt(lines, 0)), 1);
  for (uint32_t i = 1; i < entryLineCount(entry); ++i) {
    addlnbrk(0, VS_CONT_LINE, 1);
    printStr("   ", 0);
    printStr(static_cast<const char*>(elementAt(lines, i)), 0);
  }
  cmd.last = vs.currentLine;
}

}  // namespace

void cmd_up() {
  const auto& vs = persistent().vscr;
  auto& cs = consoleState();
  const auto& cmd = cs.cmd;
  if (cs.cwmode == CWMODE_WORKSHEET) return worksheetUp();
  if (!cmd.first) return;
  if (vs.currentLine != cmd.first) {
    vbUpward();
    return;
  }
  CmdHistEntry* e = cs.cmdhist.current;
  if (!e || e == cs.cmdhist.head || entryLineCount(e) < 1) return;
  updateVB(e);
  cs.cmdhist.current = e->prev;
  finishRecall();
}

void cmd_down() {
  const auto& vs = persistent().vscr;
  auto& cs = consoleState();
  const auto& cmd = cs.cmd;
  if (cs.cwmode == CWMODE_WORKSHEET) return worksheetDown();
  if (!cmd.last) return;
  if (vs.currentLine != cmd.last) {
    vbDownward();
    return;
  }
  // The entry shown is the one after the current entry; Down shows the one after that.
  CmdHistEntry* e = cs.cmdhist.current;
  if (!e || e == cs.cmdhist.tail) return;
  CmdHistEntry* shown = e->next;
  if (!shown || shown == cs.cmdhist.tail) return;
  CmdHistEntry* show = shown->next;
  if (!show || show == cs.cmdhist.tail || entryLineCount(show) < 1) return;
  updateVB(show);
  cs.cmdhist.current = shown;
  finishRecall();
}
