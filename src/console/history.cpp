// The command history: recording commands, and recalling them with Up and Down in place of the command.
#include <cstring>
#include "console/editor.h"
#include "console/console_state.h"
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
  consoleState().free_cmdhist_mempod = mergeMemPods(consoleState().free_cmdhist_mempod, e->pods);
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
    consoleState().vscr.cmdReady = 0;
    parseError(nullptr);
  }
  reDrawWindow(REDRAW_FULL);
}

}  // namespace

void writeCmdHist() {
  if (consoleState().cwmode == CWMODE_WORKSHEET || consoleState().vscr.historyWritten || !consoleState().vscr.cmdFirst) return;
  uint32_t n = 0;
  for (vsline* l = consoleState().vscr.cmdFirst; l; l = l->next) {
    if (l->length > VS_PREFIX_LEN) ++n;
    if (l == consoleState().vscr.cmdLast) break;
  }
  if (n == 0) return;
  if (!consoleState().cmdhist.head) makeSentinels();
  CmdHistEntry* e = consoleState().cmdhist.count <= consoleState().cmdhist.limit ? newHistEntry(n) : recycleOldestEntry(n);
  for (vsline* l = consoleState().vscr.cmdFirst; l; l = l->next) {
    if (l->length > VS_PREFIX_LEN) {
      size_t len = static_cast<size_t>(l->length - VS_PREFIX_LEN);
      char* s = static_cast<char*>(newMem(static_cast<uint32_t>(len + 1), nullptr, &consoleState().free_cmdhist_mempod, &e->pods));
      std::memcpy(s, l->text + VS_PREFIX_LEN, len);
      s[len] = 0;
      addElement(e->lines, s);
    }
    if (l == consoleState().vscr.cmdLast) break;
  }
  e->next = consoleState().cmdhist.tail;
  e->prev = consoleState().cmdhist.tail->prev;
  e->prev->next = e;
  consoleState().cmdhist.tail->prev = e;
  ++consoleState().cmdhist.count;
  consoleState().cmdhist.current = e;
  consoleState().vscr.historyWritten = 1;
}

int find_etop_offset() {
  if (!consoleState().vscr.topLine || !consoleState().vscr.cmdFirst) return -1;
  int k = 0;
  for (vsline* l = consoleState().vscr.topLine; l; l = l->next, ++k)
    if (l == consoleState().vscr.cmdFirst) return k;
  k = 0;
  for (vsline* l = consoleState().vscr.topLine; l; l = l->prev, ++k)
    if (l == consoleState().vscr.cmdFirst) return -k;
  return -1;
}

void updateVB(CmdHistEntry* entry) {
  vsline* first = consoleState().vscr.cmdFirst;
  int count = 0;
  bool topInRest = false;
  for (vsline* l = first;; l = l->next) {
    // Each line keeps only its prefix and becomes free in place.
    if (l->length > VS_PREFIX_LEN)
      std::memset(l->text + VS_PREFIX_LEN, ' ', static_cast<size_t>(l->length - VS_PREFIX_LEN));
    l->length = VS_PREFIX_LEN;
    l->type = VS_FREE_LINE;
    if (l != first && l == consoleState().vscr.topLine) topInRest = true;
    ++count;
    if (l == consoleState().vscr.cmdLast) break;
  }
  if (count > 1) {
    bool cursorOnLast = consoleState().vscr.currentLine == consoleState().vscr.cmdLast;
    saveVsLine(first->next, consoleState().vscr.cmdLast);
    consoleState().vscr.cmdLast = consoleState().vscr.currentLine = first;
    if (cursorOnLast) consoleState().vscr.cursorRow -= count - 1;
    if (topInRest || find_etop_offset() < 0) {
      consoleState().vscr.topLine = first;
      consoleState().vscr.cursorRow = 0;
    }
  }
  consoleState().vscr.currentLine = consoleState().vscr.readLine = first;
  consoleState().vscr.cursorCol = consoleState().vscr.readCol = VS_PREFIX_LEN;
  first->type = VS_CMD_LINE;
  Vector* lines = entry->lines;
  printStr(static_cast<const char*>(elementAt(lines, 0)), 1);
  for (uint32_t i = 1; i < entryLineCount(entry); ++i) {
    addlnbrk(0, VS_CONT_LINE, 1);
    printStr("   ", 0);
    printStr(static_cast<const char*>(elementAt(lines, i)), 0);
  }
  consoleState().vscr.cmdLast = consoleState().vscr.currentLine;
}

void cmd_up() {
  if (consoleState().cwmode == CWMODE_WORKSHEET) return worksheetUp();
  if (!consoleState().vscr.cmdFirst) return;
  if (consoleState().vscr.currentLine != consoleState().vscr.cmdFirst) {
    vbUpward();
    return;
  }
  CmdHistEntry* e = consoleState().cmdhist.current;
  if (!e || e == consoleState().cmdhist.head || entryLineCount(e) < 1) return;
  updateVB(e);
  consoleState().cmdhist.current = e->prev;
  finishRecall();
}

void cmd_down() {
  if (consoleState().cwmode == CWMODE_WORKSHEET) return worksheetDown();
  if (!consoleState().vscr.cmdLast) return;
  if (consoleState().vscr.currentLine != consoleState().vscr.cmdLast) {
    vbDownward();
    return;
  }
  // The entry shown is the one after the current entry; Down shows the one after that.
  CmdHistEntry* e = consoleState().cmdhist.current;
  if (!e || e == consoleState().cmdhist.tail) return;
  CmdHistEntry* shown = e->next;
  if (!shown || shown == consoleState().cmdhist.tail) return;
  CmdHistEntry* show = shown->next;
  if (!show || show == consoleState().cmdhist.tail || entryLineCount(show) < 1) return;
  updateVB(show);
  consoleState().cmdhist.current = shown;
  finishRecall();
}
