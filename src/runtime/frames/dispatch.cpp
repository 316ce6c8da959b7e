// Running the current frame from a given node, and a call's filled frame.
#include "runtime/frames/dispatch.h"

void runCommandTree(PcNode* node) {
  // A library run noted while the command was read (a constant folded) is no part of its run.
  g_libraryRan = false;
  persistent().top->pc = node;
  runDispatchLoop();
}

Value* runCallFrame(FuncRec* f, CallFrame* fr, Value* parent, bool result) {
  return runFrame(f, fr, parent, result);
}
