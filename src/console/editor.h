// The line editor: the key loop over the command being typed, the console's character source and the history.
#pragma once
#include "values/memory.h"

struct Vector;
struct vsline;

// One recorded command: its non-empty lines without their prefix, as strings held in pods.
struct CmdHistEntry {
  Vector* lines;
  CmdHistEntry* prev;
  CmdHistEntry* next;
  MemPod* pods;
};

struct CmdHistory {
  CmdHistEntry* head;     // sentinels, made on the first write
  CmdHistEntry* tail;
  CmdHistEntry* current;  // the entry the next Up shows
  int count;              // entries written so far
  int limit;              // a new entry is made while count is at most this
};

constexpr int CMD_HIST_LIMIT = 100;

// The console's character source for the lexer; never returns end of input.
int getChar();
// The key loop; returns 0 when a command or input line was completed with Enter. Its steps
// change the command's record (ConsoleCommand, console/console_state.h); after each key the
// screen takes the record's cursor, and it draws what they changed once no key waits.
int grabLine();
// One input line for the readline builtin; prompt is shown as text (may be null).
char* getLine(const char* prompt, int* start, int* last);
void setCmdBuffStat();
// Whether the command being read has statements left past the read position.
bool commandTextUnread();
// Ctrl-C stops the whole typed command: what its lines hold past the stop is not read.
void dropUnreadCommandText();
void writeCmdHist();
// Gives every entry of the history back (the lines' pods to the shared free list), as the
// console's record is made anew.
void releaseCmdHist();

// The cursor up or down a line within the command being typed (the history's Up and Down
// within a command of several lines), and Up and Down themselves.
void vbUpward();
void vbDownward();
void cmd_up();
void cmd_down();
