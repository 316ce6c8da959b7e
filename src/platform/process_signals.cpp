// Broken pipes and file-size limits ignored, and the terminal given back by every signal that ends the program.
#include "platform/process_signals.h"
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// What the handler gives back. Written before the console takes the terminal and read by a
// signal handler, so it is plain data and a flag the handler alone may clear.
struct HeldTerminal {
  int fd = -1;
  bool haveModes = false;
  termios modes{};
  char undo[256] = {};
  size_t undoLength = 0;
  volatile std::sig_atomic_t held = 0;
};
HeldTerminal terminal;

// Only calls that are safe in a signal handler: write and tcsetattr.
void giveTerminalBack() {
  if (!terminal.held) return;
  terminal.held = 0;
  int saved = errno;
  for (size_t done = 0; done < terminal.undoLength;) {
    ssize_t n = write(terminal.fd, terminal.undo + done, terminal.undoLength - done);
    if (n > 0) done += static_cast<size_t>(n);
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  if (terminal.haveModes) tcsetattr(terminal.fd, TCSANOW, &terminal.modes);
  errno = saved;
}

// SA_RESETHAND put the default back as the handler began, and SA_NODEFER lets the signal
// raised here through at once: the program ends as the signal would have ended it.
void endBySignal(int signal) {
  giveTerminalBack();
  raise(signal);
}

// The request to end, written by the handler alone; the flag it raises is the program's.
volatile std::sig_atomic_t requestedEnd = 0;
volatile std::sig_atomic_t* requestFlag = nullptr;

// A request is only noted: the program may be in the middle of any record. The handler stays
// (no SA_RESETHAND) so that a second request finds it and ends the program at once.
void requestEnd(int signal) {
  if (requestedEnd || !requestFlag) {
    std::signal(signal, SIG_DFL);
    endBySignal(signal);
    return;
  }
  requestedEnd = signal;
  *requestFlag = 1;
}

bool asksToEnd(int signal) { return signal == SIGHUP || signal == SIGTERM; }

// Signals whose default is to end the program. Those a fault raises run their handler on a
// stack of its own, so that one from a stack that ran out still gives the terminal back.
struct EndSignal {
  int signal;
  bool fault;
};
constexpr EndSignal kEndSignals[] = {
    {SIGHUP, false},  {SIGQUIT, false}, {SIGTERM, false}, {SIGUSR1, false}, {SIGUSR2, false},
    {SIGALRM, false}, {SIGXCPU, false}, {SIGVTALRM, false},
    {SIGSEGV, true},  {SIGBUS, true},   {SIGFPE, true},   {SIGILL, true},   {SIGABRT, true},
    {SIGTRAP, true},  {SIGSYS, true},
};

// The fault handler's stack; a handler needs little.
alignas(16) char faultStack[1 << 16];

bool handledAlready(int signal) {
  struct sigaction now {};
  if (sigaction(signal, nullptr, &now) != 0) return true;
  if (now.sa_flags & SA_SIGINFO) return now.sa_sigaction != nullptr;
  return now.sa_handler != SIG_DFL;
}

// A stack a sanitizer or the runtime set up already stays.
void useFaultStack() {
  stack_t now{};
  if (sigaltstack(nullptr, &now) == 0 && !(now.ss_flags & SS_DISABLE)) return;
  stack_t s{};
  s.ss_sp = faultStack;
  s.ss_size = sizeof faultStack;
  sigaltstack(&s, nullptr);
}

}  // namespace

void ignoreWriteSignals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void keepTerminalModes(int fd) {
  terminal.fd = fd;
  terminal.haveModes = isatty(fd) && tcgetattr(fd, &terminal.modes) == 0;
}

void holdTerminal(const char* undoBytes) {
  if (terminal.fd < 0) return;
  terminal.held = 0;  // the handler reads nothing half-written
  size_t n = undoBytes ? strlen(undoBytes) : 0;
  if (n > sizeof terminal.undo) n = 0;  // a part of a sequence would do worse than none
  if (n) memcpy(terminal.undo, undoBytes, n);
  terminal.undoLength = n;
  terminal.held = 1;
}

void releaseTerminal() { terminal.held = 0; }

int endRequested() { return requestedEnd; }

void endAsRequested() {
  int signal = requestedEnd ? requestedEnd : SIGTERM;
  std::signal(signal, SIG_DFL);
  giveTerminalBack();
  raise(signal);
  _exit(128 + signal);  // a signal blocked by the caller: the status still says which
}

void installEndSignalHandlers(volatile std::sig_atomic_t* stopFlag) {
  requestFlag = stopFlag;
  bool faultStackSet = false;
  for (const EndSignal& e : kEndSignals) {
    if (handledAlready(e.signal)) continue;
    if (e.fault && !faultStackSet) {
      useFaultStack();
      faultStackSet = true;
    }
    struct sigaction sa {};
    bool request = asksToEnd(e.signal);
    sa.sa_handler = request ? requestEnd : endBySignal;
    sigfillset(&sa.sa_mask);  // no other signal comes in while the terminal is given back
    sigdelset(&sa.sa_mask, e.signal);
    // No SA_RESTART: a blocked read returns, so the request is seen at once.
    sa.sa_flags = request ? SA_NODEFER : SA_RESETHAND | SA_NODEFER | (e.fault ? SA_ONSTACK : 0);
    sigaction(e.signal, &sa, nullptr);
  }
  atexit(giveTerminalBack);
}
