// Non-local exits back to the command loop or to a try block, and the interrupt flag.
#pragma once
#include <csignal>
#include <cstddef>
#include <cstdint>

// Thrown to unwind to the command loop; the loop then sweeps frames, compile state and
// temporaries. Nothing else may catch it except to clean up and rethrow.
struct CommandLoopJump {
  bool interrupted = false;
};
// Thrown to the innermost active try block of an exception kind.
struct XexJump {
  int id;
};

// Run-time error exit: prints msg (may be null; raisers format into the error buffer first).
[[noreturn]] void xAbort(const char* msg);
// Parse error exit, after the message (parseFail, frontend/tree.h, writes it): records the
// command in the history and unwinds to the command loop.
[[noreturn]] void parseErrorExit();
// Abandons the command being typed: no message, no history entry.
[[noreturn]] void parseRestart();

// What the exits call above this layer, set at start-up by the console.
struct ExitHooks {
  void (*recordCommand)();  // puts the command that failed to parse into the history
  void (*finish)();         // gives the terminal back before the program ends
  // Writes out what the open files' buffers hold as the program ends, naming each file the
  // system refused on the standard error; the number of those.
  int (*writeOutFiles)();
};
extern ExitHooks exitHooks;
// Ends the program as the exit command does: the terminal given back, the files written out,
// status 0, or 1 when a file could not be.
[[noreturn]] void exitProgram();

// The interrupt handler only sets this flag; the loops poll it.
extern volatile std::sig_atomic_t g_interruptPending;
void installInterruptHandler();
[[noreturn]] void takeInterrupt();
// Whether a raised interrupt is taken at this poll. The flag alone decides, unless a test asked
// that the interrupt come at a counted poll: then the polls that see the flag let it by until
// the count runs out, so that where a command stops does not depend on how fast it runs.
bool interruptArrives();
inline bool interruptDue() { return g_interruptPending && interruptArrives(); }
// Raises the interrupt so that the poll after `passed` polls takes it (0: the next poll).
void raiseInterruptAfterPolls(uint64_t passed);
// Lowers a raised interrupt, counted or not.
void clearInterrupt();
inline void pollInterrupt() {
  if (interruptDue()) takeInterrupt();
}
// Library routines (linear algebra, Fourier transforms) run to their end once started: no poll
// reaches them. Each notes that it ran; when the operator or builtin that ran one returns with an
// interrupt raised meanwhile, the statement stops there, before it assigns or shows anything.
// A call that ran none (a readline, a pop) is not stopped once it has returned, so that what it
// took is not lost.
extern bool g_libraryRan;
inline void noteLibraryRun() { g_libraryRan = true; }
inline void stopIfInterruptedInLibrary() {
  if (!g_libraryRan) return;
  g_libraryRan = false;
  if (interruptDue()) takeInterrupt();
}
// The one poll period: a loop whose length a user controls polls once every kPollPeriod
// steps, a copy or fill once every kPollBytes bytes; either takes well under a millisecond.
constexpr uint32_t kPollPeriod = 4096;
constexpr size_t kPollBytes = size_t{kPollPeriod} * 256;
// An element-wise loop making a new result polls once every kPollStretch elements: a few
// nanoseconds each, so a stretch is a fraction of a millisecond and the loop stays vectorised.
constexpr size_t kPollStretch = kPollBytes / sizeof(double);
// Calls f(first, end) over [0, n) by stretches of kPollStretch elements, polling the interrupt
// between them. Only for a loop making a new result, which the sweep frees when the interrupt
// ends the statement: an operand written in place must not be left half written.
template <class F>
inline void forEachStretch(size_t n, F&& f) {
  for (size_t k0 = 0; k0 < n;) {
    const size_t k1 = n - k0 <= kPollStretch ? n : k0 + kPollStretch;
    f(k0, k1);
    k0 = k1;
    if (k0 < n) pollInterrupt();
  }
}
// out[k] = f(in[k]) for k < n, by stretches as above: out is a new result (or a copy of in).
template <class In, class Out, class F>
inline void mapByStretches(const In* in, Out* out, size_t n, F f) {
  forEachStretch(n, [&](size_t k0, size_t k1) {
    for (size_t k = k0; k < k1; ++k) out[k] = f(in[k]);
  });
}
// Polls at step 0 and every kPollPeriod steps after it.
inline void pollEvery(uint64_t step) {
  if (step % kPollPeriod == 0) pollInterrupt();
}

// Exception kinds: id 0 is "anything", which every run-time error is.
struct Xex {
  int name;      // symbol index
  int trydepth;  // try statements of this kind protecting their bodies
};
int findXexId(int symbol);
Xex* getXex(int id);
void endAllTryProtection();
