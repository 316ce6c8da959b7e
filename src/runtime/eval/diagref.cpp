// Diagonal references A[\] and A[\, k] of square values.
#include "runtime/eval/diagref.h"
#include <cstdlib>
#include "runtime/eval/index_eval.h"
#include "runtime/eval/ref1.h"
#include "runtime/frames/errors.h"
#include "frontend/tree.h"

namespace {

// Element i of diagonal k of an n x n value lies at row-major position start + i * (n + 1).
size_t diagStart(uint32_t n, int k) { return k >= 0 ? size_t(k) : size_t(-k) * n; }

// Kinds whose diagonals are read: the numeric kinds up to complex, ranges excepted.
bool hasDiagonals(unsigned kind) { return kind <= L2_COMPLEX_MATRIX && kind != L2_RANGE; }

}  // namespace

Value* getMatDiag(PcNode* node) {
  PcNode* valueNode = node->operands[0];
  Value* a = valueNode->fn(valueNode);
  switch (a->l2type) {
    case L2_INT_SCALAR: case L2_REAL_SCALAR: case L2_COMPLEX_SCALAR:
      return a;
    default:
      break;
  }
  if (!hasDiagonals(a->l2type)) error_undef_opr(node, a, OP_DIAG);
  // A band value is square by construction.
  if (a->l2type != L2_BAND && a->nrows != a->ncols) error_mat_no_square(node, a, 0);
  uint32_t n = a->nrows;
  Value* r;
  if (n == 0) r = theEmptyMat();
  else if (n == 1) r = elementValue(a, 0);
  else r = gatherElements(a, n, 1, n, [&](auto&& put) {
    for (uint32_t i = 0; i < n; ++i) put(i, size_t(i) * (n + 1));
  });
  releaseMat(a);
  return r;
}

Value* getMatDiagM(PcNode* node) {
  PcNode* valueNode = node->operands[0];
  Value* a = valueNode->fn(valueNode);
  if (a->l2type > L2_COMPLEX_MATRIX) error_undef_opr(node, a, OP_DIAGM);
  if (a->nrows != a->ncols) error_mat_no_square(node, a, 0);
  if (a->l2type == L2_RANGE) error_undef_opr(node, a, OP_DIAGM);
  // The offset expression may replace or release the value where it is held.
  HeldValue held(a);
  uint32_t n = a->nrows;
  int first = 0;
  uint64_t total = 0;
  HeldValue offsets(chkEvalDiagIndxMat(node->operands[1]->operands[1], static_cast<int>(n) - 1,
                                       &first, &total));
  if (total > UINT32_MAX) allocFailed(total * sizeof(double));
  uint32_t count = static_cast<uint32_t>(total);
  Value* r;
  if (count == 0) {
    r = theEmptyMat();
  } else if (count == 1) {
    r = elementValue(a, diagStart(n, first));
  } else {
    r = gatherElements(a, count, 1, count, [&](auto&& put) {
      uint32_t k = 0;
      forEachOffset(offsets.get(), first, [&](int d) {
        size_t p = diagStart(n, d);
        for (uint32_t i = diagLength(n, d); i > 0; --i, p += size_t(n) + 1) put(k++, p);
      });
    });
  }
  offsets.drop();
  held.drop();
  return r;
}
