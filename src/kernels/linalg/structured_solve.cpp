// Division by the upper, lower and symmetric kinds: substitution in a triangle, the held
// factor of a symmetric divisor.
#include "kernels/linalg/structured_solve.h"
#include "core/errors.h"
#include "core/opcodes.h"
#include "kernels/linalg/symm_factor.h"
#include "kernels/linalg/triangular.h"
#include "values/pools.h"

bool isTriSymm(const Value* m) { return m->l2type == L2_UPPER || m->l2type == L2_LOWER || m->l2type == L2_SYMM; }

namespace {

enum class Side { Left, Right };  // A \ b, b / A

// A triangle's division: substitution from the corner its zeros leave, down the rows of b
// for A \ b and along its columns for b / A.
template <Side side, int triangle>
Value* triangleSolve(Value* b, Value* a, PcNode* node) {
  const uint32_t n = a->nrows;
  if constexpr (side == Side::Left) {
    if (b->nrows != n) error_size_nomatch(node, a, b, OPR_BSL);
  } else {
    if (b->ncols != n) error_size_nomatch(node, b, a, OPR_DVD);
  }
  Value* x = allocRealMat(b->len, b->nrows, b->ncols);
  if constexpr (side == Side::Left && triangle == L2_UPPER) backsubs(n, a->rdata, b->ncols, b->rdata, x->rdata);
  if constexpr (side == Side::Left && triangle == L2_LOWER) forwardsubs(n, a->rdata, b->ncols, b->rdata, x->rdata);
  if constexpr (side == Side::Right && triangle == L2_UPPER) forwardsubs_xAEb(n, a->rdata, b->nrows, b->rdata, x->rdata);
  if constexpr (side == Side::Right && triangle == L2_LOWER) backsubs_xAEb(n, a->rdata, b->nrows, b->rdata, x->rdata);
  return x;
}

Value* bslRM_SYMM(Value* b, Value* s, PcNode* node) {
  if (b->nrows != s->nrows) error_size_nomatch(node, s, b, OPR_BSL);
  lu_symm(s);
  return symm_solve(s, b);
}

// A held Cholesky factor serves as well as an LDL' one; only a value without a factor gets
// the LDL' factorization, which never fails.
Value* dvdRM_SYMM(Value* b, Value* s, PcNode* node) {
  if (b->ncols != s->nrows) error_size_nomatch(node, b, s, OPR_DVD);
  ldl_symm(s);
  return symm_solve_rows(s, b);
}

}  // namespace

Value* bslStructured(Value* B, Value* A, PcNode* node) {
  switch (A->l2type) {
    case L2_UPPER: return triangleSolve<Side::Left, L2_UPPER>(B, A, node);
    case L2_LOWER: return triangleSolve<Side::Left, L2_LOWER>(B, A, node);
    default: return bslRM_SYMM(B, A, node);
  }
}

Value* dvdStructured(Value* B, Value* A, PcNode* node) {
  switch (A->l2type) {
    case L2_UPPER: return triangleSolve<Side::Right, L2_UPPER>(B, A, node);
    case L2_LOWER: return triangleSolve<Side::Right, L2_LOWER>(B, A, node);
    default: return dvdRM_SYMM(B, A, node);
  }
}
