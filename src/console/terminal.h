// The one seam between the console and a real terminal: keys in, drawn text out.
#pragma once
#include <cstddef>
#include <cstdio>

// Key codes the line editor acts on (the curses values).
constexpr int KEY_CODE_DOWN = 258;
constexpr int KEY_CODE_UP = 259;
constexpr int KEY_CODE_LEFT = 260;
constexpr int KEY_CODE_RIGHT = 261;
constexpr int KEY_CODE_BACKSPACE = 263;
constexpr int KEY_CODE_DELETE = 330;
constexpr int KEY_CODE_SCROLL_FORWARD = 336;  // Shift+Down where the terminal sends it
constexpr int KEY_CODE_SCROLL_BACK = 337;     // Shift+Up
constexpr int KEY_CODE_PAGE_DOWN = 338;
constexpr int KEY_CODE_PAGE_UP = 339;
constexpr int KEY_CODE_RESIZE = 410;
// What getKey gives when the terminal's input has ended or fails for good: no key will come.
constexpr int KEY_CODE_INPUT_ENDED = -2;

// Drawing attributes, independent of curses: a colour pair in the low byte, bold as a flag.
constexpr int TERM_ATTR_PAIR_MASK = 0xff;
constexpr int TERM_ATTR_BOLD = 0x100;
constexpr int TERM_ATTR_REVERSE = 0x200;
constexpr int termAttr(int pair, bool bold = false) {
  return (pair & TERM_ATTR_PAIR_MASK) | (bold ? TERM_ATTR_BOLD : 0);
}
// The console's plain text: the window background pair.
constexpr int TERM_PAIR_PLAIN = 14;

// Foreground colours of pairs (the eight colours every colour terminal has).
enum TermColour : short {
  TERM_BLACK = 0, TERM_RED = 1, TERM_GREEN = 2, TERM_YELLOW = 3,
  TERM_BLUE = 4, TERM_MAGENTA = 5, TERM_CYAN = 6, TERM_WHITE = 7
};
// The terminal's line-drawing characters, for boxes.
enum class TermGlyph { HLINE, VLINE, ULCORNER, LLCORNER, LRCORNER, URCORNER };

class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual void start() = 0;      // take the terminal: raw keys, no echo, keypad, colours
  virtual void end() = 0;        // give the terminal back as it was
  virtual int rows() = 0;
  virtual int cols() = 0;
  virtual int getKey() = 0;      // blocking; -1 on a failed read, KEY_CODE_INPUT_ENDED at the end
  virtual void ungetKey(int key) = 0;
  virtual void erase() = 0;
  virtual void clearLine(int row) = 0;
  // n bytes of text as the terminal shows them (console/glyphs.h): UTF-8 when the terminal
  // shows it, else ASCII; the caller keeps them within the row.
  virtual void drawText(int row, int col, const char* text, int n, int attr) = 0;
  virtual void moveCursor(int row, int col) = 0;
  virtual void refresh() = 0;
  // Whether the terminal shows UTF-8 text (its locale's character set); else only ASCII.
  virtual bool showsUtf8() { return false; }

  // Direct drawing by scripts in screen mode; the console's own drawing does not use these.
  virtual void setCursorVisible(bool) {}
  virtual int pollKey() { return -1; }  // a waiting key, or -1 at once when there is none
  // Whether more input waits to be read (a paste, keys typed ahead); it is not taken.
  virtual bool keyWaiting() { return false; }
  virtual void definePair(int, TermColour) {}  // foreground on black
  virtual void drawGlyph(int, int, TermGlyph, int) {}
  virtual void cursorPosition(int* row, int* col) { *row = *col = 0; }

  // A terminal of plain lines cannot move its cursor: the console writes each of its lines
  // once, in order, through writeLineText, and draws nothing at a place.
  virtual bool linesOnly() { return false; }
  virtual void writeLineText(const char*, size_t, bool /*lineEnd*/) {}
  // What the terminal had to say as it started (a description it fell back to), shown once.
  virtual const char* startNotice() { return ""; }
};

// The terminal the console uses: unless a test installed another, the curses one, or the one
// of plain lines where the terminal's description cannot move the cursor.
Terminal* currentTerminal();
void setTerminal(Terminal* t);
Terminal* cursesTerminal();
Terminal* lineTerminal();
// Whether the terminal's description (TERM) moves the cursor; an unknown or missing one counts
// as one that does, since the curses terminal falls back to a description that works.
bool descriptionDrawsScreens();
// The stream the console writes to: standard output when it is a terminal, else the
// controlling terminal (a session's output redirected to a file). When there is none the
// program says why on standard error and ends with status 1.
FILE* consoleOutput();
