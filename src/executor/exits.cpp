// Non-local exits: run-time and parse errors, the interrupt, and exception kinds.
#include "executor/exits.h"
#include <csignal>
#include "console/console.h"
#include "console/editor.h"
#include "values/memory.h"
#include "values/vector.h"

volatile std::sig_atomic_t g_interruptPending = 0;

namespace {
Vector* xexvec = nullptr;
}

Xex* newXex(int symbol) {
  Xex* x = static_cast<Xex*>(m_malloc(sizeof(Xex)));
  x->name = symbol;
  x->trydepth = 0;
  return x;
}

int findXexId(int symbol) {
  if (!xexvec) xexvec = newVector(8);
  for (uint32_t i = 0; i < xexvec->count; ++i)
    if (static_cast<Xex*>(elementAt(xexvec, i))->name == symbol) return static_cast<int>(i);
  return static_cast<int>(addElement(xexvec, newXex(symbol)));
}

Xex* getXex(int id) { return static_cast<Xex*>(elementAt(xexvec, static_cast<uint32_t>(id))); }

void endAllTryProtection() {
  if (!xexvec) return;
  for (uint32_t i = 0; i < xexvec->count; ++i) static_cast<Xex*>(elementAt(xexvec, i))->trydepth = 0;
}

void xAbort(const char* msg) {
  if (msg) xMesg("%s", msg);
  // Every run-time error is of kind "anything" (id 0); a protecting try takes it silently.
  if (xexvec && xexvec->count > 0 && getXex(0)->trydepth > 0) throw XexJump{0};
  printErrorMesg();
  throw CommandLoopJump{};
}

void parseError(const char* msg) {
  if (msg) xMesg("%s", msg);
  writeCmdHist();
  throw CommandLoopJump{};
}

void parseRestart() { throw CommandLoopJump{}; }

// The handler only records the interrupt; the loops take it where no record is half-updated.
void intHandler(int) { g_interruptPending = 1; }

void installInterruptHandler() {
  struct sigaction sa {};
  sa.sa_handler = intHandler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked key read returns so the flag is seen at once
  sigaction(SIGINT, &sa, nullptr);
}

void takeInterrupt() {
  g_interruptPending = 0;
  throw CommandLoopJump{true};
}
