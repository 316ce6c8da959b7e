// A variable or literal operand read as a double where it stands, without a call.
#pragma once
#include "runtime/frames/variables.h"
#include "frontend/tree.h"
#include "values/matrix.h"

// False when the node is neither, or holds anything but a real scalar.
inline bool readScalarLeaf(const PcNode* n, double* x) {
  if (n->opcode == OP_VAR) {
    const Matrix* v = getVarMat(n->value);
    if (v->l2type != L2_REAL_SCALAR) return false;
    *x = v->rdata[0];
    return true;
  }
  if (n->opcode == OP_LITERAL && n->literal->l2type == L2_REAL_SCALAR) {
    *x = n->literal->rdata[0];
    return true;
  }
  return false;
}
