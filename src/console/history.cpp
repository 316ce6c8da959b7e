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

// After a recall the parse of the old command text is void (the command loop then draws the
// window); otherwise the key loop shows the new text.
void finishRecall() {
  if (parsingInProgress()) {
    consoleState().cmdbuffstat = 0;
    consoleState().cmd.ready = 0;
    parseErrorExit();
  }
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

namespace {

// The command's lines give way to the lines of a history entry, the cursor at its end: the
// first keeps its place and prompt, the others go, and each further line of the entry comes on
// a new continuation line below.
void updateVB(CmdHistEntry* entry) {
  auto& cmd = consoleState().cmd;
  vsline* first = cmd.first;
  // The window's top line, were it one of the lines that go, becomes the first.
  if (cmd.last != first) saveVsLine(first->next, cmd.last);
  if (first->length > VS_PREFIX_LEN)
    std::memset(first->text + VS_PREFIX_LEN, ' ', static_cast<size_t>(first->length - VS_PREFIX_LEN));
  first->length = VS_PREFIX_LEN;
  forgetLayout(first);
  first->type = VS_CMD_LINE;
  cmd.readLine = cmd.last = first;
  cmd.readCol = VS_PREFIX_LEN;
  const Vector* lines = entry->lines;
  for (uint32_t i = 0; i < entryLineCount(entry); ++i) {
    if (i > 0) {
      cmd.last = insertLineAfter(cmd.last);
      appendLineText(cmd.last, "   ", VS_PREFIX_LEN);
    }
    const char* text = static_cast<const char*>(elementAt(lines, i));
    appendLineText(cmd.last, text, std::strlen(text));
  }
  cmd.cursorLine = cmd.last;
  cmd.cursorCol = cmd.last->length;
  cmd.owe(SHOW_ALL);
}

}  // namespace

void cmd_up() {
  auto& cs = consoleState();
  const auto& cmd = cs.cmd;
  if (cs.cwmode == CWMODE_WORKSHEET) return worksheetUp();
  if (!cmd.first) return;
  if (cmd.cursorLine != cmd.first) {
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
  auto& cs = consoleState();
  const auto& cmd = cs.cmd;
  if (cs.cwmode == CWMODE_WORKSHEET) return worksheetDown();
  if (!cmd.last) return;
  if (cmd.cursorLine != cmd.last) {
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
