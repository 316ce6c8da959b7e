// Division by the upper, lower and symmetric kinds: substitution in a triangle, the held
// factor of a symmetric divisor.
#include "kernels/linalg/structured_solve.h"
#include "core/errors.h"
#include "core/opcodes.h"
#include "kernels/linalg/symm_factor.h"
#include "kernels/linalg/triangular.h"
#include "values/pools.h"

bool isTriSymm(const Value* m) { return m->l2type == L2_UPPER || m->l2type == L2_LOWER || m->l2type == L2_SYMM; }

Value* bslRM_UPPER(Value* b, Value* u, PcNode* node) {
  const uint32_t n = u->nrows;
  if (b->nrows != n) error_size_nomatch(node, u, b, OPR_BSL);
  Value* x = allocRealMat(b->len, b->nrows, b->ncols);
  backsubs(n, u->rdata, b->ncols, b->rdata, x->rdata);
  return x;
}

Value* bslRM_LOWER(Value* b, Value* l, PcNode* node) {
  const uint32_t n = l->nrows;
  if (b->nrows != n) error_size_nomatch(node, l, b, OPR_BSL);
  Value* x = allocRealMat(b->len, b->nrows, b->ncols);
  forwardsubs(n, l->rdata, b->ncols, b->rdata, x->rdata);
  return x;
}

Value* bslRM_SYMM(Value* b, Value* s, PcNode* node) {
  if (b->nrows != s->nrows) error_size_nomatch(node, s, b, OPR_BSL);
  lu_symm(s);
  return symm_solve(s, b);
}

Value* dvdRM_UPPER(Value* b, Value* u, PcNode* node) {
  const uint32_t n = u->nrows;
  if (b->ncols != n) error_size_nomatch(node, b, u, OPR_DVD);
  Value* x = allocRealMat(b->len, b->nrows, b->ncols);
  forwardsubs_xAEb(n, u->rdata, b->nrows, b->rdata, x->rdata);
  return x;
}

Value* dvdRM_LOWER(Value* b, Value* l, PcNode* node) {
  const uint32_t n = l->nrows;
  if (b->ncols != n) error_size_nomatch(node, b, l, OPR_DVD);
  Value* x = allocRealMat(b->len, b->nrows, b->ncols);
  backsubs_xAEb(n, l->rdata, b->nrows, b->rdata, x->rdata);
  return x;
}

// A held Cholesky factor serves as well as an LDL' one; only a value without a factor gets
// the LDL' factorization, which never fails.
Value* dvdRM_SYMM(Value* b, Value* s, PcNode* node) {
  if (b->ncols != s->nrows) error_size_nomatch(node, b, s, OPR_DVD);
  ldl_symm(s);
  return symm_solve_rows(s, b);
}

Value* bslStructured(Value* B, Value* A, PcNode* node) {
  switch (A->l2type) {
    case L2_UPPER: return bslRM_UPPER(B, A, node);
    case L2_LOWER: return bslRM_LOWER(B, A, node);
    default: return bslRM_SYMM(B, A, node);
  }
}

Value* dvdStructured(Value* B, Value* A, PcNode* node) {
  switch (A->l2type) {
    case L2_UPPER: return dvdRM_UPPER(B, A, node);
    case L2_LOWER: return dvdRM_LOWER(B, A, node);
    default: return dvdRM_SYMM(B, A, node);
  }
}
