// The factorization cache: made once, reused, dropped when the matrix changes; QR, SVD and
// least squares through the library, the explicit factors, and tall systems of every rank.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "kernels/linalg/dense.h"
#include "kernels/linalg/dense_divide.h"
#include "kernels/linalg/factor_cache.h"
#include "kernels/linalg/lstsq.h"
#include "support/values_builders.h"
#include "values/construct.h"
#include "values/payload.h"

using namespace vt;

namespace {

class LinalgCache : public vt::ValuesTest {};

Value* item(Value* list, uint32_t k) { return listData(list)[k]; }

// The product of two row-major values.
std::vector<double> times(Value* a, Value* b) {
  std::vector<double> c(size_t(a->nrows) * b->ncols, 0.0);
  matmul_dd(a->rdata, b->rdata, c.data(), a->nrows, a->ncols, b->ncols);
  return c;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << k;
}

}  // namespace

TEST_F(LinalgCache, MadeOnceReusedAndDroppedOnChange) {
  Value* A = linkMat(realMat(3, 3, {4, 1, 0, 1, 4, 1, 0, 1, 4}));
  EXPECT_EQ(cacheOf(A), nullptr);
  EXPECT_EQ(lu_rm(A), A);
  EXPECT_EQ(A->l2type, L2_PROCESSED);
  EXPECT_EQ(A->l1type, L1_PF);
  ProcessedMatrix* pm = cacheOf(A);
  Value* lu = pm->lu;
  EXPECT_EQ(lu->status, MAT_TEMP + MAT_LINK);  // one link, held by the record
  lu_rm(A);
  EXPECT_EQ(cacheOf(A)->lu, lu);
  EXPECT_EQ(qr_rm(A), A);
  EXPECT_EQ(svd_rm(A), A);
  Value* s = cacheOf(A)->s;
  svd_rm(A);
  EXPECT_EQ(cacheOf(A)->s, s);
  EXPECT_EQ(cacheOf(A)->lu, lu);  // the groups live side by side
  // What an indexed assignment does: the value is plain again and the next solve factors anew.
  A->rdata[0] = 5;
  makePlainReal(A);
  EXPECT_EQ(A->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(cacheOf(A), nullptr);
  lu_rm(A);
  EXPECT_NEAR(cacheOf(A)->lu->rdata[0], 5.0, 0.0);
  ucReleaseMat(A);
}

TEST_F(LinalgCache, ScalarsAndStructuredKindsCarryTheirOwnWay) {
  Value* x = linkMat(newRealScalarMat(4));
  Value* carrier = lu_rm(x);
  EXPECT_NE(carrier, x);
  EXPECT_EQ(x->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(carrier->l2type, L2_PROCESSED);
  EXPECT_EQ(cacheOf(carrier)->lu->rdata[0], 4.0);
  ucReleaseMat(x);
  Value* U = linkMat(newUpperMat(2));
  U->rdata[0] = 3;
  U->rdata[1] = 1;
  U->rdata[3] = 2;
  EXPECT_EQ(svd_rm(U), U);
  EXPECT_EQ(U->l2type, L2_UPPER);
  ASSERT_NE(cacheOf(U), nullptr);
  EXPECT_NE(cacheOf(U)->u, nullptr);
  ucReleaseMat(U);  // frees the record and its members
}

TEST_F(LinalgCache, SvdValuesAndFactors) {
  Value* D = linkMat(realMat(2, 2, {3, 0, 0, 4}));
  svd_rm(D);
  EXPECT_EQ(doubles(cacheOf(D)->s), (std::vector<double>{4, 3}));
  Value* A = linkMat(realMat(3, 2, {1, 2, 3, 4, 5, 6}));
  svd_rm(A);
  ProcessedMatrix* pm = cacheOf(A);
  EXPECT_EQ(pm->u->nrows, 3u);
  EXPECT_EQ(pm->v->nrows, 2u);
  EXPECT_EQ(pm->s->len, 2u);
  // U S V' reproduces A.
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 2; ++j) {
      double x = 0.0;
      for (uint32_t k = 0; k < 2; ++k)
        x += pm->u->rdata[i * 3 + k] * pm->s->rdata[k] * pm->v->rdata[j * 2 + k];
      EXPECT_NEAR(x, A->rdata[i * 2 + j], 1e-13);
    }
  // NaN among the elements: the factors are NaN, not whatever the library left.
  Value* N = linkMat(realMat(2, 2, {1, NAN, 0, 1}));
  svd_rm(N);
  for (double v : doubles(cacheOf(N)->s)) EXPECT_TRUE(std::isnan(v));
  for (Value* m : {D, A, N}) ucReleaseMat(m);
}

TEST_F(LinalgCache, ExplicitLuAndQrFactors) {
  Value* P01 = linkMat(realMat(2, 2, {0, 1, 1, 0}));
  Value* f = get_rm_lu(P01);
  EXPECT_EQ(f->len, 3u);
  EXPECT_EQ(doubles(item(f, 0)), (std::vector<double>{1, 0, 0, 1}));
  EXPECT_EQ(item(f, 0)->l2type, L2_LOWER);
  EXPECT_EQ(item(f, 1)->l2type, L2_UPPER);
  EXPECT_EQ(doubles(item(f, 1)), (std::vector<double>{1, 0, 0, 1}));
  EXPECT_EQ(intData(item(f, 2))[0], 2);
  EXPECT_EQ(intData(item(f, 2))[1], 1);
  EXPECT_EQ(P01->l2type, L2_PROCESSED);  // a linked real matrix keeps the factor
  // A temporary is factored in place and becomes L; rows of L U are rows P of A.
  Value* T = realMat(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
  std::vector<double> orig = doubles(T);
  Value* g = get_rm_lu(T);
  EXPECT_EQ(item(g, 0), T);
  std::vector<double> lu = times(item(g, 0), item(g, 1));
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j)
      EXPECT_NEAR(lu[i * 3 + j], orig[(intData(item(g, 2))[i] - 1) * 3 + j], 1e-14);

  for (auto [m, n] : {std::pair<uint32_t, uint32_t>{3, 2}, {2, 3}, {3, 3}}) {
    Value* A = linkMat(allocRealMat(m * n, m, n));
    for (uint32_t k = 0; k < m * n; ++k) A->rdata[k] = 1.0 / (k + 1) + (k % (n + 1) == 0);
    Value* qr = get_rm_qr(A);
    Value* Q = item(qr, 0);
    Value* R = item(qr, 1);
    uint32_t k = m < n ? m : n;
    EXPECT_EQ(Q->nrows, m);
    EXPECT_EQ(Q->ncols, k);
    EXPECT_EQ(R->nrows, k);
    EXPECT_EQ(R->ncols, n);
    expectNear(times(Q, R), doubles(A), 1e-14);
    for (uint32_t i = 1; i < k; ++i) EXPECT_EQ(R->rdata[i * n + i - 1], 0.0);
    ucReleaseMat(A);
  }
  ucReleaseMat(P01);
}

TEST_F(LinalgCache, LeastSquaresBothModes) {
  Value* x = lls_solve(0, realMat(1, 2, {1, 1}), newRealScalarMat(2));
  expectNear(doubles(x), {1, 1}, 1e-14);
  EXPECT_EQ(x->nrows, 2u);
  Value* y = lls_solve(1, realMat(2, 1, {1, 1}), newRealScalarMat(2));
  expectNear(doubles(y), {1, 1}, 1e-14);
  EXPECT_EQ(y->ncols, 2u);
  // Tall, several right-hand sides: the normal-equation answer.
  Value* t = lls_solve(0, realMat(3, 1, {1, 1, 1}), realMat(3, 2, {1, 2, 2, 4, 3, 9}));
  expectNear(doubles(t), {2, 5}, 1e-14);
  // A non-finite element gives NaN throughout rather than what the library leaves.
  Value* n = lls_solve(0, realMat(1, 2, {INFINITY, 1}), newRealScalarMat(2));
  for (double v : doubles(n)) EXPECT_TRUE(std::isnan(v));
}

// Tall divisors: full rank through the cached QR; rank-deficient ones get the least-squares
// answer instead of an unsolved Q'B; several right-hand sides fit their workspace.
TEST_F(LinalgCache, TallSystemsThroughTheCachedQr) {
  Value* A = linkMat(realMat(3, 2, {1, 0, 0, 1, 1, 1}));
  Value* x = solveLeftDense(realMat(3, 1, {1, 2, 3}), A, nullptr);
  EXPECT_EQ(A->l2type, L2_PROCESSED);
  ASSERT_NE(cacheOf(A)->qr, nullptr);
  expectNear(doubles(x), {1, 2}, 1e-14);
  Value* qr = cacheOf(A)->qr;
  Value* many = solveLeftDense(realMat(3, 4, {1, 0, 2, 5, 2, 0, 4, 5, 3, 0, 6, 5}), A, nullptr);
  EXPECT_EQ(cacheOf(A)->qr, qr);
  expectNear(doubles(many), {1, 0, 2, 10.0 / 3, 2, 0, 4, 10.0 / 3}, 1e-13);

  // Two equal columns: rank 1. The minimum-norm answer splits the weight evenly.
  Value* R1 = linkMat(realMat(3, 2, {1, 1, 1, 1, 1, 1}));
  Value* r = solveLeftDense(realMat(3, 1, {2, 2, 2}), R1, nullptr);
  expectNear(doubles(r), {1, 1}, 1e-12);
  // A zero column: an exact zero on R's diagonal.
  Value* Z = linkMat(realMat(3, 2, {1, 0, 2, 0, 3, 0}));
  Value* z = solveLeftDense(realMat(3, 1, {1, 2, 3}), Z, nullptr);
  expectNear(doubles(z), {1, 0}, 1e-14);

  // A large tall system with many right-hand sides.
  const uint32_t m = 300, n = 40, k = 70;
  Value* T = linkMat(allocRealMat(m * n, m, n));
  for (uint32_t i = 0; i < m; ++i)
    for (uint32_t j = 0; j < n; ++j) T->rdata[i * n + j] = 1.0 / (i + j + 1) + (i == j);
  Value* X0 = allocRealMat(n * k, n, k);
  for (uint32_t q = 0; q < n * k; ++q) X0->rdata[q] = (q % 5) - 2.0;
  Value* B = allocRealMat(m * k, m, k);
  std::vector<double> b = times(T, X0);
  dcopy(m * k, b.data(), B->rdata);
  expectNear(doubles(solveLeftDense(B, T, nullptr)), doubles(X0), 1e-10);
  for (Value* v : {A, R1, Z, T}) ucReleaseMat(v);
}
