// The command loop: one command at a time, with the sweep after every command and error.
#include "console/editor.h"
#include "console/screen.h"
#include "executor/exec.h"
#include "core/exits.h"
#include "executor/repl.h"
#include "executor/funcstack.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/pools.h"

namespace {
// What a failed or interrupted command leaves behind is swept here.
void recoverCommandLoop() {
  throwVars();
  dumpFuncStack();
  cleanTempMats();
  endAllTryProtection();
}
}  // namespace

void processCmd() {
  throwVars();
  dumpFuncStack();
  cleanTempMats();
  setCmdBuffStat();
  PcNode* head = buildPcTree();
  writeCmdHist();
  getTreeVal(head);
}

void serviceStep() {
  try {
    pollInterrupt();
    processCmd();
  } catch (const CommandLoopJump&) {
    recoverCommandLoop();
  } catch (const XexJump&) {
    recoverCommandLoop();
  }
  freshScr();
}

void service() {
  installInterruptHandler();
  for (;;) serviceStep();
}
