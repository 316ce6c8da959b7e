// The terminal over ncurses: the only file of the system that talks to curses.
#include <curses.h>
#include <term.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "console/glyphs.h"
#include "console/terminal.h"
#include "platform/process_signals.h"

// The editor's key codes are the curses values, so keys pass through unchanged.
static_assert(KEY_CODE_PAGE_UP == KEY_PPAGE && KEY_CODE_PAGE_DOWN == KEY_NPAGE);
static_assert(KEY_CODE_SCROLL_BACK == KEY_SR && KEY_CODE_SCROLL_FORWARD == KEY_SF);

namespace {

// Foreground of the console's colour pairs 1 to 25, all on black (pair 0 is the terminal's own).
constexpr short PAIR_FOREGROUND[26] = {
    COLOR_WHITE,                                                    // 0
    COLOR_BLUE,    COLOR_MAGENTA, COLOR_GREEN, COLOR_BLUE,  COLOR_BLUE,  // 1-5
    COLOR_BLUE,    COLOR_CYAN,    COLOR_MAGENTA, COLOR_RED, COLOR_RED,   // 6-10
    COLOR_RED,     COLOR_RED,     COLOR_GREEN, COLOR_WHITE, COLOR_RED,   // 11-15
    COLOR_WHITE,   COLOR_RED,     COLOR_MAGENTA, COLOR_MAGENTA, COLOR_MAGENTA,  // 16-20
    COLOR_MAGENTA, COLOR_MAGENTA, COLOR_GREEN, COLOR_GREEN, COLOR_GREEN,  // 21-25
};

// The terminal's character set is the environment's (LC_ALL, LC_CTYPE or LANG) when that is
// UTF-8. Any other keeps the C locale: the terminal is then sent ASCII alone, and the C library
// reads bytes as it always has. Only the character type is taken: numbers keep the C format.
bool takeUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
  std::setlocale(LC_CTYPE, "C");
  return false;
}

// What a signal that ends the program writes before the shell's modes come back, as endwin would:
// plain attributes, a visible cursor, the keypad's own codes off, the main screen again.
std::string undoSequence() {
  std::string s;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* seq = tigetstr(cap);
    if (seq && seq != reinterpret_cast<const char*>(-1)) s += seq;
  }
  return s;
}

// Descriptions every terminal emulator understands, for a TERM that is missing or unknown here.
constexpr const char* kFallbackDescriptions[] = {"vt100", "ansi"};

// Whether the description loads, and whether it moves the cursor.
bool describes(const char* name, bool* movesCursor) {
  int err = 0;
  if (setupterm(name, STDOUT_FILENO, &err) != OK) return false;
  const char* cup = tigetstr("cup");
  *movesCursor = cup && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  return true;
}

// The screen over TERM's description, or over the first fallback that loads, with a notice that
// says which; none when no description loads.
// Only a description known to load goes to newterm: a failed newterm keeps what it allocated.
SCREEN* openScreen(FILE* out, std::string* notice) {
  const char* term = getenv("TERM");
  bool moves = true;
  if (term && *term && describes(term, &moves)) return newterm(term, out, stdin);
  for (const char* name : kFallbackDescriptions) {
    if (!describes(name, &moves) || !moves) continue;
    *notice = term && *term ? "terminal type '" + std::string(term) + "' is not known here; using '" + name + "'"
                            : std::string("terminal type not set (TERM); using '") + name + "'";
    return newterm(name, out, stdin);
  }
  return nullptr;
}

// Ctrl-S and Ctrl-Q are the editor's keys, not the terminal's flow control: it goes off while
// the console reads, kept as curses' program mode so that a return from a suspension or a shell
// command keeps it off; curses gives the shell its own modes back at the end and on suspension.
void leaveFlowControlKeysToEditor(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0 || !(modes.c_iflag & IXON)) return;
  modes.c_iflag &= ~tcflag_t{IXON};
  if (tcsetattr(fd, TCSANOW, &modes) == 0) def_prog_mode();
}

class CursesTerminal : public Terminal {
 public:
  void start() override {
    // A second start (after the direct screen gave the terminal back) resumes curses.
    if (!started_) {
      utf8_ = takeUtf8Locale();
      FILE* out = consoleOutput();
      keepTerminalModes(fileno(out));
      ttyFd_ = fileno(out);
      SCREEN* screen = openScreen(out, &notice_);
      if (!screen) {
        fprintf(stderr, "velmo: no terminal description can be loaded (TERM=%s)\n", getenv("TERM") ? getenv("TERM") : "");
        exit(1);
      }
      set_term(screen);
    } else {
      wrefresh(stdscr);
    }
    started_ = true;
    if (has_colors()) {
      start_color();
      for (short p = 1; p < 26 && p < COLOR_PAIRS; ++p) init_pair(p, PAIR_FOREGROUND[p], COLOR_BLACK);
    }
    wbkgd(stdscr, COLOR_PAIR(TERM_PAIR_PLAIN));
    keypad(stdscr, TRUE);
    nonl();
    cbreak();
    noecho();
    leaveFlowControlKeysToEditor(ttyFd_);
    holdTerminal(undoSequence().c_str());
  }

  void end() override {
    if (started_ && !isendwin()) endwin();
    releaseTerminal();
  }

  int rows() override { return getmaxy(stdscr); }
  int cols() override { return getmaxx(stdscr); }

  int getKey() override {
    errno = 0;
    int k = wgetch(stdscr);
    if (k == ERR) return failedRead();
    failedReads_ = 0;
    // Terminals differ in what their Backspace and keypad Enter send; the editor sees one code.
    if (k == 127 || k == 8) return KEY_CODE_BACKSPACE;
    if (k == KEY_ENTER) return 13;
    return k;
  }

  void ungetKey(int key) override { ungetch(key); }
  void erase() override { werase(stdscr); }

  void clearLine(int row) override {
    if (row < 0 || row >= rows()) return;
    wmove(stdscr, row, 0);
    wclrtoeol(stdscr);
  }

  void drawText(int row, int col, const char* text, int n, int attr) override {
    int width = cols();
    if (row < 0 || row >= rows() || col >= width || n <= 0) return;
    // Cut by columns at the window's edge; control characters, which would move the curses
    // cursor, go as blanks.
    buf_.clear();
    int first = std::max(col, 0);
    if (asciiOnly(text, n)) {
      // A byte a column.
      int skip = first - col;
      if (skip >= n) return;
      buf_.assign(text + skip, static_cast<size_t>(std::min(n - skip, width - first)));
      for (char& c : buf_)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    } else {
      // A glyph at a time: no byte reaches curses but as a glyph shows it (console/glyphs.h).
      first = -1;
      for (long long k = 0; k < n;) {
        Glyph g = glyphAt(text, k, n, utf8_);
        if (col + g.width > width) break;
        if (col >= 0) {
          if (first < 0) first = col;
          appendGlyphText(buf_, text + k, g);
        }
        col += g.width;
        k += g.bytes;
      }
      if (first < 0) return;
    }
    attr_t a = COLOR_PAIR(attr & TERM_ATTR_PAIR_MASK);
    if (attr & TERM_ATTR_BOLD) a |= A_BOLD;
    if (attr & TERM_ATTR_REVERSE) a |= A_REVERSE;
    wattrset(stdscr, a);
    mvwaddnstr(stdscr, row, first, buf_.data(), static_cast<int>(buf_.size()));
    wattrset(stdscr, COLOR_PAIR(TERM_PAIR_PLAIN));
  }

  void moveCursor(int row, int col) override {
    int r = std::clamp(row, 0, std::max(rows() - 1, 0));
    int c = std::clamp(col, 0, std::max(cols() - 1, 0));
    wmove(stdscr, r, c);
  }

  void refresh() override { wrefresh(stdscr); }
  bool showsUtf8() override { return utf8_; }
  const char* startNotice() override { return notice_.c_str(); }

  void setCursorVisible(bool on) override { curs_set(on ? 1 : 0); }

  // Only this read does not wait: the console's key loop keeps blocking between keys.
  int pollKey() override {
    nodelay(stdscr, TRUE);
    int k = wgetch(stdscr);
    nodelay(stdscr, FALSE);
    return k == ERR ? -1 : k;
  }

  // curses reads its input a byte at a time, so what waits is on the descriptor; a key curses
  // holds back (one given back) only makes the next drawing come a key early.
  bool keyWaiting() override {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }

  void definePair(int pair, TermColour fg) override {
    if (has_colors() && pair > 0 && pair < COLOR_PAIRS) init_pair(static_cast<short>(pair), fg, COLOR_BLACK);
  }

  void drawGlyph(int row, int col, TermGlyph g, int attr) override {
    if (row < 0 || row >= rows() || col < 0 || col >= cols()) return;
    chtype ch = ACS_HLINE;
    switch (g) {
      case TermGlyph::HLINE: ch = ACS_HLINE; break;
      case TermGlyph::VLINE: ch = ACS_VLINE; break;
      case TermGlyph::ULCORNER: ch = ACS_ULCORNER; break;
      case TermGlyph::LLCORNER: ch = ACS_LLCORNER; break;
      case TermGlyph::LRCORNER: ch = ACS_LRCORNER; break;
      case TermGlyph::URCORNER: ch = ACS_URCORNER; break;
    }
    chtype a = COLOR_PAIR(attr & TERM_ATTR_PAIR_MASK);
    if (attr & TERM_ATTR_BOLD) a |= A_BOLD;
    if (attr & TERM_ATTR_REVERSE) a |= A_REVERSE;
    mvwaddch(stdscr, row, col, ch | a);
  }

  void cursorPosition(int* row, int* col) override {
    int r, c;
    getyx(stdscr, r, c);
    *row = r;
    *col = c;
  }

 private:
  // A signal (Ctrl-C) breaks a read off and the next one waits again. An input at its end (a
  // pipe or file that ran out, a terminal hung up) fails again at once, with no signal: two such
  // failures in a row are its end, so that the key loop does not spin on it.
  int failedRead() {
    if (errno == EINTR) {
      failedReads_ = 0;
      return -1;
    }
    return ++failedReads_ >= 2 ? KEY_CODE_INPUT_ENDED : -1;
  }

  bool started_ = false;
  int ttyFd_ = -1;  // the terminal curses draws on
  bool utf8_ = false;
  std::string notice_;
  int failedReads_ = 0;
  std::string buf_;
};

}  // namespace

bool descriptionDrawsScreens() {
  const char* term = getenv("TERM");
  bool moves = true;
  if (term && *term && describes(term, &moves)) return moves;
  // Unknown here: curses starts over a fallback, which moves the cursor; with none at all only
  // plain lines are left.
  for (const char* name : kFallbackDescriptions)
    if (describes(name, &moves) && moves) return true;
  return false;
}

Terminal* cursesTerminal() {
  static CursesTerminal terminal;
  return &terminal;
}
