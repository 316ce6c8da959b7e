// The command history: recording commands, and recalling them with Up and Down in place of the command.
#include <cstring>
#include "console/editor.h"
#include "console/modes.h"
#include "console/screen.h"
#include "core/exits.h"
#include "frontend/input.h"
#include "values/memory.h"
#include "values/vector.h"

CmdHistory cmdhist{nullptr, nullptr, nullptr, 0, CMD_HIST_LIMIT};
MemPod* free_cmdhist_mempod = nullptr;

namespace {

CmdHistEntry* newHistEntry(uint32_t nlines) {
  CmdHistEntry* e = static_cast<CmdHistEntry*>(m_malloc(sizeof(CmdHistEntry)));
  e->lines = newVector(nlines);
  e->prev = e->next = nullptr;
  e->pods = nullptr;
  return e;
}

void makeSentinels() {
  cmdhist.head = newHistEntry(0);
  cmdhist.tail = newHistEntry(0);
  cmdhist.head->next = cmdhist.tail;
  cmdhist.tail->prev = cmdhist.head;
}

// The oldest entry, unlinked and emptied: its strings' pods go back to the shared free list.
CmdHistEntry* recycleOldestEntry(uint32_t nlines) {
  CmdHistEntry* e = cmdhist.head->next;
  e->prev->next = e->next;
  e->next->prev = e->prev;
  e->prev = e->next = nullptr;
  free_cmdhist_mempod = mergeMemPods(free_cmdhist_mempod, e->pods);
  e->pods = nullptr;
  freeVector(e->lines, nullptr);
  e->lines = newVector(nlines);
  return e;
}

uint32_t entryLineCount(const CmdHistEntry* e) { return e->lines->count; }

// After a recall the parse of the old command text is void; otherwise just show the new text.
void finishRecall() {
  if (parsingInProgress()) {
    cmdbuffstat = 0;
    vscr.cmdReady = 0;
    parseError(nullptr);
  }
  reDrawWindow(REDRAW_FULL);
}

}  // namespace

void writeCmdHist() {
  if (cwmode == CWMODE_WORKSHEET || vscr.historyWritten || !vscr.cmdFirst) return;
  uint32_t n = 0;
  for (vsline* l = vscr.cmdFirst; l; l = l->next) {
    if (l->length > VS_PREFIX_LEN) ++n;
    if (l == vscr.cmdLast) break;
  }
  if (n == 0) return;
  if (!cmdhist.head) makeSentinels();
  CmdHistEntry* e = cmdhist.count <= cmdhist.limit ? newHistEntry(n) : recycleOldestEntry(n);
  for (vsline* l = vscr.cmdFirst; l; l = l->next) {
    if (l->length > VS_PREFIX_LEN) {
      size_t len = static_cast<size_t>(l->length - VS_PREFIX_LEN);
      char* s = static_cast<char*>(newMem(static_cast<uint32_t>(len + 1), nullptr, &free_cmdhist_mempod, &e->pods));
      std::memcpy(s, l->text + VS_PREFIX_LEN, len);
      s[len] = 0;
      addElement(e->lines, s);
    }
    if (l == vscr.cmdLast) break;
  }
  e->next = cmdhist.tail;
  e->prev = cmdhist.tail->prev;
  e->prev->next = e;
  cmdhist.tail->prev = e;
  ++cmdhist.count;
  cmdhist.current = e;
  vscr.historyWritten = 1;
}

int find_etop_offset() {
  if (!vscr.topLine || !vscr.cmdFirst) return -1;
  int k = 0;
  for (vsline* l = vscr.topLine; l; l = l->next, ++k)
    if (l == vscr.cmdFirst) return k;
  k = 0;
  for (vsline* l = vscr.topLine; l; l = l->prev, ++k)
    if (l == vscr.cmdFirst) return -k;
  return -1;
}

void updateVB(CmdHistEntry* entry) {
  vsline* first = vscr.cmdFirst;
  int count = 0;
  bool topInRest = false;
  for (vsline* l = first;; l = l->next) {
    // Each line keeps only its prefix and becomes free in place.
    if (l->length > VS_PREFIX_LEN)
      std::memset(l->text + VS_PREFIX_LEN, ' ', static_cast<size_t>(l->length - VS_PREFIX_LEN));
    l->length = VS_PREFIX_LEN;
    l->type = VS_FREE_LINE;
    if (l != first && l == vscr.topLine) topInRest = true;
    ++count;
    if (l == vscr.cmdLast) break;
  }
  if (count > 1) {
    bool cursorOnLast = vscr.currentLine == vscr.cmdLast;
    saveVsLine(first->next, vscr.cmdLast);
    vscr.cmdLast = vscr.currentLine = first;
    if (cursorOnLast) vscr.cursorRow -= count - 1;
    if (topInRest || find_etop_offset() < 0) {
      vscr.topLine = first;
      vscr.cursorRow = 0;
    }
  }
  vscr.currentLine = vscr.readLine = first;
  vscr.cursorCol = vscr.readCol = VS_PREFIX_LEN;
  first->type = VS_CMD_LINE;
  Vector* lines = entry->lines;
  printStr(static_cast<const char*>(elementAt(lines, 0)), 1);
  for (uint32_t i = 1; i < entryLineCount(entry); ++i) {
    addlnbrk(0, VS_CONT_LINE, 1);
    printStr("   ", 0);
    printStr(static_cast<const char*>(elementAt(lines, i)), 0);
  }
  vscr.cmdLast = vscr.currentLine;
}

void cmd_up() {
  if (cwmode == CWMODE_WORKSHEET) return worksheetUp();
  if (!vscr.cmdFirst) return;
  if (vscr.currentLine != vscr.cmdFirst) {
    vbUpward();
    return;
  }
  CmdHistEntry* e = cmdhist.current;
  if (!e || e == cmdhist.head || entryLineCount(e) < 1) return;
  updateVB(e);
  cmdhist.current = e->prev;
  finishRecall();
}

void cmd_down() {
  if (cwmode == CWMODE_WORKSHEET) return worksheetDown();
  if (!vscr.cmdLast) return;
  if (vscr.currentLine != vscr.cmdLast) {
    vbDownward();
    return;
  }
  // The entry shown is the one after the current entry; Down shows the one after that.
  CmdHistEntry* e = cmdhist.current;
  if (!e || e == cmdhist.tail) return;
  CmdHistEntry* shown = e->next;
  if (!shown || shown == cmdhist.tail) return;
  CmdHistEntry* show = shown->next;
  if (!show || show == cmdhist.tail || entryLineCount(show) < 1) return;
  updateVB(show);
  cmdhist.current = shown;
  finishRecall();
}
