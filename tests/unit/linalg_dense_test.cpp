// Dense kernels over bare arrays: products against plain loops (the library path included),
// wrapping integer products, transpose, dot products and fills.
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>
#include "kernels/linalg/blas_threads.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/finite_scan.h"

namespace {

std::vector<double> randomArray(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& x : v) x = d(gen);
  return v;
}

// The product by definition, each element summed in order.
std::vector<double> naiveProduct(const std::vector<double>& A, const std::vector<double>& B,
                                 uint32_t m, uint32_t n, uint32_t p) {
  std::vector<double> C(size_t(m) * p, 0.0);
  for (uint32_t i = 0; i < m; ++i)
    for (uint32_t k = 0; k < p; ++k) {
      double s = 0.0;
      for (uint32_t j = 0; j < n; ++j) s += A[size_t(i) * n + j] * B[size_t(j) * p + k];
      C[size_t(i) * p + k] = s;
    }
  return C;
}

struct Shape {
  uint32_t m, n, p;
};

}  // namespace

// Small shapes run the loops and must match exactly; large ones go to the library and must
// agree to rounding. Sizes 0 and 1 are included.
TEST(LinalgDense, RealProductsMatchPlainLoops) {
  const Shape shapes[] = {{1, 1, 1}, {2, 3, 4}, {5, 1, 7}, {3, 0, 2}, {0, 4, 3},
                          {64, 64, 64}, {100, 37, 120}, {150, 150, 1}};
  unsigned seed = 1;
  for (const Shape& s : shapes) {
    auto A = randomArray(size_t(s.m) * s.n, seed++);
    auto B = randomArray(size_t(s.n) * s.p, seed++);
    auto want = naiveProduct(A, B, s.m, s.n, s.p);
    std::vector<double> C(size_t(s.m) * s.p + 1, 0.0);
    C.back() = 42.0;  // a guard past the end
    matmul_dd(A.data(), B.data(), C.data(), s.m, s.n, s.p);
    bool small = uint64_t(s.m) * s.n * s.p < 40000;
    for (size_t k = 0; k < want.size(); ++k) {
      double tol = small ? 0.0 : 1e-12 * (1 + s.n);
      EXPECT_NEAR(C[k], want[k], tol) << s.m << "x" << s.n << "x" << s.p << " at " << k;
    }
    EXPECT_EQ(C.back(), 42.0);
  }
}

TEST(LinalgDense, ProductsAccumulateAndKeepIeeeSpecialValues) {
  // Accumulates into C rather than overwriting it.
  double A[] = {1, 2}, B[] = {3, 4}, C[] = {10};
  matmul_dd(A, B, C, 1, 2, 1);
  EXPECT_EQ(C[0], 21.0);
  // A large product with an infinity stays on the loops: 0 * inf is NaN there.
  const uint32_t n = 64;
  std::vector<double> X(n * n, 0.0), Y(n * n, 1.0), Z(n * n, 0.0);
  X[0] = INFINITY;
  Y[0] = 0.0;
  matmul_dd(X.data(), Y.data(), Z.data(), n, n, n);
  EXPECT_TRUE(std::isnan(Z[0]));
  EXPECT_EQ(Z[1], INFINITY);
  EXPECT_EQ(Z[n], 0.0);
}

// The scan before a library product: one bad element anywhere (a block's first or last, the
// tail after the blocks) is found, and no finite extreme is taken for one, whose magnitudes
// may sum past the largest double. Long arrays are scanned by the library's threads when it
// has them; the second pass holds it to one.
TEST(LinalgDense, FiniteScanFindsEveryNonFiniteElement) {
  const double extremes[] = {DBL_MAX, -DBL_MAX, DBL_MIN, 4.9e-324, -0.0, 1e300};
  const double bad[] = {NAN, -NAN, INFINITY, -INFINITY};
  const size_t lens[] = {0, 1, 7, 511, 512, 513, 3 * 512 + 9, (size_t(1) << 18) + 3};
  for (bool oneThread : {false, true}) {
    std::optional<SingleBlasThread> single;
    if (oneThread) single.emplace();
    for (size_t len : lens)
      for (bool extreme : {true, false}) {
        std::vector<double> v(len);
        for (size_t k = 0; k < len; ++k) v[k] = extreme ? extremes[k % 6] : double(k % 1000) - 500;
        EXPECT_TRUE(allFiniteArray(v.data(), len)) << len;
        for (size_t at : {size_t(0), size_t(511), size_t(512), len / 2, len - 1}) {
          if (at >= len) continue;
          for (double b : bad) {
            double keep = v[at];
            v[at] = b;
            EXPECT_FALSE(allFiniteArray(v.data(), len)) << len << " at " << at << " " << b;
            v[at] = keep;
          }
        }
      }
  }
}

TEST(LinalgDense, IntegerProductsWrap) {
  int32_t big[] = {65536}, prod[] = {0};
  matmul_ii(big, big, prod, 1, 1, 1);
  EXPECT_EQ(prod[0], 0);
  int32_t neg[] = {INT32_MIN}, two[] = {2}, wrapped[] = {7};
  matmul_ii(neg, two, wrapped, 1, 1, 1);
  EXPECT_EQ(wrapped[0], 7);
}

TEST(LinalgDense, ComplexProductFollowsTheFourRealProducts) {
  // (1 + 2i)(3 - i) = 5 + 5i; with a second column (i)(i) = -1.
  double Ar[] = {1, 0}, Ai[] = {2, 1};  // 1 x 2: [1+2i, i]
  double Br[] = {3, 0}, Bi[] = {-1, 1};  // 2 x 1: [3-i; i]
  double Cr[] = {0}, Ci[] = {0};
  cmatmul_dd(Ar, Ai, Br, Bi, Cr, Ci, 1, 2, 1);
  EXPECT_EQ(Cr[0], 5.0 - 1.0);
  EXPECT_EQ(Ci[0], 5.0);
  // Large enough for the library in each of the four passes.
  const uint32_t n = 48;
  auto xr = randomArray(n * n, 7), xi = randomArray(n * n, 8), yr = randomArray(n * n, 9),
       yi = randomArray(n * n, 10);
  std::vector<double> zr(n * n, 0.0), zi(n * n, 0.0);
  cmatmul_dd(xr.data(), xi.data(), yr.data(), yi.data(), zr.data(), zi.data(), n, n, n);
  auto rr = naiveProduct(xr, yr, n, n, n), ii = naiveProduct(xi, yi, n, n, n),
       ri = naiveProduct(xr, yi, n, n, n), ir = naiveProduct(xi, yr, n, n, n);
  for (size_t k = 0; k < zr.size(); ++k) {
    EXPECT_NEAR(zr[k], rr[k] - ii[k], 1e-12);
    EXPECT_NEAR(zi[k], ir[k] + ri[k], 1e-12);
  }
}

TEST(LinalgDense, TransposeDotsAndScaledCopies) {
  // Tiles of 32 moved four by four or two by two: shapes whose sides end a tile or a block
  // on each remainder (1, 2 and 3 past a four, none).
  const struct { uint32_t m, n; } shapes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 3}, {37, 70}, {34, 67}, {35, 32}, {64, 33}};
  for (auto [m, n] : shapes) {
    auto S = randomArray(m * n, 31);
    std::vector<double> D(m * n), E(m * n);
    transpose(m, n, S.data(), D.data());
    for (uint32_t i = 0; i < m; ++i)
      for (uint32_t j = 0; j < n; ++j) ASSERT_EQ(D[j * m + i], S[i * n + j]) << m << " x " << n << " at " << i << ", " << j;
    transpose(n, m, D.data(), E.data());
    EXPECT_EQ(E, S) << m << " x " << n;
  }
  // In place, square: the same elements as the copy, diagonal tiles and pairs across them.
  for (uint32_t n : {1u, 2u, 5u, 32u, 33u, 35u, 66u, 97u}) {
    auto S = randomArray(size_t(n) * n, 17);
    std::vector<double> D(S.size()), A = S;
    transpose(n, n, S.data(), D.data());
    transposeSquareInPlace(n, A.data());
    EXPECT_EQ(A, D) << "in place, n " << n;
  }

  double x[] = {1, 2, 3, 4}, y[] = {5, 6, 7, 8};
  EXPECT_EQ(ddot_inc(4, x, 1, y, 1), 70.0);
  EXPECT_EQ(ddot_inc(0, x, 1, y, 1), 0.0);
  EXPECT_EQ(ddot_inc(2, x, 2, y, 1), 1 * 5 + 3 * 6.0);
  double re, im;
  double xr[] = {1, 0}, xi[] = {0, 1};
  zdot_inc(1, xr + 1, xi + 1, 1, xr + 1, xi + 1, 1, &re, &im);  // i * i, no conjugation
  EXPECT_EQ(re, -1.0);
  EXPECT_EQ(im, 0.0);

  double ar[] = {1, 2}, ai[] = {0, 1}, br[] = {0, 0}, bi[] = {0, 0};
  zaxpy(2, 0, 1, ar, ai, br, bi);  // y += i x
  EXPECT_EQ(br[1], -1.0);
  EXPECT_EQ(bi[1], 2.0);
  ar[0] = 0, ar[1] = -1, ai[0] = 1, ai[1] = 2;  // i x
  zswap(2, ar, ai, br, bi);
  EXPECT_EQ(ar[1], -1.0);
  EXPECT_EQ(br[0], 0.0);
  EXPECT_EQ(bi[1], 2.0);

  double d[3] = {1, 2, 3};
  resetd(d, 2);
  EXPECT_EQ(d[0], 0.0);
  EXPECT_FALSE(std::signbit(d[1]));
  EXPECT_EQ(d[2], 3.0);
  resetd(d, 0);
  EXPECT_EQ(d[2], 3.0);
  double dc[2];
  dcopy(2, x, dc);
  EXPECT_EQ(dc[1], 2.0);
}
