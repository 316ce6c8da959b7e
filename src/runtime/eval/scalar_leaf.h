// A variable, literal or global operand read as a double where it stands, without a call, and a
// position read from a double.
#pragma once
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "frontend/tree.h"
#include "values/matrix.h"

// A position 1..bound as the general route reads it, truncated toward zero: its 0-based index.
inline bool positionIn(double x, uint32_t bound, size_t* k) {
  if (!(x >= 1.0 && x < static_cast<double>(bound) + 1.0)) return false;
  *k = static_cast<size_t>(x) - 1;
  return true;
}

// False when the node is neither, or holds anything but a real scalar.
inline bool readScalarLeaf(const PcNode* n, double* x) {
  if (n->opcode == OP_VAR) {
    const Value* v = getVarMat(n->value);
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

// The global of that index when it holds a real scalar, read as it stands, as the general route
// reads it; false for any other kind.
inline bool readGlobalNumber(int index, double* x) {
  const Value* v = getGv(index);
  if (v->l2type != L2_REAL_SCALAR) return false;
  *x = v->rdata[0];
  return true;
}
