// The macros that list an operator's 25 class cells in table order and instantiate them, for
// every operator and assignment template indexed by the storage classes of its two sides.
#pragma once
#include "values/matrix.h"

struct PcNode;

// The 25 cells of a template in table order: rows the left class RS, RM, IS, IM, PF.
#define ARITH_CLASS_ROW(fn, L) fn<L, L1_RS>, fn<L, L1_RM>, fn<L, L1_IS>, fn<L, L1_IM>, fn<L, L1_PF>
#define ARITH_CLASS_CELLS(fn)                                                               \
  ARITH_CLASS_ROW(fn, L1_RS), ARITH_CLASS_ROW(fn, L1_RM), ARITH_CLASS_ROW(fn, L1_IS),       \
      ARITH_CLASS_ROW(fn, L1_IM), ARITH_CLASS_ROW(fn, L1_PF)

// Explicit instantiations of the 25 cells, in the file that defines the template.
#define ARITH_INSTANTIATE_ROW(fn, L)                                             \
  template Value* fn<L, L1_RS>(Value*, Value*, PcNode*);                      \
  template Value* fn<L, L1_RM>(Value*, Value*, PcNode*);                      \
  template Value* fn<L, L1_IS>(Value*, Value*, PcNode*);                      \
  template Value* fn<L, L1_IM>(Value*, Value*, PcNode*);                      \
  template Value* fn<L, L1_PF>(Value*, Value*, PcNode*);
#define ARITH_INSTANTIATE_CELLS(fn)                                                          \
  ARITH_INSTANTIATE_ROW(fn, L1_RS) ARITH_INSTANTIATE_ROW(fn, L1_RM)                          \
  ARITH_INSTANTIATE_ROW(fn, L1_IS) ARITH_INSTANTIATE_ROW(fn, L1_IM) ARITH_INSTANTIATE_ROW(fn, L1_PF)
