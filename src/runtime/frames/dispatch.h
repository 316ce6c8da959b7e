// Running frames: the threaded-code loop of the current frame, and a call's frame run in place.
#pragma once
#include "core/exits.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/funcrec.h"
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
    persistent().top->pc = p->next;
  } else {
    p->fn(p);
  }
}
// Runs the current frame until its next node is none; the frame is read again before every
// step, since a node may switch it. Inline for the call path, which runs it in place.
inline void runDispatchLoop() {
  for (;;) {
    pollInterrupt();
    PcNode* p = persistent().top->pc;
    if (!p) return;
    dispatchNode(p);
  }
}
// Makes node the current frame's next node and runs the frame (a command's tree, at the top
// frame); what the command makes is in its variables and on the screen, not returned.
void runCommandTree(PcNode* node);

// A body of one statement runs it without entering the loop; the statement list it stands in
// would leave no next node.
[[gnu::always_inline]] inline Value* runFrame(FuncRec* f, CallFrame* fr, Value* parent, bool result) {
  FuncCode* c = f->code;
  fr->func = f;
  fr->pc = c->code;
  fr->parent = parent;
  pushFrame(fr);
  if (PcNode* s = c->single) {
    pollInterrupt();
    s->fn(s);
    persistent().top->pc = nullptr;
  } else {
    runDispatchLoop();  // here rather than behind a call of its own
  }
  Value* r = popFrame(slotCount(c));
  return result ? r : theEmptyMat();
}
