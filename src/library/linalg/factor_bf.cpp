// The factorization builtins: lu, LU, qr, QR, svd, SVD, rank, cond, eig and cholesky.
#include <cmath>
#include <cstring>
#include "library/support/bfargs.h"
#include "library/builtins/matdata_bf.h"
#include "kernels/linalg/norms.h"
#include "library/support/plain_bf.h"
#include "core/exits.h"
#include "core/output.h"
#include "kernels/linalg/blas_threads.h"
#include "library/builtins/compact_builtins.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/transpose.h"
#include "kernels/linalg/dense_divide.h"
#include "kernels/linalg/factor_cache.h"
#include "kernels/linalg/finite_scan.h"
#include "kernels/linalg/lapack.h"
#include "library/linalg/linalg_bf.h"
#include "library/linalg/linalg_bf_support.h"
#include "kernels/linalg/scratch.h"
#include "kernels/linalg/symm_factor.h"
#include "kernels/linalg/triangular.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

using namespace linalg_bf;

namespace {

constexpr double kEps = 2.220446049250313e-16;        // 2^-52
constexpr double kTinyThreshold = 1.0020841800044864e-292;  // 2^-970

// A value list of freshly made items (each linked by the list).
Value* pairOf(Value* a, Value* b) { return makeBiMatVec(a, b); }
Value* tripleOf(Value* a, Value* b, Value* c) { return makeTriMatVec(a, b, c); }

// The permutation 1, 2, ..., n as an n x 1 range.
Value* identityPermutation(uint32_t n) { return newRngMat(n, 1, 1.0, 1.0); }

// rank and cond take one argument or exactly two.
void requireOneOrTwo(Value* args, PcNode* node, const char* name) {
  if (bfArgIsList(args) && args->len != 2) error_bf_nargs(node, name, static_cast<int>(args->len), 2);
}

// The LAPACK SVD of a real value, held in the cache of the value that carries it (the value
// itself, or a processed copy for a real scalar); returns that carrier.
Value* decomposition(Value* a) { return svd_rm(a); }
// Its singular values alone, kept the same way, for rank and cond.
Value* singularValues(Value* a) { return svdValues_rm(a); }

}  // namespace

// ---- lu and LU ----

namespace {
// The column ordering a sparse factorization is asked for: an integer, 0 when absent.
int sparseOrder(Value* args, PcNode* node, const char* name) {
  if (bfArgCount(args) < 2) return 0;
  int order;
  if (!extract_integer(bfArgItem(args, 1), &order)) error_bf_arg_domain(node, name);
  return order;
}
// The pivoting threshold of a sparse LU: a number in [0, 1], 0 when absent.
double sparseTol(Value* args, PcNode* node, const char* name) {
  if (bfArgCount(args) < 3) return 0;
  double tol;
  if (!extract_RS(bfArgItem(args, 2), &tol) || !(tol >= 0 && tol <= 1)) error_bf_arg_domain(node, name);
  return tol;
}
}  // namespace

Value* lu_bf(Value* args, Vector*, PcNode* node) {
  bfCheckArgCount(args, node, "lu", 1, 3);
  Value* a = bfArgItem(args, 0);
  if (a->l2type >= L2_BIGINT || a->l2type == L2_RANGE || !isFilledSquare(a)) error_bf_arg_domain(node, "lu");
  switch (a->l2type) {
    case L2_REAL_MATRIX: case L2_PROCESSED: case L2_REAL_SCALAR:
      return lu_rm(a);
    case L2_UPPER: case L2_LOWER:
      return a;
    case L2_SYMM:
      lu_symm(a);
      return a;
    case L2_BAND:
      return compact_lu(a, 0, 0);
    case L2_SPARSE:
      return compact_lu(a, sparseOrder(args, node, "lu"), sparseTol(args, node, "lu"));
    default:  // the integer kinds: a real copy holds the factor
      return lu_rm(convToDb(a));
  }
}

Value* LU_bf(Value* args, Vector*, PcNode* node) {
  bfCheckArgCount(args, node, "LU", 1, 3);
  Value* a = bfArgItem(args, 0);
  if (a->l2type >= L2_BIGINT || a->l2type == L2_RANGE || !isFilledSquare(a)) error_bf_arg_domain(node, "LU");
  const uint32_t n = a->nrows;
  switch (a->l2type) {
    case L2_REAL_MATRIX: case L2_PROCESSED: case L2_REAL_SCALAR:
      return get_rm_lu(a);
    case L2_UPPER:
      return tripleOf(newIdentityMat(n), a, identityPermutation(n));
    case L2_LOWER:
      return tripleOf(a, newIdentityMat(n), identityPermutation(n));
    case L2_SYMM: {
      lu_symm(a);
      ProcessedMatrix* pm = cacheOf(a);
      if (!pm->spd) return get_rm_lu(a);
      Value* L = cloneRM(pm->lu);
      return tripleOf(L, trsRM(L), identityPermutation(n));
    }
    case L2_BAND:
      return compact_LU(a, 0, 0);
    case L2_SPARSE:
      return compact_LU(a, sparseOrder(args, node, "LU"), sparseTol(args, node, "LU"));
    default: {
      Value* copy = convToDb(a);
      Value* r = get_rm_lu(copy);
      releaseMat(copy);
      return r;
    }
  }
}

// ---- qr and QR ----

Value* qr_bf(Value* args, Vector*, PcNode* node) {
  bfCheckArgCount(args, node, "qr", 1, 2);
  Value* a = bfArgItem(args, 0);
  if (a->l2type >= L2_BIGINT || a->l2type == L2_RANGE || a->len == 0) error_bf_arg_domain(node, "qr");
  switch (a->l2type) {
    case L2_REAL_MATRIX: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
      return qr_rm(a);
    case L2_REAL_SCALAR: case L2_UPPER:
      return a;
    case L2_SPARSE:
      return compact_qr(a, sparseOrder(args, node, "qr"));
    default:  // integer kinds and band matrices: a real copy holds the factor
      return qr_rm(convToDb(a));
  }
}

Value* QR_bf(Value* args, Vector*, PcNode* node) {
  bfCheckArgCount(args, node, "QR", 1, 2);
  Value* a = bfArgItem(args, 0);
  if (a->l2type >= L2_BIGINT || a->l2type == L2_RANGE || a->len == 0) error_bf_arg_domain(node, "QR");
  switch (a->l2type) {
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
      return get_rm_qr(a);
    case L2_UPPER:
      return pairOf(newIdentityMat(a->ncols), a);
    case L2_SPARSE:
      return compact_QR(a, sparseOrder(args, node, "QR"));
    default: {
      Value* copy = convToDb(a);
      Value* r = get_rm_qr(copy);
      releaseMat(copy);
      return r;
    }
  }
}

// ---- svd and SVD ----

Value* svd_bf(Value* args, Vector*, PcNode* node) {
  Value* a = bfArgItem(args, 0);
  if (a->l2type > L2_PROCESSED || a->len == 0) error_bf_arg_domain(node, "svd");
  ProcessedMatrix* pm = cacheOf(a);
  if (pm && pm->u) return a;
  Value* work = isDenseReal(a) ? a : convToDb(a);
  // A scalar's pool record cannot carry the factors.
  if (work->l2type == L2_REAL_SCALAR) {
    if (work != a) releaseMat(work);
    return theEmptyMat();
  }
  return decomposition(work);
}

Value* SVD_bf(Value* args, Vector* attrs, PcNode* node) {
  Value* a = bfArgItem(args, 0);
  if (a->l2type > L2_PROCESSED || a->len == 0) error_bf_arg_domain(node, "svd");
  Value* held = svd_bf(a, attrs, node);
  if (ISEMPTY(held)) return held;
  ProcessedMatrix* pm = cacheOf(held);
  Value* r = tripleOf(pm->u, pm->s, pm->v);
  releaseMat(held);  // a temporary copy goes; a held value keeps its factors
  return r;
}

// ---- rank ----

Value* rank_bf(Value* args, Vector*, PcNode* node) {
  requireOneOrTwo(args, node, "rank");
  Value* a = bfArgItem(args, 0);
  double tol = kEps;
  if (bfArgIsList(args)) tol = bfRealArgK(args, 1, node, "rank");
  if (tol < kEps || tol > 0.001) tol = kEps;
  if (a->l2type >= L2_BIGINT || a->l2type == L2_UPPER || a->l2type == L2_LOWER || a->l2type == L2_SYMM ||
      a->len == 0)
    error_bf_arg_domain(node, "rank");
  if (a->l2type == L2_REAL_SCALAR) return a->rdata[0] != 0.0 ? theTrueMat() : theFalseMat();
  ProcessedMatrix* pm = cacheOf(a);
  Value* work = nullptr;
  Value* carrier = a;
  if (!(pm && pm->s)) {
    work = isDenseReal(a) ? a : convToDb(a);
    carrier = singularValues(work);
    pm = cacheOf(carrier);
  }
  const Value* s = pm->s;
  double threshold = s->rdata[0] * tol;
  if (!(threshold >= kTinyThreshold)) threshold = kTinyThreshold;
  int32_t rank = 0;
  for (uint32_t k = 0; k < s->len; ++k) rank += s->rdata[k] > threshold;
  // Factors of a copy, or of a temporary, are not kept.
  if (carrier != a) releaseMat(carrier);
  if (work && work != a && work != carrier) releaseMat(work);
  return newIntScalarMat(rank);
}

// ---- cond ----

namespace {

// p = 2 by default; 0 stands for "fro" and -1 for any other string.
double condOrder(Value* args, PcNode* node) {
  if (!bfArgIsList(args)) return 2.0;
  Value* p = bfArgItem(args, 1);
  if (p->l2type == L2_STRING) return strcmp(strData(p), "fro") == 0 ? 0.0 : -1.0;
  double d = bfRealArgK(args, 1, node, "cond");
  if (!(d > 0.0)) error_bf_argk_domain(node, "cond", 1);
  return d;
}

Value* condOf(Value* a, double p, PcNode* node);

bool holdsNaN(const double* x, uint32_t n) {
  for (uint32_t k = 0; k < n; ++k)
    if (std::isnan(x[k])) return true;
  return false;
}

// A matrix without NaN whose condition number is NaN, or whose inverse is not finite, is
// singular: its condition number is +inf (0 / 0 of a zero matrix's singular values, the NaN
// a solve leaves past a zero pivot).
double condOrInf(double r, const Value* a, const Value* inverse) {
  bool singular = std::isnan(r) || (inverse && !allFiniteArray(inverse->rdata, inverse->len));
  return singular && !holdsNaN(a->rdata, a->len) ? HUGE_VAL : r;
}

// A value read through its real copy.
Value* condOfCopy(Value* a, double p, PcNode* node) {
  Value* copy = convToDb(a);
  Value* r = condOf(copy, p, node);
  releaseMat(copy);
  return r;
}

Value* condOf(Value* a, double p, PcNode* node) {
  if (isComplexValue(a)) {
    xMesg("complex cond not implemented");
    xAbort(nullptr);
  }
  if (a->l2type >= L2_BIGINT || a->len == 0) error_bf_arg_domain(node, "cond");
  if (p != 2.0 && a->nrows != a->ncols) error_bf_arg_domain(node, "cond");
  switch (a->l2type) {
    case L2_INT_SCALAR:
      return intData(a)[0] != 0 ? newRealScalarMat(1.0) : theInfMat();
    case L2_REAL_SCALAR:
      return a->rdata[0] != 0.0 ? newRealScalarMat(1.0) : theInfMat();
    case L2_INT_MATRIX: case L2_RANGE: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_BAND:
    case L2_SPARSE:
      return condOfCopy(a, p, node);
    default:
      break;
  }
  if (p == 2.0) {
    ProcessedMatrix* pm = cacheOf(a);
    Value* carrier = pm && pm->s ? a : singularValues(a);
    const Value* s = cacheOf(carrier)->s;
    return newRealScalarMat(condOrInf(s->rdata[0] / s->rdata[s->len - 1], a, nullptr));
  }
  double (*norm)(Value*) = nullptr;
  if (p == 1.0) norm = rm_norm_1;
  else if (p == 0.0) norm = rm_norm_fro;
  else if (std::isinf(p)) norm = rm_norm_inf;
  else xAbort("norm not implemented");
  Value* I = theEleMat(a->nrows);
  Value* X = solveLeftDense(I, a, node);
  double r = condOrInf(norm(a) * norm(X), a, X);
  releaseMat(X);
  releaseMat(I);
  return newRealScalarMat(r);
}

}  // namespace

Value* cond_bf(Value* args, Vector*, PcNode* node) {
  requireOneOrTwo(args, node, "cond");
  double p = condOrder(args, node);
  return condOf(bfArgItem(args, 0), p, node);
}

// ---- eig ----

namespace {

// Real nonsymmetric: complex eigenvalues and the eigenvectors as columns in LAPACK's packing.
Value* eigGeneral(Value* a) {
  const uint32_t n = a->nrows;
  Scratch copy(a->len), vr(a->len), work(4ull * n);
  transpose(n, n, a->rdata, copy.data());
  Value* W = allocCompMat(n, n, 1);
  lapack_int N = lapack_int(n), one = 1, lwork = lapack_int(4 * n), info = 0;
  double vlDummy = 0.0;
  blasThreadsFor(10ull * n * n * n);
  dgeev_("N", "V", &N, copy.data(), &N, compParts(W)->re->rdata, compParts(W)->im->rdata, &vlDummy,
         &one, vr.data(), &N, work.data(), &lwork, &info, 1, 1);
  Value* V = allocRealMat(a->len, n, n);
  transpose(n, n, vr.data(), V->rdata);
  return makeBiMatVec(W, V);
}

// Real symmetric: ascending real eigenvalues and orthonormal eigenvectors as columns. The
// divide-and-conquer driver is several times faster for the vectors of a large matrix; its
// workspace grows as 2n^2, so past a 32-bit count the QR iteration (66n) does the work. A real
// matrix nobody holds (as eig(A + A') gets it) is worked on where it lies, as cholesky's is:
// the library overwrites what it is given, and a copy would cost a pass of fresh memory.
Value* eigSymmetric(Value* a) {
  const uint32_t n = a->nrows;
  const bool inPlace = a->l2type == L2_REAL_MATRIX && a->status == MAT_TEMP;
  Scratch copy(inPlace ? 1 : a->len);
  double* b = inPlace ? a->rdata : copy.data();
  if (!inPlace) dcopy(a->len, a->rdata, b);
  Value* W = allocRealMat(n, n, 1);
  lapack_int N = lapack_int(n), lwork = -1, liwork = -1, iquery = 0, info = 0;
  double query = 0.0;
  dsyevd_("V", "U", &N, b, &N, W->rdata, &query, &lwork, &iquery, &liwork, &info, 1, 1);
  blasThreadsFor(9ull * n * n * n);
  if (info == 0 && workFits(query)) {
    lwork = askedWork(query, 1);
    liwork = iquery > 1 ? iquery : 1;
    Scratch work{uint64_t(lwork)};
    IntScratch iwork{uint64_t(liwork)};
    dsyevd_("V", "U", &N, b, &N, W->rdata, work.data(), &lwork, iwork.data(), &liwork, &info, 1, 1);
  } else {
    Scratch work(66ull * n);
    lwork = lapack_int(66 * n);
    dsyev_("V", "U", &N, b, &N, W->rdata, work.data(), &lwork, &info, 1, 1);
  }
  Value* V = allocRealMat(a->len, n, n);
  transpose(n, n, b, V->rdata);
  return makeBiMatVec(W, V);
}

// Interleaved complex buffers of the counted allocator.
struct ZBuffer {
  size_t bytes;
  double* p;
  ZBuffer(double* q, uint64_t count) : bytes(m_size_mul(count ? count : 1, 2 * sizeof(double))), p(q) {}
  explicit ZBuffer(uint64_t count)
      : bytes(m_size_mul(count ? count : 1, 2 * sizeof(double))), p(static_cast<double*>(m_malloc(bytes))) {}
  ~ZBuffer() { m_free(p, bytes); }
  ZBuffer(const ZBuffer&) = delete;
  ZBuffer& operator=(const ZBuffer&) = delete;
};

Value* eigComplexGeneral(Value* a) {
  const uint32_t n = a->nrows;
  ZBuffer A(cm_to_z(a), a->len), w(n), vr(uint64_t(n) * n), work(4ull * n);
  Scratch rwork(2ull * n);
  lapack_int N = lapack_int(n), one = 1, lwork = lapack_int(4 * n), info = 0;
  double vlDummy[2] = {0.0, 0.0};
  blasThreadsFor(40ull * n * n * n);
  zgeev_("N", "V", &N, A.p, &N, w.p, vlDummy, &one, vr.p, &N, work.p, &lwork, rwork.data(), &info, 1, 1);
  return makeBiMatVec(z_to_cm(w.p, n, 1), z_to_cm(vr.p, n, n));
}

Value* eigHermitian(Value* a) {
  const uint32_t n = a->nrows;
  ZBuffer A(cm_to_uh(a), a->len), work(65ull * n);
  Scratch rwork(3ull * n);
  Value* W = allocRealMat(n, n, 1);
  lapack_int N = lapack_int(n), lwork = lapack_int(65 * n), info = 0;
  blasThreadsFor(36ull * n * n * n);
  zheev_("V", "U", &N, A.p, &N, W->rdata, work.p, &lwork, rwork.data(), &info, 1, 1);
  return makeBiMatVec(W, z_to_cm(A.p, n, n));
}

// The library refuses a matrix with an infinity or NaN (it reports an illegal argument on
// the terminal and leaves its outputs unset): such a matrix has no meaningful spectrum, so
// every eigenvalue and eigenvector element is NaN.
Value* eigNotFinite(uint32_t n, bool complexValues) {
  Value* W = complexValues ? allocCompMat(n, n, 1) : allocRealMat(n, n, 1);
  Value* V = complexValues ? allocCompMat(n * n, n, n) : allocRealMat(n * n, n, n);
  for (Value* m : {W, V}) {
    Value* parts[2] = {complexValues ? compParts(m)->re : m, complexValues ? compParts(m)->im : nullptr};
    for (Value* p : parts)
      if (p)
        for (uint32_t k = 0; k < p->len; ++k) p->rdata[k] = NAN;
  }
  return makeBiMatVec(W, V);
}

}  // namespace

Value* eig_bf(Value* args, Vector* attrs, PcNode* node) {
  Value* a = bfArgItem(args, 0);
  if (a->l2type >= L2_LIST || a->l2type == L2_BIGINT || a->l2type == L2_MPF || !isFilledSquare(a))
    error_bf_arg_domain(node, "eig");
  const uint32_t n = a->nrows;
  // A square even-spaced value is a constant block (ones(n, n) and its multiples are stored so):
  // a plain symmetric matrix whose spectrum the dense routines give.
  if (isIntegerDense(a) || a->l2type == L2_RANGE || a->l2type == L2_SPARSE || a->l2type == L2_BAND) {
    Value* copy = convToDb(a);
    Value* r = eig_bf(copy, attrs, node);
    releaseMat(copy);
    return r;
  }
  if (isComplexValue(a)) {
    const CompParts* c = compParts(a);
    if (!allFiniteArray(c->re->rdata, a->len) || !allFiniteArray(c->im->rdata, a->len)) return eigNotFinite(n, true);
    return isHermMat(n, c->re->rdata, c->im->rdata) ? eigHermitian(a) : eigComplexGeneral(a);
  }
  if (!allFiniteArray(a->rdata, a->len)) return eigNotFinite(n, a->l2type != L2_SYMM);
  if (a->l2type == L2_SYMM || isSymMat(n, a->rdata)) return eigSymmetric(a);
  return eigGeneral(a);
}

// ---- cholesky ----

namespace {

// R upper with A = R'R from A's upper triangle, or the empty value when A is not positive
// definite. A real matrix nobody holds (as cholesky(A' * A) gets it) is factored where it lies,
// its upper triangle mirrored into the lower one the factorization reads: a copy of a large
// matrix costs a tenth of the factorization in fresh memory written.
Value* denseCholesky(Value* a, bool inPlace) {
  Value* B = a;
  if (inPlace) mirror_upper_to_lower(a);
  else B = copy_rm_upper_to_lower(a);
  lapack_int N = lapack_int(a->nrows), info = 0;
  blasThreadsFor(uint64_t(a->nrows) * a->nrows * a->nrows / 3);
  dpotrf_("U", &N, B->rdata, &N, &info, 1);
  if (info != 0) {
    if (B != a) releaseMat(B);
    return theEmptyMat();
  }
  lower_to_upper(B);
  return B;
}

Value* scalarCholesky(double x) { return x > 0.0 ? newRealScalarMat(std::sqrt(x)) : theEmptyMat(); }

}  // namespace

Value* cholesky_bf(Value* args, Vector*, PcNode* node) {
  Value* a = bfArgItem(args, 0);
  if (a->l2type >= L2_BIGINT || a->l2type == L2_RANGE || a->l2type == L2_UPPER || a->l2type == L2_LOWER ||
      !isFilledSquare(a))
    error_bf_arg_domain(node, "cholesky");
  switch (a->l2type) {
    case L2_REAL_MATRIX: case L2_PROCESSED:
      return denseCholesky(a, a->l2type == L2_REAL_MATRIX && a->status == MAT_TEMP);
    case L2_REAL_SCALAR:
      return scalarCholesky(a->rdata[0]);
    case L2_SYMM: {
      lu_symm(a);
      ProcessedMatrix* pm = cacheOf(a);
      return pm->spd ? trsRM(pm->lu) : theEmptyMat();  // the held factor is R'
    }
    case L2_BAND: case L2_SPARSE:
      return compact_cholesky(a);
    default: {
      Value* copy = convToDb(a);
      Value* r = copy->l2type == L2_REAL_SCALAR ? scalarCholesky(copy->rdata[0]) : denseCholesky(copy, false);
      releaseMat(copy);
      return r;
    }
  }
}
