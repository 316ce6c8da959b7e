// The command loop: one command at a time, with the sweep after every command and error.
#include <cstdint>
#include <new>
#include <stdexcept>
#include "console/direct_screen.h"
#include "console/editor.h"
#include "console/screen.h"
#include "runtime/exec/exec.h"
#include "core/exits.h"
#include "runtime/exec/repl.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/input.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {
// What a failed or interrupted command leaves behind is swept here.
void recoverCommandLoop() {
  // Screen mode draws no prompt and takes no keys but on a command line: a failure there would
  // leave a blank window that nothing typed reaches, so the console takes its window back.
  leaveScreenModeIfOn();
  recycleCompileState();
  dumpFuncStack();
  cleanTempMats();
  endAllTryProtection();
}

// A command refused while it was read ran nothing: the names it brought into the command line
// go with it, so that none is left behind without a value.
PcNode* readCommandOrForgetItsNames() {
  const bool commandLine = !persistent().top->func;
  const uint32_t known = static_cast<uint32_t>(ctVarCount());
  try {
    return buildPcTree();
  } catch (...) {
    recycleCompileState();
    if (commandLine && static_cast<uint32_t>(ctVarCount()) > known) {
      forgetCommandLineNames(known);
      forgetNamedSlots(persistent().top->vars, known);
    }
    throw;
  }
}

void processCmd() {
  recycleCompileState();
  dumpFuncStack();
  sweepTempMats();
  setCmdBuffStat();
  PcNode* head = readCommandOrForgetItsNames();
  writeCmdHist();
  openCommandBuffers();
  runCommandTree(head);
  // Each statement of a typed line is read and run apart; the pools' room follows the whole line,
  // given back as it ends, so that a loop's records freed by the statement after it serve the
  // same line typed again.
  if (readingConsole() && !commandTextUnread()) cleanTempMats();
}
}  // namespace

void serviceStep() {
  try {
    try {
      pollInterrupt();
      processCmd();
    } catch (const std::bad_alloc&) {
      allocFailed(kAllocSizeUnknown);  // a container's request failed: the ordinary error, not the end
    } catch (const std::length_error&) {
      allocFailed(kAllocSizeUnknown);
    }
  } catch (const CommandLoopJump& jump) {
    // An error lets a script go on with its next statement; Ctrl-C stops every script and the
    // rest of the typed line, which would otherwise run as a command of its own.
    if (jump.interrupted) {
      resetFileList();
      dropUnreadCommandText();
      noteInterruptEchoed();
    }
    recoverCommandLoop();
  } catch (const XexJump&) {
    recoverCommandLoop();
  } catch (const std::bad_alloc&) {
    // The system refused even an error's message its few bytes: the command ends as at any
    // error, and the failure is told once that has given back what the command held.
    recoverCommandLoop();
    tellUntoldAllocFailure(true);
  }
  tellUntoldAllocFailure();
  // Between a script's statements the window is drawn only when something changed it: a full
  // drawing of an unchanged window cost more than most statements. The console's next read
  // draws it whole again before it waits.
  freshScr(!readingConsole());
}

void service() {
  installInterruptHandler();
  for (;;) serviceStep();
}
