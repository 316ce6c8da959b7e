// The line editor: editing steps on the command's record, the key table and loop, and the character source.
#include "console/editor.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include "console/console_state.h"
#include "console/glyphs.h"
#include "console/modes.h"
#include "console/scrollback.h"
#include "core/output.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "core/exits.h"
#include "frontend/input.h"
#include "frontend/lexer.h"
#include "values/pools.h"

namespace {

bool editable(const vsline* l) {
  return l->type == VS_CMD_LINE || l->type == VS_CONT_LINE || l->type == VS_INPUT_LINE;
}

// Appends the text of from (after its prefix) to the end of to.
void joinLineText(vsline* to, const vsline* from) {
  size_t moved = from->length > VS_PREFIX_LEN ? static_cast<size_t>(from->length - VS_PREFIX_LEN) : 0;
  size_t need = static_cast<size_t>(to->length) + moved;
  if (need >= static_cast<size_t>(to->capacity)) growVsline(to, need + 16);
  std::memcpy(to->text + to->length, from->text + VS_PREFIX_LEN, moved);
  to->length = static_cast<int>(need);
  to->asciiText = to->asciiText && from->asciiText;
}

// The editor steps over whole glyphs (console/glyphs.h): a character of several bytes, with
// the combining characters after it, is moved over, inserted and deleted as one.
// The start of the glyph before column col, not before the line's prefix.
int glyphStartBeforeCol(const vsline* l, int col) {
  long long start = glyphStartBefore(l->text, col, terminalShowsUtf8());
  return static_cast<int>(std::max<long long>(start, VS_PREFIX_LEN));
}
// The end of the glyph at column col, col before the line's end.
int glyphEndAfterCol(const vsline* l, int col) {
  return col + glyphAt(l->text, col, l->length, terminalShowsUtf8()).bytes;
}

// Drops the blank last line of a command when the cursor leaves it upwards.
void releaseBlankLastLine(vsline* l) {
  auto& cmd = consoleState().cmd;
  if (l != cmd.last || l->length > VS_PREFIX_LEN) return;
  vsline* prev = l->prev;
  saveVsLine(l, l);
  cmd.last = prev;
  cmd.readLine = prev;
  cmd.readCol = prev->length;
  cmd.edited = 1;
  cmd.owe(SHOW_ALL);
}

// The cursor from line l to the end of the line above it; a blank last line of the command left
// goes. (The window follows when the screen takes the cursor: from its top row it scrolls back.)
void toLineAbove(vsline* l) {
  auto& cmd = consoleState().cmd;
  vsline* prev = l->prev;
  cmd.cursorLine = prev;
  cmd.cursorCol = prev->length;
  cmd.owe(SHOW_CURSOR);
  releaseBlankLastLine(l);
}

[[noreturn]] void abandonParse() {
  consoleState().cmdbuffstat = 0;
  consoleState().prevCR = 0;
  parseErrorExit();
}

// ---- Editing steps, each at the cursor of the command being typed ----
// Each changes the command's record (console/console_state.h) and notes what the window owes;
// the key loop has the screen take the cursor and draw.

void insertVc(int c) {
  auto& cmd = consoleState().cmd;
  vsline* l = cmd.cursorLine;
  if (!editable(l)) return;
  // Grown by half again, so that a long line typed or pasted costs linear copying.
  const size_t cap = static_cast<size_t>(l->capacity);
  if (static_cast<size_t>(l->length) >= cap) growVsline(l, cap + cap / 2 + 16);
  int col = cmd.cursorCol;
  if (l->length > col) {
    std::memmove(l->text + col + 1, l->text + col, static_cast<size_t>(l->length - col));
    cmd.edited = 1;
    forgetLayout(l);
  }
  l->text[col] = static_cast<char>(c == 9 ? ' ' : c);
  // A byte past ASCII is part of a character typed or pasted, whose bytes come one key each.
  if (c > 127) l->asciiText = false;
  ++l->length;
  ++cmd.cursorCol;
  cmd.owe(SHOW_TYPED);
}

void brkVbLine() {
  auto& cmd = consoleState().cmd;
  vsline* l = cmd.cursorLine;
  int col = cmd.cursorCol;
  if (!(l == cmd.last && col >= l->length)) cmd.edited = 1;
  vsline* n = insertLineAfter(l);
  size_t moved = l->length > col ? static_cast<size_t>(l->length - col) : 0;
  size_t need = VS_PREFIX_LEN + moved;
  if (need > static_cast<size_t>(n->capacity)) growVsline(n, need + 16);
  std::memset(n->text, ' ', VS_PREFIX_LEN);
  std::memcpy(n->text + VS_PREFIX_LEN, l->text + col, moved);
  n->length = static_cast<int>(need);
  std::memset(l->text + col, ' ', moved);
  if (moved) l->length = col;
  n->asciiText = l->asciiText;
  forgetLayout(l);
  forgetLayout(n);
  n->type = VS_CONT_LINE;
  if (l == cmd.last) cmd.last = n;
  cmd.cursorLine = n;
  cmd.cursorCol = n->length;
  cmd.owe(SHOW_ALL);
}

int cmd_enter() {
  auto& cs = consoleState();
  auto& cmd = cs.cmd;
  vsline* l = cmd.cursorLine;
  if (!editable(l)) return 0;
  if (l != cmd.last) {
    cmd.ready = 0;
    cmd.edited = 1;
    brkVbLine();
    return 0;
  }
  cmd.cursorCol = l->length;
  brkVbLine();
  cmd.ready = 1;
  if (cs.cwmode == CWMODE_WORKSHEET) worksheetDropOldOutput();
  if (cs.cmdbuffstat == 1 && cmd.edited && l->type != VS_INPUT_LINE) {
    // Lines the parser has already read may have changed: parse the command again from its start.
    cs.cmdbuffstat = 0;
    cmd.readLine = cmd.first;
    cmd.readCol = VS_PREFIX_LEN;
    parseRestart();
  }
  return 1;
}

// Deletes the glyph before the cursor, at most `most` bytes of it; returns the bytes deleted.
int rmPrevVc(int most) {
  auto& cmd = consoleState().cmd;
  vsline* l = cmd.cursorLine;
  if (!editable(l)) return 0;
  int removed = 0;
  if (cmd.cursorCol > VS_PREFIX_LEN) {
    int col = cmd.cursorCol;
    int from = std::max(glyphStartBeforeCol(l, col), col - most);
    removed = col - from;
    std::memmove(l->text + from, l->text + col, static_cast<size_t>(l->length - col));
    std::memset(l->text + l->length - removed, ' ', static_cast<size_t>(removed));
    l->length -= removed;
    forgetLayout(l);
    cmd.cursorCol = from;
    cmd.edited = 1;
  } else if (l != cmd.first && l->prev) {
    vsline* prev = l->prev;
    joinLineText(prev, l);
    cmd.cursorLine = prev;
    cmd.readLine = prev;
    if (l == cmd.last) cmd.last = prev;
    cmd.cursorCol = prev->length;
    saveVsLine(l, l);  // the window's top line, were it l, becomes prev
    cmd.edited = 1;
  }
  cmd.owe(SHOW_ALL);
  return removed;
}

void rmThisVc() {
  auto& cmd = consoleState().cmd;
  vsline* l = cmd.cursorLine;
  if (!editable(l)) return;
  int col = cmd.cursorCol;
  if (col < l->length) {
    int n = glyphEndAfterCol(l, col) - col;
    std::memmove(l->text + col, l->text + col + n, static_cast<size_t>(l->length - col - n));
    std::memset(l->text + l->length - n, ' ', static_cast<size_t>(n));
    l->length -= n;
    forgetLayout(l);
  } else if (l != cmd.last && l->next) {
    vsline* next = l->next;
    joinLineText(l, next);
    if (next == cmd.last) cmd.last = l;
    saveVsLine(next, next);
  } else {
    return;
  }
  cmd.edited = 1;
  cmd.owe(SHOW_ALL);
}

// ---- Cursor moves ----

void vbBackward() {
  auto& cmd = consoleState().cmd;
  vsline* l = cmd.cursorLine;
  if (cmd.cursorCol > VS_PREFIX_LEN) cmd.cursorCol = glyphStartBeforeCol(l, cmd.cursorCol);
  else if (l != cmd.first && l->prev) toLineAbove(l);
  cmd.owe(SHOW_CURSOR);
}

void vbForward() {
  auto& cmd = consoleState().cmd;
  vsline* l = cmd.cursorLine;
  if (cmd.cursorCol < l->length) {
    cmd.cursorCol = glyphEndAfterCol(l, cmd.cursorCol);
  } else if (l != cmd.last && l->next) {
    cmd.cursorLine = l->next;
    cmd.cursorCol = VS_PREFIX_LEN;
  }
  cmd.owe(SHOW_CURSOR);
}

void cmd_end() {
  auto& cmd = consoleState().cmd;
  if (!cmd.last) return;
  vsline* l = cmd.cursorLine;
  while (l != cmd.last && l->next) l = l->next;
  cmd.cursorLine = l;
  cmd.cursorCol = l->length;
  cmd.owe(SHOW_CURSOR);
}

// ---- The key table ----

struct KeyEvent {
  int key;
  int afterCR;  // the key before this one was a carriage return
};
using KeyHandler = int (*)(const KeyEvent&);  // returns 1 when the key completed the line
struct KeyBinding {
  int first, last;  // key codes handled, inclusive
  KeyHandler handler;
  bool movesView = false;  // reads the scroll-back; every other key brings the window back first
};

int keyAbandon(const KeyEvent&) {
  cmd_end();
  if (parsingInProgress()) abandonParse();
  // The abandoned command stays where it was typed, above the new prompt, which goes below
  // the command's end, where the cursor went.
  takeCommandCursor();
  initVideoBuf(1);
  return 0;
}

int keyInsert(const KeyEvent& e) {
  insertVc(e.key);
  ++consoleState().typedCount;
  return 0;
}

int keyEnter(const KeyEvent&) { return cmd_enter(); }

int keyLineFeed(const KeyEvent& e) { return e.afterCR ? 0 : cmd_enter(); }

int keyResubmit(const KeyEvent&) {
  auto& cmd = consoleState().cmd;
  if (!cmd.first) return 0;
  cmd_end();
  cmd.ready = 1;
  cmd.readLine = cmd.first;
  cmd.readCol = VS_PREFIX_LEN;
  if (parsingInProgress()) abandonParse();
  currentTerminal()->ungetKey(13);  // the next key completes the command
  return 0;
}

// The arrows do nothing while the readline builtin reads a line.
template <void (*Move)()>
int keyArrow(const KeyEvent&) {
  if (!consoleState().READING_INPUT) Move();
  return 0;
}

// While reading an input line only what was typed in this call can be erased, never the prompt:
// not even a glyph that a combining character typed makes of the prompt's last character.
int keyBackspace(const KeyEvent&) {
  auto& cs = consoleState();
  if (cs.READING_INPUT && cs.typedCount <= 0) return 0;
  cs.typedCount -= rmPrevVc(cs.READING_INPUT ? cs.typedCount : INT_MAX);
  return 0;
}
int keyDelete(const KeyEvent&) {
  if (consoleState().READING_INPUT && consoleState().typedCount <= 0) return 0;
  rmThisVc();
  return 0;
}

int keyResize(const KeyEvent&) {
  resizeWindow();
  return 0;
}

// The window over the scroll-back: Direction 1 goes back to earlier lines, -1 forward; a page
// or one line at a time. The command being typed and the cursor's place in it stay as they are.
template <int Direction, bool Page>
int keyScroll(const KeyEvent&) {
  scrollView(Direction * (Page ? scrollPage() : 1));
  return 0;
}

const KeyBinding KEY_TABLE[] = {
    {1, 1, keyAbandon},                                  // Ctrl-A
    {9, 9, keyInsert},                                   // Tab, inserted as a blank
    {10, 10, keyLineFeed},
    {13, 13, keyEnter},
    {19, 19, keyResubmit},                               // Ctrl-S
    {32, 126, keyInsert},
    {128, 255, keyInsert},                               // the bytes of characters past ASCII
    {KEY_CODE_DOWN, KEY_CODE_DOWN, keyArrow<cmd_down>},
    {KEY_CODE_UP, KEY_CODE_UP, keyArrow<cmd_up>},
    {KEY_CODE_LEFT, KEY_CODE_LEFT, keyArrow<vbBackward>},
    {KEY_CODE_RIGHT, KEY_CODE_RIGHT, keyArrow<vbForward>},
    {KEY_CODE_BACKSPACE, KEY_CODE_BACKSPACE, keyBackspace},
    {KEY_CODE_DELETE, KEY_CODE_DELETE, keyDelete},
    {KEY_CODE_RESIZE, KEY_CODE_RESIZE, keyResize},
    {KEY_CODE_PAGE_UP, KEY_CODE_PAGE_UP, keyScroll<1, true>, true},
    {KEY_CODE_PAGE_DOWN, KEY_CODE_PAGE_DOWN, keyScroll<-1, true>, true},
    {KEY_CODE_SCROLL_BACK, KEY_CODE_SCROLL_BACK, keyScroll<1, false>, true},      // Shift+Up
    {KEY_CODE_SCROLL_FORWARD, KEY_CODE_SCROLL_FORWARD, keyScroll<-1, false>, true},  // Shift+Down
};

const KeyBinding* findKeyBinding(int key) {
  for (const KeyBinding& b : KEY_TABLE)
    if (key >= b.first && key <= b.last) return &b;
  return nullptr;
}

bool unreadIsSeparators(const vsline* l, int from) {
  for (int i = from; i < l->length; ++i) {
    char c = l->text[i];
    if (c != ' ' && c != ',' && c != ';' && c != 0) return false;
  }
  return true;
}

// Clears the readline flag however the key loop is left.
struct ReadingInputScope {
  ReadingInputScope() { consoleState().READING_INPUT = 1; }
  ~ReadingInputScope() { consoleState().READING_INPUT = 0; }
};

// The screen takes the command's cursor once a key's step is over, also when the step leaves
// the key loop (an abandoned or restarted parse): what runs next finds the two agreeing.
struct CursorTakenAfterKey {
  CursorTakenAfterKey() = default;
  CursorTakenAfterKey(const CursorTakenAfterKey&) = delete;
  CursorTakenAfterKey& operator=(const CursorTakenAfterKey&) = delete;
  ~CursorTakenAfterKey() { takeCommandCursor(); }
};

}  // namespace

// Up and Down within a command, called by the history's keys.
void vbUpward() {
  vsline* l = consoleState().cmd.cursorLine;
  if (!l->prev) return;
  toLineAbove(l);
}

void vbDownward() {
  auto& cmd = consoleState().cmd;
  vsline* next = cmd.cursorLine->next;
  if (!next) return;
  cmd.cursorLine = next;
  cmd.cursorCol = next->length;
  cmd.owe(SHOW_CURSOR);
}

// ---- The key loop and the character source ----

int grabLine() {
  auto& vs = persistent().vscr;
  auto& cs = consoleState();
  cs.typedCount = 0;
  if (vs.currentLine != cs.cmd.last) initVideoBuf();
  // The keys edit from the screen's cursor: the end of the command, where output may have
  // added to it.
  cs.cmd.cursorLine = vs.currentLine;
  cs.cmd.cursorCol = vs.cursorCol;
  // Nothing runs while keys are awaited: what a command kept for its next large value goes back.
  releaseCommandBuffers();
  // Output still waiting for its frame shows before the wait for a key.
  showPendingOutput();
  showLineBeforeKeys();
  Terminal* t = currentTerminal();
  for (;;) {
    int key = t->getKey();
    // No key will come again: the session ends as the exit command ends it.
    if (key == KEY_CODE_INPUT_ENDED) exitProgram();
    if (key < 0) key = 1;  // a failed read acts as Ctrl-A
    const KeyBinding* b = findKeyBinding(key);
    // Every other key acts at the window's own place, where the command is.
    if (!b || !b->movesView) returnViewToBottom();
    // A Ctrl-C makes the read fail; the interrupt wins over the failed key.
    if (interruptDue()) takeInterrupt();
    int completed = 0;
    if (key != 0) {
      KeyEvent e{key, cs.prevCR};
      cs.prevCR = key == 13;
      CursorTakenAfterKey taken;
      completed = b && b->handler(e);
      noteEchoedKey(key);
    }
    // What the keys changed is drawn once no more keys wait, so that a paste costs its length
    // and not its square; a completed line at once.
    if (completed || !t->keyWaiting()) showCommand();
    if (completed) return 0;
  }
}

bool commandTextUnread() {
  const auto& cmd = consoleState().cmd;
  const vsline* r = cmd.readLine;
  if (!r) return false;
  if (r != cmd.last && !(r->next == cmd.last && cmd.last && cmd.last->length <= VS_PREFIX_LEN))
    return true;
  // More statements wait on the same line: they run before a new prompt is shown.
  return r->length > VS_PREFIX_LEN && cmd.readCol < r->length && !unreadIsSeparators(r, cmd.readCol);
}

namespace {
// A new prompt, unless the command goes on from lines already typed.
void promptForCommand() {
  if (!commandTextUnread()) initVideoBuf();
}
}  // namespace

int getChar() {
  auto& cs = consoleState();
  auto& cmd = cs.cmd;
  if (cs.promptOwed) {
    cs.promptOwed = 0;
    // The script this command began in ended before any of it was read: the console's part is
    // a command of its own, which gets the prompt the command loop would have drawn.
    if (parsingInProgress() == 0 && getCurrentTokenCount() == 0) promptForCommand();
  }
  for (;;) {
    vsline* r = cmd.readLine;
    if (cmd.ready && r) {
      if (cmd.readCol < r->length) return static_cast<unsigned char>(r->text[cmd.readCol++]);
      if (r == cmd.last && r->length <= VS_PREFIX_LEN) {
        // Only line ends so far: the empty line becomes a fresh prompt rather than a continuation.
        if (parsingInProgress() && getCurrentTokenCount() == 0) initVideoBuf();
        grabLine();
        continue;
      }
      if (r != cmd.last) {
        cmd.readLine = r->next;
        cmd.readCol = VS_PREFIX_LEN;
      } else {
        cmd.ready = 0;
      }
      return 10;
    }
    grabLine();
  }
}

void dropUnreadCommandText() {
  auto& cmd = consoleState().cmd;
  // Only a command handed over holds lines to drop; a line still being typed stays as it was.
  if (!cmd.ready) return;
  cmd.ready = 0;
  cmd.readLine = nullptr;
}

void setCmdBuffStat() {
  auto& cs = consoleState();
  cs.promptOwed = 0;
  if (cs.cmdbuffstat == 0) {
    cs.cmdbuffstat = 1;
    return;
  }
  // A running script's statements draw no prompt: the console's comes when it ends or stops.
  if (!readingConsole()) {
    cs.promptOwed = 1;
    return;
  }
  promptForCommand();
}

namespace {
// Holds the command whose statement called readline while the line is typed, and lets it go
// however the key loop is left: a Ctrl-C there abandons the command, its rest unread.
struct HeldCommandScope {
  explicit HeldCommandScope(const ConsoleCommand& c) { consoleState().heldCommand = c; }
  ~HeldCommandScope() { consoleState().heldCommand = ConsoleCommand{}; }
  HeldCommandScope(const HeldCommandScope&) = delete;
  HeldCommandScope& operator=(const HeldCommandScope&) = delete;
};
}  // namespace

char* getLine(const char* prompt, int* start, int* last) {
  auto& vs = persistent().vscr;
  auto& cmd = consoleState().cmd;
  int startCol;
  if (prompt) {
    xOpenLine(0, "%s", prompt);
    vs.currentLine->type = VS_INPUT_LINE;
    startCol = vs.currentLine->length;
  } else {
    addlnbrk(0, VS_INPUT_LINE, 0);
    startCol = VS_PREFIX_LEN;
  }
  vsline* l = vs.currentLine;
  // Statements typed after the call on the command's lines run once the line is in, read from
  // where the parser stopped: the input line takes the command's place only while it is typed.
  // (Taken once the input line is made: the empty line Enter left below the command may have
  // become it, and the command then ends on the line above.)
  const bool restUnread = cmd.ready && commandTextUnread();
  const ConsoleCommand calling = cmd;
  l->length = startCol;
  forgetLayout(l);
  vs.cursorCol = startCol;
  cmd.first = cmd.last = cmd.readLine = cmd.cursorLine = l;
  cmd.readCol = cmd.cursorCol = startCol;
  {
    HeldCommandScope held(restUnread ? calling : ConsoleCommand{});
    ReadingInputScope reading;
    grabLine();
  }
  if (start) *start = startCol;
  if (last) *last = l->length - 1;
  cmd.readCol = l->length;
  if (restUnread) {
    cmd.first = calling.first;
    cmd.last = calling.last;
    cmd.readLine = calling.readLine;
    cmd.readCol = calling.readCol;
    cmd.ready = 1;
  }
  return l->text;
}
