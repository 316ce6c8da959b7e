// Element and diagonal stores into structured matrices, with their changes of kind.
#include "runtime/assign/specmat.h"
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "runtime/assign/growth.h"
#include "runtime/frames/errors.h"
#include "kernels/linalg/band.h"
#include "kernels/linalg/sparse_store.h"
#include "values/convert.h"
#include "values/payload.h"

namespace {

// A plain real target: grown until (r, c) lies inside, then stored.
void storeReal(Value** slot, Value* t, uint32_t r, uint32_t c, double x) {
  if (t->nrows <= r) t = t->ncols <= c ? rvGetNewRC(slot, t, r + 1, c + 1) : rvGetNewRow(slot, t, r + 1);
  else if (t->ncols <= c) t = rvGetNewCol(slot, t, c + 1);
  t->rdata[size_t(r) * t->ncols + c] = x;
}

// Triangular and symmetric matrices store all n x n elements, so they turn plain in place.
// Any store makes a cached factorization stale, so it goes with the first one.
void storeInPlace(Value* t, uint32_t r, uint32_t c, double x) {
  reset_pm(t);
  t->rdata[size_t(r) * t->ncols + c] = x;
}

// A sparse target grows along its lines (rows when it has no more rows than columns, else
// columns) but never gains lines; a zero removes the stored entry.
void sparseStore(Value* t, uint32_t r, uint32_t c, double x, PcNode* node) {
  SparseMatrix* sp = spRec(t);
  bool byRows = !spByCols(t);
  uint32_t line = byRows ? r : c, index = byRows ? c : r;
  if (line >= sp->nlines) error_sparse_reshape(node, t, static_cast<int>(r));
  if (index >= sp->linelen) {
    sp->linelen = index + 1;
    if (byRows) t->ncols = sp->linelen;
    else t->nrows = sp->linelen;
    uint64_t len = uint64_t(t->nrows) * t->ncols;
    t->len = len > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(len);
  }
  set_sparse_matrix_entry(t, line, index, x);
}

// Element i of diagonal k of an n x n row-major store lies at start + i * (n + 1).
size_t diagStart(uint32_t n, int k) { return k >= 0 ? size_t(k) : size_t(-k) * n; }
uint32_t diagLength(uint32_t n, int k) { return n - static_cast<uint32_t>(std::abs(k)); }

template <class T, class Get>
void walkDiagonal(T* d, uint32_t n, int k, Get get) {
  T* p = d + diagStart(n, k);
  uint32_t len = diagLength(n, k);
  for (uint32_t i = 0; i < len; ++i, p += size_t(n) + 1) *p = get(i);
}

// One diagonal of a target of a kind up to the processed one; get(i) gives element i.
template <class Get>
void diagonalStore(Value** slot, int k, Get get) {
  Value* t = *slot;
  uint32_t n = t->nrows;
  switch (t->l2type) {
    case L2_RANGE:
      t = replaceInSlot(slot, t, convToDb(t));
      walkDiagonal(t->rdata, n, k, get);
      break;
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      walkDiagonal(intData(t), n, k, [&](uint32_t i) { return dbl_to_int32(get(i)); });
      break;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      walkDiagonal(byteData(t), n, k, [&](uint32_t i) { return dbl_to_byte(get(i)); });
      break;
    case L2_REAL_MATRIX: case L2_REAL_SCALAR:
      walkDiagonal(t->rdata, n, k, get);
      break;
    case L2_UPPER: case L2_LOWER:
      // A diagonal on the zero side leaves a plain real matrix; any store drops the cache.
      if ((t->l2type == L2_UPPER && k < 0) || (t->l2type == L2_LOWER && k > 0)) makePlainReal(t);
      else reset_pm(t);
      walkDiagonal(t->rdata, n, k, get);
      break;
    case L2_SYMM:
      walkDiagonal(t->rdata, n, k, get);
      walkDiagonal(t->rdata, n, -k, get);
      reset_pm(t);
      break;
    case L2_PROCESSED:
      walkDiagonal(t->rdata, n, k, get);
      makePlainReal(t);
      break;
    case L2_BAND: {
      // A diagonal inside the band is one band row and the kind stays; any other turns the
      // band dense (it never widens).
      int32_t kl = bandKl(t), ku = bandKu(t);
      if (k < -kl || k > ku) {
        t = replaceInSlot(slot, t, convToDb(t));
        walkDiagonal(t->rdata, n, k, get);
        break;
      }
      double* row = t->rdata + size_t(ku - k) * n + (k > 0 ? k : 0);
      uint32_t len = diagLength(n, k);
      for (uint32_t i = 0; i < len; ++i) row[i] = get(i);
      bandReleaseFactor(t);
      break;
    }
    case L2_SPARSE: {
      // Zeros remove stored entries; the held factor goes where anything changes.
      uint32_t len = diagLength(n, k);
      uint32_t r0 = k >= 0 ? 0 : static_cast<uint32_t>(-k), c0 = k >= 0 ? static_cast<uint32_t>(k) : 0;
      std::vector<double> values(workCount<double>(len));
      for (uint32_t i = 0; i < len; ++i) values[i] = get(i);
      spSetDiagonal(t, r0, c0, values.data(), len);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void ref2_asgn_specmat(Value** slot, uint32_t r, uint32_t c, double x, PcNode* node) {
  Value* t = *slot;
  uint32_t n = t->nrows;
  bool inside = r < n && c < t->ncols;
  switch (t->l2type) {
    case L2_UPPER:
      if (inside && r <= c) return storeInPlace(t, r, c, x);
      makePlainReal(t);
      break;
    case L2_LOWER:
      if (inside && c <= r) return storeInPlace(t, r, c, x);
      makePlainReal(t);
      break;
    case L2_SYMM:
      reset_pm(t);
      if (inside) {
        t->rdata[size_t(r) * n + c] = x;
        t->rdata[size_t(c) * n + r] = x;
        return;
      }
      makePlainReal(t);
      break;
    case L2_PROCESSED:
      makePlainReal(t);
      break;
    case L2_REAL_MATRIX: case L2_REAL_SCALAR:
      break;
    case L2_BAND: {
      // Inside the band the kind stays; anywhere else the band turns dense (it never widens).
      int64_t d = int64_t(c) - int64_t(r);
      if (inside && d <= bandKu(t) && d >= -int64_t(bandKl(t))) {
        set_band_entry2(t, r, c, x);
        bandReleaseFactor(t);
        return;
      }
      t = replaceInSlot(slot, t, convToDb(t));
      break;
    }
    case L2_SPARSE:
      return sparseStore(t, r, c, x, node);
    default:
      return;
  }
  storeReal(slot, t, r, c, x);
}

void diag_asgn_specmat_s(Value** slot, int k, double x) {
  diagonalStore(slot, k, [x](uint32_t) { return x; });
}

void diag_asgn_specmat(Value** slot, int k, const double* values) {
  diagonalStore(slot, k, [values](uint32_t i) { return values[i]; });
}

void diag_asgn_specmat_cplx(Value** slot, int k, double re, const double* reList, double im,
                            const double* imList) {
  Value* t = *slot;
  uint32_t n = t->nrows;
  walkDiagonal(compParts(t)->re->rdata, n, k, [&](uint32_t i) { return reList ? reList[i] : re; });
  walkDiagonal(compParts(t)->im->rdata, n, k, [&](uint32_t i) { return imList ? imList[i] : im; });
}
