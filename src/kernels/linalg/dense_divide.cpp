// The dense real solvers of the division operators: method choice, caching and shapes.
#include "kernels/linalg/dense_divide.h"
#include <utility>
#include "core/errors.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/factor_cache.h"
#include "kernels/linalg/gauss.h"
#include "kernels/linalg/lstsq.h"
#include "kernels/linalg/lu.h"
#include "kernels/linalg/structured_solve.h"
#include "kernels/linalg/scratch.h"
#include "values/construct.h"
#include "values/value_errors.h"
#include "values/pools.h"

namespace {

// Largest orders solved by elimination without a cache.
constexpr uint32_t kLeftElimOrder = 8;
constexpr uint32_t kRightElimOrder = 16;

Value* copyOf(Value* B) {
  Value* X = allocRealMat(B->len, B->nrows, B->ncols);
  dcopy(B->len, B->rdata, X->rdata);
  return X;
}

// Column reversal pays when the rows end in zeros more than they start with (a lower
// triangle, say): elimination then meets fewer fill-ins.
bool reverseColumns(uint32_t n, const double* A) {
  uint32_t lead, trail;
  row_zeros_count(n, A, &lead, &trail);
  return trail > lead && trail > (n - 1) * n / 20;
}

Value* eliminateLeft(Value* B, Value* A) {
  uint32_t n = A->nrows, k = B->ncols;
  Scratch a(A->len);
  bool rev = reverseColumns(n, A->rdata);
  for (uint32_t i = 0; i < n; ++i) {
    const double* from = A->rdata + size_t(i) * n;
    double* to = a.data() + size_t(i) * n;
    for (uint32_t j = 0; j < n; ++j) to[j] = rev ? from[n - 1 - j] : from[j];
  }
  Value* X = copyOf(B);
  if (k == 1)
    gaussElim(n, a.data(), X->rdata);
  else
    gmElim(n, k, a.data(), X->rdata);
  if (rev)
    for (uint32_t r = 0; r < n - 1 - r; ++r)
      for (uint32_t c = 0; c < k; ++c) std::swap(X->rdata[size_t(r) * k + c], X->rdata[size_t(n - 1 - r) * k + c]);
  return X;
}

// A factor made for one solve and dropped after it.
struct TransientLU {
  Value* lu;
  Value* piv;
  explicit TransientLU(Value* A) {
    uint32_t n = A->nrows;
    lu = allocRealMat(A->len, n, n);
    piv = newIntMat(n, 1);
    ludcmpFrom(n, A->rdata, lu->rdata, intData(piv));
  }
  ~TransientLU() {
    releaseMat(lu);
    releaseMat(piv);
  }
  TransientLU(const TransientLU&) = delete;
  TransientLU& operator=(const TransientLU&) = delete;
};

Value* cachedLeft(Value* B, Value* A) {
  ProcessedMatrix* pm = cacheOf(lu_rm(A));
  return alusolve(A, pm->lu, pm->pivots, B);
}

Value* cachedRight(Value* B, Value* A) {
  ProcessedMatrix* pm = cacheOf(lu_rm(A));
  return plusolve_xAEb(A, pm->lu, pm->pivots, B);
}

// Only a plain real matrix (or one already processed) takes a cache: a triangular or
// symmetric value keeps its kind and any cache of its own kind.
bool cachesOnItself(const Value* A) {
  return A->l2type == L2_REAL_MATRIX || A->l2type == L2_PROCESSED;
}

}  // namespace

Value* solveLeftDense(Value* B, Value* A, PcNode* node) {
  if (A->l2type == L2_PROCESSED) return solveLeftProcessed(B, A, node);
  if (isTriSymm(A)) return bslStructured(B, A, node);
  uint32_t n = A->nrows, m = A->ncols;
  if (B->nrows != n) error_size_nomatch(node, A, B, OPR_BSL);
  if (ISEMPTY(A) || ISEMPTY(B)) return theEmptyMat();
  if (n == m) {
    bool linked = A->status >= MAT_LINK;
    if (n <= kLeftElimOrder || !linked) return eliminateLeft(B, A);
    if (cachesOnItself(A)) return cachedLeft(B, A);
    TransientLU f(A);
    return alusolve(A, f.lu, f.piv, B);
  }
  if (n < m) return lls_solve(0, A, B);
  if (cachesOnItself(A)) return qr_solve(A, B);
  Value* plain = copyOf(A);  // tall values are plain real matrices; this is only a guard
  Value* X = qr_solve(plain, B);
  releaseMat(plain);
  return X;
}

// A held factor may speed a solve, never change its answer: the shapes and the methods are the
// plain matrix's.
Value* solveLeftProcessed(Value* B, Value* A, PcNode* node) {
  uint32_t n = A->nrows, m = A->ncols;
  if (B->nrows != n) error_size_nomatch(node, A, B, OPR_BSL);
  if (ISEMPTY(B)) return theEmptyMat();
  if (n == m) return cachedLeft(B, A);
  if (n < m) return lls_solve(0, A, B);
  return qr_solve(A, B);
}

Value* solveRightDense(Value* B, Value* A, PcNode* node) {
  if (A->l2type == L2_PROCESSED) return solveRightProcessed(B, A, node);
  if (isTriSymm(A)) return dvdStructured(B, A, node);
  uint32_t n = A->nrows, k = B->nrows;
  if (B->ncols != A->ncols) error_size_nomatch(node, B, A, OPR_DVD);
  if (ISEMPTY(A) || ISEMPTY(B)) return theEmptyMat();
  if (n != A->ncols) return lls_solve(1, A, B);
  if (n > kRightElimOrder) {
    if (cachesOnItself(A)) return cachedRight(B, A);
    TransientLU f(A);
    return plusolve_xAEb(A, f.lu, f.piv, B);
  }
  // X A = B as A' X' = B' on transposed copies.
  Scratch at(A->len);
  transpose(n, n, A->rdata, at.data());
  if (k == 1) {
    Value* x = copyOf(B);  // one row and its transpose share their layout
    gaussElim(n, at.data(), x->rdata);
    return x;
  }
  Scratch bt(B->len);
  transpose(k, n, B->rdata, bt.data());
  gmElim(n, k, at.data(), bt.data());
  Value* X = allocRealMat(B->len, k, n);
  transpose(n, k, bt.data(), X->rdata);
  return X;
}

Value* solveRightProcessed(Value* B, Value* A, PcNode* node) {
  uint32_t n = A->nrows;
  if (B->ncols != A->ncols) error_size_nomatch(node, B, A, OPR_DVD);
  if (ISEMPTY(B)) return theEmptyMat();
  if (n != A->ncols) return lls_solve(1, A, B);
  return cachedRight(B, A);
}
