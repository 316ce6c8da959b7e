// Gaussian elimination with scaled partial pivoting, real and complex, and the library's LU from
// order 128; determinants, inverses.
#include "kernels/linalg/gauss.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include "kernels/linalg/blas_threads.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/lapack.h"
#include "kernels/linalg/scratch.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// The quotient the elimination divides by its pivots with: Smith's method, one division and
// three products fewer than the element-wise quotient's exact numerators, which the rounding
// of an elimination's own steps would not show; its bits are the solves' as they were.
void smithQuotient(double x, double y, double u, double v, double* re, double* im) {
  if (std::fabs(u) >= std::fabs(v)) {
    double t = v / u, d = u + v * t;
    *re = (x + y * t) / d;
    *im = (y - x * t) / d;
  } else {
    double t = u / v, d = u * t + v;
    *re = (x * t + y) / d;
    *im = (y * t - x) / d;
  }
}

// From this order on the elimination runs in the LAPACK library (partial pivoting without
// row scales): the plain loops would take seconds where the blocked code takes milliseconds.
constexpr uint32_t kLibraryOrder = 128;

// The right-hand sides that one elimination carries along: one or two real parts.
struct RealRhs {
  uint32_t nrhs;
  double* part[2];
  int nparts;
};

void swapRows(double* M, uint32_t cols, uint32_t a, uint32_t b, uint32_t from) {
  double* ra = M + size_t(a) * cols;
  double* rb = M + size_t(b) * cols;
  for (uint32_t j = from; j < cols; ++j) std::swap(ra[j], rb[j]);
}

// The largest |A[i, j]| of each row, replaced only by a strictly larger value.
template <class Mag>
void rowScales(uint32_t n, Mag mag, double* s) {
  for (uint32_t i = 0; i < n; ++i) {
    double best = 0.0;
    for (uint32_t j = 0; j < n; ++j)
      if (mag(i, j) > best) best = mag(i, j);
    s[i] = best;
  }
}

// The pivot row of column k: the largest ratio, strictly, so ties keep the upper row and a NaN
// ratio never wins (nor is replaced when it is row k's own).
template <class Mag>
uint32_t pivotRow(uint32_t n, uint32_t k, Mag mag, const double* s) {
  uint32_t p = k;
  double best = mag(k, k) / s[k];
  for (uint32_t i = k + 1; i < n; ++i) {
    double r = mag(i, k) / s[i];
    if (r > best) {
      best = r;
      p = i;
    }
  }
  return p;
}

uint32_t eliminateLoops(uint32_t n, double* A, RealRhs rhs, bool skipZero) {
  Scratch s(n);
  auto mag = [&](uint32_t i, uint32_t j) { return std::fabs(A[size_t(i) * n + j]); };
  rowScales(n, mag, s.data());
  uint32_t swaps = 0, m = rhs.nrhs;
  for (uint32_t k = 0; k + 1 < n; ++k) {
    uint32_t p = pivotRow(n, k, mag, s.data());
    if (p != k) {
      swapRows(A, n, k, p, k);
      std::swap(s[k], s[p]);
      for (int q = 0; q < rhs.nparts; ++q) swapRows(rhs.part[q], m, k, p, 0);
      ++swaps;
    }
    const double* rowk = A + size_t(k) * n;
    for (uint32_t i = k + 1; i < n; ++i) {
      double* rowi = A + size_t(i) * n;
      double f = rowi[k] / rowk[k];
      if (skipZero && f == 0.0) continue;
      for (uint32_t j = k + 1; j < n; ++j) rowi[j] -= rowk[j] * f;
      for (int q = 0; q < rhs.nparts; ++q) {
        double* b = rhs.part[q];
        for (uint32_t c = 0; c < m; ++c) b[size_t(i) * m + c] -= f * b[size_t(k) * m + c];
      }
    }
  }
  for (int q = 0; q < rhs.nparts; ++q) {
    double* X = rhs.part[q];
    for (uint32_t i = n; i-- > 0;)
      for (uint32_t c = 0; c < m; ++c) {
        double sum = ddot_inc(n - 1 - i, A + size_t(i) * n + i + 1, 1, X + size_t(i + 1) * m + c, m);
        X[size_t(i) * m + c] = (X[size_t(i) * m + c] - sum) / A[size_t(i) * n + i];
      }
  }
  return swaps;
}

// The same system through the library's LU; A is left holding U as the loops would leave it.
uint32_t eliminateLibrary(uint32_t n, double* A, RealRhs rhs) {
  Scratch F(uint64_t(n) * n);
  IntScratch ipiv(n);
  transpose(n, n, A, F.data());
  lapack_int N = static_cast<lapack_int>(n), info = 0;
  blasThreadsFor(2 * uint64_t(n) * n * n / 3);
  dgetrf_(&N, &N, F.data(), &N, ipiv.data(), &info);
  uint32_t swaps = 0;
  for (uint32_t i = 0; i < n; ++i) swaps += ipiv[i] != lapack_int(i + 1);
  uint32_t m = rhs.nrhs;
  lapack_int M = static_cast<lapack_int>(m);
  Scratch T(m > 1 ? uint64_t(n) * m : 1);
  for (int q = 0; q < rhs.nparts; ++q) {
    double* B = rhs.part[q];
    double* cm = m > 1 ? T.data() : B;
    if (m > 1) transpose(n, m, B, cm);
    dgetrs_("N", &N, &M, F.data(), &N, ipiv.data(), cm, &N, &info, 1);
    if (m > 1) transpose(m, n, cm, B);
  }
  transpose(n, n, F.data(), A);
  return swaps;
}

uint32_t eliminate(uint32_t n, double* A, RealRhs rhs, bool skipZero) {
  if (n >= kLibraryOrder && rhs.nrhs <= UINT32_MAX / n) return eliminateLibrary(n, A, rhs);
  return eliminateLoops(n, A, rhs, skipZero);
}

// Complex elimination; the scales and pivots use |re| + |im|, not the modulus.
uint32_t eliminateComplexLoops(uint32_t n, uint32_t m, double* Ar, double* Ai, double* Br, double* Bi) {
  Scratch s(n);
  auto mag = [&](uint32_t i, uint32_t j) {
    size_t k = size_t(i) * n + j;
    return std::fabs(Ar[k]) + std::fabs(Ai[k]);
  };
  rowScales(n, mag, s.data());
  uint32_t swaps = 0;
  for (uint32_t k = 0; k + 1 < n; ++k) {
    uint32_t p = pivotRow(n, k, mag, s.data());
    if (p != k) {
      size_t rk = size_t(k) * n, rp = size_t(p) * n;
      zswap(n - k, Ar + rk + k, Ai + rk + k, Ar + rp + k, Ai + rp + k);
      std::swap(s[k], s[p]);
      zswap(m, Br + size_t(k) * m, Bi + size_t(k) * m, Br + size_t(p) * m, Bi + size_t(p) * m);
      ++swaps;
    }
    size_t rk = size_t(k) * n;
    for (uint32_t i = k + 1; i < n; ++i) {
      size_t ri = size_t(i) * n;
      double fr, fi;
      smithQuotient(Ar[ri + k], Ai[ri + k], Ar[rk + k], Ai[rk + k], &fr, &fi);
      uint32_t tail = n - k - 1;
      zaxpy(tail, -fr, -fi, Ar + rk + k + 1, Ai + rk + k + 1, Ar + ri + k + 1, Ai + ri + k + 1);
      zaxpy(m, -fr, -fi, Br + size_t(k) * m, Bi + size_t(k) * m, Br + size_t(i) * m,
            Bi + size_t(i) * m);
    }
  }
  for (uint32_t i = n; i-- > 0;) {
    size_t ri = size_t(i) * n;
    for (uint32_t c = 0; c < m; ++c) {
      size_t x = size_t(i) * m + c;
      double sr = 0.0, si = 0.0;
      if (i + 1 < n)
        zdot_inc(n - 1 - i, Ar + ri + i + 1, Ai + ri + i + 1, 1, Br + x + m, Bi + x + m, m, &sr,
                 &si);
      smithQuotient(Br[x] - sr, Bi[x] - si, Ar[ri + i], Ai[ri + i], &Br[x], &Bi[x]);
    }
  }
  return swaps;
}

// The same through the library's complex LU (partial pivoting by modulus, no row scales); A
// is left holding U as the loops would leave it.
uint32_t eliminateComplexLibrary(uint32_t n, uint32_t m, double* Ar, double* Ai, double* Br,
                                 double* Bi) {
  Scratch F(2 * uint64_t(n) * n), T(2 * uint64_t(n) * m);
  IntScratch ipiv(n);
  parts_to_z(n, n, Ar, Ai, F.data());
  lapack_int N = static_cast<lapack_int>(n), M = static_cast<lapack_int>(m), info = 0;
  blasThreadsFor(8 * uint64_t(n) * n * n / 3);
  zgetrf_(&N, &N, F.data(), &N, ipiv.data(), &info);
  uint32_t swaps = 0;
  for (uint32_t i = 0; i < n; ++i) swaps += ipiv[i] != lapack_int(i + 1);
  // An exact zero pivot leaves info > 0; the solve divides by it, as the loops do.
  parts_to_z(n, m, Br, Bi, T.data());
  zgetrs_("N", &N, &M, F.data(), &N, ipiv.data(), T.data(), &N, &info, 1);
  z_to_parts(n, m, T.data(), Br, Bi);
  z_to_parts(n, n, F.data(), Ar, Ai);
  return swaps;
}

uint32_t eliminateComplex(uint32_t n, uint32_t m, double* Ar, double* Ai, double* Br, double* Bi) {
  if (n >= kLibraryOrder && m <= UINT32_MAX / n) return eliminateComplexLibrary(n, m, Ar, Ai, Br, Bi);
  return eliminateComplexLoops(n, m, Ar, Ai, Br, Bi);
}

// The inverse from the library's complex LU and its inversion of the factors; null when the
// factorization meets a zero pivot, which the caller's solve against the identity turns into
// the infinities and NaN of a singular inverse.
Value* inverseComplexLibrary(uint32_t n, const double* Ar, const double* Ai) {
  Scratch F(2 * uint64_t(n) * n);
  IntScratch ipiv(n);
  parts_to_z(n, n, Ar, Ai, F.data());
  lapack_int N = static_cast<lapack_int>(n), info = 0;
  blasThreadsFor(8 * uint64_t(n) * n * n);
  zgetrf_(&N, &N, F.data(), &N, ipiv.data(), &info);
  if (info != 0) return nullptr;
  lapack_int lwork = 64 * N;
  Scratch work(2 * uint64_t(lwork));
  zgetri_(&N, F.data(), &N, ipiv.data(), work.data(), &lwork, &info);
  Value* X = allocCompMat(checkedLen(n, n), n, n);
  z_to_parts(n, n, F.data(), compParts(X)->re->rdata, compParts(X)->im->rdata);
  return X;
}

// Scales the pair by a power of two that brings its larger part into [0.5, 1) and returns
// the power; zero and non-finite pairs stay as they are.
int64_t normalizePair(double* re, double* im) {
  double mag = std::max(std::fabs(*re), std::fabs(*im));
  if (!(mag > 0.0) || mag > DBL_MAX) return 0;
  int e;
  std::frexp(mag, &e);
  *re = std::ldexp(*re, -e);
  *im = std::ldexp(*im, -e);
  return e;
}

}  // namespace

uint32_t gaussElim(uint32_t n, double* A, double* b) {
  return eliminate(n, A, RealRhs{1, {b, nullptr}, 1}, true);
}

void gmElim(uint32_t n, uint32_t nrhs, double* A, double* B) {
  eliminate(n, A, RealRhs{nrhs, {B, nullptr}, 1}, true);
}

void gmElim2(uint32_t n, uint32_t nrhs, double* A, double* Bre, double* Bim) {
  eliminate(n, A, RealRhs{nrhs, {Bre, Bim}, 2}, false);
}

void cgmElim(uint32_t n, uint32_t nrhs, double* Are, double* Aim, double* Bre, double* Bim) {
  eliminateComplex(n, nrhs, Are, Aim, Bre, Bim);
}

namespace {

uint32_t cgaussElim(uint32_t n, double* Are, double* Aim, double* bre, double* bim) {
  return eliminateComplex(n, 1, Are, Aim, bre, bim);
}

}  // namespace

double findDet(Value* A) {
  uint32_t n = A->nrows;
  if (n == 0) return 1.0;
  Scratch a(uint64_t(n) * n), b(n);
  dcopy(n * n, A->rdata, a.data());
  resetd(b.data(), n);
  uint32_t swaps = gaussElim(n, a.data(), b.data());
  double d = pivotProduct(n, a.data());
  return swaps % 2 ? -d : d;
}

double pivotProduct(uint32_t n, const double* F) {
  double d = 1.0;
  for (uint32_t i = 0; i < n; ++i) {
    double p = F[size_t(i) * n + i];
    if (p == 0.0) return 0.0;
    d *= p;
  }
  return d;
}

// The product of the diagonal is carried as a pair times a power of two: a determinant past
// the range of doubles then overflows to infinities rather than meeting inf - inf, and one
// whose partial products stay normal numbers keeps the plain product's bits, the scalings
// being exact.
void findCMDet(Value* A, double* re, double* im) {
  uint32_t n = A->nrows;
  double dr = 1.0, di = 0.0;
  int64_t scale = 0;
  if (n > 0) {
    size_t nn = size_t(n) * n;
    Scratch ar(nn), ai(nn), br(n), bi(n);
    dcopy(n * n, compParts(A)->re->rdata, ar.data());
    dcopy(n * n, compParts(A)->im->rdata, ai.data());
    resetd(br.data(), n);
    resetd(bi.data(), n);
    uint32_t swaps = cgaussElim(n, ar.data(), ai.data(), br.data(), bi.data());
    for (uint32_t i = 0; i < n; ++i) {
      size_t d = size_t(i) * n + i;
      if (ar[d] == 0.0 && ai[d] == 0.0) {
        *re = *im = 0.0;
        return;
      }
    }
    for (uint32_t i = 0; i < n; ++i) {
      double xr = ar[size_t(i) * n + i], xi = ai[size_t(i) * n + i];
      scale += normalizePair(&xr, &xi);
      double r = dr * xr - di * xi;
      di = di * xr + dr * xi;
      dr = r;
      scale += normalizePair(&dr, &di);
    }
    if (swaps % 2) {
      dr = -dr;
      di = -di;
    }
  }
  // Past these powers every finite pair has overflowed or underflowed already.
  int e = static_cast<int>(std::clamp<int64_t>(scale, -4096, 4096));
  *re = std::ldexp(dr, e);
  *im = std::ldexp(di, e);
}

Value* inverseRM(Value* A) {
  uint32_t n = A->nrows;
  if (n == 0 || ISEMPTY(A)) return theEmptyMat();
  Value* X = allocRealMat_ini(n * n, n, n);
  for (uint32_t i = 0; i < n; ++i) X->rdata[size_t(i) * n + i] = 1.0;
  Scratch a(uint64_t(n) * n);
  dcopy(n * n, A->rdata, a.data());
  gmElim(n, n, a.data(), X->rdata);
  return X;
}

Value* inverseCM(Value* A) {
  uint32_t n = A->nrows;
  if (n == 0 || ISEMPTY(A)) return theEmptyMat();
  if (n >= kLibraryOrder)
    if (Value* X = inverseComplexLibrary(n, compParts(A)->re->rdata, compParts(A)->im->rdata)) return X;
  size_t nn = size_t(n) * n;
  Value* X = allocCompMat(n * n, n, n);
  double* xr = compParts(X)->re->rdata;
  double* xi = compParts(X)->im->rdata;
  resetd(xr, n * n);
  resetd(xi, n * n);
  for (uint32_t i = 0; i < n; ++i) xr[size_t(i) * n + i] = 1.0;
  Scratch ar(nn), ai(nn);
  dcopy(n * n, compParts(A)->re->rdata, ar.data());
  dcopy(n * n, compParts(A)->im->rdata, ai.data());
  cgmElim(n, n, ar.data(), ai.data(), xr, xi);
  return X;
}

void row_zeros_count(uint32_t n, const double* A, uint32_t* leading, uint32_t* trailing) {
  uint32_t lead = 0, trail = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const double* row = A + size_t(i) * n;
    uint32_t a = 0;
    while (a < n && row[a] == 0.0) ++a;
    uint32_t b = 0;
    while (b < n && row[n - 1 - b] == 0.0) ++b;
    lead += a;
    trail += b;
  }
  *leading = lead;
  *trailing = trail;
}
