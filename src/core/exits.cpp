// Non-local exits: run-time and parse errors, the interrupt, and exception kinds.
#include "core/exits.h"
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include "core/output.h"
#include "core/fold_guard.h"
#include "platform/process_signals.h"

volatile std::sig_atomic_t g_interruptPending = 0;
bool g_libraryRan = false;
ExitHooks exitHooks = {};

namespace {
// Kinds live for the session; each record keeps its address, which try statements hold.
std::vector<std::unique_ptr<Xex>>& kinds() {
  static std::vector<std::unique_ptr<Xex>> all;
  return all;
}

Xex* newXex(int symbol) { return new Xex{symbol, 0}; }
}  // namespace

// The terminal is given back first, so that a file named as lost is read on it.
void exitProgram() {
  if (exitHooks.finish) exitHooks.finish();
  int lost = exitHooks.writeOutFiles ? exitHooks.writeOutFiles() : 0;
  std::exit(lost ? 1 : 0);
}

int findXexId(int symbol) {
  auto& all = kinds();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->name == symbol) return static_cast<int>(i);
  all.emplace_back(newXex(symbol));
  return static_cast<int>(all.size() - 1);
}

Xex* getXex(int id) { return kinds()[static_cast<size_t>(id)].get(); }

void endAllTryProtection() {
  for (auto& x : kinds()) x->trydepth = 0;
}

void xAbort(const char* msg) {
  // An error of a fold run while the command is read is the command's own, met when it runs.
  refuseFoldOutput();
  if (msg) xMesg("%s", msg);
  // Every run-time error is of kind "anything" (id 0); a protecting try takes it silently.
  if (!kinds().empty() && getXex(0)->trydepth > 0) throw XexJump{0};
  printErrorMesg();
  throw CommandLoopJump{};
}

void parseErrorExit() {
  if (exitHooks.recordCommand) exitHooks.recordCommand();
  throw CommandLoopJump{};
}

void parseRestart() { throw CommandLoopJump{}; }

// The handler only records the interrupt; the loops take it where no record is half-updated.
static void intHandler(int) { g_interruptPending = 1; }

void installInterruptHandler() {
  struct sigaction sa {};
  sa.sa_handler = intHandler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked key read returns so the flag is seen at once
  sigaction(SIGINT, &sa, nullptr);
}

namespace {
// The polls a raised interrupt still lets by; 0 but in the tests that ask for a counted poll.
uint64_t pollsToPass = 0;
}  // namespace

bool interruptArrives() {
  if (pollsToPass == 0) return true;
  --pollsToPass;
  return false;
}

void raiseInterruptAfterPolls(uint64_t passed) {
  pollsToPass = passed;
  g_interruptPending = 1;
}

void clearInterrupt() {
  pollsToPass = 0;
  g_interruptPending = 0;
  g_libraryRan = false;
}

// A hang-up or termination raised the flag: the program ends here, between records, as the
// exit command ends it, every file's buffer written out, and then by the signal.
void takeInterrupt() {
  if (endRequested()) {
    if (exitHooks.finish) exitHooks.finish();
    if (exitHooks.writeOutFiles) exitHooks.writeOutFiles();
    fflush(nullptr);
    endAsRequested();
  }
  clearInterrupt();
  throw CommandLoopJump{true};
}
