// Crout LU with partial pivoting; forward and back substitution with one refinement step.
#include "kernels/linalg/lu.h"
#include <cmath>
#include <cstring>
#include <utility>
#include "kernels/linalg/blas_threads.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/gauss.h"
#include "kernels/linalg/lapack.h"
#include "kernels/linalg/scratch.h"
#include "values/pools.h"

namespace {

// From this order on the factor comes from the library's blocked LU, turned into the Crout
// form; the pivots are the same choice (the largest candidate of each column).
constexpr uint32_t kLibraryOrder = 128;
// Substitutions and residuals go to the library from this much work (an order of 512 with
// one right-hand side): strict left-to-right sums cost a dependent add each.
constexpr uint64_t kLibrarySolveWork = uint64_t(1) << 18;

bool byLibrary(uint32_t n, uint32_t m) { return uint64_t(n) * n * m >= kLibrarySolveWork; }

uint32_t croutLoops(uint32_t n, double* A, int32_t* perm) {
  uint32_t result = n;
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t p = k;
    double big = 0.0;
    for (uint32_t i = k; i < n; ++i) {
      double& a = A[size_t(i) * n + k];
      a -= ddot_inc(k, A + size_t(i) * n, 1, A + k, n);
      if (std::fabs(a) > big) {
        big = std::fabs(a);
        p = i;
      }
    }
    if (p != k) {
      double* rk = A + size_t(k) * n;
      double* rp = A + size_t(p) * n;
      for (uint32_t j = 0; j < n; ++j) std::swap(rk[j], rp[j]);
      std::swap(perm[k], perm[p]);
    }
    double* rk = A + size_t(k) * n;
    for (uint32_t j = k + 1; j < n; ++j)
      rk[j] = (rk[j] - ddot_inc(k, rk, 1, A + j, n)) / rk[k];
    if (rk[k] == 0.0) result = k;
  }
  return result;
}

// The library's unit L and U with its diagonal, read back row by row in one tiled pass as L
// times the diagonal and unit U.
uint32_t croutFromLibrary(uint32_t n, const double* src, double* dst, int32_t* perm) {
  Scratch F(uint64_t(n) * n), d(n);
  IntScratch ipiv(n);
  transpose(n, n, src, F.data());
  lapack_int N = static_cast<lapack_int>(n), info = 0;
  blasThreadsFor(2 * uint64_t(n) * n * n / 3);
  dgetrf_(&N, &N, F.data(), &N, ipiv.data(), &info);
  for (uint32_t i = 0; i < n; ++i) {
    int32_t p = ipiv[i] - 1;
    if (p != int32_t(i)) std::swap(perm[i], perm[p]);
  }
  // r[i] = 1 / d[i]: a product per element where a quotient would cost several times more.
  Scratch r(n);
  uint32_t result = n;
  for (uint32_t i = 0; i < n; ++i) {
    d[i] = F[size_t(i) * n + i];
    r[i] = 1.0 / d[i];
    if (d[i] == 0.0) result = i;
  }
  constexpr uint32_t T = 32;
  const double* f = F.data();
  for (uint32_t i0 = 0; i0 < n; i0 += T)
    for (uint32_t j0 = 0; j0 < n; j0 += T) {
      uint32_t i1 = n - i0 < T ? n : i0 + T, j1 = n - j0 < T ? n : j0 + T;
      for (uint32_t i = i0; i < i1; ++i)
        for (uint32_t j = j0; j < j1; ++j) {
          double v = f[size_t(j) * n + i];
          dst[size_t(i) * n + j] = j < i ? v * d[j] : j > i ? v * r[i] : v;
        }
    }
  return result;
}

// In place on Y (n x m, row-major): L U Y' = Y. Sums are formed before they are subtracted,
// so every column gets what a one-column solve would give.
void substituteLeftLoops(uint32_t n, uint32_t m, const double* F, double* Y) {
  if (m == 1) {  // the same sums, in a register rather than through memory
    for (uint32_t i = 0; i < n; ++i) {
      const double* row = F + size_t(i) * n;
      double w = 0.0;
      for (uint32_t j = 0; j < i; ++j) w += row[j] * Y[j];
      Y[i] = (Y[i] - w) / row[i];
    }
    for (uint32_t i = n; i-- > 0;) {
      const double* row = F + size_t(i) * n;
      double w = 0.0;
      for (uint32_t j = i + 1; j < n; ++j) w += row[j] * Y[j];
      Y[i] -= w;
    }
    return;
  }
  Scratch w(m);
  for (uint32_t i = 0; i < n; ++i) {
    resetd(w.data(), m);
    const double* row = F + size_t(i) * n;
    for (uint32_t j = 0; j < i; ++j) {
      const double* y = Y + size_t(j) * m;
      for (uint32_t c = 0; c < m; ++c) w[c] += row[j] * y[c];
    }
    double* y = Y + size_t(i) * m;
    for (uint32_t c = 0; c < m; ++c) y[c] = (y[c] - w[c]) / row[i];
  }
  for (uint32_t i = n; i-- > 0;) {
    resetd(w.data(), m);
    const double* row = F + size_t(i) * n;
    for (uint32_t j = i + 1; j < n; ++j) {
      const double* x = Y + size_t(j) * m;
      for (uint32_t c = 0; c < m; ++c) w[c] += row[j] * x[c];
    }
    double* y = Y + size_t(i) * m;
    for (uint32_t c = 0; c < m; ++c) y[c] -= w[c];
  }
}

// Read column-major, the factor is its transpose M: M's upper part is L', its lower U'.
// Row-major Y (n x m) is Y' column-major, so L Y = C reads Y' L' = C'.
void substituteLeftLibrary(uint32_t n, uint32_t m, const double* F, double* Y) {
  lapack_int N = static_cast<lapack_int>(n), Mr = static_cast<lapack_int>(m), inc = 1;
  double one = 1.0;
  blasThreadsFor(2 * uint64_t(n) * n * m);
  if (m == 1) {  // L y = c and U x = y with L = (upper M)' and U = (unit lower M)'
    dtrsv_("U", "T", "N", &N, F, &N, Y, &inc, 1, 1, 1);
    dtrsv_("L", "T", "U", &N, F, &N, Y, &inc, 1, 1, 1);
    return;
  }
  dtrsm_("R", "U", "N", "N", &Mr, &N, &one, F, &N, Y, &Mr, 1, 1, 1, 1);
  dtrsm_("R", "L", "N", "U", &Mr, &N, &one, F, &N, Y, &Mr, 1, 1, 1, 1);
}

void substituteLeft(uint32_t n, uint32_t m, const double* F, double* Y) {
  if (byLibrary(n, m)) return substituteLeftLibrary(n, m, F, Y);
  substituteLeftLoops(n, m, F, Y);
}

// One row z (length n) of Z L U = b, in place: w U = b, then z L = w.
void substituteRightRow(uint32_t n, const double* F, double* z) {
  for (uint32_t i = 0; i < n; ++i) {
    double s = 0.0;
    for (uint32_t j = 0; j < i; ++j) s += z[j] * F[size_t(j) * n + i];
    z[i] -= s;
  }
  for (uint32_t i = n; i-- > 0;) {
    double s = 0.0;
    for (uint32_t j = i + 1; j < n; ++j) s += z[j] * F[size_t(j) * n + i];
    z[i] = (z[i] - s) / F[size_t(i) * n + i];
  }
}

// All rows at once: Z L U = B reads, column-major, U' L' Z' = B'.
void substituteRightLibrary(uint32_t n, uint32_t m, const double* F, double* Z) {
  lapack_int N = static_cast<lapack_int>(n), Mr = static_cast<lapack_int>(m), inc = 1;
  double one = 1.0;
  blasThreadsFor(2 * uint64_t(n) * n * m);
  if (m == 1) {
    dtrsv_("L", "N", "U", &N, F, &N, Z, &inc, 1, 1, 1);
    dtrsv_("U", "N", "N", &N, F, &N, Z, &inc, 1, 1, 1);
    return;
  }
  dtrsm_("L", "L", "N", "U", &N, &Mr, &one, F, &N, Z, &N, 1, 1, 1, 1);
  dtrsm_("L", "U", "N", "N", &N, &Mr, &one, F, &N, Z, &N, 1, 1, 1, 1);
}

// Rows of B (n x m) in the order of the factor: C[i] = B[perm[i]].
void permuteRows(uint32_t n, uint32_t m, const int32_t* perm, const double* B, double* C) {
  for (uint32_t i = 0; i < n; ++i)
    memcpy(C + size_t(i) * m, B + size_t(perm[i]) * m, size_t(m) * sizeof(double));
}

// The sign multiplies the product, never negates it: x * -1.0 keeps a NaN's sign where -x
// flips it, and the compiler may turn a product by a known -1.0 into the latter.
double signedPivotProduct(uint32_t n, const double* F, double sign) {
  volatile double opaque = sign;
  return pivotProduct(n, F) * opaque;
}

Value* newLike(Value* B) { return allocRealMat(B->len, B->nrows, B->ncols); }

}  // namespace

uint32_t ludcmp(uint32_t n, double* A, int32_t* perm) { return ludcmpFrom(n, A, A, perm); }

uint32_t ludcmpFrom(uint32_t n, const double* src, double* dst, int32_t* perm) {
  for (uint32_t i = 0; i < n; ++i) perm[i] = static_cast<int32_t>(i);
  if (n >= kLibraryOrder) return croutFromLibrary(n, src, dst, perm);
  if (dst != src) dcopy(n * n, src, dst);
  return croutLoops(n, dst, perm);
}

double luDeterminantInPlace(uint32_t n, double* A) {
  IntScratch perm(n);
  for (uint32_t i = 0; i < n; ++i) perm[i] = static_cast<int32_t>(i);
  if (n < kLibraryOrder) {
    croutLoops(n, A, perm.data());
    return signedPivotProduct(n, A, get_permutation_sign(n, perm.data()));
  }
  // The library's factor of the same transpose as croutFromLibrary's, whose diagonal is the
  // Crout factor's: the product of the same numbers in the same order, without writing the
  // factor back. The transpose is made in A's own elements, with no fresh matrix to fill. Each
  // pivot row other than its own is one transposition.
  IntScratch ipiv(n);
  transposeSquareInPlace(n, A);
  lapack_int N = static_cast<lapack_int>(n), info = 0;
  blasThreadsFor(2 * uint64_t(n) * n * n / 3);
  dgetrf_(&N, &N, A, &N, ipiv.data(), &info);
  bool odd = false;
  for (uint32_t i = 0; i < n; ++i) odd ^= ipiv[i] - 1 != int32_t(i);
  return signedPivotProduct(n, A, odd ? -1.0 : 1.0);
}

Value* plusolve(Value* lu, Value* pivots, Value* B) {
  if (ISEMPTY(B)) return theEmptyMat();
  uint32_t n = B->nrows, m = B->ncols;
  Value* X = newLike(B);
  permuteRows(n, m, intData(pivots), B->rdata, X->rdata);
  substituteLeft(n, m, lu->rdata, X->rdata);
  return X;
}

Value* alusolve(Value* A, Value* lu, Value* pivots, Value* B) {
  if (ISEMPTY(B)) return theEmptyMat();
  uint32_t n = B->nrows, m = B->ncols;
  size_t len = size_t(n) * m;
  const int32_t* perm = intData(pivots);
  Value* X = newLike(B);
  Scratch r(len), ax(len);
  permuteRows(n, m, perm, B->rdata, X->rdata);
  dcopy(B->len, X->rdata, r.data());
  substituteLeft(n, m, lu->rdata, X->rdata);
  // The residual of the permuted system against A's own elements.
  if (byLibrary(n, m)) {
    blasGemm(1.0, A->rdata, X->rdata, 0.0, ax.data(), n, n, m);
  } else {
    resetd(ax.data(), B->len);
    matmul_dd(A->rdata, X->rdata, ax.data(), n, n, m);
  }
  for (uint32_t i = 0; i < n; ++i) {
    const double* t = ax.data() + size_t(perm[i]) * m;
    double* ri = r.data() + size_t(i) * m;
    for (uint32_t c = 0; c < m; ++c) ri[c] -= t[c];
  }
  substituteLeft(n, m, lu->rdata, r.data());
  for (size_t k = 0; k < len; ++k) X->rdata[k] += r[k];
  return X;
}

Value* plusolve_xAEb(Value* A, Value* lu, Value* pivots, Value* B) {
  if (ISEMPTY(B)) return theEmptyMat();
  uint32_t m = B->nrows, n = B->ncols;
  const int32_t* perm = intData(pivots);
  const double* F = lu->rdata;
  bool inPlace = m > 1 && B->status == MAT_TEMP && B->l2type == L2_REAL_MATRIX;
  Value* X = inPlace ? B : newLike(B);
  if (byLibrary(n, m)) {
    size_t len = size_t(n) * m;
    Scratch z(len), r(len), xa(len);
    dcopy(B->len, B->rdata, z.data());
    substituteRightLibrary(n, m, F, z.data());
    // x[perm[i]] = z[i] in every row, then the residual B - X A.
    for (uint32_t q = 0; q < m; ++q)
      for (uint32_t i = 0; i < n; ++i) r[size_t(q) * n + perm[i]] = z[size_t(q) * n + i];
    blasGemm(1.0, r.data(), A->rdata, 0.0, xa.data(), m, n, n);
    for (size_t k = 0; k < len; ++k) r[k] = B->rdata[k] - xa[k];
    substituteRightLibrary(n, m, F, r.data());
    for (uint32_t q = 0; q < m; ++q)
      for (uint32_t i = 0; i < n; ++i) {
        size_t k = size_t(q) * n + i;
        X->rdata[size_t(q) * n + perm[i]] = z[k] + r[k];
      }
    return X;
  }
  Scratch z(n), r(n);
  for (uint32_t q = 0; q < m; ++q) {
    double* b = B->rdata + size_t(q) * n;
    dcopy(n, b, z.data());
    substituteRightRow(n, F, z.data());
    for (uint32_t k = 0; k < n; ++k) {
      double s = 0.0;
      for (uint32_t i = 0; i < n; ++i) s += z[i] * A->rdata[size_t(perm[i]) * n + k];
      r[k] = b[k] - s;
    }
    substituteRightRow(n, F, r.data());
    double* x = X->rdata + size_t(q) * n;
    for (uint32_t i = 0; i < n; ++i) x[perm[i]] = z[i] + r[i];
  }
  return X;
}

Value* lusolve(Value* lu, Value* B) {
  if (ISEMPTY(B)) return B;
  substituteLeft(B->nrows, B->ncols, lu->rdata, B->rdata);
  return B;
}

double get_permutation_sign(uint32_t n, const int32_t* perm) {
  IntScratch w(n);
  if (n) memcpy(w.data(), perm, size_t(n) * sizeof(int32_t));
  bool odd = false;
  for (uint32_t i = 0; i < n; ++i)
    while (w[i] != int32_t(i)) {
      int32_t j = w[i];
      if (j < 0 || uint32_t(j) >= n || w[j] == j) break;  // not a permutation: stop, never loop
      std::swap(w[i], w[j]);
      odd = !odd;
    }
  return odd ? -1.0 : 1.0;
}
