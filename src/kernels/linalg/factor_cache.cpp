// Factorization caches on real values: the makers of LU, QR and SVD, and the explicit factors.
#include "kernels/linalg/factor_cache.h"
#include <cmath>
#include <utility>
#include "kernels/linalg/blas_threads.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/lapack.h"
#include "kernels/linalg/lu.h"
#include "kernels/linalg/scratch.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/pools.h"

namespace {

// A new real value of the given shape holding a copy of src's len doubles.
Value* realCopy(const double* src, uint32_t len, uint32_t nrows, uint32_t ncols) {
  Value* m = allocRealMat(len, nrows, ncols);
  dcopy(len, src, m->rdata);
  return m;
}

// The value that will carry the cache, with a record on it.
Value* cacheHolder(Value* a) {
  if (a->l2type == L2_REAL_MATRIX) {
    a->xdata = newProcessedMatrix();
    a->l1type = L1_PF;
    a->l2type = L2_PROCESSED;
    return a;
  }
  if (mayCarryCache(a)) {
    if (!a->xdata) a->xdata = newProcessedMatrix();
    return a;
  }
  // A real scalar, or a kind without a cache of its own: a processed copy carries it.
  Value* c = isDenseReal(a) ? cloneRM(a) : convToDb(a);
  c->l1type = L1_PF;
  c->l2type = L2_PROCESSED;
  c->xdata = newProcessedMatrix();
  return c;
}

void fillNaN(Value* m) {
  for (uint32_t k = 0; k < m->len; ++k) m->rdata[k] = NAN;
}

}  // namespace

ProcessedMatrix* cacheOf(Value* a) {
  if (a->l2type == L2_PROCESSED || mayCarryCache(a)) return static_cast<ProcessedMatrix*>(a->xdata);
  return nullptr;
}

Value* lu_rm(Value* a) {
  ProcessedMatrix* pm = cacheOf(a);
  if (pm && pm->lu) return a;
  Value* c = cacheHolder(a);
  pm = cacheOf(c);
  uint32_t n = c->nrows;
  Value* lu = allocRealMat(c->len, n, n);
  Value* piv = newIntMat(n, 1);
  ludcmpFrom(n, c->rdata, lu->rdata, intData(piv));
  pm->lu = linkMat(lu);
  pm->pivots = linkMat(piv);
  return c;
}

Value* qr_rm(Value* a) {
  ProcessedMatrix* pm = cacheOf(a);
  if (pm && pm->qr) return a;
  Value* c = cacheHolder(a);
  pm = cacheOf(c);
  uint32_t m = c->nrows, n = c->ncols;
  Value* qr = allocRealMat(c->len, n, m);
  transpose(m, n, c->rdata, qr->rdata);
  uint32_t k = m > n ? m : n;
  Value* tau = allocRealMat(k, k, 1);
  resetd(tau->rdata, k);
  lapack_int M = lapack_int(m), N = lapack_int(n), info = 0, lwork = -1;
  double query = 0.0;
  dgeqrf_(&M, &N, qr->rdata, &M, tau->rdata, &query, &lwork, &info);
  lwork = askedWork(query, N > 0 ? N : 1);
  Scratch work{uint64_t(lwork)};
  blasThreadsFor(2 * uint64_t(m) * n * n);
  dgeqrf_(&M, &N, qr->rdata, &M, tau->rdata, work.data(), &lwork, &info);
  pm->qr = linkMat(qr);
  pm->tau = linkMat(tau);
  return c;
}

namespace {

// Where an SVD puts the singular vectors: job "A" all of U (m x m, column-major) and of V'
// (n x n, column-major, which is V row-major), job "N" none (U and v then one dummy element).
struct SvdVectors {
  const char* job;
  double* U;
  lapack_int ldu;
  double* v;
  lapack_int ldv;
};

// The work of a decomposition, for the number of threads to give it.
uint64_t svdWork(const SvdVectors& out, lapack_int M, lapack_int N, lapack_int k) {
  return (out.job[0] == 'A' ? 4 : 1) * uint64_t(M) * uint64_t(N) * uint64_t(k);
}

// dgesdd's decomposition of the column-major copy (destroyed); false where its workspace is past
// a 32-bit count, before anything is touched.
bool svdDivideAndConquer(lapack_int M, lapack_int N, double* copy, double* s, const SvdVectors& out,
                         lapack_int* info) {
  lapack_int k = M < N ? M : N, lwork = -1;
  double query = 0.0;
  IntScratch iwork(8ull * uint64_t(k));
  dgesdd_(out.job, &M, &N, copy, &M, s, out.U, &out.ldu, out.v, &out.ldv, &query, &lwork, iwork.data(), info, 1);
  if (*info != 0 || !workFits(query)) return false;
  lwork = askedWork(query, 1);
  Scratch work{uint64_t(lwork)};
  blasThreadsFor(svdWork(out, M, N, k));
  dgesdd_(out.job, &M, &N, copy, &M, s, out.U, &out.ldu, out.v, &out.ldv, work.data(), &lwork, iwork.data(), info,
          1);
  return true;
}

// dgesvd's, for a matrix too large for the other's workspace: it needs only a few columns.
void svdQRIteration(lapack_int M, lapack_int N, double* copy, double* s, const SvdVectors& out, lapack_int* info) {
  lapack_int k = M < N ? M : N, lwork = -1, big = M > N ? M : N;
  double query = 0.0;
  dgesvd_(out.job, out.job, &M, &N, copy, &M, s, out.U, &out.ldu, out.v, &out.ldv, &query, &lwork, info, 1, 1);
  lapack_int floor = 5 * k > 3 * k + big ? 5 * k : 3 * k + big;
  lwork = askedWork(query, floor > 0 ? floor : 1);
  Scratch work{uint64_t(lwork)};
  blasThreadsFor(svdWork(out, M, N, k));
  dgesvd_(out.job, out.job, &M, &N, copy, &M, s, out.U, &out.ldu, out.v, &out.ldv, work.data(), &lwork, info, 1, 1);
}

// The decomposition of the column-major M x N copy (destroyed) into s and out's places.
void decompose(lapack_int M, lapack_int N, double* copy, double* s, const SvdVectors& out, lapack_int* info) {
  if (!svdDivideAndConquer(M, N, copy, s, out, info)) svdQRIteration(M, N, copy, s, out, info);
}

}  // namespace

Value* svdValues_rm(Value* a) {
  ProcessedMatrix* pm = cacheOf(a);
  if (pm && pm->s) return a;
  Value* c = cacheHolder(a);
  pm = cacheOf(c);
  uint32_t m = c->nrows, n = c->ncols, k = m < n ? m : n;
  // The row-major elements read column-major are the transpose, whose singular values are the
  // same: they are copied as they lie.
  Scratch copy(c->len);
  dcopy(c->len, c->rdata, copy.data());
  Value* s = allocRealMat(k, k, 1);
  lapack_int M = lapack_int(n), N = lapack_int(m), info = 0;
  double none = 0.0;
  decompose(M, N, copy.data(), s->rdata, {"N", &none, 1, &none, 1}, &info);
  if (info != 0) fillNaN(s);  // no convergence (or a NaN refused)
  pm->s = linkMat(s);
  return c;
}

Value* svd_rm(Value* a) {
  ProcessedMatrix* pm = cacheOf(a);
  if (pm && pm->u) return a;
  Value* c = cacheHolder(a);
  pm = cacheOf(c);
  uint32_t m = c->nrows, n = c->ncols, k = m < n ? m : n;
  uint32_t ulen = checkedLen(m, m);
  Scratch copy(c->len), U(ulen);
  transpose(m, n, c->rdata, copy.data());
  Value* s = allocRealMat(k, k, 1);
  Value* v = allocRealMat(checkedLen(n, n), n, n);
  lapack_int M = lapack_int(m), N = lapack_int(n), info = 0;
  decompose(M, N, copy.data(), s->rdata, {"A", U.data(), M, v->rdata, N}, &info);
  Value* u = allocRealMat(checkedLen(m, m), m, m);
  transpose(m, m, U.data(), u->rdata);  // column-major U read back row by row
  if (info != 0) {  // no convergence (or a NaN refused): the factors would be meaningless
    fillNaN(u);
    fillNaN(s);
    fillNaN(v);
  }
  pm->u = linkMat(u);
  if (pm->s) ucReleaseMat(pm->s);  // values made alone before give way to the whole decomposition's
  pm->s = linkMat(s);
  pm->v = linkMat(v);
  return c;
}

Value* get_rm_lu(Value* a) {
  uint32_t n = a->nrows;
  Value* P = newIntMat(n, 1);
  Value *L, *U;
  if ((a->l2type == L2_REAL_MATRIX || a->l2type == L2_PROCESSED) && a->status >= MAT_LINK) {
    Value* c = lu_rm(a);
    ProcessedMatrix* pm = cacheOf(c);
    const double* f = pm->lu->rdata;
    for (uint32_t i = 0; i < n; ++i) intData(P)[i] = intData(pm->pivots)[i] + 1;
    L = newLowerMat(n);
    U = newUpperMat(n);
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t j = 0; j < n; ++j) {
        size_t k = size_t(i) * n + j;
        if (j <= i) L->rdata[k] = f[k];
        if (j == i) U->rdata[k] = 1.0;
        if (j > i) U->rdata[k] = f[k];
      }
  } else {
    // Factored in place in a plain copy (or in a itself when nothing else holds it), which
    // then serves as L once U's part has been moved out.
    bool own = a->status == MAT_TEMP && a->l2type == L2_REAL_MATRIX;
    L = own ? a : realCopy(a->rdata, a->len, n, n);
    ludcmp(n, L->rdata, intData(P));
    for (uint32_t i = 0; i < n; ++i) intData(P)[i] += 1;
    U = newUpperMat(n);
    for (uint32_t i = 0; i < n; ++i) {
      U->rdata[size_t(i) * n + i] = 1.0;
      for (uint32_t j = i + 1; j < n; ++j) {
        size_t k = size_t(i) * n + j;
        U->rdata[k] = L->rdata[k];
        L->rdata[k] = 0.0;
      }
    }
    if (n >= 2) {
      L->l1type = L1_PF;
      L->l2type = L2_LOWER;
    }
  }
  Value* list = newVListMat(3);
  for (Value* item : {L, U, P}) listData(list)[list->len++] = linkMat(item);
  return list;
}

Value* get_rm_qr(Value* a) {
  Value* c = qr_rm(a);
  ProcessedMatrix* pm = cacheOf(c);
  uint32_t m = c->nrows, n = c->ncols, k = m < n ? m : n;
  const double* f = pm->qr->rdata;
  Value* R = allocRealMat(k * n, k, n);
  for (uint32_t i = 0; i < k; ++i)
    for (uint32_t j = 0; j < n; ++j) R->rdata[size_t(i) * n + j] = j < i ? 0.0 : f[size_t(j) * m + i];
  lapack_int M = lapack_int(m), N = lapack_int(n), K = lapack_int(k), info = 0, lwork = -1;
  double query = 0.0;
  Value* Q;
  if (m < n) {
    // Q' applied from the right to the identity leaves Q' column-major: Q row-major.
    Q = allocRealMat_ini(m * m, m, m);
    for (uint32_t i = 0; i < m; ++i) Q->rdata[size_t(i) * m + i] = 1.0;
    dormqr_("R", "T", &M, &M, &K, f, &M, pm->tau->rdata, Q->rdata, &M, &query, &lwork, &info, 1, 1);
    lwork = askedWork(query, M);
    Scratch work{uint64_t(lwork)};
    dormqr_("R", "T", &M, &M, &K, f, &M, pm->tau->rdata, Q->rdata, &M, work.data(), &lwork, &info,
            1, 1);
  } else {
    Scratch q(pm->qr->len);
    dcopy(pm->qr->len, f, q.data());
    dorgqr_(&M, &N, &N, q.data(), &M, pm->tau->rdata, &query, &lwork, &info);
    lwork = askedWork(query, N > 0 ? N : 1);
    Scratch work{uint64_t(lwork)};
    dorgqr_(&M, &N, &N, q.data(), &M, pm->tau->rdata, work.data(), &lwork, &info);
    Q = allocRealMat(m * n, m, n);
    transpose(n, m, q.data(), Q->rdata);
  }
  Value* list = newVListMat(2);
  for (Value* item : {Q, R}) listData(list)[list->len++] = linkMat(item);
  return list;
}
