// Triangular substitution, elementary row and column operations, and exact symmetry tests.
#include "kernels/linalg/triangular.h"
#include <cmath>
#include <utility>
#include <vector>
#include "values/kinds.h"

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

// The 0-based positions an index selects among count positions.
std::vector<uint32_t> selected(Value* index, uint32_t count) {
  std::vector<uint32_t> p;
  auto whole = [](double d) -> uint32_t {
    double r = std::nearbyint(d);
    return r >= 1.0 && r <= 4294967296.0 ? static_cast<uint32_t>(r - 1.0) : UINT32_MAX;
  };
  if (!index) {
    for (uint32_t k = 0; k < count; ++k) p.push_back(k);
  } else if (index->l2type == L2_RANGE) {
    double start = std::nearbyint(index->rdata[0]), step = std::nearbyint(index->rdata[1]);
    for (uint32_t k = 0; k < index->len; ++k) p.push_back(whole(start + double(k) * step));
  } else if (index->l2type == L2_INT_MATRIX || index->l2type == L2_INT_SCALAR) {
    for (uint32_t k = 0; k < index->len; ++k) p.push_back(static_cast<uint32_t>(intData(index)[k]) - 1u);
  } else if (index->rdata) {
    for (uint32_t k = 0; k < index->len; ++k) p.push_back(whole(index->rdata[k]));
  }
  // The caller checked the index; a stray position is skipped rather than written.
  std::erase_if(p, [count](uint32_t k) { return k >= count; });
  return p;
}

// Element (r, c) of a real matrix.
inline double& at(Value* M, uint32_t r, uint32_t c) { return M->rdata[size_t(r) * M->ncols + c]; }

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

void rswap_d(Value* M, uint32_t i, uint32_t j, Value* index) {
  for (uint32_t p : selected(index, M->ncols)) std::swap(at(M, i - 1, p), at(M, j - 1, p));
}
void rscale_d(Value* M, uint32_t i, double a, Value* index) {
  for (uint32_t p : selected(index, M->ncols)) at(M, i - 1, p) *= a;
}
void raxpy_d(Value* M, uint32_t i, uint32_t j, double a, Value* index) {
  for (uint32_t p : selected(index, M->ncols)) at(M, i - 1, p) += a * at(M, j - 1, p);
}
void cswap_d(Value* M, uint32_t i, uint32_t j, Value* index) {
  for (uint32_t p : selected(index, M->nrows)) std::swap(at(M, p, i - 1), at(M, p, j - 1));
}
void cscale_d(Value* M, uint32_t i, double a, Value* index) {
  for (uint32_t p : selected(index, M->nrows)) at(M, p, i - 1) *= a;
}
void caxpy_d(Value* M, uint32_t i, uint32_t j, double a, Value* index) {
  for (uint32_t p : selected(index, M->nrows)) at(M, p, i - 1) += a * at(M, p, j - 1);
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
