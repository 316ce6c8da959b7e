// Cells of /, \, ./, .*, %, ^ and .^ on the storage classes, one template per operator.
//
// Each cell takes (left, right, node) -- for \ the dividend B first and the divisor A second --
// and never releases or links an operand; a solve may hand back an unlinked dividend itself.
// The node only words error messages.
#pragma once
#include "values/matrix.h"

struct PcNode;

template <L1Type L, L1Type R> Matrix* dvdCell(Matrix* b, Matrix* a, PcNode* node);
template <L1Type L, L1Type R> Matrix* bslCell(Matrix* b, Matrix* a, PcNode* node);
template <L1Type L, L1Type R> Matrix* ddvCell(Matrix* b, Matrix* a, PcNode* node);
template <L1Type L, L1Type R> Matrix* dmuCell(Matrix* a, Matrix* b, PcNode* node);
template <L1Type L, L1Type R> Matrix* modCell(Matrix* a, Matrix* b, PcNode* node);
template <L1Type L, L1Type R> Matrix* powCell(Matrix* x, Matrix* e, PcNode* node);
template <L1Type L, L1Type R> Matrix* dpwCell(Matrix* x, Matrix* e, PcNode* node);

// The 25 cells of a template in table order: rows the left class RS, RM, IS, IM, PF.
#define ARITH_CLASS_ROW(fn, L) fn<L, L1_RS>, fn<L, L1_RM>, fn<L, L1_IS>, fn<L, L1_IM>, fn<L, L1_PF>
#define ARITH_CLASS_CELLS(fn)                                                               \
  ARITH_CLASS_ROW(fn, L1_RS), ARITH_CLASS_ROW(fn, L1_RM), ARITH_CLASS_ROW(fn, L1_IS),       \
      ARITH_CLASS_ROW(fn, L1_IM), ARITH_CLASS_ROW(fn, L1_PF)

// Explicit instantiations of the 25 cells, in the file that defines the template.
#define ARITH_INSTANTIATE_ROW(fn, L)                                             \
  template Matrix* fn<L, L1_RS>(Matrix*, Matrix*, PcNode*);                      \
  template Matrix* fn<L, L1_RM>(Matrix*, Matrix*, PcNode*);                      \
  template Matrix* fn<L, L1_IS>(Matrix*, Matrix*, PcNode*);                      \
  template Matrix* fn<L, L1_IM>(Matrix*, Matrix*, PcNode*);                      \
  template Matrix* fn<L, L1_PF>(Matrix*, Matrix*, PcNode*);
#define ARITH_INSTANTIATE_CELLS(fn)                                                          \
  ARITH_INSTANTIATE_ROW(fn, L1_RS) ARITH_INSTANTIATE_ROW(fn, L1_RM)                          \
  ARITH_INSTANTIATE_ROW(fn, L1_IS) ARITH_INSTANTIATE_ROW(fn, L1_IM) ARITH_INSTANTIATE_ROW(fn, L1_PF)
