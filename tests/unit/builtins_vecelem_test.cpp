// The element kernels: NaN rules of the extrema, sums and means, the pairwise mean and variance,
// strided forms against their contiguous twins, integer wrap, polynomials and reversal.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "kernels/elements/vecelem.h"

namespace {

const double kElemNaN = std::numeric_limits<double>::quiet_NaN();
const double kElemInf = std::numeric_limits<double>::infinity();

// Same value, NaN matching NaN and the sign of zero counting.
void expectSame(double want, double got, const std::string& what) {
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << what << ": got " << got;
    return;
  }
  EXPECT_EQ(want, got) << what;
  EXPECT_EQ(std::signbit(want), std::signbit(got)) << what << ": sign of zero";
}

// Each case is run contiguously and strided (the elements spread out with junk between).
struct NanCase {
  const char* kernel;
  std::vector<double> x;
  double keep;  // skipnan 0
  double skip;  // skipnan nonzero
};

double runKernel(const std::string& k, const std::vector<double>& x, int skip, bool strided) {
  uint32_t n = static_cast<uint32_t>(x.size());
  if (!strided) {
    if (k == "dMax") return dMax(n, x.data(), skip);
    if (k == "dMin") return dMin(n, x.data(), skip);
    if (k == "dsum") return dsum(n, x.data(), skip);
    if (k == "dmean") return dmean(n, x.data(), skip);
    if (k == "dvariance") return dvariance(n, x.data(), skip);
  }
  std::vector<double> spread(3 * x.size() + 1, 12345.0);
  for (size_t i = 0; i < x.size(); ++i) spread[3 * i] = x[i];
  const double* p = spread.data();
  if (k == "dMax") return dMaxInc(n, p, 3, skip);
  if (k == "dMin") return dMinInc(n, p, 3, skip);
  if (k == "dsum") return dsum_inc(n, 3, p, skip);
  if (k == "dmean") return dmean_inc(n, 3, p, skip);
  if (k == "dvariance") {  // the first column of an n x 3 matrix
    double columns[3];
    dvarianceColumns(n, 3, p, columns, skip);
    return columns[0];
  }
  ADD_FAILURE() << "no kernel " << k;
  return 0;
}

TEST(ElementKernelsTest, NanRulesContiguousAndStrided) {
  const NanCase cases[] = {
      {"dMax", {kElemNaN, 1, 2}, kElemNaN, 2},
      {"dMax", {1, kElemNaN, 3}, kElemNaN, 3},
      {"dMax", {kElemNaN, kElemNaN}, kElemNaN, kElemNaN},
      {"dMax", {1, 3, 2}, 3, 3},
      {"dMin", {3, kElemNaN, 1}, kElemNaN, 1},
      {"dMin", {-0.0, 0.0}, -0.0, -0.0},
      {"dMin", {0.0, -0.0}, 0.0, 0.0},
      {"dMax", {0.0, -0.0}, 0.0, 0.0},
      {"dsum", {1, kElemNaN, 3}, kElemNaN, 4},
      {"dsum", {kElemNaN, kElemNaN}, kElemNaN, 0},
      {"dsum", {}, 0, 0},
      {"dmean", {1, kElemNaN, 3}, kElemNaN, 2},
      {"dmean", {kElemNaN, kElemNaN}, kElemNaN, 0},
      {"dmean", {1, 2, 3, 4}, 2.5, 2.5},
      {"dmean", {kElemInf, 5}, kElemInf, kElemInf},
      {"dmean", {-kElemInf, -kElemInf}, -kElemInf, -kElemInf},
      {"dmean", {kElemInf, -kElemInf}, kElemNaN, kElemNaN},
      {"dmean", {}, 0, 0},
      {"dvariance", {7}, 0, 0},
      {"dvariance", {1, 2, 3, 4}, 1.6666666666666667, 1.6666666666666667},
      {"dvariance", {1, kElemNaN, 3}, kElemNaN, 2},
      {"dvariance", {kElemNaN, 5}, kElemNaN, 0},
      {"dvariance", {kElemNaN, kElemNaN}, kElemNaN, kElemNaN},
      {"dvariance", {2, 4, 4, 4, 5, 5, 7, 9}, 32.0 / 7, 32.0 / 7},
  };
  for (const NanCase& c : cases)
    for (bool strided : {false, true}) {
      std::string what = std::string(c.kernel) + (strided ? " strided" : "") + " case " +
                         std::to_string(&c - cases);
      expectSame(c.keep, runKernel(c.kernel, c.x, 0, strided), what + " skipnan 0");
      expectSame(c.skip, runKernel(c.kernel, c.x, 1, strided), what + " skipnan 1");
    }
}

TEST(ElementKernelsTest, MeanStaysFiniteWherePlainSumOverflows) {
  std::vector<double> big(4, 1.5e308);
  EXPECT_EQ(1.5e308, dmean(4, big.data(), 0));
  EXPECT_TRUE(std::isinf(dsum(4, big.data(), 0)));
  std::vector<double> mixed(300, 1.5e308);
  mixed[7] = kElemNaN;
  EXPECT_DOUBLE_EQ(1.5e308, dmean(300, mixed.data(), 1));
  EXPECT_TRUE(std::isnan(dmean(300, mixed.data(), 0)));
  mixed[7] = -kElemInf;
  EXPECT_EQ(-kElemInf, dmean(300, mixed.data(), 0));
  // The variance takes the mean and a running quotient of squared deviations.
  std::vector<double> x = {1e9 + 1, 1e9 + 2, 1e9 + 3};
  EXPECT_DOUBLE_EQ(1.0, dvariance(3, x.data(), 0));
}

// The pairwise mean is exact where every partial sum is: whole numbers, any count (runs of
// eight, remainders and splits past 128 elements).
TEST(ElementKernelsTest, MeanOfWholeNumbersIsExactAtEveryCount) {
  for (uint32_t n : {1u, 7u, 8u, 9u, 127u, 128u, 129u, 257u, 1000u, 4099u}) {
    std::vector<double> x(n);
    std::vector<int32_t> k(n);
    for (uint32_t i = 0; i < n; ++i) x[i] = k[i] = static_cast<int32_t>(i % 17) - 5;
    double want = 0;
    for (uint32_t i = 0; i < n; ++i) want += x[i];
    want /= n;
    EXPECT_EQ(want, dmean(n, x.data(), 0)) << n;
    EXPECT_EQ(want, imean(n, k.data())) << n;
    x.push_back(kElemNaN);
    std::rotate(x.begin(), x.end() - 1, x.end());
    EXPECT_EQ(want, dmean(n + 1, x.data(), 1)) << n << " after a NaN";
  }
}

// Arrays long enough for the branch-free read, with NaN, signed zeros and infinities at
// every kind of place: the contiguous extrema and the all-columns-at-once kernels give, bit
// for bit, what the element-by-element walk of the strided kernels gives.
TEST(ElementKernelsTest, FastExtremaAndColumnFormsMatchTheElementWalk) {
  const double specials[] = {kElemNaN, -kElemNaN, 0.0, -0.0, kElemInf, -kElemInf, 1.0, -1.0};
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  auto bits = [](double v) { uint64_t b; std::memcpy(&b, &v, 8); return b; };
  for (int trial = 0; trial < 400; ++trial) {
    const uint32_t rows = 1 + next() % 40, cols = 1 + next() % 19, n = rows * cols;
    const uint32_t density = next() % 4;  // from none to many special elements
    std::vector<double> x(n);
    for (uint32_t i = 0; i < n; ++i)
      x[i] = next() % 16 < density * density ? specials[next() % 8] : static_cast<double>(next() % 2001) - 1000;
    if (trial % 5 == 0) std::fill(x.begin(), x.end(), trial % 10 ? -0.0 : -kElemInf);
    if (trial % 7 == 0) x[next() % n] = kElemNaN;
    for (int skip : {0, 1}) {
      std::string what = "trial " + std::to_string(trial) + " skipnan " + std::to_string(skip);
      EXPECT_EQ(bits(dMaxInc(n, x.data(), 1, skip)), bits(dMax(n, x.data(), skip))) << what;
      EXPECT_EQ(bits(dMinInc(n, x.data(), 1, skip)), bits(dMin(n, x.data(), skip))) << what;
      std::vector<double> mx(cols), mn(cols), sm(cols), me(cols);
      dMaxColumns(rows, cols, x.data(), mx.data(), skip);
      dMinColumns(rows, cols, x.data(), mn.data(), skip);
      dsumColumns(rows, cols, x.data(), sm.data(), skip);
      dmeanColumns(rows, cols, x.data(), me.data(), skip);
      for (uint32_t j = 0; j < cols; ++j) {
        std::string col = what + " column " + std::to_string(j);
        EXPECT_EQ(bits(dMaxInc(rows, x.data() + j, cols, skip)), bits(mx[j])) << col;
        EXPECT_EQ(bits(dMinInc(rows, x.data() + j, cols, skip)), bits(mn[j])) << col;
        EXPECT_EQ(bits(dsum_inc(rows, cols, x.data() + j, skip)), bits(sm[j])) << col;
        EXPECT_EQ(bits(dmean_inc(rows, cols, x.data() + j, skip)), bits(me[j])) << col;
      }
    }
  }
}

// The column means group the columns by where the matrix starts in a cache line, and sum each
// column as a tree over runs of rows: at every start within a line, with fractions (whose sums
// depend on the order) over several levels of the tree, each column's mean is, bit for bit,
// the one its own strided walk gives.
TEST(ElementKernelsTest, ColumnMeansMatchEachColumnsWalkAtEveryAlignment) {
  uint32_t seed = 4242;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  auto bits = [](double v) { uint64_t b; std::memcpy(&b, &v, 8); return b; };
  for (uint32_t rows : {7u, 129u, 300u})
    for (uint32_t cols : {3u, 8u, 21u})
      for (uint32_t start = 0; start < 8; ++start) {
        alignas(64) static double store[300 * 21 + 8];
        double* x = store + start;
        for (uint32_t i = 0; i < rows * cols; ++i) x[i] = (static_cast<double>(next() % 20001) - 1e4) / 7;
        std::vector<double> me(cols);
        dmeanColumns(rows, cols, x, me.data(), 0);
        for (uint32_t j = 0; j < cols; ++j)
          EXPECT_EQ(bits(dmean_inc(rows, cols, x + j, 0)), bits(me[j]))
              << rows << " x " << cols << " from " << start << " column " << j;
      }
}

// Rows summed side by side and the two parts of a complex value summed together give, bit
// for bit, the running sum of each alone: the same order of additions (fractions make it
// matter) and, where the sum is NaN, the same NaN of the two signs. Variances of rows and
// columns updated side by side give what each line's own walk gives.
TEST(ElementKernelsTest, SumsSideBySideMatchTheRunningSumOfEach) {
  const double specials[] = {kElemNaN, -kElemNaN, -0.0, kElemInf, -kElemInf, 1e300, -1e300};
  uint32_t seed = 777;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  auto bits = [](double v) { uint64_t b; std::memcpy(&b, &v, 8); return b; };
  for (int trial = 0; trial < 300; ++trial) {
    const uint32_t rows = 1 + next() % 40, cols = next() % 20, n = rows * cols;
    const uint32_t density = next() % 5;  // from none to half the elements special
    std::vector<double> x(n);
    for (uint32_t i = 0; i < n; ++i)
      x[i] = next() % 8 < density ? specials[next() % 7] : (static_cast<double>(next() % 20001) - 1e4) / 7;
    for (int skip : {0, 1}) {
      std::string what = "trial " + std::to_string(trial) + " skipnan " + std::to_string(skip);
      std::vector<double> sums(rows);
      dsumRows(rows, cols, x.data(), sums.data(), skip);
      for (uint32_t i = 0; i < rows; ++i)
        EXPECT_EQ(bits(dsum(cols, x.data() + size_t(i) * cols, skip)), bits(sums[i])) << what << " row " << i;
      std::vector<double> rowVars(rows), colVars(cols);
      dvarianceRows(rows, cols, x.data(), rowVars.data(), skip);
      dvarianceColumns(rows, cols, x.data(), colVars.data(), skip);
      for (uint32_t i = 0; i < rows; ++i)
        EXPECT_EQ(bits(dvariance(cols, x.data() + size_t(i) * cols, skip)), bits(rowVars[i])) << what << " row " << i;
      for (uint32_t j = 0; j < cols; ++j) {
        std::vector<double> column(rows);
        for (uint32_t i = 0; i < rows; ++i) column[i] = x[size_t(i) * cols + j];
        // The contiguous kernel may give a NaN of the other sign.
        const double alone = dvariance(rows, column.data(), skip);
        if (!(std::isnan(alone) && std::isnan(colVars[j]))) {
          EXPECT_EQ(bits(alone), bits(colVars[j])) << what << " column " << j;
        }
      }
      double pair[2];
      uint32_t half = n / 2;
      dsumPair(half, x.data(), x.data() + half, pair, skip);
      EXPECT_EQ(bits(dsum(half, x.data(), skip)), bits(pair[0])) << what;
      EXPECT_EQ(bits(dsum(half, x.data() + half, skip)), bits(pair[1])) << what;
    }
  }
}

TEST(ElementKernelsTest, MinMaxTogetherAnyNanGivesNan) {
  struct Case {
    std::vector<double> x;
    double lo, hi;
  } cases[] = {{{3, kElemNaN, 1}, kElemNaN, kElemNaN}, {{3, -1, 2}, -1, 3}, {{kElemNaN, 1}, kElemNaN, kElemNaN}, {{1, 2, kElemNaN}, kElemNaN, kElemNaN}};
  for (const Case& c : cases) {
    uint32_t n = static_cast<uint32_t>(c.x.size());
    double lo = 0, hi = 0;
    dMinMax(n, c.x.data(), &lo, &hi, 0);
    expectSame(c.lo, lo, "dMinMax min");
    expectSame(c.hi, hi, "dMinMax max");
  }
}

TEST(ElementKernelsTest, IntegersWrapAndBytesAreUnsigned) {
  int32_t ints[] = {2147483647, 1};
  EXPECT_EQ(INT32_MIN, isum(2, ints));
  EXPECT_EQ(INT32_MIN, isum_inc(2, 1, ints));
  int32_t neg[] = {-1, 0};
  EXPECT_EQ(-1, iMin(2, neg));
  EXPECT_EQ(0, iMax(2, neg));
  uint8_t bytes[] = {255, 255};
  EXPECT_EQ(510, bsum(2, bytes));
  EXPECT_EQ(255.0, bmean(2, bytes));
  uint8_t b2[] = {255, 1};
  EXPECT_EQ(1, bMin(2, b2));
  EXPECT_EQ(255, bMax(2, b2));
  int32_t lo, hi;
  int32_t col[] = {5, 0, -7, 0, 9, 0};
  iMinMaxInc(3, 2, col, &lo, &hi);
  EXPECT_EQ(-7, lo);
  EXPECT_EQ(9, hi);
  EXPECT_EQ(9, iMaxInc(3, col, 2));
  EXPECT_DOUBLE_EQ(7.0 / 3, imean_inc(3, 2, col));
  EXPECT_TRUE(std::isnan(bmean(0, bytes)));  // 0/0
}

TEST(ElementKernelsTest, PolynomialsLowestDegreeFirst) {
  double c[] = {1, 2, 3};
  double x = 2;
  rePolyValRe(3, c, &x);
  EXPECT_EQ(17, x);
  double lin[] = {0, 1};
  double xr = 0, xi = 1;
  rePolyValIm(2, lin, &xr, &xi);
  EXPECT_EQ(0, xr);
  EXPECT_EQ(1, xi);
  double cr[] = {0, 0}, ci[] = {0, 1};
  xr = 1;
  xi = 0;
  imPolyValIm(2, cr, ci, &xr, &xi);
  EXPECT_EQ(0, xr);
  EXPECT_EQ(1, xi);
}

TEST(ElementKernelsTest, ReversalAndRowExchange) {
  double a[] = {1, 2, 3};
  dreverse(a, 3);
  EXPECT_EQ((std::vector<double>{3, 2, 1}), std::vector<double>(a, a + 3));
  int32_t b[] = {1, 2};
  ireverse(b, 2);
  EXPECT_EQ(2, b[0]);
  EXPECT_EQ(1, b[1]);
  uint8_t one[] = {7};
  breverse(one, 1);
  breverse(one, 0);
  EXPECT_EQ(7, one[0]);
}

}  // namespace
