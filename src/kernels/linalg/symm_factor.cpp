// Factors of symmetric matrices held in their cache: Cholesky, else Bunch-Kaufman LDL'.
#include "kernels/linalg/symm_factor.h"
#include "core/exits.h"
#include "kernels/linalg/blas_threads.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/factor_cache.h"
#include "kernels/linalg/lapack.h"
#include "kernels/linalg/scratch.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

ProcessedMatrix* cacheRecord(Value* S) {
  if (!S->xdata) S->xdata = newProcessedMatrix();
  return static_cast<ProcessedMatrix*>(S->xdata);
}

// The library's workspace for the LDL' factorization: 64 doubles a row, its block size.
void factorLDL(Value* S, ProcessedMatrix* pm) {
  const uint32_t n = S->nrows;
  Value* G = copy_rm_lower(S);
  Value* P = newIntMat(n, 1);
  Scratch work(64ull * n);
  lapack_int N = lapack_int(n), lwork = lapack_int(64ull * n > 0x7fffffff ? 0x7fffffff : 64ull * n), info = 0;
  blasThreadsFor(uint64_t(n) * n * n / 3);
  dsytrf_("U", &N, G->rdata, &N, intData(P), work.data(), &lwork, &info, 1);
  pm->spd = 0;
  pm->lu = linkMat(G);
  pm->pivots = linkMat(P);
}

// X := the solution of S X = B for p right-hand sides, X column-major n x p, in place.
void solveColumnMajor(Value* S, double* X, uint32_t p) {
  ProcessedMatrix* pm = cacheOf(S);
  lapack_int N = lapack_int(S->nrows), NRHS = lapack_int(p), info = 0;
  blasThreadsFor(2ull * S->nrows * S->nrows * p);
  if (pm->spd)
    dpotrs_("U", &N, &NRHS, pm->lu->rdata, &N, X, &N, &info, 1);
  else
    dsytrs_("U", &N, &NRHS, pm->lu->rdata, &N, intData(pm->pivots), X, &N, &info, 1);
}

Value* copyOf(Value* B) {
  Value* X = allocRealMat(B->len, B->nrows, B->ncols);
  dcopy(B->len, B->rdata, X->rdata);
  return X;
}

}  // namespace

void lu_symm(Value* S) {
  ProcessedMatrix* pm = cacheRecord(S);
  if (pm->lu) return;
  const uint32_t n = S->nrows;
  Value* F = copy_rm_lower(S);
  lapack_int N = lapack_int(n), info = 0;
  blasThreadsFor(uint64_t(n) * n * n / 3);
  dpotrf_("U", &N, F->rdata, &N, &info, 1);
  if (info == 0) {
    pm->lu = linkMat(F);
    pm->spd = 1;
    return;
  }
  releaseMat(F);
  factorLDL(S, pm);
}

void ldl_symm(Value* S) {
  ProcessedMatrix* pm = cacheRecord(S);
  if (!pm->lu) factorLDL(S, pm);
}

namespace {
// A new real matrix holding x's transpose.
Value* transposed(Value* x) {
  Value* m = allocRealMat(x->len, x->ncols, x->nrows);
  transpose(x->nrows, x->ncols, x->rdata, m->rdata);
  return m;
}
}  // namespace

Value* symm_solve(Value* S, Value* B) {
  const uint32_t p = B->ncols;
  if (p == 1) {
    Value* X = copyOf(B);
    solveColumnMajor(S, X->rdata, 1);
    return X;
  }
  Value* X = transposed(B);  // B column-major
  solveColumnMajor(S, X->rdata, p);
  Value* R = transposed(X);
  releaseMat(X);
  return R;
}

// m x n row-major is B' column-major, and S' = S: S X' = B' solved in place is X row-major.
Value* symm_solve_rows(Value* S, Value* B) {
  Value* X = copyOf(B);
  solveColumnMajor(S, X->rdata, B->nrows);
  return X;
}

Value* symm_inverse(Value* S) {
  const uint32_t n = S->nrows;
  ldl_symm(S);
  Value* X = newSymmMat(n);
  for (uint32_t i = 0; i < n; ++i) X->rdata[size_t(i) * n + i] = 1.0;
  // Symmetric: row- and column-major agree. The library solves column by column, slowly for
  // thousands of them, so a few at a time with the interrupt heard between. A block is a run of
  // small level-2 steps: on one BLAS thread, since waking the workers for each costs more than
  // they save (several times more on busy processors), with the same result.
  constexpr uint32_t kColumns = 32;
  SingleBlasThread oneThread;
  for (uint32_t j = 0; j < n; j += kColumns) {
    pollInterrupt();
    solveColumnMajor(S, X->rdata + size_t(j) * n, n - j < kColumns ? n - j : kColumns);
  }
  return X;
}
