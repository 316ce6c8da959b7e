// Least squares by the library's SVD solver, and tall systems by the cached Householder QR.
#include "kernels/linalg/lstsq.h"
#include <cfloat>
#include <cmath>
#include "kernels/linalg/blas_threads.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/factor_cache.h"
#include "kernels/linalg/finite_scan.h"
#include "kernels/linalg/lapack.h"
#include "kernels/linalg/scratch.h"
#include "values/pools.h"

namespace {

lapack_int workFrom(double query, lapack_int floor) {
  double q = std::ceil(query);
  if (!(q < 2147483647.0)) q = 2147483647.0;
  lapack_int w = static_cast<lapack_int>(q);
  return w > floor ? w : floor;
}

Value* nanMatrix(uint32_t rows, uint32_t cols) {
  Value* x = allocRealMat(checkedLen(rows, cols), rows, cols);
  for (uint32_t k = 0; k < x->len; ++k) x->rdata[k] = NAN;
  return x;
}

// min ||A x - b|| for the column-major M x N array a and the right-hand sides in b (ldb rows
// each, the first M given); on return the first N rows of each column are the solution.
// False when the decomposition did not converge.
bool gelss(lapack_int M, lapack_int N, lapack_int nrhs, double* a, double* b, lapack_int ldb) {
  lapack_int k = M < N ? M : N, info = 0, rank = 0, lwork = -1;
  double rcond = -1.0, query = 0.0;
  Scratch s(k > 0 ? k : 1);
  dgelss_(&M, &N, &nrhs, a, &M, b, &ldb, s.data(), &rcond, &rank, &query, &lwork, &info);
  lapack_int big = M > N ? M : N;
  lapack_int floor = 3 * k + (2 * k > big ? (2 * k > nrhs ? 2 * k : nrhs) : (big > nrhs ? big : nrhs));
  lwork = workFrom(query, floor > 0 ? floor : 1);
  Scratch work{uint64_t(lwork)};
  blasThreadsFor(4 * uint64_t(M) * N * uint64_t(k));
  dgelss_(&M, &N, &nrhs, a, &M, b, &ldb, s.data(), &rcond, &rank, work.data(), &lwork, &info);
  return info == 0;
}

// |R[i][i]| at or below this share of the largest counts as a zero: the columns of A are
// then dependent to working precision and the triangular solve would divide by noise.
bool rankDeficient(const double* qr, uint32_t m, uint32_t n) {
  double big = 0.0;
  for (uint32_t i = 0; i < n; ++i) big = std::fmax(big, std::fabs(qr[size_t(i) * m + i]));
  double tol = big * DBL_EPSILON * (m > n ? m : n);
  for (uint32_t i = 0; i < n; ++i)
    if (std::fabs(qr[size_t(i) * m + i]) <= tol) return true;
  return false;
}

}  // namespace

Value* lls_solve(int mode, Value* A, Value* B) {
  uint32_t m = A->nrows, n = A->ncols;
  // The system solved is always G Y = C with G of M x N: A itself, or A' for mode 1.
  uint32_t M = mode == 0 ? m : n, N = mode == 0 ? n : m;
  uint32_t nrhs = mode == 0 ? B->ncols : B->nrows;
  uint32_t resRows = mode == 0 ? n : B->nrows, resCols = mode == 0 ? B->ncols : m;
  if (!allFiniteArray(A->rdata, A->len)) return nanMatrix(resRows, resCols);
  uint32_t ldb = M > N ? M : N;
  Scratch g(A->len), c(uint64_t(ldb) * nrhs);
  // Row-major A read column-major is A': for mode 0 transpose it, for mode 1 take it as it is.
  if (mode == 0)
    transpose(m, n, A->rdata, g.data());
  else
    dcopy(A->len, A->rdata, g.data());
  resetd(c.data(), ldb * nrhs);
  for (uint32_t r = 0; r < nrhs; ++r)
    for (uint32_t i = 0; i < M; ++i)
      c[size_t(r) * ldb + i] = mode == 0 ? B->rdata[size_t(i) * B->ncols + r] : B->rdata[size_t(r) * n + i];
  if (!gelss(lapack_int(M), lapack_int(N), lapack_int(nrhs), g.data(), c.data(), lapack_int(ldb)))
    return nanMatrix(resRows, resCols);
  Value* X = allocRealMat(checkedLen(resRows, resCols), resRows, resCols);
  for (uint32_t r = 0; r < nrhs; ++r)
    for (uint32_t i = 0; i < N; ++i) {
      double v = c[size_t(r) * ldb + i];
      if (mode == 0)
        X->rdata[size_t(i) * resCols + r] = v;
      else
        X->rdata[size_t(r) * resCols + i] = v;
    }
  return X;
}

Value* qr_solve(Value* A, Value* B) {
  uint32_t m = A->nrows, n = A->ncols, nrhs = B->ncols;
  Value* carrier = qr_rm(A);
  ProcessedMatrix* pm = cacheOf(carrier);
  const double* qr = pm->qr->rdata;
  if (rankDeficient(qr, m, n)) return lls_solve(0, A, B);
  Scratch x(B->len);
  transpose(m, nrhs, B->rdata, x.data());
  lapack_int M = lapack_int(m), N = lapack_int(n), R = lapack_int(nrhs), info = 0, lwork = -1;
  double query = 0.0;
  dormqr_("L", "T", &M, &R, &N, qr, &M, pm->tau->rdata, x.data(), &M, &query, &lwork, &info, 1, 1);
  lwork = workFrom(query, R > 0 ? R : 1);
  Scratch work{uint64_t(lwork)};
  blasThreadsFor(4 * uint64_t(m) * n * nrhs);
  dormqr_("L", "T", &M, &R, &N, qr, &M, pm->tau->rdata, x.data(), &M, work.data(), &lwork, &info,
          1, 1);
  if (info == 0) dtrtrs_("U", "N", "N", &N, &R, qr, &M, x.data(), &M, &info, 1, 1, 1);
  // A failure here would leave Q'B where the solution belongs.
  if (info != 0) return lls_solve(0, A, B);
  Value* X = allocRealMat(checkedLen(n, nrhs), n, nrhs);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t r = 0; r < nrhs; ++r) X->rdata[size_t(i) * nrhs + r] = x[size_t(r) * m + i];
  return X;
}
