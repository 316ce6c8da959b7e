// Dense solvers: elimination with scaled pivoting, determinants, inverses, the Crout LU and its
// refined solves, and the method choices of the division solvers (elimination, cached LU,
// least squares), with singular, ill-conditioned and non-finite systems and sizes 1 and 0.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>
#include "core/exits.h"
#include "kernels/linalg/blas_threads.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/dense_divide.h"
#include "kernels/linalg/factor_cache.h"
#include "kernels/linalg/gauss.h"
#include "kernels/linalg/lapack.h"
#include "kernels/linalg/lu.h"
#include "support/values_builders.h"
#include "values/construct.h"

using namespace vt;

namespace {

class LinalgSolve : public vt::ValuesTest {};

// A well-conditioned random n x n system: diagonally dominant.
Value* dominant(uint32_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  Value* a = allocRealMat(n * n, n, n);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) a->rdata[i * n + j] = d(gen) + (i == j ? n : 0.0);
  return a;
}

Value* ramp(uint32_t rows, uint32_t cols) {
  Value* b = allocRealMat(rows * cols, rows, cols);
  for (uint32_t k = 0; k < rows * cols; ++k) b->rdata[k] = 1.0 + k % 7;
  return b;
}

// max |A X - B| for A X = B, or |X A - B| for X A = B.
double residual(Value* A, Value* X, Value* B, bool right) {
  std::vector<double> P(B->len, 0.0);
  if (right)
    matmul_dd(X->rdata, A->rdata, P.data(), X->nrows, X->ncols, A->ncols);
  else
    matmul_dd(A->rdata, X->rdata, P.data(), A->nrows, A->ncols, X->ncols);
  double worst = 0.0;
  for (uint32_t k = 0; k < B->len; ++k) worst = std::fmax(worst, std::fabs(P[k] - B->rdata[k]));
  return worst;
}

}  // namespace

TEST_F(LinalgSolve, EliminationExamples) {
  // [0 1; 1 0] \ [1; 2] = [2; 1] with one interchange.
  double a[] = {0, 1, 1, 0}, b[] = {1, 2};
  EXPECT_EQ(gaussElim(2, a, b), 1u);
  EXPECT_EQ(b[0], 2.0);
  EXPECT_EQ(b[1], 1.0);
  // n = 1: x = b / a.
  double a1[] = {4}, b1[] = {2};
  EXPECT_EQ(gaussElim(1, a1, b1), 0u);
  EXPECT_EQ(b1[0], 0.5);
  // Scaled pivoting picks row 1 of [2 1000; 1 1] although |2| > |1|.
  EXPECT_EQ(findDet(realMat(2, 2, {2, 1000, 1, 1})), -998.0);
  EXPECT_EQ(findDet(realMat(2, 2, {0, 1, 1, 0})), -1.0);
  EXPECT_EQ(findDet(realMat(2, 2, {1, 2, 2, 4})), 0.0);
  EXPECT_EQ(findDet(newRealScalarMat(-3)), -3.0);
  Value* c = allocCompMat(4, 2, 2);
  const double cr[] = {0, 1, 1, 0};
  for (int k = 0; k < 4; ++k) {
    compParts(c)->re->rdata[k] = cr[k];
    compParts(c)->im->rdata[k] = 0.0;
  }
  double re, im;
  findCMDet(c, &re, &im);
  EXPECT_EQ(re, -1.0);
  EXPECT_EQ(im, 0.0);
  uint32_t lead, trail;
  double lower[] = {1, 0, 0, 1, 1, 0, 1, 1, 1};
  row_zeros_count(3, lower, &lead, &trail);
  EXPECT_EQ(lead, 0u);
  EXPECT_EQ(trail, 3u);
  double zeros[] = {0, 0, 0, 0};
  row_zeros_count(2, zeros, &lead, &trail);
  EXPECT_EQ(lead, 4u);
  EXPECT_EQ(trail, 4u);
}

// Every way of solving agrees with the residual, on both sides of the library threshold.
TEST_F(LinalgSolve, SolversAgreeOnWellConditionedSystems) {
  for (uint32_t n : {1u, 2u, 5u, 9u, 17u, 130u}) {
    Value* A = dominant(n, n);
    Value* B = ramp(n, 3);
    std::vector<double> a(A->rdata, A->rdata + A->len), X(B->rdata, B->rdata + B->len);
    gmElim(n, 3, a.data(), X.data());
    Value* Xm = allocRealMat(B->len, n, 3);
    dcopy(B->len, X.data(), Xm->rdata);
    EXPECT_LT(residual(A, Xm, B, false), 1e-10) << n;

    Value* lu = allocRealMat(A->len, n, n);
    dcopy(A->len, A->rdata, lu->rdata);
    Value* piv = newIntMat(n, 1);
    EXPECT_EQ(ludcmp(n, lu->rdata, intData(piv)), n);
    EXPECT_LT(residual(A, alusolve(A, lu, piv, B), B, false), 1e-10) << n;
    EXPECT_LT(residual(A, plusolve(lu, piv, B), B, false), 1e-10) << n;
    Value* Bt = linkMat(ramp(3, n));  // linked, or the solve would overwrite it
    EXPECT_LT(residual(A, plusolve_xAEb(A, lu, piv, Bt), Bt, true), 1e-10) << n;
    ucReleaseMat(Bt);

    Value* inv = inverseRM(A);
    std::vector<double> I(A->len, 0.0);
    matmul_dd(A->rdata, inv->rdata, I.data(), n, n, n);
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t j = 0; j < n; ++j) EXPECT_NEAR(I[i * n + j], i == j ? 1.0 : 0.0, 1e-12);
  }
}

// A one-column solve or product keeps its sums in the order of a many-column one, where every
// column gets what a one-column solve would give: each column of the wide result, bit for bit.
TEST_F(LinalgSolve, OneColumnIsEachColumnOfMany) {
  for (uint32_t n : {1u, 3u, 40u, 128u, 180u}) {  // the wide product too stays in the loops
    Value* A = dominant(n, n + 7);
    Value* B = ramp(n, 2);
    for (uint32_t i = 0; i < n; ++i) B->rdata[2 * i + 1] = std::sin(double(i));
    Value* lu = allocRealMat(A->len, n, n);
    dcopy(A->len, A->rdata, lu->rdata);
    Value* piv = newIntMat(n, 1);
    ludcmp(n, lu->rdata, intData(piv));
    Value* wide = alusolve(A, lu, piv, B);
    std::vector<double> wideProduct(size_t(n) * 2, 0.0);
    matmul_dd(A->rdata, B->rdata, wideProduct.data(), n, n, 2);
    for (uint32_t c = 0; c < 2; ++c) {
      Value* b = allocRealMat(n, n, 1);
      for (uint32_t i = 0; i < n; ++i) b->rdata[i] = B->rdata[2 * i + c];
      Value* x = alusolve(A, lu, piv, b);
      std::vector<double> product(n, 0.0);
      matmul_dd(A->rdata, b->rdata, product.data(), n, n, 1);
      for (uint32_t i = 0; i < n; ++i) {
        EXPECT_EQ(x->rdata[i], wide->rdata[2 * i + c]) << n << " row " << i;
        EXPECT_EQ(product[i], wideProduct[2 * i + c]) << n << " row " << i;
      }
    }
  }
}

TEST_F(LinalgSolve, CroutFactorExamples) {
  double a[] = {0, 1, 1, 0};
  int32_t p[2];
  EXPECT_EQ(ludcmp(2, a, p), 2u);
  EXPECT_EQ(std::vector<double>(a, a + 4), (std::vector<double>{1, 0, 0, 1}));
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 0);
  double s[] = {1, 2, 2, 4};
  EXPECT_EQ(ludcmp(2, s, p), 1u);  // column 1 has a zero pivot
  EXPECT_EQ(std::vector<double>(s, s + 4), (std::vector<double>{2, 2, 1, 0}));
  double z[9] = {};
  int32_t p3[3];
  EXPECT_EQ(ludcmp(3, z, p3), 0u);  // later pivots are NaN, which is not zero
  const int32_t cyc[] = {1, 2, 0}, swap1[] = {1, 0, 2};
  EXPECT_EQ(get_permutation_sign(3, cyc), 1.0);
  EXPECT_EQ(get_permutation_sign(3, swap1), -1.0);
  EXPECT_EQ(get_permutation_sign(0, cyc), 1.0);

  // [1 2; 3 4]: factor [3 4/3; 1 2/3], perm [1, 0].
  Value* A = realMat(2, 2, {1, 2, 3, 4});
  Value* lu = realMat(2, 2, {1, 2, 3, 4});
  Value* piv = newIntMat(2, 1);
  ludcmp(2, lu->rdata, intData(piv));
  EXPECT_NEAR(lu->rdata[1], 4.0 / 3.0, 1e-15);
  EXPECT_NEAR(lu->rdata[3], 2.0 / 3.0, 1e-15);
  Value* x = plusolve_xAEb(A, lu, piv, realMat(1, 2, {1, 2}));
  EXPECT_EQ(x->nrows, 1u);
  EXPECT_NEAR(x->rdata[0], 1.0, 1e-15);
  EXPECT_NEAR(x->rdata[1], 0.0, 1e-15);
  Value* y = alusolve(A, lu, piv, realMat(2, 1, {1, 2}));
  EXPECT_NEAR(y->rdata[0], 0.0, 1e-15);
  EXPECT_NEAR(y->rdata[1], 0.5, 1e-15);
  // Without the permutation: L U X = B solved in place.
  Value* b = realMat(2, 1, {3, 1});
  EXPECT_EQ(lusolve(lu, b), b);
  EXPECT_NEAR(b->rdata[0], 1.0, 1e-15);
  EXPECT_NEAR(b->rdata[1], 0.0, 1e-15);
}

// The library's factor turned into the Crout form is the same factor as the loops make.
TEST_F(LinalgSolve, LibraryFactorHasTheCroutForm) {
  const uint32_t n = 140;
  Value* A = dominant(n, 5);
  std::vector<double> f(A->rdata, A->rdata + A->len);
  std::vector<int32_t> p(n);
  EXPECT_EQ(ludcmp(n, f.data(), p.data()), n);
  // L (with its diagonal) times unit U reproduces the rows of A in the order of perm.
  for (uint32_t i = 0; i < n; i += 13)
    for (uint32_t j = 0; j < n; j += 11) {
      double s = 0.0;
      for (uint32_t k = 0; k <= std::min(i, j); ++k)
        s += f[i * n + k] * (k == j ? 1.0 : f[k * n + j]);
      EXPECT_NEAR(s, A->rdata[size_t(p[i]) * n + j], 1e-12);
    }
}

// From the library's order on, the Crout factor, made in place or into another array, is the
// library's own factor of the transpose read back element by element: L times the diagonal
// below it, U divided by it (as a product by 1 / d) above it, the same bits (NaN included);
// the pivots are the library's row exchanges. Orders at and past a tile of the read-back, none
// a multiple of four but the first; a NaN, a zero pivot and a matrix of two equal rows.
TEST_F(LinalgSolve, LibraryFactorIsReadBackElementByElement) {
  SingleBlasThread oneThread;  // small factors: workers woken for each cost more than they save
  for (uint32_t n : {128u, 129u, 131u, 162u, 197u})
    for (int kind = 0; kind < 4; ++kind) {
      Value* A = dominant(n, 7 + n);
      double* a = A->rdata;
      if (kind == 1) a[size_t(n / 3) * n + n / 2] = NAN;
      if (kind == 2)
        for (uint32_t i = 0; i < n; ++i) a[size_t(i) * n + n - 2] = 0.0;  // a column of zeros
      if (kind == 3)
        for (uint32_t j = 0; j < n; ++j) a[size_t(n - 1) * n + j] = a[size_t(n / 2) * n + j];
      std::vector<double> F(A->len);
      transpose(n, n, a, F.data());
      std::vector<lapack_int> ipiv(n);
      lapack_int N = lapack_int(n), info = 0;
      dgetrf_(&N, &N, F.data(), &N, ipiv.data(), &info);
      std::vector<double> want(A->len);
      std::vector<int32_t> wantPerm(n);
      uint32_t wantResult = n;
      for (uint32_t i = 0; i < n; ++i) wantPerm[i] = int32_t(i);
      for (uint32_t i = 0; i < n; ++i) {
        std::swap(wantPerm[i], wantPerm[ipiv[i] - 1]);
        if (F[size_t(i) * n + i] == 0.0) wantResult = i;
        for (uint32_t j = 0; j < n; ++j) {
          const double v = F[size_t(j) * n + i];
          want[size_t(i) * n + j] = j < i ? v * F[size_t(j) * n + j] : j > i ? v * (1.0 / F[size_t(i) * n + i]) : v;
        }
      }
      std::vector<double> inPlace(a, a + A->len), into(A->len);
      std::vector<int32_t> p1(n), p2(n);
      EXPECT_EQ(ludcmp(n, inPlace.data(), p1.data()), wantResult) << n << " kind " << kind;
      EXPECT_EQ(ludcmpFrom(n, a, into.data(), p2.data()), wantResult) << n << " kind " << kind;
      EXPECT_EQ(p1, wantPerm) << n << " kind " << kind;
      EXPECT_EQ(p2, wantPerm) << n << " kind " << kind;
      EXPECT_EQ(std::memcmp(inPlace.data(), want.data(), want.size() * sizeof(double)), 0) << n << " kind " << kind;
      EXPECT_EQ(std::memcmp(into.data(), want.data(), want.size() * sizeof(double)), 0) << n << " kind " << kind;
      ucReleaseMat(A);
    }
}

// Singular systems give infinities or NaN without an error; the refinement step recovers
// accuracy on an ill-conditioned system.
TEST_F(LinalgSolve, SingularAndIllConditioned) {
  Value* S = realMat(2, 2, {1, 2, 2, 4});
  Value* x = solveLeftDense(realMat(2, 1, {1, 1}), S, nullptr);
  EXPECT_FALSE(std::isfinite(x->rdata[0]) && std::isfinite(x->rdata[1]));
  Value* zrow = realMat(3, 3, {1, 2, 3, 0, 0, 0, 4, 5, 7});
  Value* inv = inverseRM(zrow);
  bool anyNonFinite = false;
  for (uint32_t k = 0; k < inv->len; ++k) anyNonFinite |= !std::isfinite(inv->rdata[k]);
  EXPECT_TRUE(anyNonFinite);

  // Hilbert matrix of order 10 (condition near 1e13), kept linked so the LU path runs.
  const uint32_t n = 10;
  Value* H = allocRealMat(n * n, n, n);
  Value* b = allocRealMat(n, n, 1);
  for (uint32_t i = 0; i < n; ++i) {
    double s = 0.0;
    for (uint32_t j = 0; j < n; ++j) s += H->rdata[i * n + j] = 1.0 / (i + j + 1);
    b->rdata[i] = s;  // the solution is all ones
  }
  linkMat(H);
  Value* ones = solveLeftDense(b, H, nullptr);
  EXPECT_EQ(H->l2type, L2_PROCESSED);
  for (uint32_t i = 0; i < n; ++i) EXPECT_NEAR(ones->rdata[i], 1.0, 1e-2);
  EXPECT_LT(residual(H, ones, b, false), 1e-13);
  ucReleaseMat(H);
}

TEST_F(LinalgSolve, NonFiniteElementsFlowThrough) {
  Value* A = realMat(2, 2, {NAN, 1, 1, 2});
  Value* x = solveLeftDense(realMat(2, 1, {1, 1}), A, nullptr);
  EXPECT_TRUE(std::isnan(x->rdata[0]) || std::isnan(x->rdata[1]));
  Value* y = solveRightDense(realMat(1, 2, {INFINITY, 1}), realMat(2, 2, {1, 0, 0, 1}), nullptr);
  EXPECT_EQ(y->rdata[0], INFINITY);
  EXPECT_EQ(y->rdata[1], 1.0);
  Value* big = dominant(20, 3);
  big->rdata[7] = NAN;
  Value* z = solveRightDense(ramp(2, 20), big, nullptr);  // LU from 17 rows on
  bool anyNan = false;
  for (uint32_t k = 0; k < z->len; ++k) anyNan |= std::isnan(z->rdata[k]);
  EXPECT_TRUE(anyNan);
}

TEST_F(LinalgSolve, LeftDivisionChoosesItsMethod) {
  // Elimination: the divisor stays a plain matrix.
  Value* D = linkMat(realMat(2, 2, {2, 0, 0, 4}));
  Value* x = solveLeftDense(realMat(2, 1, {2, 8}), D, nullptr);
  EXPECT_EQ(doubles(x), (std::vector<double>{1, 2}));
  EXPECT_EQ(D->l2type, L2_REAL_MATRIX);
  // A linked 8 x 8 stays plain; 9 x 9 gets the LU cache, a temporary 20 x 20 does not.
  Value* A8 = linkMat(dominant(8, 8));
  solveLeftDense(ramp(8, 1), A8, nullptr);
  EXPECT_EQ(A8->l2type, L2_REAL_MATRIX);
  Value* A9 = linkMat(dominant(9, 9));
  Value* B9 = ramp(9, 2);
  Value* x9 = solveLeftDense(B9, A9, nullptr);
  EXPECT_EQ(A9->l2type, L2_PROCESSED);
  EXPECT_EQ(A9->l1type, L1_PF);
  EXPECT_LT(residual(A9, x9, B9, false), 1e-12);
  Value* lu = cacheOf(A9)->lu;
  EXPECT_LT(residual(A9, solveLeftDense(B9, A9, nullptr), B9, false), 1e-12);
  EXPECT_EQ(cacheOf(A9)->lu, lu);  // reused, not made again
  Value* T = dominant(20, 20);
  EXPECT_LT(residual(T, solveLeftDense(ramp(20, 1), T, nullptr), ramp(20, 1), false), 1e-12);
  EXPECT_EQ(T->l2type, L2_REAL_MATRIX);
  // A lower triangle is solved on its column-reversed copy with the same answer.
  Value* L = realMat(3, 3, {2, 0, 0, 1, 3, 0, 4, 5, 6});
  Value* xl = solveLeftDense(realMat(3, 1, {2, 4, 15}), L, nullptr);
  EXPECT_NEAR(xl->rdata[0], 1.0, 1e-15);
  EXPECT_NEAR(xl->rdata[1], 1.0, 1e-15);
  EXPECT_NEAR(xl->rdata[2], 1.0, 1e-15);
  // Wide: the minimum-norm solution, nothing cached.
  Value* W = linkMat(realMat(2, 3, {1, 0, 0, 0, 1, 1}));
  Value* xw = solveLeftDense(realMat(2, 1, {1, 2}), W, nullptr);
  EXPECT_EQ(xw->nrows, 3u);
  EXPECT_NEAR(xw->rdata[0], 1.0, 1e-14);
  EXPECT_NEAR(xw->rdata[1], 1.0, 1e-14);
  EXPECT_NEAR(xw->rdata[2], 1.0, 1e-14);
  EXPECT_EQ(W->l2type, L2_REAL_MATRIX);
  // Rows that differ: the size error, and the divisor untouched.
  EXPECT_THROW(solveLeftDense(realMat(1, 3, {1, 2, 3}), A9, nullptr), CommandLoopJump);
  EXPECT_THROW(solveLeftDense(realMat(3, 1, {1, 2, 3}), D, nullptr), CommandLoopJump);
  EXPECT_EQ(D->l2type, L2_REAL_MATRIX);
  for (Value* m : {D, A8, A9, W}) ucReleaseMat(m);
}

TEST_F(LinalgSolve, RightDivisionChoosesItsMethod) {
  Value* x = solveRightDense(realMat(2, 2, {1, 2, 3, 4}), realMat(2, 2, {2, 0, 0, 4}), nullptr);
  EXPECT_EQ(doubles(x), (std::vector<double>{0.5, 0.5, 1.5, 1}));
  // One row divided by a 3 x 3 gives one row.
  Value* row = solveRightDense(realMat(1, 3, {1, 2, 3}), realMat(3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3}), nullptr);
  EXPECT_EQ(row->nrows, 1u);
  EXPECT_EQ(doubles(row), (std::vector<double>{1, 1, 1}));
  // 16 stays plain; 17 is factored even as a temporary, and reused through its cache.
  Value* A16 = linkMat(dominant(16, 16));
  solveRightDense(ramp(1, 16), A16, nullptr);
  EXPECT_EQ(A16->l2type, L2_REAL_MATRIX);
  Value* A17 = dominant(17, 17);
  Value* B17 = linkMat(ramp(4, 17));
  Value* x17 = solveRightDense(B17, A17, nullptr);
  EXPECT_EQ(A17->l2type, L2_PROCESSED);
  EXPECT_LT(residual(A17, x17, B17, true), 1e-12);
  ucReleaseMat(B17);
  Value* c = solveRightProcessed(ramp(1, 17), A17, nullptr);
  EXPECT_LT(residual(A17, c, ramp(1, 17), true), 1e-12);
  // The LU made by right division serves left division.
  Value* lu = cacheOf(A17)->lu;
  solveLeftProcessed(ramp(17, 1), A17, nullptr);
  EXPECT_EQ(cacheOf(A17)->lu, lu);
  // Non-square: least squares of X A = B.
  Value* ls = solveRightDense(realMat(1, 1, {2}), realMat(2, 1, {1, 1}), nullptr);
  EXPECT_EQ(ls->ncols, 2u);
  EXPECT_NEAR(ls->rdata[0], 1.0, 1e-14);
  EXPECT_NEAR(ls->rdata[1], 1.0, 1e-14);
  Value* ls3 = solveRightDense(ramp(2, 3), realMat(2, 3, {1, 0, 0, 0, 1, 0}), nullptr);
  EXPECT_EQ(ls3->nrows, 2u);
  EXPECT_EQ(ls3->ncols, 2u);
  EXPECT_THROW(solveRightDense(ramp(2, 2), realMat(2, 3, {1, 0, 0, 0, 1, 0}), nullptr), CommandLoopJump);
  EXPECT_THROW(solveRightProcessed(ramp(2, 3), A17, nullptr), CommandLoopJump);
  // A temporary dividend of several rows is used for the result itself.
  Value* Bt = ramp(3, 17);
  EXPECT_EQ(solveRightDense(Bt, A17, nullptr), Bt);
  Value* Bl = linkMat(ramp(3, 17));
  std::vector<double> before = doubles(Bl);
  EXPECT_NE(solveRightDense(Bl, A17, nullptr), Bl);
  EXPECT_EQ(doubles(Bl), before);
  ucReleaseMat(Bl);
  ucReleaseMat(A16);
}

// A triangular or symmetric divisor is solved on a plain copy: it keeps its kind and gets no
// cache from the dense solvers.
TEST_F(LinalgSolve, StructuredDivisorKeepsItsKind) {
  const uint32_t n = 20;
  Value* U = linkMat(newUpperMat(n));
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = i; j < n; ++j) U->rdata[i * n + j] = i == j ? 2.0 : 0.1;
  Value* B = ramp(n, 1);
  EXPECT_LT(residual(U, solveLeftDense(B, U, nullptr), B, false), 1e-12);
  Value* Bt = ramp(1, n);
  EXPECT_LT(residual(U, solveRightDense(Bt, U, nullptr), Bt, true), 1e-12);
  EXPECT_EQ(U->l2type, L2_UPPER);
  EXPECT_EQ(U->xdata, nullptr);
  ucReleaseMat(U);
}

TEST_F(LinalgSolve, SizesOneAndEmpty) {
  Value* x = solveLeftDense(newRealScalarMat(6), newRealScalarMat(3), nullptr);
  EXPECT_EQ(x->rdata[0], 2.0);
  Value* y = solveRightDense(newRealScalarMat(6), newRealScalarMat(3), nullptr);
  EXPECT_EQ(y->rdata[0], 2.0);
  EXPECT_EQ(inverseRM(theEmptyMat()), theEmptyMat());
  EXPECT_EQ(findDet(theEmptyMat()), 1.0);
  EXPECT_EQ(inverseRM(newRealScalarMat(4))->rdata[0], 0.25);
  Value* zero = inverseRM(newRealScalarMat(0));
  EXPECT_EQ(zero->rdata[0], INFINITY);
}
