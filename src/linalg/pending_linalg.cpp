// Stand-in for the inverse builtin: Gauss-Jordan with partial pivoting.
// UNBUILT: the inverse builtin, which the linear-algebra builtins bring to replace this.
#include <cmath>
#include <complex>
#include <cstring>
#include <utility>
#include <vector>
#include "core/output.h"
#include "executor/errors.h"
#include "core/exits.h"
#include "linalg/kernels.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// Gauss-Jordan elimination with partial pivoting; false when a pivot is zero.
template <class T>
bool invertInPlace(std::vector<T>& a, uint32_t n) {
  // inv starts as the identity and gets every row operation that a gets, so it holds the inverse
  // once a is reduced to the identity. For rows 2 1 and 1 1 it ends as 1 -1 and -1 2.
  std::vector<T> inv(size_t(n) * n, T(0));
  for (uint32_t i = 0; i < n; ++i) inv[size_t(i) * n + i] = T(1);
  for (uint32_t c = 0; c < n; ++c) {
    uint32_t piv = c;
    // The largest magnitude on or below the diagonal becomes the pivot, which limits rounding
    // growth; on a tie the upper row stays.
    for (uint32_t r = c + 1; r < n; ++r)
      if (std::abs(a[size_t(r) * n + c]) > std::abs(a[size_t(piv) * n + c])) piv = r;
    // The test is exact: a nearly singular matrix passes with a tiny pivot, and so does a NaN
    // pivot, which then spreads through the result.
    if (a[size_t(piv) * n + c] == T(0)) return false;
    if (piv != c)
      for (uint32_t j = 0; j < n; ++j) {
        std::swap(a[size_t(piv) * n + j], a[size_t(c) * n + j]);
        std::swap(inv[size_t(piv) * n + j], inv[size_t(c) * n + j]);
      }
    // Copied first because the loop overwrites the pivot itself: row 2 4 must become 1 2, yet
    // dividing by the stored element would use 1 from the second step on.
    T d = a[size_t(c) * n + c];
    for (uint32_t j = 0; j < n; ++j) {
      a[size_t(c) * n + j] /= d;
      inv[size_t(c) * n + j] /= d;
    }
    for (uint32_t r = 0; r < n; ++r) {
      if (r == c) continue;
      // Copied for the same reason: the subtraction clears this element when j reaches c.
      T f = a[size_t(r) * n + c];
      if (f == T(0)) continue;
      for (uint32_t j = 0; j < n; ++j) {
        a[size_t(r) * n + j] -= f * a[size_t(c) * n + j];
        inv[size_t(r) * n + j] -= f * inv[size_t(c) * n + j];
      }
    }
  }
  // Only success puts the inverse in a; after false it holds half-reduced rows, so callers must
  // not use it as a result.
  a.swap(inv);
  return true;
}

[[noreturn]] void inverseError(PcNode* node, const char* what) {
  Matrix* prefix = leadingErrorMsg(node);
  // The prefix is released only after its text has been formatted into the message.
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
  // The value keeps real and imaginary parts in separate arrays, while the elimination needs them
  // paired.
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
  // This relies on the order of the kind constants: each kind numbered above L2_COMPLEX_MATRIX is
  // refused before its shape is read.
  if (v->l2type > L2_COMPLEX_MATRIX) inverseError(node, "argument out of domain");
  if (v->nrows != v->ncols) inverseError(node, "matrix not square");
  bool complex = isComplex(v);
  if (complex) return complexInverse(v, true, node);
  Matrix* real = convToDb(v);
  Matrix* r = realInverse(real, true, node);
  releaseMat(real);
  return r;
}
