// Dense kernels: the system's own loops, and the BLAS for large real products.
#include "kernels/linalg/dense.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include "core/exits.h"
#include "kernels/linalg/blas_threads.h"
#include "kernels/linalg/finite_scan.h"
#include "kernels/linalg/lapack.h"
#include "platform/block_transpose.h"

namespace {

// From about 40^3 multiply-adds the library's blocked kernels beat the plain loops.
constexpr uint64_t kBlasProductWork = uint64_t(1) << 16;

bool factorsFinite(const double* A, const double* B, uint32_t m, uint32_t n, uint32_t p) {
  return allFiniteArray(A, size_t(m) * n) && allFiniteArray(B, size_t(n) * p);
}

// Infinities and NaN keep the plain loops, whose IEEE products (0 times inf is NaN) a BLAS
// need not reproduce.
bool byLibrary(const double* A, const double* B, uint32_t m, uint32_t n, uint32_t p) {
  // A matrix times a vector is bound by memory: the loops do as well without the scan below.
  if (m == 1 || p == 1) return false;
  if (uint64_t(m) * n * p < kBlasProductWork || m > INT_MAX || n > INT_MAX || p > INT_MAX)
    return false;
  return factorsFinite(A, B, m, n, p);
}

// Row i of C gathers A[i, j] times row j of B: the inner loop runs along rows of B and C.
// Mul turns the two elements into C's type and multiplies them as that type wraps.
template <class TA, class TB, class TC, class Step>
void productLoops(const TA* A, const TB* B, TC* C, uint32_t m, uint32_t n, uint32_t p, Step step) {
  if (p == 1) {  // one column: the same chain of sums, in a register rather than through memory
    for (uint32_t i = 0; i < m; ++i) {
      TC c = C[i];
      const TA* a = A + size_t(i) * n;
      for (uint32_t j = 0; j < n; ++j) c = step(c, a[j], B[j]);
      C[i] = c;
    }
    return;
  }
  for (uint32_t i = 0; i < m; ++i) {
    TC* c = C + size_t(i) * p;
    for (uint32_t j = 0; j < n; ++j) {
      TA a = A[size_t(i) * n + j];
      const TB* b = B + size_t(j) * p;
      for (uint32_t k = 0; k < p; ++k) c[k] = step(c[k], a, b[k]);
    }
  }
}

struct RealAdd {
  template <class TA, class TB>
  double operator()(double c, TA a, TB b) const { return c + double(a) * double(b); }
};
struct RealSub {
  double operator()(double c, double a, double b) const { return c - a * b; }
};
// Integer arithmetic in unsigned types, where wrapping is defined.
struct IntWrap {
  int32_t operator()(int32_t c, int32_t a, int32_t b) const {
    return static_cast<int32_t>(uint32_t(c) + uint32_t(a) * uint32_t(b));
  }
};

template <class T>
void fill0(T* p, uint32_t n) {
  if (n) memset(p, 0, size_t(n) * sizeof(T));
}
template <class T>
void copyN(uint32_t n, const T* x, T* y) {
  if (n) memmove(y, x, size_t(n) * sizeof(T));
}

}  // namespace

// Row-major C := alpha A B + beta C is, read column-major, C' := alpha B' A' + beta C'.
void blasGemm(double alpha, const double* A, const double* B, double beta, double* C, uint32_t m,
              uint32_t n, uint32_t p) {
  lapack_int M = static_cast<lapack_int>(p), N = static_cast<lapack_int>(m),
             K = static_cast<lapack_int>(n);
  blasThreadsFor(2 * uint64_t(m) * n * p);
  dgemm_("N", "N", &M, &N, &K, &alpha, B, &M, A, &K, &beta, C, &M, 1, 1);
}

// From this many multiply-adds the library's run, which Ctrl-C cannot stop, takes a good part
// of a second and a scan of the factors about a hundredth of it: a factor with Inf or NaN goes
// to the polled loop without that run first.
constexpr uint64_t kScanFirstWork = uint64_t{1} << 30;

bool blasProductMayRun(const double* A, const double* B, uint32_t m, uint32_t n, uint32_t p) {
  if (blasFormsEveryTerm() && uint64_t(m) * n * p < kScanFirstWork) return true;
  return factorsFinite(A, B, m, n, p);
}

bool blasProductHolds(const double* A, const double* B, double* C, uint32_t m, uint32_t n,
                      uint32_t p) {
  blasGemm(1.0, A, B, 0.0, C, m, n, p);
  if (!blasFormsEveryTerm() || productEdgesFinite(C, m, p)) return true;
  // Finite factors whose product overflows keep the library's result.
  return factorsFinite(A, B, m, n, p);
}

void matmul_dd(const double* A, const double* B, double* C, uint32_t m, uint32_t n, uint32_t p) {
  if (!m || !p) return;
  if (byLibrary(A, B, m, n, p)) return blasGemm(1.0, A, B, 1.0, C, m, n, p);
  productLoops(A, B, C, m, n, p, RealAdd{});
}

// C -= A B: the real part of a complex product takes its imaginary parts' product away.
static void matmul_ddn(const double* A, const double* B, double* C, uint32_t m, uint32_t n,
                       uint32_t p) {
  if (!m || !p) return;
  if (byLibrary(A, B, m, n, p)) return blasGemm(-1.0, A, B, 1.0, C, m, n, p);
  productLoops(A, B, C, m, n, p, RealSub{});
}

void matmul_ii(const int32_t* A, const int32_t* B, int32_t* C, uint32_t m, uint32_t n, uint32_t p) {
  productLoops(A, B, C, m, n, p, IntWrap{});
}

void cmatmul_dd(const double* Are, const double* Aim, const double* Bre, const double* Bim,
                double* Cre, double* Cim, uint32_t m, uint32_t n, uint32_t p) {
  matmul_dd(Are, Bre, Cre, m, n, p);
  matmul_ddn(Aim, Bim, Cre, m, n, p);
  matmul_dd(Aim, Bre, Cim, m, n, p);
  matmul_dd(Are, Bim, Cim, m, n, p);
}

// In tiles of 32 x 32 (8 KiB a side, both in the first-level cache), so that neither side is
// walked with a stride through the whole array; each tile two by two in registers.
void transpose(uint32_t m, uint32_t n, const double* S, double* D) {
  constexpr uint32_t T = 32;
  for (uint32_t i0 = 0; i0 < m; i0 += T)
    for (uint32_t j0 = 0; j0 < n; j0 += T)
      transposeBlock(S + size_t(i0) * n + j0, n, D + size_t(j0) * m + i0, m, std::min(T, m - i0), std::min(T, n - j0));
}

// Tile pairs across the diagonal trade places through a tile's worth of buffer (both tiles
// and the buffer, 24 KiB, stay in the first-level cache); diagonal tiles swap element pairs.
void transposeSquareInPlace(uint32_t n, double* A) {
  constexpr uint32_t T = 32;
  double held[T * T];
  for (uint32_t i0 = 0; i0 < n; i0 += T) {
    pollInterrupt();
    const uint32_t i1 = std::min(n, i0 + T);
    for (uint32_t i = i0; i < i1; ++i)
      for (uint32_t j = i + 1; j < i1; ++j) std::swap(A[size_t(i) * n + j], A[size_t(j) * n + i]);
    for (uint32_t j0 = i1; j0 < n; j0 += T) {
      const uint32_t j1 = std::min(n, j0 + T), rows = i1 - i0, cols = j1 - j0;
      double* upper = A + size_t(i0) * n + j0;
      double* lower = A + size_t(j0) * n + i0;
      for (uint32_t r = 0; r < rows; ++r) std::memcpy(held + size_t(r) * cols, upper + size_t(r) * n, cols * sizeof(double));
      transposeBlock(lower, n, upper, n, cols, rows);
      transposeBlock(held, cols, lower, n, rows, cols);
    }
  }
}

double ddot_inc(uint32_t n, const double* x, uint32_t incx, const double* y, uint32_t incy) {
  double s = 0.0;
  for (uint32_t k = 0; k < n; ++k) s += x[size_t(k) * incx] * y[size_t(k) * incy];
  return s;
}

void zdot_inc(uint32_t n, const double* xr, const double* xi, uint32_t incx, const double* yr,
              const double* yi, uint32_t incy, double* re, double* im) {
  double sr = 0.0, si = 0.0;
  for (uint32_t k = 0; k < n; ++k) {
    size_t a = size_t(k) * incx, b = size_t(k) * incy;
    sr += xr[a] * yr[b] - xi[a] * yi[b];
    si += xr[a] * yi[b] + xi[a] * yr[b];
  }
  *re = sr;
  *im = si;
}

void zaxpy(uint32_t n, double ar, double ai, const double* xr, const double* xi, double* yr,
           double* yi) {
  for (uint32_t k = 0; k < n; ++k) {
    yr[k] += ar * xr[k] - ai * xi[k];
    yi[k] += ai * xr[k] + ar * xi[k];
  }
}

void zswap(uint32_t n, double* xr, double* xi, double* yr, double* yi) {
  for (uint32_t k = 0; k < n; ++k) {
    double t = xr[k];
    xr[k] = yr[k];
    yr[k] = t;
    t = xi[k];
    xi[k] = yi[k];
    yi[k] = t;
  }
}

void dcopy(uint32_t n, const double* x, double* y) { copyN(n, x, y); }
void resetd(double* p, uint32_t n) { fill0(p, n); }
