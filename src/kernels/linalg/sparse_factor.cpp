// Sparse factorizations over CXSparse held with the matrix, and the sparse solves.
#include "kernels/linalg/sparse_factor.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include "core/errors.h"
#include "core/exits.h"
#include "core/opcodes.h"
#include "kernels/linalg/cs_alloc.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/scratch.h"
#include "kernels/linalg/sparse_store.h"
#include "kernels/linalg/supernodal.h"
#include "kernels/linalg/umfpack_factor.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

using Ccs = cs_dl;
using csi = cs_long_t;

// Conversions and the QR, defined below beside their exported kin.
Value* ccs_to_sparse(const cs_dl* c, uint32_t symmetric);
// The full symmetric matrix from its upper triangle.
cs_dl* make_sym(const cs_dl* upper);
SparseFactor* cs_qr_fact(int order, const cs_dl* c);

// The CXSparse records of one computation, freed together unless handed on.
struct CsOwner {
  Ccs* c = nullptr;
  cs_dls* s = nullptr;
  cs_dln* n = nullptr;
  ~CsOwner() {
    cs_dl_spfree(c);
    cs_dl_sfree(s);
    cs_dl_nfree(n);
  }
};

SparseFactor* newFactor(uint32_t kind, uint32_t ordering, uint32_t own, cs_dls* s, cs_dln* n) {
  SparseFactor* f = static_cast<SparseFactor*>(m_malloc(sizeof(SparseFactor)));
  *f = {kind, ordering, own, 0, s, n, nullptr, nullptr, 0.0};
  return f;
}

SparseFactor*& heldFactor(Value* s) { return spRec(s)->factor; }

void hold(Value* s, SparseFactor* f) {
  spDropFactor(s);
  heldFactor(s) = f;
}

// A compressed-column copy; keep(line, index) selects the stored entries taken.
template <class Keep>
Ccs* toCcs(Value* s, Keep keep) {
  const SparseMatrix* sp = spRec(s);
  csi m = s->nrows, n = s->ncols;
  bool cols = spByCols(s);
  csi nz = 0;
  for (uint32_t line = 0; line < sp->nlines; ++line)
    for (uint32_t p = 0; p < sp->counts[line]; ++p) nz += keep(line, uint32_t(sp->indices[line][p]));
  Ccs* c = csMust(cs_dl_spalloc(m, n, nz, 1, 0));
  if (cols) {
    csi k = 0;
    for (uint32_t j = 0; j < sp->nlines; ++j) {
      c->p[j] = k;
      for (uint32_t p = 0; p < sp->counts[j]; ++p) {
        if (!keep(j, uint32_t(sp->indices[j][p]))) continue;
        c->i[k] = sp->indices[j][p];
        c->x[k++] = sp->values[j][p];
      }
    }
    c->p[n] = k;
    return c;
  }
  // Row lines: count per column, then fill rows in ascending order.
  std::vector<csi> next(workCount<csi>(uint64_t(n) + 1), 0);
  for (uint32_t i = 0; i < sp->nlines; ++i)
    for (uint32_t p = 0; p < sp->counts[i]; ++p)
      if (keep(i, uint32_t(sp->indices[i][p]))) ++next[size_t(sp->indices[i][p]) + 1];
  for (csi j = 0; j < n; ++j) next[j + 1] += next[j];
  for (csi j = 0; j <= n; ++j) c->p[j] = next[j];
  for (uint32_t i = 0; i < sp->nlines; ++i)
    for (uint32_t p = 0; p < sp->counts[i]; ++p) {
      uint32_t j = uint32_t(sp->indices[i][p]);
      if (!keep(i, j)) continue;
      csi q = next[j]++;
      c->i[q] = i;
      c->x[q] = sp->values[i][p];
    }
  return c;
}

csi dropDiagonal(csi i, csi j, double, void*) { return i != j; }

// Exactly equal to its transpose (entries sorted in both, as our copies are).
bool ccsSymmetric(const Ccs* c) {
  if (c->m != c->n) return false;
  Ccs* t = csMust(cs_dl_transpose(c, 1));
  csi nz = c->p[c->n];
  bool same = t->p[t->n] == nz && memcmp(t->p, c->p, size_t(c->n + 1) * sizeof(csi)) == 0 &&
              memcmp(t->i, c->i, size_t(nz) * sizeof(csi)) == 0 &&
              memcmp(t->x, c->x, size_t(nz) * sizeof(double)) == 0;
  cs_dl_spfree(t);
  return same;
}

using SnOwner = std::unique_ptr<SupernodalFactor, void (*)(SupernodalFactor*)>;

// The upper factor R = L' of the natural order as a sparse value, straight from the supernodes:
// row j of R is column j of L, its rows ascending; zeros are not stored.
Value* upperFromSupernodal(const SupernodalFactor* sn, csi n) {
  if (n > UINT32_MAX) allocFailed(UINT64_MAX);
  Value* r = newSparseMat(uint32_t(n), uint32_t(n), 0);
  SparseMatrix* sp = spRec(r);
  spCarveLines(sp, snColumnCounts(sn));
  snCopyColumns(sn, sp->indices, sp->values);
  return r;
}

// A sparse value's entry takes an index and a value.
constexpr uint64_t kSparseEntryBytes = sizeof(int32_t) + sizeof(double);

// The Cholesky factor L of A(p, p) = L L' in the order of the symbolic analysis s (its pinv;
// none: the natural order), from the upper triangle of c: the factor CXSparse's column-by-column
// factorization makes, computed by supernodes (dense blocks through BLAS and LAPACK) and
// handed over as CXSparse's numeric record; with upper, the natural order's upper factor as a
// sparse value too. Null when A is not positive definite.
cs_dln* orderedCholesky(const Ccs* c, const cs_dls* s, Value** upper = nullptr) {
  csi n = c->n;
  std::vector<csi> order;
  if (s->pinv) {
    order.resize(workCount<csi>(uint64_t(n)));
    for (csi k = 0; k < n; ++k) order[size_t(s->pinv[k])] = k;
  }
  // The held factor's copy takes an index and a value per entry, as does the sparse result.
  uint64_t after = sizeof(csi) + sizeof(double) + (upper ? kSparseEntryBytes : 0);
  SnOwner sn(snCholeskyInOrder(c, s->pinv ? order.data() : nullptr, after), snFree);
  if (!sn) return nullptr;
  if (upper) *upper = upperFromSupernodal(sn.get(), n);
  cs_dln* num = static_cast<cs_dln*>(csMust(cs_dl_calloc(1, sizeof(cs_dln))));
  try {
    num->L = snLowerFactor(sn.get());
  } catch (...) {
    cs_dl_nfree(num);
    throw;
  }
  return num;
}

// Cholesky of the upper triangle; null on failure (not positive definite). With upper, the
// upper factor of the natural order as a sparse value too (order 0 only).
SparseFactor* tryChol(const Ccs* c, int order, uint32_t own, Value** upper = nullptr) {
  CsOwner o;
  o.s = csMust(cs_dl_schol(order, c));
  o.n = orderedCholesky(c, o.s, upper);
  if (!o.n) return nullptr;
  SparseFactor* f = newFactor(SPF_CHOL, own ? uint32_t(order) : 0, own, o.s, o.n);
  o.s = nullptr;
  o.n = nullptr;
  return f;
}

SparseFactor* tryLu(const Ccs* c, int code, double tol, uint32_t own) {
  CsOwner o;
  o.s = csMust(cs_dl_sqr(code, c, 0));
  o.n = csChecked(cs_dl_lu(c, o.s, tol));
  if (!o.n) return nullptr;
  SparseFactor* f = newFactor(SPF_LU, uint32_t(code), own, o.s, o.n);
  o.s = nullptr;
  o.n = nullptr;
  return f;
}

// The LU that solves use, by UMFPACK; lu's ordering code and tolerance are kept for the
// factors handed out. Null when the matrix is singular.
SparseFactor* tryUmfpack(const Ccs* c, int code, double tol, uint32_t own) {
  UmfFactor* u = umfFactor(c);
  if (!u) return nullptr;
  SparseFactor* f;
  try {
    f = newFactor(SPF_UMFPACK, uint32_t(code), own, nullptr, nullptr);
  } catch (...) {
    umfFree(u);
    throw;
  }
  f->umfpack = u;
  f->tol = tol;
  return f;
}

// The factor a solve makes for itself: a fill-reducing ordering, Cholesky when the matrix
// is symmetric, LU with partial pivoting otherwise or when Cholesky fails.
SparseFactor* solveFactor(Value* s) {
  CsOwner o;
  o.c = sparse_to_ccs(s);
  bool symmStored = spRec(s)->symmetric != 0;
  if (s->nrows != s->ncols) {
    SparseFactor* f = cs_qr_fact(1, o.c);
    if (f) f->own = 1;
    return f;
  }
  if (symmStored || ccsSymmetric(o.c))
    if (SupernodalFactor* sn = snCholesky(o.c)) {
      SparseFactor* f;
      try {
        f = newFactor(SPF_SUPERNODAL, 1, 1, nullptr, nullptr);
      } catch (...) {
        snFree(sn);
        throw;
      }
      f->supernodal = sn;
      return f;
    }
  if (symmStored) {
    Ccs* full = make_sym(o.c);
    cs_dl_spfree(o.c);
    o.c = full;
  }
  return tryUmfpack(o.c, 2, 1.0, 1);
}

void luSolve(csi n, const SparseFactor* f, double* b, double* x) {
  cs_dl_ipvec(f->numeric->pinv, b, x, n);
  cs_dl_lsolve(f->numeric->L, x);
  cs_dl_usolve(f->numeric->U, x);
  cs_dl_ipvec(f->symbolic->q, x, b, n);
}

void cholSolve(csi n, const SparseFactor* f, double* b, double* x) {
  cs_dl_ipvec(f->symbolic->pinv, b, x, n);
  cs_dl_lsolve(f->numeric->L, x);
  cs_dl_ltsolve(f->numeric->L, x);
  cs_dl_pvec(f->symbolic->pinv, x, b, n);
}

// Least squares, m >= n: the solution lands in b[0 .. n-1].
void qrSolveOver(csi m, csi n, const SparseFactor* f, double* b, std::vector<double>& x) {
  x.assign(workCount<double>(uint64_t(f->symbolic->m2)), 0.0);
  cs_dl_ipvec(f->symbolic->pinv, b, x.data(), m);
  for (csi k = 0; k < n; ++k) cs_dl_happly(f->numeric->L, k, f->numeric->B[k], x.data());
  cs_dl_usolve(f->numeric->U, x.data());
  cs_dl_ipvec(f->symbolic->q, x.data(), b, n);
}

// Minimum norm, m < n, with the QR of the transpose: out gets n entries.
void qrSolveUnder(csi m, csi n, const SparseFactor* f, const double* b, double* out, std::vector<double>& x) {
  x.assign(workCount<double>(uint64_t(f->symbolic->m2)), 0.0);
  cs_dl_pvec(f->symbolic->q, b, x.data(), m);
  cs_dl_utsolve(f->numeric->U, x.data());
  for (csi k = m - 1; k >= 0; --k) cs_dl_happly(f->numeric->L, k, f->numeric->B[k], x.data());
  cs_dl_pvec(f->symbolic->pinv, x.data(), out, n);
}

// One column of a square system in place, by the kind of the held factor.
void solveSquare(uint32_t n, const SparseFactor* f, double* col, std::vector<double>& tmp,
                 std::vector<double>& work) {
  switch (f->kind) {
    case SPF_CHOL: cholSolve(n, f, col, tmp.data()); break;
    case SPF_SUPERNODAL: snSolve(f->supernodal, col); break;
    case SPF_UMFPACK: umfSolve(f->umfpack, col); break;
    case SPF_QR: qrSolveOver(n, n, f, col, work); break;
    default: luSolve(n, f, col, tmp.data()); break;
  }
}

// The sign of a permutation of 0 .. n-1 (null: the identity), by its cycles.
double permutationSign(csi n, const csi* p) {
  if (!p) return 1.0;
  std::vector<uint8_t> seen(workCount<uint8_t>(uint64_t(n)), 0);
  bool odd = false;
  for (csi i = 0; i < n; ++i) {
    if (seen[i]) continue;
    csi len = 0;
    for (csi j = i; !seen[j]; j = p[j]) {
      seen[j] = 1;
      ++len;
    }
    if (len % 2 == 0) odd = !odd;
  }
  return odd ? -1.0 : 1.0;
}

// The determinant from an LU factor (U's diagonal and both permutations) or a Cholesky one
// (the square of L's diagonal).
double factorDet(csi n, const SparseFactor* f) {
  const Ccs* T = f->kind == SPF_CHOL ? f->numeric->L : f->numeric->U;
  double d = 1.0;
  for (csi k = 0; k < n; ++k) {
    double diag = 0.0;
    for (csi p = T->p[k]; p < T->p[k + 1]; ++p)
      if (T->i[p] == k) diag = T->x[p];
    d *= diag;
  }
  if (f->kind == SPF_CHOL) return d * d;
  return d * permutationSign(n, f->numeric->pinv) * permutationSign(n, f->symbolic->q);
}

bool holdsNaN(const Value* s) {
  const SparseMatrix* sp = spRec(s);
  for (uint32_t line = 0; line < sp->nlines; ++line)
    for (uint32_t p = 0; p < sp->counts[line]; ++p)
      if (std::isnan(sp->values[line][p])) return true;
  return false;
}

Value* newDense(uint32_t r, uint32_t c) { return allocRealMat(uint32_t(m_size_mul(r, c)), r, c); }

Value* denseTranspose(const Value* x) {
  Value* t = newDense(x->ncols, x->nrows);
  for (uint32_t i = 0; i < x->nrows; ++i)
    for (uint32_t j = 0; j < x->ncols; ++j) t->rdata[size_t(j) * x->nrows + i] = x->rdata[size_t(i) * x->ncols + j];
  return t;
}

Value* intColumn(uint32_t n, const csi* p) {
  Value* m = newIntMat(n, 1);
  for (uint32_t i = 0; i < n; ++i) intData(m)[i] = int32_t((p ? p[i] : csi(i)) + 1);
  return m;
}

// The factor the builtins may hand out: one made by a solve for itself is made again.
void dropOwnFactor(Value* s) {
  if (heldFactor(s) && heldFactor(s)->own) spDropFactor(s);
}

// The upper factor R = L' as a sparse value: row j of R is column j of L (its rows put in
// ascending order where they are not); zeros are not stored.
Value* upperFromL(const Ccs* L) {
  if (L->n > UINT32_MAX) allocFailed(UINT64_MAX);
  uint32_t n = uint32_t(L->n);
  Value* r = newSparseMat(n, n, 0);
  SparseMatrix* sp = spRec(r);
  std::vector<uint32_t> counts(workCount<uint32_t>(n), 0);
  for (uint32_t j = 0; j < n; ++j)
    for (csi k = L->p[j]; k < L->p[j + 1]; ++k) counts[j] += L->x[k] != 0.0;
  spCarveLines(sp, counts.data());
  std::vector<std::pair<int32_t, double>> unsorted;
  for (uint32_t j = 0; j < n; ++j) {
    pollInterrupt();
    uint32_t q = 0;
    bool ascending = true;
    for (csi k = L->p[j]; k < L->p[j + 1]; ++k)
      if (L->x[k] != 0.0) {
        if (q > 0 && sp->indices[j][q - 1] > int32_t(L->i[k])) ascending = false;
        sp->indices[j][q] = int32_t(L->i[k]);
        sp->values[j][q++] = L->x[k];
      }
    if (ascending) continue;
    unsorted.clear();
    for (uint32_t e = 0; e < q; ++e) unsorted.push_back({sp->indices[j][e], sp->values[j][e]});
    std::sort(unsorted.begin(), unsorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (uint32_t e = 0; e < q; ++e) {
      sp->indices[j][e] = unsorted[e].first;
      sp->values[j][e] = unsorted[e].second;
    }
  }
  return r;
}

}  // namespace

void free_cs_fact(SparseFactor* f) {
  if (!f) return;
  cs_dl_sfree(f->symbolic);
  cs_dl_nfree(f->numeric);
  snFree(f->supernodal);
  umfFree(f->umfpack);
  m_free(f, sizeof(SparseFactor));
}

cs_dl* sparse_to_ccs(Value* s) {
  return toCcs(s, [](uint32_t, uint32_t) { return true; });
}

namespace {

cs_dl* sparse_upper_to_ccs(Value* s) {
  return toCcs(s, [](uint32_t line, uint32_t index) { return index >= line; });
}

Value* ccs_to_sparse(const cs_dl* c, uint32_t symmetric) {
  if (c->m > UINT32_MAX || c->n > UINT32_MAX) allocFailed(UINT64_MAX);
  uint32_t m = uint32_t(c->m), n = uint32_t(c->n);
  Value* s = newSparseMat(m, n, symmetric);
  SparseMatrix* sp = spRec(s);
  bool cols = spByCols(s);
  csi nz = c->p[n];
  auto take = [&](csi k) { return c->x[k] != 0.0; };
  if (cols) {
    SpLineBuilder out(s);
    std::vector<int32_t> idx;
    std::vector<double> val;
    std::vector<std::pair<int32_t, double>> entries;
    for (uint32_t j = 0; j < n; ++j) {
      entries.clear();
      for (csi k = c->p[j]; k < c->p[j + 1]; ++k)
        if (take(k)) entries.push_back({int32_t(c->i[k]), c->x[k]});
      // A compressed matrix from CXSparse may hold its rows unsorted within a column.
      std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      idx.clear();
      val.clear();
      for (const auto& e : entries) {
        idx.push_back(e.first);
        val.push_back(e.second);
      }
      out.add(j, idx, val);
    }
    return out.finish();
  }
  std::vector<uint32_t> cnt(workCount<uint32_t>(m), 0);
  for (csi k = 0; k < nz; ++k)
    if (take(k)) ++cnt[c->i[k]];
  spCarveLines(sp, cnt.data());
  std::fill(sp->counts, sp->counts + m, 0u);
  // Columns in ascending order give each row its positions in ascending order.
  for (uint32_t j = 0; j < n; ++j)
    for (csi k = c->p[j]; k < c->p[j + 1]; ++k) {
      if (!take(k)) continue;
      uint32_t i = uint32_t(c->i[k]);
      uint32_t q = sp->counts[i]++;
      sp->indices[i][q] = int32_t(j);
      sp->values[i][q] = c->x[k];
    }
  return s;
}

cs_dl* make_sym(const cs_dl* upper) {
  CsOwner o;
  o.c = csMust(cs_dl_transpose(upper, 1));
  cs_dl_fkeep(o.c, dropDiagonal, nullptr);
  return csMust(cs_dl_add(upper, o.c, 1.0, 1.0));
}

SparseFactor* cs_qr_fact(int order, const cs_dl* c) {
  int code = order ? 3 : 0;
  CsOwner o;
  const Ccs* a = c;
  if (c->m < c->n) {
    o.c = csMust(cs_dl_transpose(c, 1));
    a = o.c;
  }
  o.s = csMust(cs_dl_sqr(code, a, 1));
  o.n = csMust(cs_dl_qr(a, o.s));
  SparseFactor* f = newFactor(SPF_QR, uint32_t(code), 0, o.s, o.n);
  o.s = nullptr;
  o.n = nullptr;
  return f;
}

}  // namespace

int lu_sparse(Value* s, int order, double tol) {
  dropOwnFactor(s);
  // A QR held by a square matrix was asked for by qr; it is no LU, so the LU is made anew.
  if (const SparseFactor* held = heldFactor(s)) {
    if (held->kind != SPF_QR || s->nrows != s->ncols) return 1;
    spDropFactor(s);
  }
  CsOwner o;
  o.c = sparse_to_ccs(s);
  if (spRec(s)->symmetric) {
    if (SparseFactor* f = tryChol(o.c, order, 0)) {
      hold(s, f);
      return 1;
    }
    Ccs* full = make_sym(o.c);
    cs_dl_spfree(o.c);
    o.c = full;
  }
  int code = order ? 2 : 0;
  SparseFactor* f = s->nrows != s->ncols ? cs_qr_fact(code, o.c) : tryUmfpack(o.c, code, tol, 0);
  if (!f) return 0;
  hold(s, f);
  return 1;
}

Value* sp_solve(Value* rhs, Value* s, PcNode* node) {
  uint32_t m = s->nrows, n = s->ncols;
  if (rhs->nrows != m) error_size_nomatch(node, s, rhs, OPR_BSL);
  if (!heldFactor(s)) {
    SparseFactor* f = solveFactor(s);
    if (!f) {
      if (m == n) raiseAt(node, "sparse matrix is singular");
      return theEmptyMat();
    }
    hold(s, f);
  }
  const SparseFactor* f = heldFactor(s);
  uint32_t k = rhs->ncols;
  std::vector<double> col(workCount<double>(m)), work;
  if (m == n) {
    Value* x = newDense(n, k);
    std::vector<double> tmp(workCount<double>(n));
    for (uint32_t c = 0; c < k; ++c) {
      for (uint32_t i = 0; i < n; ++i) col[i] = rhs->rdata[size_t(i) * k + c];
      solveSquare(n, f, col.data(), tmp, work);
      for (uint32_t i = 0; i < n; ++i) x->rdata[size_t(i) * k + c] = col[i];
    }
    return x;
  }
  if (f->kind != SPF_QR) return theEmptyMat();
  Value* x = newDense(n, k);
  std::vector<double> out(workCount<double>(n));
  for (uint32_t c = 0; c < k; ++c) {
    for (uint32_t i = 0; i < m; ++i) col[i] = rhs->rdata[size_t(i) * k + c];
    if (m > n) {
      qrSolveOver(m, n, f, col.data(), work);
      for (uint32_t i = 0; i < n; ++i) x->rdata[size_t(i) * k + c] = col[i];
    } else {
      qrSolveUnder(m, n, f, col.data(), out.data(), work);
      for (uint32_t i = 0; i < n; ++i) x->rdata[size_t(i) * k + c] = out[i];
    }
  }
  return x;
}

double sp_det(Value* s) {
  csi n = s->nrows;
  if (n == 0) return 1.0;
  const SparseFactor* held = heldFactor(s);
  if (held && (held->kind == SPF_LU || held->kind == SPF_CHOL)) return factorDet(n, held);
  if (held && held->kind == SPF_UMFPACK) return umfDeterminant(held->umfpack);
  // Made for this determinant and dropped after it, so that later solves meet the factor
  // they would have met.
  CsOwner o;
  o.c = sparse_to_ccs(s);
  SparseFactor* f = nullptr;
  if (spRec(s)->symmetric) {
    f = tryChol(o.c, 1, 1);
    if (!f) {
      Ccs* full = make_sym(o.c);
      cs_dl_spfree(o.c);
      o.c = full;
    }
  }
  if (!f) f = tryLu(o.c, 2, 1.0, 1);
  // A zero pivot stops the factorization: the matrix is singular, unless a NaN made it fail.
  if (!f) return holdsNaN(s) ? std::nan("") : 0.0;
  std::unique_ptr<SparseFactor, void (*)(SparseFactor*)> owned(f, free_cs_fact);
  return factorDet(n, f);
}

Value* sp_inverse(Value* s) {
  uint32_t n = s->nrows;
  if (!heldFactor(s)) {
    SparseFactor* f = solveFactor(s);
    if (!f) return nullptr;
    hold(s, f);
  }
  const SparseFactor* f = heldFactor(s);
  // Each column is solved where it lies in a column-major array, turned row-major at the end
  // in blocks: scattered down the result's columns, every element would miss the cache.
  Scratch cols(uint64_t(n) * n);
  std::vector<double> tmp(workCount<double>(n)), work;
  for (uint32_t c = 0; c < n; ++c) {
    pollInterrupt();
    double* col = cols.data() + size_t(c) * n;
    std::fill(col, col + n, 0.0);
    col[c] = 1.0;
    solveSquare(n, f, col, tmp, work);
  }
  Value* x = newDense(n, n);
  transpose(n, n, cols.data(), x->rdata);
  return x;
}

Value* dvdRM_SPARSE(Value* rhs, Value* s, PcNode* node) {
  if (rhs->ncols != s->ncols || s->nrows != s->ncols) error_size_nomatch(node, rhs, s, OPR_DVD);
  Value* bt = denseTranspose(rhs);
  Value* st = spm_transpose(s);
  Value* xt = sp_solve(bt, st, node);
  releaseMat(st);
  releaseMat(bt);
  if (ISEMPTY(xt)) return xt;
  if (xt->nrows == 1 || xt->ncols == 1) {
    xt->nrows = rhs->nrows;
    xt->ncols = s->nrows;
    return xt;
  }
  Value* x = denseTranspose(xt);
  releaseMat(xt);
  return x;
}

Value* get_sparse_chol(Value* s, int order) {
  if (s->nrows != s->ncols) return theEmptyMat();
  dropOwnFactor(s);
  SparseFactor* held = heldFactor(s);
  if (!held && spRec(s)->symmetric && order == 0) {
    CsOwner o;
    o.c = sparse_to_ccs(s);
    Value* upper = nullptr;
    SparseFactor* f = tryChol(o.c, 0, 0, &upper);
    if (!f) return theEmptyMat();
    hold(s, f);
    return upper;
  }
  if (!held && spRec(s)->symmetric) {
    CsOwner o;
    o.c = sparse_to_ccs(s);
    SparseFactor* f = tryChol(o.c, order, 0);
    if (!f) return theEmptyMat();
    hold(s, f);
    return upperFromL(f->numeric->L);
  }
  if (held && held->kind == SPF_CHOL) return upperFromL(held->numeric->L);
  CsOwner o;
  o.c = sparse_upper_to_ccs(s);
  if (order == 0) {
    // The natural order's factor goes from the supernodes to the result with no copy between.
    SnOwner sn(snCholeskyInOrder(o.c, nullptr, kSparseEntryBytes), snFree);
    if (!sn) return theEmptyMat();
    return upperFromSupernodal(sn.get(), o.c->n);
  }
  o.s = csMust(cs_dl_schol(order, o.c));
  o.n = orderedCholesky(o.c, o.s);
  if (!o.n) return theEmptyMat();
  return upperFromL(o.n->L);
}

Value* get_sparse_lu(Value* s, int order, double tol) {
  if (!lu_sparse(s, order, tol)) return theEmptyMat();
  if (const SparseFactor* u = heldFactor(s); u->kind == SPF_UMFPACK) {
    // The factors handed out are the column-by-column LU's, in the ordering and with the
    // tolerance the held factor was asked with; it takes the held factor's place.
    CsOwner o;
    o.c = sparse_to_ccs(s);
    if (spRec(s)->symmetric) {
      Ccs* full = make_sym(o.c);
      cs_dl_spfree(o.c);
      o.c = full;
    }
    SparseFactor* lu = tryLu(o.c, int(u->ordering), u->tol, 0);
    if (!lu) return theEmptyMat();
    hold(s, lu);
  }
  const SparseFactor* f = heldFactor(s);
  uint32_t n = s->nrows;
  if (f->kind == SPF_LU) {
    Value* L = ccs_to_sparse(f->numeric->L, 0);
    Value* U = ccs_to_sparse(f->numeric->U, 0);
    Value* P = intColumn(n, f->numeric->pinv);
    if (f->ordering) return makeQuadMatVec(L, U, P, intColumn(n, f->symbolic->q));
    return makeTriMatVec(L, U, P);
  }
  if (f->kind == SPF_CHOL) {
    Value* L = ccs_to_sparse(f->numeric->L, 0);
    Value* U = spm_transpose(L);
    return makeTriMatVec(L, U, intColumn(n, f->symbolic->pinv));
  }
  return theEmptyMat();
}

int qr_sparse(Value* s, int order) {
  dropOwnFactor(s);
  SparseFactor* held = heldFactor(s);
  if (held && held->kind == SPF_QR && held->ordering == uint32_t(order)) return 1;
  spDropFactor(s);
  CsOwner o;
  o.c = sparse_to_ccs(s);
  heldFactor(s) = cs_qr_fact(order, o.c);
  return 1;
}

Value* get_sparse_qr(Value* s, int order) {
  qr_sparse(s, order);
  const SparseFactor* f = heldFactor(s);
  if (!f) return theEmptyMat();
  uint32_t r = std::max(s->nrows, s->ncols), c = std::min(s->nrows, s->ncols);
  Value* V = ccs_to_sparse(f->numeric->L, 0);
  Value* beta = newDense(c, 1);
  for (uint32_t i = 0; i < c; ++i) beta->rdata[i] = f->numeric->B[i];
  Value* p = intColumn(r, f->symbolic->pinv);
  Value* R = ccs_to_sparse(f->numeric->U, 0);
  Value* list = makeQuadMatVec(V, beta, p, R);
  if (order) addListEntry(&list, list, intColumn(c, f->symbolic->q));
  return list;
}
