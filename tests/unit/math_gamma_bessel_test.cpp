// The own gamma, log-gamma, Bessel and binomial kernels against reference values.
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <climits>
#include "kernels/numeric/binomial.h"
#include "kernels/numeric/gamma_bessel.h"
#include "support/velmo_env.h"

namespace {

class GammaBesselTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }  // the factorial table
};

// Relative agreement, or exact agreement for infinities and the 1e308 stand-in.
void expectNear(double got, double want, double rel, const char* what) {
  if (std::isinf(want) || want == 0) {
    EXPECT_EQ(got, want) << what;
    return;
  }
  EXPECT_NEAR(got, want, std::fabs(want) * rel) << what;
}

TEST_F(GammaBesselTest, GammaTable) {
  struct Case { double x, want, rel; } cases[] = {
      {5, 24, 0},
      {0.5, 1.7724538509055160273, 4e-15},
      {-0.5, -3.5449077018110320546, 4e-15},
      {-1.5, 2.3632718012073547031, 4e-15},
      {-2.5, -0.94530872048294188123, 4e-15},
      {-2, HUGE_VAL, 0},
      {0, 1e308, 0},
      {171, 7.257415615307999e306, 0},
      {170.5, 5.5620924145599996107e305, 1e-13},
      {171.5, 1e308, 0},
      {NAN, NAN, 0},  // NaN in, NaN out
  };
  for (const Case& c : cases) {
    if (std::isnan(c.want)) EXPECT_TRUE(std::isnan(gamma_zj(c.x))) << c.x;
    else if (c.rel == 0) EXPECT_EQ(gamma_zj(c.x), c.want) << c.x;
    else expectNear(gamma_zj(c.x), c.want, c.rel, "gamma");
  }
}

// Near the poles and on the way down to -171, against 40-digit references: sin(πx) is taken
// from the distance to the nearest whole number, and the pole at -1 is reached from above by
// one step of the recurrence.
TEST_F(GammaBesselTest, GammaNearPoles) {
  struct Case { double x, want; } cases[] = {
      {-2.9999999, -1666666.8787472810628},
      {-3.0000001, 1666666.4600413915855},
      {-1.0000001, 9999999.5713771343207},
      {-0.9999999, -10000000.428048034763},
      {-0.5000001, -3.5449076888758314707},
      {-0.75, -4.8341465442958777492},
      {-10.000000001, -275.57316879075266264},
      {-50.5, -1.4499543939077479278e-65},
      {-100.9999999, -1.0609018284987138151e-153},
      {-170.5, -3.3127395215386073148e-308},
      {-170.99, -8.484687598910636112e-308},
      {-1e-10, -10000000000.577215301},
      {0.9999999, 1.0000000577215763503},
      {2.0000001, 1.0000000422784375591},
  };
  for (const Case& c : cases) expectNear(gamma_zj(c.x), c.want, 1e-14, "gamma near a pole");
}

TEST_F(GammaBesselTest, LogGammaTable) {
  struct Case { double x, want; } cases[] = {
      {1, 0}, {2, 0}, {0.5, 0.57236494292470008707}, {10, 12.801827480081469611},
      {0, 1e308}, {-3, 1e308}, {1e-300, 690.77552789821370518}, {100, 359.13420536957539878},
  };
  for (const Case& c : cases) {
    if (c.want == 0 || c.want == 1e308) EXPECT_EQ(lgamma_zj(c.x), c.want) << c.x;
    else expectNear(lgamma_zj(c.x), c.want, 1e-14, "lgamma");
  }
  EXPECT_EQ(lgamma_zj(HUGE_VAL), HUGE_VAL);
}

// ln Γ falls to 0 at 1 and 2; close to them the value keeps full precision of itself.
TEST_F(GammaBesselTest, LogGammaNearItsZeros) {
  struct Case { double x, want; } cases[] = {
      {1.0000001, -5.772155829918507097e-8},
      {0.9999999, 5.7721574684441928263e-8},
      {2.0000001, 4.2278436665324979232e-8},
      {1.9999999, -4.2278430309861298194e-8},
      {1.25, -0.098271836421813161464},
      {1.5, -0.12078223763524522235},
      {0.5, 0.57236494292470008707},
      {2.5, 0.28468287047291915963},
      {0.8, 0.15205967839983754592},
      {2.3, 0.1541894549596304745},
  };
  for (const Case& c : cases) expectNear(lgamma_zj(c.x), c.want, 1e-14, "lgamma near 1 and 2");
}

TEST_F(GammaBesselTest, BesselOrdersZeroAndOne) {
  EXPECT_EQ(bessel::j0(0), 1.0);
  EXPECT_EQ(bessel::j1(0), 0.0);
  EXPECT_EQ(bessel::j1(-1), -bessel::j1(1));
  EXPECT_NEAR(bessel::j1(1), 0.4400505857449335, 1e-9);
  EXPECT_NEAR(bessel::j0(5), -0.1775967713143383, 1e-9);
  EXPECT_NEAR(bessel::y1(1), -0.7812128213002887, 1e-9);
  EXPECT_NEAR(bessel::y0(2), 0.5103756726497451, 1e-9);
  EXPECT_NEAR(bessel::y1(7), -0.3026672370241849, 1e-9);
  EXPECT_EQ(bessel::y0(0), -1e308);
  EXPECT_EQ(bessel::y1(0), -1e308);
  EXPECT_TRUE(std::isnan(bessel::y0(-1)));
  EXPECT_TRUE(std::isnan(bessel::y1(-1)));
  EXPECT_EQ(bessel::j0(HUGE_VAL), 0.0);
}

TEST_F(GammaBesselTest, IntegerOrders) {
  struct Case { double x; int n; double want; } jcases[] = {
      {1.5, 2, 0.23208767214421472724},
      {1, 5, 0.00024975773021123443138},
      {10, 3, 0.058379379305186812343},
      {3, 20, 1.2275946737992986496e-15},
      {30, 40, 0.00036120236088965853089},
      {-1.5, 2, 0.23208767214421472724},
      {-10, 3, -0.058379379305186812343},
      {1, -1, -0.44005058574493351596},
  };
  for (const Case& c : jcases) expectNear(jn_func(c.x, c.n), c.want, 5e-8, "jn");
  for (double x : {0.3, 2.0, 5.0, 12.0}) EXPECT_EQ(jn_func(x, 0), bessel::j0(x)) << x;
  EXPECT_EQ(jn_func(2, 1), bessel::j1(2));
  EXPECT_EQ(jn_func(1, 300), 0.0);
  EXPECT_EQ(jn_func(0, 3), 0.0);
  EXPECT_EQ(jn_func(1, INT_MIN), 0.0);
  EXPECT_TRUE(std::isnan(jn_func(NAN, 3)));
  // A large negative point runs the forward recurrence, not a backward one of that length.
  EXPECT_NEAR(jn_func(-1e9, 2), jn_func(1e9, 2), 1e-12);

  struct Case2 { double x; int n; double want; } ycases[] = {
      {2, 1, -0.10703243154093754689},
      {10, 3, -0.25136265718383732978},
      {0.5, 5, -7946.3014788074733418},
      {2, -1, 0.10703243154093754689},
  };
  for (const Case2& c : ycases) expectNear(yn_func(c.x, c.n), c.want, 5e-8, "yn");
  for (double x : {0.3, 2.0, 5.0}) EXPECT_EQ(yn_func(x, 0), bessel::y0(x)) << x;
  // Past the overflow the value stays -infinity instead of turning into NaN.
  EXPECT_EQ(yn_func(0.1, 400), -HUGE_VAL);
  EXPECT_EQ(yn_func(0, 3), -HUGE_VAL);
}

// Past the longest recurrence Y takes the expansions in the order; the recurrence
// Y_{N+1} = (2N/x) Y_N - Y_{N-1} ties that route to the recurrence's own at the last order it
// runs, below, at and beyond the turning point, where the values are huge, moderate and
// oscillating. Far below it both routes overflow to -infinity. Where Y oscillates, a double x
// already puts an error of some x·ε into the phase of any routine, so the bound there is a few
// of those times the amplitude sqrt(2/(πx)).
TEST_F(GammaBesselTest, IntegerOrderYPastTheLongestRecurrence) {
  constexpr int kLast = 10000000;
  for (double x : {9.99e6, 9.9999e6, 1e7, 1.00001e7, 1.003e7, 2e7, 1e9}) {
    double want = 2.0 * kLast / x * yn_func(x, kLast) - yn_func(x, kLast - 1);
    double got = yn_func(x, kLast + 1);
    ASSERT_TRUE(std::isfinite(want)) << x;
    double phase = 8 * x * DBL_EPSILON * std::sqrt(2 / (M_PI * x));
    EXPECT_NEAR(got, want, 1e-6 * std::fabs(want) + phase) << x;
    EXPECT_EQ(yn_func(x, -(kLast + 1)), -got) << x;
  }
  for (double x : {1e-300, 1.0, 5e6}) EXPECT_EQ(yn_func(x, kLast + 1), -HUGE_VAL) << x;
  EXPECT_EQ(yn_func(0, kLast + 1), -HUGE_VAL);
  EXPECT_EQ(yn_func(HUGE_VAL, kLast + 1), 0.0);
  EXPECT_TRUE(std::isnan(yn_func(-2e7, kLast + 1)));
  EXPECT_TRUE(std::isnan(yn_func(NAN, kLast + 1)));
}

TEST_F(GammaBesselTest, BinomialCoefficients) {
  EXPECT_NEAR(choose(5, 2), 10, 1e-12);
  EXPECT_EQ(choose(5, 7), 0.0);
  EXPECT_EQ(choose(5, -1), 0.0);
  EXPECT_NEAR(choose(0.5, 0.5), 1, 1e-15);
  EXPECT_NEAR(choose(50, 25), 126410606437752.0, 126410606437752.0 * 1e-12);
  EXPECT_NEAR(lnchoose(10, 3), std::log(120.0), 1e-13);
  EXPECT_EQ(lfastchoose(10, 3), lnchoose(10, 3));
}

}  // namespace
