// Two-index reference A[i, j]: blocks of numeric values, spawned builtins, re-made functions,
// objects through their member.
#include "runtime/eval/ref2.h"
#include <vector>
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/eval/index_eval.h"
#include "kernels/elements/strided_copy.h"
#include "runtime/eval/objindex.h"
#include "runtime/eval/ref1.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/variables.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/setmember.h"
#include "values/vector.h"

namespace {

// The rows and columns that two checked indices select, filled row by row; one element gives
// the kind's one-element form. A selection without elements gives the allocator's error.
Value* selectBlock(Value* a, Value* rows, Value* cols, int maxRow, int maxCol) {
  uint32_t m = rows->len, n = cols->len;
  size_t ncols = a->ncols;
  if (m == 1 && n == 1) return elementValue(a, size_t(maxRow - 1) * ncols + size_t(maxCol - 1));
  uint64_t count = uint64_t(m) * n;
  if (count > UINT32_MAX) allocFailed(count * sizeof(double));
  // Columns a range of whole start and step, as `:` and a:s:b give: each row of the block is a
  // stride through a row of doubles, copied as such rather than one visit each.
  int64_t first, step;
  const bool complex = a->l2type == L2_COMPLEX_MATRIX;
  if ((isDenseReal(a) || complex) && cols->l2type == L2_RANGE && wholeRangeSteps(cols, &first, &step)) {
    Value* r = complex ? allocCompMat(static_cast<uint32_t>(count), m, n)
                       : allocRealMat(static_cast<uint32_t>(count), m, n);
    Value* from[2] = {complex ? compParts(a)->re : a, complex ? compParts(a)->im : nullptr};
    Value* to[2] = {complex ? compParts(r)->re : r, complex ? compParts(r)->im : nullptr};
    for (int part = 0; part < (complex ? 2 : 1); ++part) {
      double* out = to[part]->rdata;
      const double* in = from[part]->rdata + first;
      forEachPosition(rows, [&](uint32_t i, uint32_t row) { copyStrided(out + size_t(i) * n, in + row * ncols, step, n); });
    }
    return r;
  }
  return gatherElements(a, m, n, static_cast<uint32_t>(count), [&](auto&& put) {
    uint32_t k = 0;
    forEachPosition(rows, [&](uint32_t, uint32_t r) {
      size_t base = size_t(r) * ncols;
      forEachPosition(cols, [&](uint32_t, uint32_t c) { put(k++, base + c); });
    });
  });
}

// The row index checked against the rows, then the column index against the columns; the row
// index is held while the column index is evaluated, which might release it where it is kept.
struct CheckedPair {
  int maxRow = 0, maxCol = 0;
  Value* rows = nullptr;
  Value* cols = nullptr;
};

template <class Use>
Value* withCheckedPair(Value* a, PcNode* indexList, Use use) {
  CheckedPair p;
  p.rows = chkEvalIndxMat(indexList->operands[0], a->nrows, &p.maxRow);
  HeldValue heldRows(p.rows);
  p.cols = chkEvalIndxMat(indexList->operands[1], a->ncols, &p.maxCol);
  Value* r = use(p);
  heldRows.drop();
  releaseMat(p.cols);
  return r;
}

bool isRealOrComplex(unsigned kind) {
  switch (kind) {
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED: case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return true;
    default:
      return false;
  }
}

// Kinds the fast routine reads directly; ranges, bytes and the rest take the general path.
bool servedByFastRef2(unsigned kind) {
  switch (kind) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: case L2_REAL_MATRIX: case L2_REAL_SCALAR:
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED: case L2_BAND: case L2_SPARSE:
    case L2_BIGINT: case L2_MPF: case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return true;
    default:
      return false;
  }
}

// A position read by the fast routine, truncated toward zero as on the general path.
bool fastInRange(double x, uint32_t bound) { return x >= 1.0 && x < static_cast<double>(bound) + 1.0; }

}  // namespace

Value* remakeUf(Value* function, PcNode** items, uint32_t k, PcNode* node) {
  FuncRec* f = static_cast<FuncRec*>(function->xdata);
  // Every item is evaluated and tested before anything is built; each value is linked as it
  // comes, so a later item cannot release an earlier one.
  std::vector<Value*> values;
  values.reserve(k);
  try {
    for (uint32_t i = 0; i < k; ++i) {
      Value* v = linkMat(items[i]->fn(items[i]));
      values.push_back(v);
      Sfield* p = static_cast<Sfield*>(elementAt(f->params, i));
      if (p->domain && !memberOfSet(v, p->domain, node)) error_uf_parm_domain(node, f);
    }
  } catch (...) {
    for (Value* v : values) dropHold(v);
    throw;
  }
  FuncRec* r = newBlockOf<FuncRec>();
  r->code = f->code;
  if (r->code) ++r->code->refs;
  r->nparams = f->nparams;
  r->flag = 0;
  r->params = newVector(f->params->count);
  for (uint32_t i = 0; i < f->params->count; ++i) {
    Sfield* p = static_cast<Sfield*>(elementAt(f->params, i));
    addElement(r->params, newSfield(p->symbol, p->access, p->domain, i < k ? values[i] : p->value));
  }
  for (Value* v : values) {
    dropHold(v);
    releaseMat(v);
  }
  return newUfMat(r);
}

Value* doUfRemake(Value* function, PcNode* indexList, PcNode* node) {
  FuncRec* f = static_cast<FuncRec*>(function->xdata);
  if (!f->params || f->nparams != indexList->noperands) error_uf_remake(indexList, f);
  return remakeUf(function, indexList->operands, indexList->noperands, node ? node : indexList);
}

Value* getMatRef2(PcNode* node) {
  double x;
  if (readRealElement(node, &x)) return newRealScalarMat(x);
  PcNode* valueNode = node->operands[0];
  Value* a = valueNode->fn(valueNode);
  if (a->l2type == L2_BFUNC) {
    // A builtin of two parameters spawns a copy configured by the two items, taken as they
    // are; the builtin value itself is left to the temporary sweep.
    if (bfOf(a)->nparams != 2 || !bfOf(a)->maintainer) error_bf_spawn(node, bfOf(a));
    return spawnBuiltin(a, node->operands[1]->operands, 2, node);
  }
  if (a->l2type == L2_UFUNC) {
    HeldValue function(a);
    Value* r = doUfRemake(a, node->operands[1], node);
    function.drop();
    return r;
  }
  if (a->l2type == L2_OBJECT) {
    // The object is left to the temporary sweep: the member may answer with it.
    HeldValue object(a);
    return objectIndexRef2(a, node);
  }
  // Lists, arrays, strings and the rest have no two-index reference.
  if (a->l2type > L2_COMPLEX_MATRIX) error_undef_opr(node, a, OP_REF2);
  // The index expressions may replace or release the value where it is held.
  HeldValue held(a);
  Value* r = withCheckedPair(a, node->operands[1], [&](const CheckedPair& p) {
    if (p.maxRow == 0 || p.maxCol == 0) return theEmptyMat();
    return selectBlock(a, p.rows, p.cols, p.maxRow, p.maxCol);
  });
  held.drop();
  return r;
}

Value* getMatRef2_v_vrs(PcNode* node) {
  Value* a = getVarMat(node->operands[0]->value);
  PcNode* indexList = node->operands[1];
  Value* iv = fastIndexValue(indexList->operands[0]);
  Value* jv = fastIndexValue(indexList->operands[1]);
  if (!servedByFastRef2(a->l2type) || iv->l2type != L2_REAL_SCALAR || jv->l2type != L2_REAL_SCALAR)
    return getMatRef2(node);
  double i = iv->rdata[0], j = jv->rdata[0];
  if (!fastInRange(i, a->nrows) || !fastInRange(j, a->ncols)) error_undef_opr(node, a, OP_REF2);
  return elementValue(a, (static_cast<size_t>(i) - 1) * a->ncols + static_cast<size_t>(j) - 1);
}

Value* matref2(Value* value, PcNode* indexList) {
  return withCheckedPair(value, indexList, [&](const CheckedPair& p) {
    if (!isRealOrComplex(value->l2type)) error_undef_opr2(indexList, value, nullptr, 0);
    return selectBlock(value, p.rows, p.cols, p.maxRow, p.maxCol);
  });
}
