// A variable, literal or global operand read as a double where it stands, without a call, and a
// position read from a double.
#pragma once
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "frontend/tree.h"
#include "values/convert.h"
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

// Element i (or i, j) of the matrix the global of that index holds, read where it lies as the
// general route reads it: of a real matrix or scalar, or one index of a range; false for any
// other kind or a position outside.
inline bool readGlobalElement(int index, double i, double* x) {
  const Value* m = getGv(index);
  size_t k;
  if (m->l2type == L2_REAL_MATRIX || m->l2type == L2_REAL_SCALAR) {
    if (!positionIn(i, m->len, &k)) return false;
    *x = m->rdata[k];
    return true;
  }
  if (m->l2type != L2_RANGE || !positionIn(i, m->len, &k)) return false;
  *x = static_cast<double>(rangeEntry(m, k));
  return true;
}
inline bool readGlobalElement(int index, double i, double j, double* x) {
  const Value* m = getGv(index);
  size_t r, c;
  if ((m->l2type != L2_REAL_MATRIX && m->l2type != L2_REAL_SCALAR) || !positionIn(i, m->nrows, &r) ||
      !positionIn(j, m->ncols, &c))
    return false;
  *x = m->rdata[r * m->ncols + c];
  return true;
}

// The global of that index when it holds a real scalar, read as it stands, as the general route
// reads it; false for any other kind.
inline bool readGlobalNumber(int index, double* x) {
  const Value* v = getGv(index);
  if (v->l2type != L2_REAL_SCALAR) return false;
  *x = v->rdata[0];
  return true;
}
