// Kernels of the two-index assignment x[i, j] = v by the storage classes of target and value.
#pragma once
#include <cstdint>
#include "assign/refasgn1.h"
#include "values/matrix.h"

struct PcNode;

// A kernel writes the value over the selection of the row and column indices (rows outer,
// columns inner; R and C their largest positions) in the target held in the slot, growing or
// converting it first, and returns the target after the assignment. A replacement is stored in
// the slot with one link and the old record loses it. Indices and value stay the caller's; node
// words the messages. An index may be empty when the three-index statement calls.
using Ref2AsgnFun = Matrix* (*)(Matrix* target, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C,
                                Matrix* value, Matrix** slot, PcNode* node);

// Indexed by l1type(target) * 5 + l1type(value).
extern const Ref2AsgnFun ref2AsgnFun[25];

Matrix* ref2AsgnRM_RS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnRM_RM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnRM_IS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnRM_IM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnRM_PF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnIM_RS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnIM_RM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnIM_IS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnIM_IM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnIM_PF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnPF_RS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnPF_RM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnPF_IS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnPF_IM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);
Matrix* ref2AsgnPF_PF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);

namespace idxasgn {

// Value elements stored over the selection in d (ncols columns): rows outer, columns inner;
// the one element everywhere, or element k at the k-th position of the selection.
template <class E, class Src>
void scatter2(typename E::T* d, uint32_t ncols, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C,
              const Src& src, bool broadcast) {
  using T = typename E::T;
  if (rows->len == 1 && cols->len == 1) {
    d[size_t(R - 1) * ncols + (C - 1)] = E::from(src[0]);
  } else if (broadcast) {
    T x = E::from(src[0]);
    forEachPosition(rows, [&](uint32_t, uint32_t r) {
      T* row = d + size_t(r) * ncols;
      forEachPosition(cols, [&](uint32_t, uint32_t c) { row[c] = x; });
    });
  } else {
    size_t k = 0;
    forEachPosition(rows, [&](uint32_t, uint32_t r) {
      T* row = d + size_t(r) * ncols;
      forEachPosition(cols, [&](uint32_t, uint32_t c) { row[c] = E::from(src[k++]); });
    });
  }
}

template <class E, class Src>
Matrix* grownAndWritten2(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C,
                         const Src& src, bool broadcast, Matrix** slot) {
  t = growForTwoIndices<E>(slot, t, R, C);
  scatter2<E>(E::data(t), t->ncols, rows, cols, R, C, src, broadcast);
  return t;
}

inline bool selectionHolds(Matrix* rows, Matrix* cols, uint64_t count) {
  return uint64_t(rows->len) * cols->len == count;
}

inline void sizeRule(Matrix* rows, Matrix* cols, uint64_t count, PcNode* node) {
  if (!selectionHolds(rows, cols, count)) error_refasgn2_size_nomatch(node);
}

}  // namespace idxasgn
