// The band and sparse paths of the shape, predicate, reduction and linear-algebra builtins.
#include "library/builtins/compact_builtins.h"
#include <algorithm>
#include <vector>
#include "kernels/elements/vecelem.h"
#include "kernels/linalg/band.h"
#include "kernels/linalg/gauss.h"
#include "kernels/linalg/sparse_factor.h"
#include "kernels/linalg/sparse_store.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/structured_copies.h"

namespace {

// Hands f the row, the column and the value of each stored entry, swapping line and index back
// when the store runs by columns. A symmetric store yields just one entry of each mirrored pair,
// so a caller that needs both must add (j, i) itself when i != j.
template <class F>
void forEachStored(Value* s, F f) {
  const SparseMatrix* sp = spRec(s);
  bool cols = spByCols(s);
  for (uint32_t line = 0; line < sp->nlines; ++line)
    for (uint32_t p = 0; p < sp->counts[line]; ++p) {
      uint32_t k = uint32_t(sp->indices[line][p]);
      f(cols ? k : line, cols ? line : k, sp->values[line][p]);
    }
}

// The answer for 0.0 picks the storage: a test that zero fails gives a band mask of the same
// widths, one that zero passes gives a dense matrix.
Value* bandMask(Value* b, bool (*test)(double)) {
  if (test(0.0)) {
    // The zeros outside the band pass too, which no band can hold: the mask is dense.
    uint64_t all = uint64_t(b->nrows) * b->ncols;
    // The element count of a value is 32 bits wide, so the product is checked before it is
    // narrowed: 70000 x 70000 is 4.9e9, past the limit of 4294967295.
    if (all > UINT32_MAX) allocFailed(all * sizeof(double));
    Value* d = allocRealMat(uint32_t(all), b->nrows, b->ncols);
    double* out = d->rdata;
    for (uint32_t i = 0; i < b->nrows; ++i) {
      uint32_t first = bandRowFirst(b, i), last = bandRowLast(b, i);
      // The order of the conditions matters: bandAt is reached only for columns inside the band of
      // row i.
      for (uint32_t j = 0; j < b->ncols; ++j)
        *out++ = j < first || j > last || test(bandAt(b, i, j)) ? 1.0 : 0.0;
    }
    return d;
  }
  Value* m = newBandMat(b->nrows, uint32_t(bandKl(b)), uint32_t(bandKu(b)));
  for (uint32_t i = 0; i < b->nrows; ++i)
    for (uint32_t j = bandRowFirst(b, i), last = bandRowLast(b, i); j <= last; ++j)
      set_band_entry2(m, i, j, test(bandAt(b, i, j)) ? 1.0 : 0.0);
  return m;
}

Value* sparseMask(Value* s, bool (*test)(double)) {
  if (!test(0.0)) {
    // Only stored entries can pass: the mask holds their positions in general storage.
    std::vector<uint32_t> ri, ci;
    bool sym = spRec(s)->symmetric != 0;
    // The mask is made unsymmetric, so an off-diagonal entry of a symmetric store is written at
    // both places: a hit at (2, 5) also gives (5, 2).
    forEachStored(s, [&](uint32_t i, uint32_t j, double v) {
      if (!test(v)) return;
      ri.push_back(i);
      ci.push_back(j);
      if (sym && i != j) {
        ri.push_back(j);
        ci.push_back(i);
      }
    });
    Value* m = newSparseMat(s->nrows, s->ncols, 0);
    for (size_t q = 0; q < ri.size(); ++q) setSparseElem(m, ri[q], ci[q], 1.0);
    return m;
  }
  // Unstored zeros pass, so the mask is nearly full: refuse what no memory could hold.
  const SparseMatrix* sp = spRec(s);
  uint64_t all = uint64_t(sp->nlines) * sp->linelen;
  if (all > UINT32_MAX) allocFailed(all * (sizeof(double) + sizeof(int32_t)));
  Value* m = newSparseMat(s->nrows, s->ncols, sp->symmetric);
  std::vector<int32_t> idx;
  std::vector<double> one;
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    idx.clear();
    SpVec v = spLine(s, line);
    uint32_t p = 0;
    // Stored indices and k are walked together, p only moving forward, which needs ascending
    // indices. With linelen 4, infinity stored at 1 and 2.0 at 3, a finiteness test sees 0, inf,
    // 0, 2 and keeps 0, 2, 3. A symmetric line starts at its diagonal, as the mask keeps the
    // symmetric flag.
    for (uint32_t k = sp->symmetric ? line : 0; k < sp->linelen; ++k) {
      while (p < v.n && uint32_t(v.idx[p]) < k) ++p;
      double x = p < v.n && uint32_t(v.idx[p]) == k ? v.val[p] : 0.0;
      if (test(x)) idx.push_back(int32_t(k));
    }
    one.assign(idx.size(), 1.0);
    spSetLine(m, line, uint32_t(idx.size()), idx.data(), one.data());
  }
  return m;
}

bool isNan(double v) { return v != v; }

}  // namespace

// Whatever is not L2_BAND is read as sparse without a check, so callers must sort out the other
// kinds first.
Value* compactMask(Value* x, bool (*test)(double)) {
  return x->l2type == L2_BAND ? bandMask(x, test) : sparseMask(x, test);
}

bool compactHasNan(Value* x) {
  bool found = false;
  if (x->l2type == L2_BAND) bandForEachSlot(x, [&](double& v) { found |= isNan(v); });
  else forEachStored(x, [&](uint32_t, uint32_t, double v) { found |= isNan(v); });
  return found;
}

// The stored elements gathered (an entry off a symmetric store's diagonal twice), summed as
// a dense value's elements are.
double compactElementSum(Value* x, int skipnan) {
  std::vector<double> terms;
  // A mirrored entry is pushed twice instead of doubled, so dsum meets each element by itself. A
  // symmetric store of 1, 3, 4 with 3 off the diagonal gives the terms 1, 3, 3, 4 and the sum 11.
  auto add = [&](double v, double times) {
    terms.push_back(v);
    if (times > 1) terms.push_back(v);
  };
  if (x->l2type == L2_BAND) {
    bandForEachSlot(x, [&](double& v) { add(v, 1); });
  } else {
    bool sym = spRec(x)->symmetric != 0;
    forEachStored(x, [&](uint32_t i, uint32_t j, double v) { add(v, sym && i != j ? 2 : 1); });
  }
  if (terms.size() > UINT32_MAX) allocFailed(terms.size());
  return dsum(static_cast<uint32_t>(terms.size()), terms.data(), skipnan);
}

// Each nonzero keeps its row-major position k and is placed anew from it: (1, 2) of a 2 x 3 matrix
// has k = 5 and lands at (2, 1) of a 3 x 2 one. Positions from rows * cols on are dropped, and
// places the source does not reach stay unstored zeros. With cols 0 the limit is 0, so no item is
// left to divide by cols.
Value* compactReshape(Value* x, uint32_t rows, uint32_t cols) {
  uint64_t limit = uint64_t(rows) * cols;
  uint64_t xc = x->ncols;
  std::vector<std::pair<uint64_t, double>> items;
  auto take = [&](uint32_t i, uint32_t j, double v) {
    uint64_t k = uint64_t(i) * xc + j;
    if (k < limit && v != 0.0) items.push_back({k, v});
  };
  if (x->l2type == L2_BAND) {
    for (uint32_t i = 0; i < x->nrows; ++i)
      for (uint32_t j = bandRowFirst(x, i), last = bandRowLast(x, i); j <= last; ++j) take(i, j, bandAt(x, i, j));
  } else {
    bool sym = spRec(x)->symmetric != 0;
    forEachStored(x, [&](uint32_t i, uint32_t j, double v) {
      take(i, j, v);
      if (sym && i != j) take(j, i, v);
    });
  }
  // Column storage and mirrored entries deliver positions out of order; sorting by k makes the
  // inserts run row by row.
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Value* m = newSparseMat(rows, cols, 0);
  for (const auto& [k, v] : items) setSparseElem(m, uint32_t(k / cols), uint32_t(k % cols), v);
  return m;
}

// ---- linear-algebra builtins ----

Value* compact_lu(Value* a, int order, double tol) {
  // The band factorization takes neither order nor tol; they count only for sparse input.
  if (a->l2type == L2_BAND) lu_band(a);
  else lu_sparse(a, order, tol);
  return a;
}

Value* compact_LU(Value* a, int order, double tol) {
  return a->l2type == L2_BAND ? get_band_lu(a) : get_sparse_lu(a, order, tol);
}

Value* compact_qr(Value* a, int order) {
  qr_sparse(a, order);
  return a;
}

Value* compact_QR(Value* a, int order) { return get_sparse_qr(a, order); }

Value* compact_cholesky(Value* a) {
  return a->l2type == L2_BAND ? get_band_chol(a) : get_sparse_chol(a, 0);
}

Value* compact_inverse(Value* a, PcNode* node) {
  if (a->l2type == L2_BAND) return band_inverse(a, node);
  Value* d = sparse_to_rm(a, 1.0);
  uint32_t n = a->nrows;
  // The right-hand side starts as the identity, so eliminating on the dense copy d turns x into
  // the inverse. Both are full n x n matrices, however few entries a stores.
  Value* x = allocRealMat_ini(d->len, n, n);
  for (uint32_t i = 0; i < n; ++i) x->rdata[size_t(i) * n + i] = 1.0;
  gmElim(n, n, d->rdata, x->rdata);
  releaseMat(d);
  return x;
}

Value* compact_det(Value* a) {
  if (a->l2type == L2_BAND) return band_det(a);
  // The determinant is taken from a dense copy, which is released once the number is out; a itself
  // is not changed.
  Value* d = sparse_to_rm(a, 1.0);
  double det = findDet(d);
  releaseMat(d);
  return newRealScalarMat(det);
}
