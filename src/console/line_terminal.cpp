// The terminal of plain lines, for a terminal that cannot move its cursor (TERM=dumb): the
// terminal's own line discipline reads and echoes what is typed, and the console writes each
// of its lines once, in order (screen.cpp); nothing is drawn at a place.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "console/terminal.h"
#include "platform/process_signals.h"

namespace {

class LineTerminal : public Terminal {
 public:
  void start() override {
    if (out_) return;
    out_ = consoleOutput();
    keepTerminalModes(fileno(out_));
  }
  void end() override {
    if (out_) fflush(out_);
  }

  int rows() override { return 24; }
  int cols() override {
    winsize w{};
    if (out_ && ioctl(fileno(out_), TIOCGWINSZ, &w) == 0 && w.ws_col >= 20) return w.ws_col;
    const char* columns = getenv("COLUMNS");
    int c = columns ? atoi(columns) : 0;
    return c >= 20 && c <= 1000 ? c : 80;
  }

  int getKey() override {
    fflush(out_);
    for (;;) {
      if (!pushed_.empty()) {
        int k = pushed_.back();
        pushed_.pop_back();
        return k;
      }
      int c = readByte();
      if (c < 0) return c;
      // The line discipline echoed an arrow's or function key's sequence already; the command
      // gets none of its bytes.
      if (c == 27) {
        skipEscapeSequence();
        continue;
      }
      if (c == '\n') return 13;  // the line discipline's Enter
      return c;
    }
  }
  void ungetKey(int key) override { pushed_.push_back(key); }

  // Nothing is drawn at a place; the console writes its lines through writeLineText.
  void erase() override {}
  void clearLine(int) override {}
  void drawText(int, int, const char*, int, int) override {}
  void moveCursor(int, int) override {}
  void refresh() override {
    if (out_) fflush(out_);
  }
  bool keyWaiting() override {
    if (!pushed_.empty()) return true;
    int n = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &n) == 0 && n > 0;
  }

  bool linesOnly() override { return true; }
  void writeLineText(const char* text, size_t n, bool lineEnd) override {
    if (!out_) return;
    if (n) fwrite(text, 1, n, out_);
    if (lineEnd) fputc('\n', out_);
  }

 private:
  // A byte of input, -1 for a read a signal broke off (Ctrl-C), or the end of the input: the
  // end of the file (Ctrl-D at the start of a line) or a read that keeps failing.
  int readByte() {
    unsigned char c;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) {
      failedReads_ = 0;
      return c;
    }
    if (n < 0 && errno == EINTR) return -1;
    return n == 0 || ++failedReads_ >= 2 ? KEY_CODE_INPUT_ENDED : -1;
  }

  // "ESC [ ... final" or "ESC O final": the bytes up to the final one, which ends the sequence.
  void skipEscapeSequence() {
    int c = readByte();
    if (c != '[' && c != 'O') {
      if (c >= 0) pushed_.push_back(c == '\n' ? 13 : c);
      return;
    }
    for (int k = 0; k < 16; ++k) {
      c = readByte();
      if (c < 0 || (c >= 0x40 && c <= 0x7e)) return;
    }
  }

  FILE* out_ = nullptr;
  int failedReads_ = 0;
  std::vector<int> pushed_;
};

}  // namespace

Terminal* lineTerminal() {
  static LineTerminal terminal;
  return &terminal;
}
