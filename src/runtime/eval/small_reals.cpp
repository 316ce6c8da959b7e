// Arithmetic over small real values computed in a few doubles on the stack: the n-body
// shape's d = p - q, v = v - d * (m * g), d * d' and sum(d .* d) make no record per operation.
#include "runtime/eval/small_reals.h"
#include <cmath>
#include <cstring>
#include <utility>
#include "kernels/elements/compensated.h"
#include "kernels/elements/vecelem.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "frontend/start_tables.h"
#include "values/builtin_record.h"
#include "values/kinds.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// A value read as it stands, where it lies: a real scalar, or a real matrix of a few elements (a
// one-element real matrix is a scalar's record, as every kernel makes it).
bool readSmall(const Value* v, SmallReal* out) {
  if (v->l2type != L2_REAL_SCALAR && (v->l2type != L2_REAL_MATRIX || v->len > kSmallRealMax || v->len < 2))
    return false;
  out->nrows = v->nrows;
  out->ncols = v->ncols;
  out->len = v->len;
  out->x = v->rdata;
  return true;
}

void scalarInto(SmallReal* out, double x) {
  out->nrows = out->ncols = out->len = 1;
  out->room[0] = x;
  out->x = out->room;
}

// The element-wise rules the kernels of + - .* keep for these kinds: two values of one shape
// element by element, a scalar with each element of the other; op(left, right) in that order.
template <class Op>
bool elementWise(const SmallReal& a, const SmallReal& b, SmallReal* out, Op op) {
  const SmallReal& shape = a.len == 1 ? b : a;
  if (a.len != 1 && b.len != 1 && (a.nrows != b.nrows || a.ncols != b.ncols)) return false;
  const uint32_t n = shape.len;
  const double *x = a.x, *y = b.x;
  double* r = out->room;
  if (a.len == 1) {
    for (uint32_t k = 0; k < n; ++k) r[k] = op(x[0], y[k]);
  } else if (b.len == 1) {
    for (uint32_t k = 0; k < n; ++k) r[k] = op(x[k], y[0]);
  } else {
    for (uint32_t k = 0; k < n; ++k) r[k] = op(x[k], y[k]);
  }
  out->nrows = shape.nrows;
  out->ncols = shape.ncols;
  out->len = n;
  out->x = r;
  return true;
}

// The builtin sum as started (skipnan 0) called with one argument.
bool isPlainSum(const PcNode* n) {
  // By the name's symbol: asked at every run, where comparing texts would cost more than the sum.
  const Bfunc* b = calledBuiltin(n);
  if (!b || b->name != startTables().SYMBOL_INDEX_SUM) return false;
  if (!b->attrValues || b->attrValues->count == 0) return true;
  const Value* skip = static_cast<const Value*>(elementAt(b->attrValues, 0));
  return skip->l2type == L2_INT_SCALAR && static_cast<const int32_t*>(skip->xdata)[0] == 0;
}

// The builtin sqrt called with one argument (the global may hold another function now).
bool isSqrt(const PcNode* n) {
  const Bfunc* b = calledBuiltin(n);
  return b && b->name == startTables().SYMBOL_INDEX_SQRT;
}

// A variable's value is read inline: most operands are one. A tree over numbers inside (the
// m * g of d * (m * g)) that gave a number before runs by its compiled steps, kept with its node
// (evalSmallReal compiles it), and only where they miss as a tree of small values.
inline bool evalOperand(const PcNode* n, SmallReal* out) {
  while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
  if (n->opcode == OP_VAR) return readSmall(getVarMat(n->value), out);
  double x;
  if (n->scalarCode && isScalarArithmetic(n->opcode) && evalScalarTree(n, &x)) {
    scalarInto(out, x);
    return true;
  }
  return evalSmallReal(n, out);
}

bool evalBoth(const PcNode* n, SmallReal* a, SmallReal* b) {
  return evalOperand(n->operands[0], a) && evalOperand(n->operands[1], b);
}

// f of each element of the value in out, written over its room (the elements may be there).
template <class F>
bool mapInRoom(SmallReal* out, F f) {
  for (uint32_t k = 0; k < out->len; ++k) out->room[k] = f(out->x[k]);
  out->x = out->room;
  return true;
}

// a op b for op (the opcode) +, -, .* or *, as evalSmallReal evaluates the node; false where
// the general route would not go element by element (or a row by a column).
bool combineSmallReals(uint32_t opcode, const SmallReal& a, const SmallReal& b, SmallReal* out) {
  switch (opcode) {
    case OP_ADD: return elementWise(a, b, out, [](double x, double y) { return x + y; });
    case OP_SUB: return elementWise(a, b, out, [](double x, double y) { return x - y; });
    // By a number, element by element, as the quotient's kernel divides when a side has one
    // element; a number by a vector solves a system instead.
    case OP_DIV: return b.len == 1 && elementWise(a, b, out, [](double x, double y) { return x / y; });
    default: {
      // The scalar leads, as in every scalar product of the product's kernel (.* with a scalar
      // is that product).
      auto times = [](double x, double y) { return x * y; };
      if (a.len == 1 || b.len == 1) return elementWise(a.len == 1 ? a : b, a.len == 1 ? b : a, out, times);
      if (opcode == OP_DOTMUL) return elementWise(a, b, out, times);
      // A row times a column of one length: summed from 0 in order, as the product's kernel
      // sums a matrix times a column.
      if (a.nrows != 1 || b.ncols != 1 || a.ncols != b.nrows) return false;
      double s = 0.0;
      for (uint32_t k = 0; k < a.len; ++k) s = a.x[k] * b.x[k] + s;
      scalarInto(out, s);
      return true;
    }
  }
}

// sum(e) of the builtin as started: sum(x .* y) of two values of one shape in one pass, the
// products summed as they are made (smallProductSum), anything else summed by dsum.
bool evalSum(const PcNode* e, SmallReal* out) {
  while (e->opcode == OP_LIST && e->noperands == 1) e = e->operands[0];
  SmallReal a, b;
  if (e->opcode == OP_DOTMUL) {
    if (!evalBoth(e, &a, &b)) return false;
    double s;
    if (a.len > 1 && a.nrows == b.nrows && a.ncols == b.ncols && smallProductSum(a.len, a.x, b.x, &s)) {
      scalarInto(out, s);
      return true;
    }
    if (!combineSmallReals(OP_DOTMUL, a, b, out)) return false;
    scalarInto(out, dsum(out->len, out->x, 0));
    return true;
  }
  if (!evalOperand(e, &a)) return false;
  scalarInto(out, dsum(a.len, a.x, 0));
  return true;
}

}  // namespace

bool maySmallRealTree(const PcNode* n) {
  switch (n->opcode) {
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_DOTMUL: case OP_DIV: case OP_NEG: return n->noperands >= 1;
    case OP_BF_CALL: return n->noperands == 1 && (isPlainSum(n) || isSqrt(n));
    default: return false;
  }
}

bool evalSmallReal(const PcNode* n, SmallReal* out) {
  SmallReal a, b;
  switch (n->opcode) {
    case OP_VAR: return readSmall(getVarMat(n->value), out);
    case OP_LITERAL: return readSmall(n->literal, out);
    case OP_LIST: return n->noperands == 1 && evalSmallReal(n->operands[0], out);
    case OP_LIST_ENTRY: {
      Value* const* at = variableListItem(n);
      return at && readSmall(*at, out);
    }
    case OP_ADD: case OP_SUB: case OP_DOTMUL: case OP_MUL: case OP_DIV:
      if (!evalBoth(n, &a, &b) || !combineSmallReals(n->opcode, a, b, out)) return false;
      // A number of two numbers, from a tree the front end takes for one over numbers: its
      // steps from now on, where evalOperand reads it.
      if (a.len == 1 && b.len == 1 && !n->scalarCode && n->opcode != OP_DOTMUL && isScalarTreeRoutine(n->fn))
        compileScalarTree(n);
      return true;
    case OP_NEG:
      return evalOperand(n->operands[0], out) && mapInRoom(out, [](double x) { return -x; });
    case OP_TRANSPOSE:
      // A vector's elements keep their order; a matrix's would move.
      if (!evalOperand(n->operands[0], out) || (out->nrows != 1 && out->ncols != 1)) return false;
      std::swap(out->nrows, out->ncols);
      return true;
    case OP_BF_CALL:
      if (n->noperands != 1) return false;
      if (isPlainSum(n)) return evalSum(n->operands[0], out);
      if (!isSqrt(n) || !evalOperand(n->operands[0], out)) return false;
      // Real only where every element is at least 0 (a NaN is not): else the general route's
      // complex value.
      for (uint32_t k = 0; k < out->len; ++k)
        if (!(out->x[k] >= 0)) return false;
      return mapInRoom(out, [](double x) { return std::sqrt(x); });
    default: {
      double x;
      if (!evalScalarOperand(n, &x)) return false;
      scalarInto(out, x);
      return true;
    }
  }
}

Value* newSmallRealValue(const SmallReal& r) {
  if (r.len == 1) return newRealScalarMat(r.x[0]);
  Value* m = allocRealMat(r.len, r.nrows, r.ncols);
  for (uint32_t k = 0; k < r.len; ++k) m->rdata[k] = r.x[k];
  return m;
}

bool storeSmallRealInto(Value* m, const SmallReal& r) {
  const unsigned kind = r.len == 1 ? L2_REAL_SCALAR : L2_REAL_MATRIX;
  if (m->l2type != kind || isShared(m) || m->nrows != r.nrows || m->ncols != r.ncols) return false;
  // r.x may be m's own elements (x = x'), read before written.
  for (uint32_t k = 0; k < r.len; ++k) m->rdata[k] = r.x[k];
  return true;
}

bool evalSmallRealUpdate(const Value* x, uint32_t opcode, const PcNode* e, SmallReal* out) {
  SmallReal a, b;
  return readSmall(x, &a) && evalSmallReal(e, &b) && combineSmallReals(opcode, a, b, out);
}
