// PENDING until the linear-algebra builtins are built: the inverse builtin by Gauss-Jordan with
// partial pivoting, and the dense and sparse copies of band and sparse values.
#include <cmath>
#include <complex>
#include <cstring>
#include <utility>
#include <vector>
#include "console/console.h"
#include "executor/errors.h"
#include "executor/exits.h"
#include "linalg/kernels.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// Gauss-Jordan elimination with partial pivoting; false when a pivot is zero.
template <class T>
bool invertInPlace(std::vector<T>& a, uint32_t n) {
  std::vector<T> inv(size_t(n) * n, T(0));
  for (uint32_t i = 0; i < n; ++i) inv[size_t(i) * n + i] = T(1);
  for (uint32_t c = 0; c < n; ++c) {
    uint32_t piv = c;
    for (uint32_t r = c + 1; r < n; ++r)
      if (std::abs(a[size_t(r) * n + c]) > std::abs(a[size_t(piv) * n + c])) piv = r;
    if (a[size_t(piv) * n + c] == T(0)) return false;
    if (piv != c)
      for (uint32_t j = 0; j < n; ++j) {
        std::swap(a[size_t(piv) * n + j], a[size_t(c) * n + j]);
        std::swap(inv[size_t(piv) * n + j], inv[size_t(c) * n + j]);
      }
    T d = a[size_t(c) * n + c];
    for (uint32_t j = 0; j < n; ++j) {
      a[size_t(c) * n + j] /= d;
      inv[size_t(c) * n + j] /= d;
    }
    for (uint32_t r = 0; r < n; ++r) {
      if (r == c) continue;
      T f = a[size_t(r) * n + c];
      if (f == T(0)) continue;
      for (uint32_t j = 0; j < n; ++j) {
        a[size_t(r) * n + j] -= f * a[size_t(c) * n + j];
        inv[size_t(r) * n + j] -= f * inv[size_t(c) * n + j];
      }
    }
  }
  a.swap(inv);
  return true;
}

[[noreturn]] void inverseError(PcNode* node, const char* what) {
  Matrix* prefix = leadingErrorMsg(node);
  saveErrorMesg("%sinverse: %s", strData(prefix), what);
  releaseMat(prefix);
  xAbort(nullptr);
}

// A singular matrix gives the infinities of a zero pivot, as the division would.
Matrix* realInverse(Matrix* a, bool strict, PcNode* node) {
  uint32_t n = a->nrows;
  std::vector<double> w(a->rdata, a->rdata + a->len);
  if (!invertInPlace(w, n)) {
    if (strict) inverseError(node, "matrix is singular");
    w.assign(a->len, INFINITY);
  }
  Matrix* r = allocRealMat(a->len, n, n);
  memcpy(r->rdata, w.data(), w.size() * sizeof(double));
  return r;
}

Matrix* complexInverse(Matrix* a, bool strict, PcNode* node) {
  uint32_t n = a->nrows;
  std::vector<std::complex<double>> w(a->len);
  for (uint32_t k = 0; k < a->len; ++k) w[k] = {compParts(a)->re->rdata[k], compParts(a)->im->rdata[k]};
  if (!invertInPlace(w, n)) {
    if (strict) inverseError(node, "matrix is singular");
    w.assign(a->len, std::complex<double>(INFINITY, INFINITY));
  }
  Matrix* r = allocCompMat(a->len, n, n);
  for (uint32_t k = 0; k < a->len; ++k) {
    compParts(r)->re->rdata[k] = w[k].real();
    compParts(r)->im->rdata[k] = w[k].imag();
  }
  return r;
}

}  // namespace

Matrix* inverse_bf(Matrix* v, Vector*, PcNode* node) {
  if (v->l2type > L2_COMPLEX_MATRIX) inverseError(node, "argument out of domain");
  if (v->nrows != v->ncols) inverseError(node, "matrix not square");
  bool complex = v->l2type == L2_COMPLEX_SCALAR || v->l2type == L2_COMPLEX_MATRIX;
  if (complex) return complexInverse(v, true, node);
  Matrix* real = convToDb(v);
  Matrix* r = realInverse(real, true, node);
  releaseMat(real);
  return r;
}

Matrix* band_to_rm(Matrix* band, double factor) {
  uint32_t n = band->nrows;
  const BandDescriptor* d = static_cast<const BandDescriptor*>(band->xdata);
  Matrix* r = allocRealMat(band->len, n, n);
  resetd(r->rdata, r->len);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) {
      int64_t diag = int64_t(j) - int64_t(i);
      if (diag > d->upper || diag < d->lower) continue;
      r->rdata[size_t(i) * n + j] = band->rdata[size_t(d->upper - diag) * n + j] * factor;
    }
  return r;
}

Matrix* sparse_to_rm(Matrix* sparse, double factor) {
  const SparseMatrix* sp = static_cast<const SparseMatrix*>(sparse->xdata);
  uint32_t ncols = sparse->ncols;
  bool byRows = sparse->nrows <= sparse->ncols;
  Matrix* r = allocRealMat_ini(sparse->len, sparse->nrows, ncols);
  for (uint32_t line = 0; line < sp->nlines; ++line)
    for (uint32_t p = 0; p < sp->counts[line]; ++p) {
      uint32_t idx = static_cast<uint32_t>(sp->indices[line][p]);
      double x = factor == 1.0 ? sp->values[line][p] : sp->values[line][p] * factor;
      uint32_t i = byRows ? line : idx, j = byRows ? idx : line;
      r->rdata[size_t(i) * ncols + j] = x;
      if (sp->symmetric) r->rdata[size_t(j) * ncols + i] = x;
    }
  return r;
}

Matrix* copySparseMat(Matrix* sparse, double factor) {
  const SparseMatrix* sp = static_cast<const SparseMatrix*>(sparse->xdata);
  Matrix* c = newSparseMat(sparse->nrows, sparse->ncols, sp->symmetric);
  SparseMatrix* cp = static_cast<SparseMatrix*>(c->xdata);
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    uint32_t n = sp->counts[line];
    if (!n) continue;
    cp->indices[line] = static_cast<int32_t*>(m_malloc(n * sizeof(int32_t)));
    cp->values[line] = static_cast<double*>(m_malloc(n * sizeof(double)));
    cp->counts[line] = n;
    memcpy(cp->indices[line], sp->indices[line], n * sizeof(int32_t));
    for (uint32_t p = 0; p < n; ++p)
      cp->values[line][p] = factor == 1.0 ? sp->values[line][p] : sp->values[line][p] * factor;
  }
  return c;
}

