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
Matrix* subCell(Matrix* a, Matrix* b, PcNode* node) {
  if constexpr (L == L1_PF || R == L1_PF) return differenceOfKinds(a, b, node);
  else return numericCell<'-', L, R>(a, b, node);
}

ARITH_INSTANTIATE_CELLS(subCell)

// The numeric operand is read in place as reals rather than copied: the differences are the same.
Matrix* subXXX_RS(Matrix* x, Matrix* s, PcNode* n) { return realCombine<'-'>(x, s, n, OPR_SUB); }
Matrix* subXXX_RM(Matrix* x, Matrix* m, PcNode* n) { return realCombine<'-'>(x, m, n, OPR_SUB); }
Matrix* subRS_XXX(Matrix* s, Matrix* x, PcNode* n) { return realCombine<'-'>(s, x, n, OPR_SUB); }
Matrix* subRM_XXX(Matrix* m, Matrix* x, PcNode* n) { return realCombine<'-'>(m, x, n, OPR_SUB); }

// ---- a number or a matrix minus a range ----

Matrix* subRS_RNG(Matrix* s, Matrix* r, PcNode*) {
  return newRngMat(r->nrows, r->ncols, s->rdata[0] - r->rdata[0], -r->rdata[1]);
}

Matrix* subIS_RNG(Matrix* n, Matrix* r, PcNode*) {
  return newRngMat(r->nrows, r->ncols, static_cast<double>(intData(n)[0]) - r->rdata[0],
                   -r->rdata[1]);
}

Matrix* subRM_RNG(Matrix* m, Matrix* r, PcNode* node) {
  return realMatrixWithRange(m, r, node, OPR_SUB, MinusRange{});
}

Matrix* subIM_RNG(Matrix* m, Matrix* r, PcNode* node) {
  return intMatrixWithRange(m, r, node, OPR_SUB, MinusRange{});
}

// ---- a range minus a number or a matrix (shapes checked, and refused, as the other way) ----

Matrix* subRNG_RS(Matrix* r, Matrix* s, PcNode*) {
  return newRngMat(r->nrows, r->ncols, r->rdata[0] - s->rdata[0], r->rdata[1]);
}

Matrix* subRNG_IS(Matrix* r, Matrix* n, PcNode*) {
  return newRngMat(r->nrows, r->ncols, r->rdata[0] - static_cast<double>(intData(n)[0]), r->rdata[1]);
}

Matrix* subRNG_RM(Matrix* r, Matrix* m, PcNode* node) {
  return realMatrixWithRange(m, r, node, OPR_SUB, RangeMinus{});
}

Matrix* subRNG_IM(Matrix* r, Matrix* m, PcNode* node) {
  return intMatrixWithRange(m, r, node, OPR_SUB, RangeMinus{});
}
