// Binary - on the numeric storage classes, the real conversion differences and the
// differences of a number or matrix minus a range.
#include "arith/elementwise.h"
#include "arith/numeric_kernels.h"

using namespace arith;

// The template arguments name the left class first and the right class second. Subtraction doesn't
// commute, so a swapped pair would still compile but flip the sign of the result.
Matrix* subRS_RS(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_RS, L1_RS>(a, b, n); }
Matrix* subRS_RM(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_RS, L1_RM>(a, b, n); }
Matrix* subRS_IS(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_RS, L1_IS>(a, b, n); }
Matrix* subRS_IM(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_RS, L1_IM>(a, b, n); }
Matrix* subRM_RS(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_RM, L1_RS>(a, b, n); }
Matrix* subRM_RM(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_RM, L1_RM>(a, b, n); }
Matrix* subRM_IS(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_RM, L1_IS>(a, b, n); }
Matrix* subRM_IM(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_RM, L1_IM>(a, b, n); }
Matrix* subIS_RS(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_IS, L1_RS>(a, b, n); }
Matrix* subIS_RM(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_IS, L1_RM>(a, b, n); }
Matrix* subIS_IS(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_IS, L1_IS>(a, b, n); }
Matrix* subIS_IM(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_IS, L1_IM>(a, b, n); }
Matrix* subIM_RS(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_IM, L1_RS>(a, b, n); }
Matrix* subIM_RM(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_IM, L1_RM>(a, b, n); }
Matrix* subIM_IS(Matrix* a, Matrix* b, PcNode* n) { return numericCell<'-', L1_IM, L1_IS>(a, b, n); }
// Two integer matrices skip numericCell and use the shared routine that takes its operator as a
// run-time character.
Matrix* subIM_IM(Matrix* a, Matrix* b, PcNode* n) { return dot_sbm_IM_IM(a, b, n, '-'); }

// The numeric operand is read in place as reals rather than copied: the differences are the same.
Matrix* subXXX_RS(Matrix* x, Matrix* s, PcNode* n) { return realCombine<'-'>(x, s, n, OPR_SUB); }
Matrix* subXXX_RM(Matrix* x, Matrix* m, PcNode* n) { return realCombine<'-'>(x, m, n, OPR_SUB); }
Matrix* subRS_XXX(Matrix* s, Matrix* x, PcNode* n) { return realCombine<'-'>(s, x, n, OPR_SUB); }
Matrix* subRM_XXX(Matrix* m, Matrix* x, PcNode* n) { return realCombine<'-'>(m, x, n, OPR_SUB); }

// ---- a number or a matrix minus a range ----

Matrix* subRS_RNG(Matrix* s, Matrix* r, PcNode*) {
  // Element k of a range is start + k*step, so s minus it is (s - start) + k*(-step), again a
  // range. With s = 10 and 1, 3, 5 (start 1, step 2), the result starts at 9 with step -2: 9, 7,
  // 5.
  return newRngMat(r->nrows, r->ncols, s->rdata[0] - r->rdata[0], -r->rdata[1]);
}

// The integer is widened to double before the subtraction, so the new start can't wrap around as
// an int32 would.
Matrix* subIS_RNG(Matrix* n, Matrix* r, PcNode*) {
  return newRngMat(r->nrows, r->ncols, static_cast<double>(intData(n)[0]) - r->rdata[0],
                   -r->rdata[1]);
}

// The order is matrix minus range. subPF_RM calls this with its operands exchanged and negates the
// result where it stands, so the result must be a new value and never m itself.
Matrix* subRM_RNG(Matrix* m, Matrix* r, PcNode* node) {
  return realMatrixWithRange(m, r, node, OPR_SUB, MinusRange{});
}

// subPF_IM negates this result through rdata, so a result that isn't a range must hold doubles
// there.
Matrix* subIM_RNG(Matrix* m, Matrix* r, PcNode* node) {
  return intMatrixWithRange(m, r, node, OPR_SUB, MinusRange{});
}
