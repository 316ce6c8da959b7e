// Running the current frame from a given node.
#include "runtime/frames/dispatch.h"
#include "values/construct.h"

void exec_func() { runDispatchLoop(); }

Matrix* getTreeVal(PcNode* node) {
  frameState().top->pc = node;
  exec_func();
  return theNullMat();
}
