// Running a built tree: the threaded-code loop of the current frame.
#pragma once
#include "core/exits.h"
#include "runtime/frames/funcstack.h"
#include "frontend/routines.h"
#include "frontend/tree.h"
#include "values/matrix.h"

// One step of a dispatch loop. A group of one plain statement, the commonest node there, runs
// its statement directly: the call through the group would be an indirect call whose target
// changes with every statement, which the processor mispredicts.
inline void dispatchNode(PcNode* p) {
  if (p->fn == pcOprn[OP_CMDLIST_1]) {
    PcNode* s = p->operands[0];
    s->fn(s);
    frameState().top->pc = p->next;
  } else {
    p->fn(p);
  }
}
// Runs the current frame until its next node is none; the frame is read again before every
// step, since a node may switch it. Inline for the call path, which runs it in place.
inline void runDispatchLoop() {
  for (;;) {
    pollInterrupt();
    PcNode* p = frameState().top->pc;
    if (!p) return;
    dispatchNode(p);
  }
}
void exec_func();
// Makes node the current frame's next node and runs the frame; returns the null value.
Matrix* getTreeVal(PcNode* node);

// Statement-level node operations: each sets the current frame's next node.
Matrix* execCmdList_1(PcNode* node);
Matrix* execCmdList_2(PcNode* node);
Matrix* execCmdList_3(PcNode* node);
Matrix* execCmdList_4(PcNode* node);
Matrix* execCmdList_5(PcNode* node);
Matrix* execCmdList_6(PcNode* node);
Matrix* execCmdList_7(PcNode* node);
Matrix* execCmdList_8(PcNode* node);
Matrix* execCmdList_9(PcNode* node);  // any number of statements
Matrix* execTGoto(PcNode* node);
Matrix* execFGoto(PcNode* node);
Matrix* execUGoto(PcNode* node);
Matrix* prepFor1aBlock(PcNode* node);
Matrix* prepFor1bBlock(PcNode* node);
Matrix* prepFor3Block(PcNode* node);
Matrix* execFor1aBlock(PcNode* node);
Matrix* execWhileLoop(PcNode* node);
Matrix* execUntilLoop(PcNode* node);
// The conditional jumps over a comparison of a variable with a literal or a variable.
void fillCompareJumps(PcOprn (&table)[2][2][kCompareOpcodes]);
Matrix* execFor1bBlock(PcNode* node);
Matrix* execFor3Block(PcNode* node);
Matrix* execSwitchBlock(PcNode* node);
// try: the body runs protected against its exception kind; a caught one runs the catch body.
Matrix* execTryBlock(PcNode* node);
// throw: to the innermost protecting try of its kind, else silently to the command loop.
Matrix* throwXex(PcNode* node);
