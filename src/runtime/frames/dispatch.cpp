// Running the current frame from a given node, and a call's filled frame.
#include "runtime/frames/dispatch.h"
#include "values/construct.h"

void exec_func() { runDispatchLoop(); }

Matrix* getTreeVal(PcNode* node) {
  persistent().top->pc = node;
  exec_func();
  return theNullMat();
}

Matrix* runCallFrame(FuncRec* f, CallFrame* fr, Matrix* parent, bool result) {
  return runFrame(f, fr, parent, result);
}
