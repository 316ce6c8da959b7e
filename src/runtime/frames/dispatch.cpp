// Running the current frame from a given node, and a call's filled frame.
#include "runtime/frames/dispatch.h"

void exec_func() { runDispatchLoop(); }

void runCommandTree(PcNode* node) {
  persistent().top->pc = node;
  exec_func();
}

Value* runCallFrame(FuncRec* f, CallFrame* fr, Value* parent, bool result) {
  return runFrame(f, fr, parent, result);
}
