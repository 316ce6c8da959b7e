// Band matrices: element access, the held LU factor, determinant, Cholesky and solves.
#include "kernels/linalg/band.h"
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>
#include "core/errors.h"
#include "core/exits.h"
#include "core/opcodes.h"
#include "kernels/linalg/lapack.h"
#include "kernels/linalg/scratch.h"
#include "kernels/linalg/sparse_store.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/structured_copies.h"
#include "values/vector.h"

namespace {

// The held factor lives with the pivots after the descriptor: dgttrf's four arrays for a
// tridiagonal band, LAPACK's band storage of 2kl + ku + 1 rows otherwise.
size_t arrayDoubles(const Value* b) { return size_t(bandKl(b) + bandKu(b) + 1) * b->nrows; }
int ldab(const Value* b) { return 2 * bandKl(b) + bandKu(b) + 1; }
double* factorBlock(Value* b) { return bandFactor(bandDesc(b), b->nrows); }

lapack_int lapackOrder(uint32_t n) {
  if (n > uint32_t(INT_MAX)) allocFailed(uint64_t(n) * sizeof(double));
  return lapack_int(n);
}

Value* newDense(uint32_t r, uint32_t c) { return allocRealMat(uint32_t(m_size_mul(r, c)), r, c); }

Value* transposed(const Value* x) {
  Value* t = newDense(x->ncols, x->nrows);
  for (uint32_t i = 0; i < x->nrows; ++i)
    for (uint32_t j = 0; j < x->ncols; ++j) t->rdata[size_t(j) * x->nrows + i] = x->rdata[size_t(i) * x->ncols + j];
  return t;
}

Value* bandIdentity(uint32_t n) {
  Value* m = newBandMat(n, 0, 0);
  for (uint32_t j = 0; j < n; ++j) m->rdata[j] = 1.0;
  return m;
}

Value* rangeColumn(uint32_t n) {
  Value* p = newIntMat(n, 1);
  for (uint32_t i = 0; i < n; ++i) intData(p)[i] = int32_t(i + 1);
  return p;
}

// Substitution with a triangular (or diagonal) band, in place on the row-major X.
void triangularSolve(Value* a, double* x, uint32_t p) {
  uint32_t n = a->nrows;
  int32_t kl = bandKl(a), ku = bandKu(a);
  auto row = [&](uint32_t i) {
    uint32_t first = bandRowFirst(a, i), last = bandRowLast(a, i);
    double* xi = x + size_t(i) * p;
    for (uint32_t m = first; m <= last; ++m) {
      if (m == i) continue;
      double aim = bandAt(a, i, m);
      const double* xm = x + size_t(m) * p;
      for (uint32_t k = 0; k < p; ++k) xi[k] -= aim * xm[k];
    }
    double d = bandAt(a, i, i);
    for (uint32_t k = 0; k < p; ++k) xi[k] /= d;
  };
  if (kl == 0 && ku > 0) {
    for (uint32_t i = n; i-- > 0;) row(i);
  } else {
    for (uint32_t i = 0; i < n; ++i) row(i);
  }
}

// The band array turned into LAPACK's band storage of leading dimension 2a + b + 1 (a = kl,
// b = ku): column j holds a rows of room for the fill-in, cleared, then the band's a + b + 1
// elements of the column. The band array keeps a diagonal per row, so columns are taken in
// blocks: each row's run of a block is read once while the block's columns stay in the cache.
void band_solve_prep(uint32_t n, uint32_t a, uint32_t b, const double* src, double* dst) {
  size_t ld = size_t(2) * a + b + 1;
  constexpr uint32_t kBlock = 64;
  for (uint32_t j0 = 0; j0 < n; j0 += kBlock) {
    uint32_t j1 = std::min(n, j0 + kBlock);
    for (uint32_t j = j0; j < j1; ++j)
      for (uint32_t r = 0; r < a; ++r) dst[ld * j + r] = 0.0;
    for (uint32_t r = 0; r <= a + b; ++r) {
      const double* row = src + size_t(r) * n;
      for (uint32_t j = j0; j < j1; ++j) dst[ld * j + a + r] = row[j];
    }
  }
}


// dgttrf on the tridiagonal band's three diagonals, operation for operation so that the factor
// is LAPACK's to the bit, reading them straight from the band array (no copy first); with x,
// dgtts2's forward substitution (L y = b) runs on it in the same pass, where its chain of
// dependent steps overlaps the factor's. The factor: multipliers dl, diagonal d, first and
// second superdiagonals du, du2 of U, and the 1-based pivots.
void tridiagFactor(uint32_t n, const double* rows, double* dl, double* d, double* du, double* du2, lapack_int* ipiv,
                   double* x) {
  if (n == 0) return;
  const double *srcUp = rows + 1, *srcDiag = rows + n, *srcLow = rows + 2 * size_t(n);
  double di = srcDiag[0], dui = n > 1 ? srcUp[0] : 0.0, xi = x ? x[0] : 0.0;
  double dnext = n > 1 ? srcDiag[1] : 0.0;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const bool last = i + 2 == n;  // no second superdiagonal at the last step
    double dli = srcLow[i];
    double dunext = last ? 0.0 : srcUp[i + 1];
    double du2i = 0.0;
    lapack_int pivot = lapack_int(i + 1);
    if (std::fabs(di) >= std::fabs(dli)) {
      if (di != 0.0) {
        double fact = dli / di;
        dli = fact;
        dnext = dnext - fact * dui;
      }
    } else {
      double fact = di / dli;
      di = dli;
      dli = fact;
      double temp = dui;
      dui = dnext;
      dnext = temp - fact * dnext;
      if (!last) {
        du2i = dunext;
        dunext = -fact * dunext;
      }
      pivot = lapack_int(i + 2);
    }
    d[i] = di;
    dl[i] = dli;
    du[i] = dui;
    du2[i] = du2i;
    ipiv[i] = pivot;
    if (x) {
      double xn = x[i + 1];
      if (pivot == lapack_int(i + 1)) {
        x[i] = xi;
        xi = xn - dli * xi;
      } else {
        x[i] = xn;
        xi = xi - dli * xn;
      }
    }
    di = dnext;
    dui = dunext;
    dnext = i + 2 < n ? srcDiag[i + 2] : 0.0;
  }
  d[n - 1] = di;
  dl[n - 1] = du[n - 1] = du2[n - 1] = 0.0;
  ipiv[n - 1] = lapack_int(n);
  if (x) x[n - 1] = xi;
}

// dgtts2's back substitution (U x = y) for one right-hand side, in its order of operations.
void tridiagBack(uint32_t n, const double* d, const double* du, const double* du2, double* x) {
  if (n == 0) return;
  double x2 = x[n - 1] / d[n - 1];
  x[n - 1] = x2;
  if (n == 1) return;
  double x1 = (x[n - 2] - du[n - 2] * x2) / d[n - 2];
  x[n - 2] = x1;
  for (uint32_t i = n - 2; i-- > 0;) {
    double xi = (x[i] - du[i] * x1 - du2[i] * x2) / d[i];
    x[i] = xi;
    x2 = x1;
    x1 = xi;
  }
}
}  // namespace

Value* cloneBandArray(Value* b) {
  Value* c = newBandMatUnset(b->nrows, uint32_t(bandKl(b)), uint32_t(bandKu(b)));
  memcpy(c->rdata, b->rdata, arrayDoubles(b) * sizeof(double));
  return c;
}

// One pass over the array: the element slots scaled, the corner slots copied as they are.
Value* copyBandMat(Value* b, double s) {
  if (s == 0.0) return newZerosMat(b->nrows, b->ncols);
  uint32_t n = b->nrows;
  int32_t kl = bandKl(b), ku = bandKu(b);
  Value* c = newBandMatUnset(n, uint32_t(kl), uint32_t(ku));
  for (int32_t r = 0; r <= kl + ku; ++r) {
    int32_t d = ku - r;  // offset of this array row
    uint32_t from = d > 0 ? std::min(n, uint32_t(d)) : 0, to = d < 0 ? n - std::min(n, uint32_t(-d)) : n;
    const double* src = b->rdata + size_t(r) * n;
    double* dst = c->rdata + size_t(r) * n;
    for (uint32_t j = 0; j < from; ++j) dst[j] = src[j];
    for (uint32_t j = from; j < to; ++j) dst[j] = src[j] * s;
    for (uint32_t j = to; j < n; ++j) dst[j] = src[j];
  }
  return c;
}

void bandReleaseFactor(Value* b) {
  BandDescriptor* d = bandDesc(b);
  if (!d->factored) return;
  auto* plain = static_cast<BandDescriptor*>(m_malloc(sizeof(BandDescriptor)));
  *plain = *d;
  plain->factored = 0;
  m_free(d, bandFactorOffset(b->nrows) + bandFactorDoubles(b->nrows, d->lower, d->upper) * sizeof(double));
  b->xdata = plain;
}

namespace {

// Makes the held LU factor of a band with both lower and upper diagonals that holds none.
// x, for a tridiagonal band, receives the forward substitution of its one right-hand side in
// the same pass.
void makeBandFactor(Value* b, double* x) {
  BandDescriptor* d = bandDesc(b);
  int32_t kl = bandKl(b), ku = bandKu(b);
  uint32_t n = b->nrows;
  lapack_int N = lapackOrder(n), info = 0;
  size_t bytes = bandFactorOffset(n) + m_size_mul(bandFactorDoubles(n, d->lower, d->upper), sizeof(double));
  d = static_cast<BandDescriptor*>(m_realloc(d, sizeof(BandDescriptor), bytes));
  b->xdata = d;
  double* f = bandFactor(d, n);
  lapack_int* ipiv = bandPivots(d);
  noteLibraryRun();
  if (kl == 1 && ku == 1) {
    tridiagFactor(n, b->rdata, f, f + n, f + 2 * size_t(n), f + 3 * size_t(n), ipiv, x);
  } else {
    band_solve_prep(n, uint32_t(kl), uint32_t(ku), b->rdata, f);
    lapack_int KL = kl, KU = ku, LD = ldab(b);
    dgbtrf_(&N, &N, &KL, &KU, f, &LD, ipiv, &info);
  }
  // A singular matrix is marked factored like any other: its solutions hold infinities.
  d->factored = 1;
}

}  // namespace

int lu_band(Value* b) {
  if (bandKl(b) == 0 || bandKu(b) == 0 || bandDesc(b)->factored) return 0;
  makeBandFactor(b, nullptr);
  return 0;
}

Value* band_det(Value* b) {
  uint32_t n = b->nrows;
  int32_t kl = bandKl(b), ku = bandKu(b);
  double det = 1.0;
  if (kl >= 1 && ku >= 1) {
    lu_band(b);
    const double* f = factorBlock(b);
    if (kl == 1 && ku == 1) {
      for (uint32_t j = 0; j < n; ++j) det *= f[size_t(n) + j];
    } else {
      size_t ld = size_t(ldab(b));
      for (uint32_t j = 0; j < n; ++j) det *= f[ld * j + size_t(kl + ku)];
    }
    const lapack_int* ipiv = bandPivots(bandDesc(b));
    uint32_t swaps = 0;
    for (uint32_t i = 0; i < n; ++i) swaps += ipiv[i] != lapack_int(i + 1);
    if (swaps & 1) det = -det;
  } else {
    const double* diag = b->rdata + size_t(ku) * n;
    for (uint32_t j = 0; j < n; ++j) det *= diag[j];
  }
  return newRealScalarMat(det);
}

// Only the diagonal and the superdiagonals are read, whether or not an LU is held.
Value* get_band_chol(Value* b) {
  uint32_t n = b->nrows;
  int32_t ku = bandKu(b);
  lapack_int N = lapackOrder(n), info = 0;
  if (ku == 1) {
    Value* r = newBandMatUnset(n, 0, 1);
    memcpy(r->rdata, b->rdata, 2 * size_t(n) * sizeof(double));
    double *diag = r->rdata + n, *e = r->rdata + 1;
    dpttrf_(&N, diag, e, &info);
    if (info != 0) {
      releaseMat(r);
      return theEmptyMat();
    }
    for (uint32_t i = 0; i < n; ++i) diag[i] = std::sqrt(diag[i]);
    for (uint32_t i = 1; i < n; ++i) r->rdata[i] *= diag[i - 1];
    r->rdata[0] = 0.0;
    return r;
  }
  size_t ld = size_t(ku) + 1;
  Scratch ab(m_size_mul(ld, n));
  band_solve_prep(n, 0, uint32_t(ku), b->rdata, ab.data());
  lapack_int KD = ku, LD = lapack_int(ld);
  dpbtrf_("U", &N, &KD, ab.data(), &LD, &info, 1);
  if (info != 0) return theEmptyMat();
  Value* r = newBandMatUnset(n, 0, uint32_t(ku));
  // Back into the band array in blocks of columns, as band_solve_prep took them; the slots
  // before each diagonal's start are 0. Every slot is written, so the array is not cleared
  // first.
  constexpr uint32_t kBlock = 64;
  for (uint32_t j0 = 0; j0 < n; j0 += kBlock) {
    uint32_t j1 = std::min(n, j0 + kBlock);
    for (int32_t row = 0; row <= ku; ++row) {
      double* out = r->rdata + size_t(row) * n;
      uint32_t start = std::min(j1, std::max(j0, uint32_t(ku - row)));
      for (uint32_t j = j0; j < start; ++j) out[j] = 0.0;
      for (uint32_t j = start; j < j1; ++j) out[j] = ab[ld * j + size_t(row)];
    }
  }
  return r;
}

Value* get_band_lu(Value* b) {
  uint32_t n = b->nrows;
  int32_t kl = bandKl(b), ku = bandKu(b);
  if (kl == 0) return makeTriMatVec(bandIdentity(n), b, rangeColumn(n));
  if (ku == 0) return makeTriMatVec(b, bandIdentity(n), rangeColumn(n));
  lu_band(b);
  const double* f = factorBlock(b);
  Value *L, *U;
  if (kl == 1 && ku == 1) {
    const double *dl = f, *dd = f + n, *du = f + 2 * size_t(n), *du2 = f + 3 * size_t(n);
    L = newBandMat(n, 1, 0);
    U = newBandMat(n, 0, 2);
    for (uint32_t j = 0; j < n; ++j) {
      L->rdata[j] = 1.0;
      if (j + 1 < n) L->rdata[size_t(n) + j] = dl[j];
      U->rdata[2 * size_t(n) + j] = dd[j];
      if (j >= 1) U->rdata[size_t(n) + j] = du[j - 1];
      if (j >= 2) U->rdata[j] = du2[j - 2];
    }
  } else {
    size_t ld = size_t(ldab(b));
    L = newBandMat(n, uint32_t(kl), 0);
    U = newBandMat(n, 0, uint32_t(kl + ku));
    for (uint32_t j = 0; j < n; ++j) L->rdata[j] = 1.0;
    for (int32_t dsub = 1; dsub <= kl; ++dsub)
      for (uint32_t j = 0; j + uint32_t(dsub) < n; ++j)
        L->rdata[size_t(dsub) * n + j] = f[ld * j + size_t(kl + ku + dsub)];
    int32_t uu = kl + ku;
    for (int32_t r = 0; r <= uu; ++r)
      for (uint32_t j = uint32_t(uu - r); j < n; ++j) U->rdata[size_t(r) * n + j] = f[ld * j + size_t(r)];
  }
  const lapack_int* ipiv = bandPivots(bandDesc(b));
  Value* P = rangeColumn(n);
  bool exchanged = false;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t p = uint32_t(ipiv[i] - 1);
    if (p == i || p >= n) continue;
    std::swap(intData(P)[i], intData(P)[p]);
    exchanged = true;
  }
  if (exchanged) {
    // The later exchanges also move the multipliers already stored in earlier columns.
    Value* dense = band_to_rm(L, 1.0);
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t p = uint32_t(ipiv[i] - 1);
      if (p == i || p >= n) continue;
      uint32_t upto = std::min(i, p);
      for (uint32_t c = 0; c < upto; ++c)
        std::swap(dense->rdata[size_t(i) * n + c], dense->rdata[size_t(p) * n + c]);
    }
    dense->l1type = L1_PF;
    dense->l2type = L2_LOWER;
    releaseMat(L);
    L = dense;
  }
  return makeTriMatVec(L, U, P);
}

// ---- solves ----

Value* bslRM_BAND(Value* rhs, Value* a, PcNode* node) {
  uint32_t n = a->nrows;
  if (rhs->nrows != n) error_size_nomatch(node, a, rhs, OPR_BSL);
  uint32_t p = rhs->ncols;
  int32_t kl = bandKl(a), ku = bandKu(a);
  if (kl == 0 || ku == 0) {
    Value* x = newDense(n, p);
    memcpy(x->rdata, rhs->rdata, size_t(n) * p * sizeof(double));
    triangularSolve(a, x->rdata, p);
    return x;
  }
  Value* cm = p == 1 ? newDense(n, 1) : transposed(rhs);
  if (p == 1) memcpy(cm->rdata, rhs->rdata, size_t(n) * sizeof(double));
  if (kl == 1 && ku == 1 && p == 1 && !bandDesc(a)->factored) {
    // The first solve of a tridiagonal band with one column: the forward substitution rides
    // along with the factorization, the back substitution follows.
    try {
      makeBandFactor(a, cm->rdata);
    } catch (...) {
      releaseMat(cm);
      throw;
    }
    const double* f = factorBlock(a);
    tridiagBack(n, f + n, f + 2 * size_t(n), f + 3 * size_t(n), cm->rdata);
    return cm;
  }
  try {
    lu_band(a);
  } catch (...) {
    releaseMat(cm);
    throw;
  }
  lapack_int N = lapackOrder(n), NRHS = lapack_int(p), LDB = N, info = 0;
  const double* f = factorBlock(a);
  const lapack_int* ipiv = bandPivots(bandDesc(a));
  noteLibraryRun();
  if (kl == 1 && ku == 1) {
    dgttrs_("N", &N, &NRHS, f, f + n, f + 2 * size_t(n), f + 3 * size_t(n), ipiv, cm->rdata, &LDB, &info, 1);
  } else {
    lapack_int KL = kl, KU = ku, LD = ldab(a);
    dgbtrs_("N", &N, &KL, &KU, &NRHS, f, &LD, ipiv, cm->rdata, &LDB, &info, 1);
  }
  if (p == 1) return cm;
  Value* x = newDense(n, p);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t k = 0; k < p; ++k) x->rdata[size_t(i) * p + k] = cm->rdata[size_t(k) * n + i];
  releaseMat(cm);
  return x;
}

Value* dvdRM_BAND(Value* rhs, Value* a, PcNode* node) {
  if (rhs->ncols != a->nrows) error_size_nomatch(node, rhs, a, OPR_DVD);
  Value* at = band_transpose(a);
  Value* bt = transposed(rhs);
  Value* xt = nullptr;
  try {
    xt = bslRM_BAND(bt, at, node);
  } catch (...) {
    releaseMat(at);
    releaseMat(bt);
    throw;
  }
  Value* x = transposed(xt);
  releaseMat(at);
  releaseMat(bt);
  releaseMat(xt);
  return x;
}

Value* band_inverse(Value* b, PcNode* node) {
  uint32_t n = b->nrows;
  if (bandKl(b) == 0 && bandKu(b) == 0) {
    Value* r = newBandMat(n, 0, 0);
    for (uint32_t j = 0; j < n; ++j) r->rdata[j] = 1.0 / b->rdata[j];
    return r;
  }
  Value* id = allocRealMat_ini(uint32_t(m_size_mul(n, n)), n, n);
  for (uint32_t i = 0; i < n; ++i) id->rdata[size_t(i) * n + i] = 1.0;
  Value* x = nullptr;
  try {
    x = bslRM_BAND(id, b, node);
  } catch (...) {
    releaseMat(id);
    throw;
  }
  releaseMat(id);
  return x;
}
