// Non-local exits back to the command loop or to a try block, and the interrupt flag.
#pragma once
#include <csignal>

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
// Parse error exit: prints msg (may be null), records the command in the history.
[[noreturn]] void parseError(const char* msg);
// Abandons the command being typed: no message, no history entry.
[[noreturn]] void parseRestart();

// What the exits call above this layer, set at start-up by the console.
struct ExitHooks {
  void (*recordCommand)();  // puts the command that failed to parse into the history
  void (*finish)();         // gives the terminal back before the program ends
};
extern ExitHooks exitHooks;

// The interrupt handler only sets this flag; the loops poll it.
extern volatile std::sig_atomic_t g_interruptPending;
void intHandler(int sig);
void installInterruptHandler();
[[noreturn]] void takeInterrupt();
inline void pollInterrupt() {
  if (g_interruptPending) takeInterrupt();
}

// Exception kinds: id 0 is "anything", which every run-time error is.
struct Xex {
  int name;      // symbol index
  int trydepth;  // try statements of this kind protecting their bodies
};
int findXexId(int symbol);
Xex* newXex(int symbol);
Xex* getXex(int id);
void endAllTryProtection();
