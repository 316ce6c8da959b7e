// Binary - on the numeric storage classes, the real conversion differences and the
// differences of a number or matrix minus a range.
#include "runtime/arith/elementwise.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/class_cell_macros.h"
#include "runtime/arith/kind_grid.h"

using namespace arith;

// The cells of two numbers fold into one element-wise kernel; a value of the last class on
// either side takes its kernel from the grid of kind groups.
template <L1Type L, L1Type R>
Value* subCell(Value* a, Value* b, PcNode* node) {
  if constexpr (L == L1_PF || R == L1_PF) return differenceOfKinds(a, b, node);
  else return numericCell<'-', L, R>(a, b, node);
}

ARITH_INSTANTIATE_CELLS(subCell)

// The numeric operand is read in place as reals rather than copied: the differences are the same.
Value* subXXX_RM(Value* x, Value* m, PcNode* n) { return realCombine<'-'>(x, m, n, OPR_SUB); }
Value* subRM_XXX(Value* m, Value* x, PcNode* n) { return realCombine<'-'>(m, x, n, OPR_SUB); }

// ---- a number or a matrix minus a range ----

Value* subRS_RNG(Value* s, Value* r, PcNode*) {
  return newRngMat(r->nrows, r->ncols, s->rdata[0] - r->rdata[0], -r->rdata[1]);
}

Value* subIS_RNG(Value* n, Value* r, PcNode*) {
  return newRngMat(r->nrows, r->ncols, static_cast<double>(intData(n)[0]) - r->rdata[0],
                   -r->rdata[1]);
}

Value* subRM_RNG(Value* m, Value* r, PcNode* node) {
  return realMatrixWithRange(m, r, node, OPR_SUB, MinusRange{});
}

Value* subIM_RNG(Value* m, Value* r, PcNode* node) {
  return intMatrixWithRange(m, r, node, OPR_SUB, MinusRange{});
}

// ---- a range minus a number or a matrix (shapes checked, and refused, as the other way) ----

Value* subRNG_RS(Value* r, Value* s, PcNode*) {
  return newRngMat(r->nrows, r->ncols, r->rdata[0] - s->rdata[0], r->rdata[1]);
}

Value* subRNG_IS(Value* r, Value* n, PcNode*) {
  return newRngMat(r->nrows, r->ncols, r->rdata[0] - static_cast<double>(intData(n)[0]), r->rdata[1]);
}

Value* subRNG_RM(Value* r, Value* m, PcNode* node) {
  return realMatrixWithRange(m, r, node, OPR_SUB, RangeMinus{});
}

Value* subRNG_IM(Value* r, Value* m, PcNode* node) {
  return intMatrixWithRange(m, r, node, OPR_SUB, RangeMinus{});
}
