// Positions in multidimensional arrays: dimension lengths from the strides, and the walk over
// the elements that one index value per dimension selects.
#pragma once
#include <cstddef>
#include <cstdint>
#include "runtime/eval/index_eval.h"
#include "values/matrix.h"
#include "values/vector.h"

// The array's strides: nrows of them, the last 1.
inline const Vector* mdStrides(const Value* a) { return static_cast<const Vector*>(a->xdata); }
inline uint32_t mdStride(const Value* a, uint32_t k) {
  return static_cast<uint32_t>(indexAt(mdStrides(a), k));
}
// Length of dimension k (0-based). An array with an empty dimension has zero strides before
// it; those dimensions read as empty rather than dividing by zero.
inline uint32_t mdDimLength(const Value* a, uint32_t k) {
  uint32_t s = mdStride(a, k);
  if (s == 0) return 0;
  return (k == 0 ? a->len : mdStride(a, k - 1)) / s;
}

// Calls visit(offset) for every element that the checked index values (one per dimension, nd
// of them) select, first dimension slowest, each index value's positions in its own order.
template <class Visit>
void forEachMdOffset(uint32_t nd, const Vector* strides, Value* const* indices, Visit&& visit,
                     uint32_t depth = 0, size_t base = 0) {
  size_t stride = static_cast<size_t>(indexAt(strides, depth));
  if (depth + 1 == nd) {
    forEachPosition(indices[depth], [&](uint32_t, uint32_t p) { visit(base + size_t(p) * stride); });
    return;
  }
  forEachPosition(indices[depth], [&](uint32_t, uint32_t p) {
    forEachMdOffset(nd, strides, indices, visit, depth + 1, base + size_t(p) * stride);
  });
}

// An index value that stands for position 1 alone: the real scalar 1, the integer scalar 1, or a
// byte value whose first byte is 1.
inline bool isIndexOne(const Value* v) {
  switch (v->l2type) {
    case L2_REAL_SCALAR: return v->rdata[0] == 1.0;
    case L2_INT_SCALAR: return static_cast<const int32_t*>(v->xdata)[0] == 1;
    case L2_BYTE_MATRIX: return v->len > 0 && static_cast<const uint8_t*>(v->xdata)[0] == 1;
    default: return false;
  }
}
