// Spline coefficients for every end condition, and piece selection.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "kernels/linalg/spline.h"

namespace {

// Each piece i takes four coefficients from c[4 * i], lowest power first, in t = p - x[i], so c
// must hold 4 * (x.size() - 1) numbers.
double valueAt(const std::vector<double>& x, const std::vector<double>& c, double p) {
  double out;
  spline_eval(x.data(), c.data(), &out, 1, static_cast<uint32_t>(x.size()), p);
  return out;
}

// First and second derivatives of piece i at its left (t = 0) or right (t = h) end.
double d1(const std::vector<double>& c, size_t i, double t) { return c[4 * i + 1] + 2 * c[4 * i + 2] * t + 3 * c[4 * i + 3] * t * t; }
double d2(const std::vector<double>& c, size_t i, double t) { return 2 * c[4 * i + 2] + 6 * c[4 * i + 3] * t; }

TEST(SplineTest, NaturalThroughThreePoints) {
  std::vector<double> x = {0, 1, 2}, y = {0, 1, 0}, c(8);
  // Null end slopes select the natural ends, where the second derivative is zero. Here it is -3 at
  // the middle node, so piece 0 gets the cubic coefficient -3 / 6 = -0.5 and piece 1 the square
  // one -3 / 2 = -1.5.
  calc_spline_coeff(x.data(), y.data(), 3, nullptr, nullptr, c.data());
  std::vector<double> want = {0, 1.5, 0, -0.5, 1, 0, -1.5, 0.5};
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(c[i], want[i], 1e-15) << i;
  std::vector<double> line(4);
  calc_spline_coeff(x.data(), y.data(), 2, nullptr, nullptr, line.data());
  EXPECT_DOUBLE_EQ(line[1], 1);
  EXPECT_DOUBLE_EQ(line[2], 0);
  EXPECT_DOUBLE_EQ(line[3], 0);
}

TEST(SplineTest, EndConditionsReproduceCubics) {
  std::vector<double> x = {0, 1, 2.5, 3}, y, c(12);
  for (double v : x) y.push_back(v * v * v);
  // The slopes 3 * v * v of the cubic at 0 and 3; with them the clamped spline must be the cubic
  // itself.
  double d0 = 0, dn = 27;
  calc_spline_coeff(x.data(), y.data(), 4, &d0, &dn, c.data());
  for (double p : {0.3, 1.7, 2.9}) EXPECT_NEAR(valueAt(x, c, p), p * p * p, 1e-12) << p;
  std::vector<double> nak(12);
  calc_notaknot_spline_coeff(x.data(), y.data(), 4, nak.data());
  // 4.0 lies past the last knot, so the last piece is extended and must give 64.
  for (double p : {0.3, 1.7, 2.9, 4.0}) EXPECT_NEAR(valueAt(x, nak, p), p * p * p, 1e-11) << p;
  // Five nodes: the third derivative is continuous at the second and the fourth.
  std::vector<double> x5 = {0, 0.5, 2, 3, 4.5}, y5 = {1, -1, 2, 0, 3}, c5(16);
  calc_notaknot_spline_coeff(x5.data(), y5.data(), 5, c5.data());
  // Entries 3, 7, 11 and 15 are the cubic coefficients of pieces 0 to 3, each a sixth of that
  // piece's third derivative.
  EXPECT_NEAR(c5[3], c5[7], 1e-12);
  EXPECT_NEAR(c5[11], c5[15], 1e-12);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(valueAt(x5, c5, x5[i]), y5[i], 1e-12);
}

TEST(SplineTest, PeriodicEndsMatchWithUnequalSpacing) {
  for (uint32_t n : {3u, 4u, 7u}) {
    std::vector<double> x, y;
    for (uint32_t i = 0; i < n; ++i) {
      // The gaps are i + 1.5, that is 1.5, 2.5, 3.5, so no two are equal.
      x.push_back(i * i * 0.5 + i);
      y.push_back(i + 1 < n ? std::sin(1.0 + 2 * i) : 0);
    }
    y[n - 1] = y[0];
    std::vector<double> c(4 * (n - 1));
    calc_cyclic_spline_coeff(x.data(), y.data(), n, c.data());
    size_t last = n - 2;
    double h = x[n - 1] - x[n - 2];
    EXPECT_NEAR(d1(c, 0, 0), d1(c, last, h), 1e-10) << n;
    EXPECT_NEAR(d2(c, 0, 0), d2(c, last, h), 1e-10) << n;
    // Runs over the interior nodes only; the wrap from the last piece to the first is checked
    // above.
    for (size_t i = 0; i + 1 < last + 1; ++i) {
      double hi = x[i + 1] - x[i];
      EXPECT_NEAR(d1(c, i, hi), d1(c, i + 1, 0), 1e-10) << n << " node " << i + 1;
      EXPECT_NEAR(d2(c, i, hi), d2(c, i + 1, 0), 1e-10) << n << " node " << i + 1;
      EXPECT_NEAR(valueAt(x, c, x[i + 1]), y[i + 1], 1e-12);
    }
  }
}

TEST(SplineTest, EvaluationPicksPieces) {
  std::vector<double> x = {0, 1, 2, 3, 4, 5, 6}, c(24, 0.0);
  for (size_t i = 0; i < 6; ++i) c[4 * i] = static_cast<double>(i);  // piece i is the constant i
  // Constant pieces jump at the knots, which shows the piece chosen there: 1 and 5 take the piece
  // starting at them, 2, 3 and 4 the one ending at them. Points outside take the nearest end
  // piece.
  struct Case { double p, piece; } cases[] = {{-1, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 5}, {9, 5}, {0.5, 0}};
  for (const Case& k : cases) EXPECT_EQ(valueAt(x, c, k.p), k.piece) << k.p;
  EXPECT_TRUE(std::isnan(valueAt(x, c, NAN)));
  // Knots out of order still end the search.
  std::vector<double> bad = {0, 5, 1, 4, 2, 6};
  // With zero coefficients every piece gives 0, so only the search's ending is tested, not its
  // choice.
  std::vector<double> cb(20, 0.0);
  for (double p : {0.5, 1.5, 3.0, 4.5}) EXPECT_TRUE(std::isfinite(valueAt(bad, cb, p)));
}

}  // namespace
