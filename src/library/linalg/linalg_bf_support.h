// Shared pieces of the linear-algebra builtin bodies: kind groups and the pending band and
// sparse paths.
#pragma once
#include "core/errors.h"
#include "values/matrix.h"

struct PcNode;

namespace linalg_bf {

// Integer-valued dense kinds, read through a real copy.
inline bool isIntegerDense(const Value* a) {
  return a->l2type == L2_INT_MATRIX || a->l2type == L2_INT_SCALAR || a->l2type == L2_BYTE_MATRIX ||
         a->l2type == L2_BINARY_MATRIX;
}
inline bool isComplexValue(const Value* a) {
  return a->l2type == L2_COMPLEX_SCALAR || a->l2type == L2_COMPLEX_MATRIX;
}
// Square and not empty: the shape lu, eig, inverse, det and trace ask of a dense matrix.
inline bool isFilledSquare(const Value* a) { return a->nrows == a->ncols && a->len > 0; }

}  // namespace linalg_bf
