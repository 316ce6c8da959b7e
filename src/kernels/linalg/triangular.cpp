// Triangular substitution and exact symmetry tests.
#include "kernels/linalg/triangular.h"
#include <cstddef>

namespace {

// Row i of X := (row i of B - the sum over j in [lo, hi) of T[i, j] row j of X) / T[i, i].
// One right-hand side is a plain dot product; several are formed a whole row at a time.
inline void substituteRow(uint32_t n, const double* T, uint32_t nrhs, const double* B, double* X,
                          uint32_t i, uint32_t lo, uint32_t hi) {
  const double* t = T + size_t(i) * n;
  if (nrhs == 1) {
    double s = 0.0;
    for (uint32_t j = lo; j < hi; ++j) s += t[j] * X[j];
    X[i] = (B[i] - s) / t[i];
    return;
  }
  double* x = X + size_t(i) * nrhs;
  const double* b = B + size_t(i) * nrhs;
  if (x != b)
    for (uint32_t c = 0; c < nrhs; ++c) x[c] = b[c];
  for (uint32_t j = lo; j < hi; ++j) {
    const double f = t[j];
    const double* xj = X + size_t(j) * nrhs;
    for (uint32_t c = 0; c < nrhs; ++c) x[c] -= f * xj[c];
  }
  const double d = t[i];
  for (uint32_t c = 0; c < nrhs; ++c) x[c] /= d;
}

// One row x of X T = b: x[i] = (b[i] - the sum over j in [lo, hi) of x[j] T[j, i]) / T[i, i].
inline void substituteColumn(uint32_t n, const double* T, const double* b, double* x, uint32_t i,
                             uint32_t lo, uint32_t hi) {
  double s = 0.0;
  for (uint32_t j = lo; j < hi; ++j) s += x[j] * T[size_t(j) * n + i];
  x[i] = (b[i] - s) / T[size_t(i) * n + i];
}

}  // namespace

void forwardsubs(uint32_t n, const double* L, uint32_t nrhs, const double* B, double* X) {
  for (uint32_t i = 0; i < n; ++i) substituteRow(n, L, nrhs, B, X, i, 0, i);
}

void backsubs(uint32_t n, const double* U, uint32_t nrhs, const double* B, double* X) {
  for (uint32_t i = n; i-- > 0;) substituteRow(n, U, nrhs, B, X, i, i + 1, n);
}

void forwardsubs_xAEb(uint32_t n, const double* U, uint32_t nrhs, const double* B, double* X) {
  for (uint32_t r = 0; r < nrhs; ++r) {
    const double* b = B + size_t(r) * n;
    double* x = X + size_t(r) * n;
    for (uint32_t i = 0; i < n; ++i) substituteColumn(n, U, b, x, i, 0, i);
  }
}

void backsubs_xAEb(uint32_t n, const double* L, uint32_t nrhs, const double* B, double* X) {
  for (uint32_t r = 0; r < nrhs; ++r) {
    const double* b = B + size_t(r) * n;
    double* x = X + size_t(r) * n;
    for (uint32_t i = n; i-- > 0;) substituteColumn(n, L, b, x, i, i + 1, n);
  }
}

int isSymMat(uint32_t n, const double* A) {
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = i + 1; j < n; ++j)
      if (!(A[size_t(i) * n + j] == A[size_t(j) * n + i])) return 0;
  return 1;
}

int isHermMat(uint32_t n, const double* Are, const double* Aim) {
  if (!isSymMat(n, Are)) return 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (!(Aim[size_t(i) * n + i] == 0.0)) return 0;
    for (uint32_t j = i + 1; j < n; ++j)
      if (!(Aim[size_t(i) * n + j] == -Aim[size_t(j) * n + i])) return 0;
  }
  return 1;
}
