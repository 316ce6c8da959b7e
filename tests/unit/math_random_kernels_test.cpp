// The kernels under the random builtins: densities and hypergeometric routines, the cdf and
// quantile layer, and the sample moments of each generator over fixed seeds.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "kernels/numeric/densities.h"
#include "kernels/numeric/urand.h"
#include "kernels/special/dcdflib.h"
#include "platform/libm_lanes.h"
#include "platform/ranlib.h"

namespace {

// Serves both as an expected value and as an open end of a support; a finite sample extreme passes
// a comparison with it without further handling.
const double kRandomInf = HUGE_VAL;

// Single variates: fills of one.
double gengam(double a, double r) {
  double x;
  gengamFill(a, r, &x, 1);
  return x;
}
double genbet(double a, double b) {
  double x;
  genbetFill(a, b, &x, 1);
  return x;
}
double genchi(double df) {
  double x;
  genchiFill(df, &x, 1);
  return x;
}
double genf(double dfn, double dfd) {
  double x;
  genfFill(dfn, dfd, &x, 1);
  return x;
}
double gent(double df) {
  double x;
  gentFill(df, &x, 1);
  return x;
}
// The fill writes doubles. A count from 0 to n is exact in both types, so the cast back to int32_t
// loses nothing.
int32_t ignbin(int32_t n, double p) {
  double x;
  ignbinFill(n, p, &x, 1);
  return static_cast<int32_t>(x);
}
// Stays a double, unlike ignbin, because the means tried below include 1e20 and infinity, and such
// counts do not fit an int32_t.
double ignpoi(double mu) {
  double x;
  ignpoiFill(mu, &x, 1);
  return x;
}
// The result depends on earlier calls as well as on the seeds: gaussnFill makes deviates in pairs
// and keeps the unused one. Tests that compare streams therefore call gaussnForget after setall.
double gaussn() {
  double x;
  gaussnFill(&x, 1);
  return x;
}
// A standard exponential deviate, as the geometric variates take it.
double sexpo() { return -std::log(ranf()); }

// Equal within a relative tolerance, infinities and NaN by kind.
void expectClose(double want, double got, double rel, const char* what) {
  // NaN compares unequal even to itself, so an expected NaN has to be tested by kind before any
  // comparison of values.
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << what << " gave " << got;
  } else if (std::isinf(want) || want == 0.0) {
    // A relative tolerance is zero for an expected 0, and the difference of two equal infinities
    // is NaN, so both are compared exactly. Zeros of either sign count as equal here.
    EXPECT_EQ(want, got) << what;
  } else {
    // The allowance scales with the expected value: 1.5 at a tolerance of 1e-13 may be off by
    // 1.5e-13.
    EXPECT_NEAR(want, got, std::fabs(want) * rel) << what;
  }
}

// One row of a table of expectations, shared by the density and cdf tests. The call under test
// runs while the table is built, so every result exists before the first comparison; the text only
// names the row in a failure message.
struct DensityCase {
  const char* what;
  double got;
  double want;
};

TEST(Densities, TextbookValuesEdgesAndOutsideTheSupport) {
  const DensityCase cases[] = {
      {"dbinom(0, 10, 0)", dbinom(0, 10, 0), 1.0},
      {"dbinom(3, 10, 0)", dbinom(3, 10, 0), 0.0},
      {"dbinom(10, 10, 1)", dbinom(10, 10, 1), 1.0},
      {"dbinom(-1, 10, .5)", dbinom(-1, 10, 0.5), 0.0},
      {"dbinom(11, 10, .5)", dbinom(11, 10, 0.5), 0.0},
      {"dbinom(5, 10, .5)", dbinom(5, 10, 0.5), 0.24609375},
      {"dbinom(6, 20, .3)", dbinom(6, 20, 0.3), 0.19163898275344257},
      {"dpois(0, 2)", dpois(0, 2), std::exp(-2.0)},
      {"dpois(-1, 2)", dpois(-1, 2), 0.0},
      {"dpois(2, 4)", dpois(2, 4), 0.14652511110987343},
      {"dbeta(0, 1, 3)", dbeta(0, 1, 3), 3.0},
      {"dbeta(0, .5, 3)", dbeta(0, 0.5, 3), kRandomInf},
      {"dbeta(1, 2, 1)", dbeta(1, 2, 1), 2.0},
      {"dbeta(1.5, 2, 2)", dbeta(1.5, 2, 2), 0.0},
      {"dbeta(.5, 2, 3)", dbeta(0.5, 2, 3), 1.5},
      {"dbeta(.3, .5, .5)", dbeta(0.3, 0.5, 0.5), 0.6946091180428566},
      {"dbeta(.3, .5, 2)", dbeta(0.3, 0.5, 2), 0.9585144756340407},
      {"dbeta(.3, 2.5, .5)", dbeta(0.3, 2.5, 0.5), 0.16670618833028558},
      {"dchisq(0, 2)", dchisq(0, 2), 0.5},
      {"dchisq(0, 4)", dchisq(0, 4), 0.0},
      {"dchisq(0, 1)", dchisq(0, 1), kRandomInf},
      {"dchisq(2, 2)", dchisq(2, 2), 0.5 * std::exp(-1.0)},
      {"dchisq(-1, 2)", dchisq(-1, 2), 0.0},
      {"dgamma(0, 1, 2)", dgamma(0, 1, 2), 0.5},
      {"dgamma(4, 3, 2)", dgamma(4, 3, 2), 0.1353352832366127},
      {"dfrv(1, 0, 5)", dfrv(1, 0, 5), NAN},
      {"dfrv(-1, 3, 5)", dfrv(-1, 3, 5), 0.0},
      {"dfrv(0, 2, 5)", dfrv(0, 2, 5), 1.0},
      {"dfrv(0, 1, 5)", dfrv(0, 1, 5), kRandomInf},
      {"dfrv(1, 10, 10)", dfrv(1, 10, 10), 0.615234375},
      {"dfrv(2, 5, 3)", dfrv(2, 5, 3), 0.1465036979991716},
      {"dfrv(.5, 1, 4)", dfrv(0.5, 1, 4), 0.3950617283950617},
      {"dstudent(0, 10)", dstudent(0, 10), 0.38910838396603104},
      {"dstudent(1, 1)", dstudent(1, 1), 0.15915494309189535},
      {"dstudent(1.5, 3.5)", dstudent(1.5, 3.5), 0.1216683248245423},
      {"dstudent(inf, 3)", dstudent(kRandomInf, 3), 0.0},
      {"dbinom(nan)", dbinom(NAN, 10, 0.5), NAN},
  };
  for (const DensityCase& c : cases) expectClose(c.want, c.got, 1e-13, c.what);
  // A fractional count has no textbook mass, so only a positive, finite result is required of it.
  double between = dbinom(2.5, 10, 0.5);
  EXPECT_TRUE(between > 0.0 && std::isfinite(between));
}

// The arguments are the count, the good items, the bad items and the draws. Two good in three
// draws from 5 and 5 has C(5,2) * C(5,1) / C(10,3) = 50/120. A count of 4 cannot come from three
// draws, so its mass is 0.
TEST(Hypergeometric, MassCumulativeQuantileAndDraws) {
  EXPECT_DOUBLE_EQ(phypergeometric(2, 5, 5, 3), 50.0 / 120.0);
  EXPECT_EQ(phypergeometric(4, 5, 5, 3), 0.0);
  EXPECT_EQ(phyper(-1, 5, 5, 3), 0.0);
  EXPECT_EQ(phyper(3, 5, 5, 3), 1.0);
  // No good item has mass 10/120 and one has 50/120, which together make one half.
  EXPECT_NEAR(phyper(1, 5, 5, 3), 0.5, 1e-15);
  // Eight draws with only 5 bad items must include at least 3 good ones, so probability 0 maps to
  // 3 and not to 0; probability 1 maps to 5, the whole good stock.
  EXPECT_EQ(qhyper(0, 5, 5, 8), 3.0);
  EXPECT_EQ(qhyper(1, 5, 5, 8), 5.0);
  EXPECT_EQ(qhyper(0.5, 5, 5, 3), 1.0);
  // From 1000 items on the terms are kept as logarithms: the same sums.
  double mass = 0.0;
  for (uint32_t x = 0; x <= 4; ++x) mass += phypergeometric(x, 600, 700, 10);
  double cumulative = phyper(4, 600, 700, 10);
  EXPECT_NEAR(cumulative, mass, 1e-12);
  // The quantile is the smallest count whose cumulative reaches the probability. The exact
  // cumulative of 4 therefore gives 4 back, and 1e-9 more needs 5, whose own mass of about 0.24
  // covers the excess easily.
  EXPECT_EQ(qhyper(cumulative, 600, 700, 10), 4.0);
  EXPECT_EQ(qhyper(cumulative + 1e-9, 600, 700, 10), 5.0);

  setall(99, 100);
  // With no good items the count is 0, and asking for 20 draws from 10 items yields all 5 good
  // ones.
  EXPECT_EQ(rhyperg(0, 10, 3), 0u);
  EXPECT_EQ(rhyperg(5, 5, 20), 5u);
  for (int i = 0; i < 200; ++i) {
    uint32_t k = rhyperg(3, 7, 9);  // the nine of ten drawn by leaving one out
    ASSERT_TRUE(k == 2 || k == 3) << k;
  }
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) sum += rhyperg(4, 6, 5);
  // The mean is 5 * 4 / 10 = 2. One draw has variance 5 * 0.4 * 0.6 * 5/9, about 0.67, so the mean
  // of 20000 has a standard error near 0.006 and the tolerance is about five of those.
  EXPECT_NEAR(sum / 20000, 2.0, 0.03);  // n good / total
}

// ---- the cdf and quantile layer ----

using Two = void (*)(int*, double*, double*, double*, double*, double*, int*, double*);
using One = void (*)(int*, double*, double*, double*, double*, int*, double*);

// Mode 1 computes p and q from the point. Both start at -1, so a routine that left them untouched
// would fail the sum check instead of passing unnoticed. Every forward call through this helper
// also checks that p and q add up to 1, except when p is NaN, as it is for refused parameters.
double p2(Two f, double x, double a, double b) {
  int which = 1, status = 0;
  double p = -1, q = -1, bound = 0;
  f(&which, &p, &q, &x, &a, &b, &status, &bound);
  EXPECT_TRUE(std::isnan(p) || std::fabs(p + q - 1.0) < 1e-15);
  return p;
}
// Mode 2 solves for the point and needs p and its complement together. The status is not examined;
// a refusal shows in the returned value.
double x2(Two f, double p, double a, double b) {
  int which = 2, status = 0;
  double q = 1.0 - p, x = -1, bound = 0;
  f(&which, &p, &q, &x, &a, &b, &status, &bound);
  return x;
}
double p1(One f, double x, double a) {
  int which = 1, status = 0;
  double p = -1, q = -1, bound = 0;
  f(&which, &p, &q, &x, &a, &status, &bound);
  return p;
}
double x1(One f, double p, double a) {
  int which = 2, status = 0;
  double q = 1.0 - p, x = -1, bound = 0;
  f(&which, &p, &q, &x, &a, &status, &bound);
  return x;
}
// The first argument changes its meaning with the mode: it is the point in mode 1 and the
// probability in mode 2, and the function returns the other one. cdfbet also wants the
// complements, 1 - p and 1 - x. The declaration order matters, since q is computed from p.
double pBeta(double x, double a, double b, int which = 1) {
  int status = 0;
  double p = which == 1 ? -1 : x, q = 1 - p, y = 1 - x, bound = 0, pt = x;
  cdfbet(&which, &p, &q, &pt, &y, &a, &b, &status, &bound);
  return which == 1 ? p : pt;
}
// As in pBeta, s is the count in mode 1 and the probability in mode 2. The success probability is
// passed along with its complement.
double pBin(double s, double n, double pr, int which = 1) {
  int status = 0;
  double p = which == 1 ? -1 : s, q = 1 - p, pt = s, om = 1 - pr, bound = 0;
  cdfbin(&which, &p, &q, &pt, &n, &pr, &om, &status, &bound);
  return which == 1 ? p : pt;
}

// Several rows run one relation both ways, so a forward and an inverse error cannot hide each
// other. I(.5; 2, 3) is the chance of at least 2 successes in 4 fair trials, 11/16 = 0.6875, and
// the quantile of 0.6875 must return .5. Five of ten fair trials gives 638/1024 = 0.623046875 and
// inverts to 5. Points outside the support must give exactly 0 or 1.
TEST(CdfLayer, TextbookProbabilitiesAndPoints) {
  const DensityCase cases[] = {
      {"normal cdf 1.96", p2(cdfnor, 1.96, 0, 1), 0.9750021048517795},
      {"normal cdf mean", p2(cdfnor, 5, 5, 2), 0.5},
      {"normal quantile .975", x2(cdfnor, 0.975, 0, 1), 1.9599639845400543},
      {"normal quantile .5", x2(cdfnor, 0.5, 5, 2), 5.0},
      {"normal quantile 0", x2(cdfnor, 0, 0, 1), -kRandomInf},
      {"normal quantile 1", x2(cdfnor, 1, 0, 1), kRandomInf},
      {"normal cdf -inf", p2(cdfnor, -kRandomInf, 0, 1), 0.0},
      {"gamma P(2, 1)", p2(cdfgam, 1, 2, 1), 1 - 2 * std::exp(-1.0)},
      {"gamma rate 2", p2(cdfgam, 1, 3, 2), 0.32332358381693654},
      {"gamma below 0", p2(cdfgam, -1, 3, 2), 0.0},
      {"gamma quantile", x2(cdfgam, 0.5, 1, 1), std::log(2.0)},
      {"gamma quantile 1", x2(cdfgam, 1, 3, 1), kRandomInf},
      {"gamma quantile 0", x2(cdfgam, 0, 3, 1), 0.0},
      {"beta I(.5; 2, 3)", pBeta(0.5, 2, 3), 0.6875},
      {"beta below", pBeta(-1, 2, 3), 0.0},
      {"beta above", pBeta(2, 2, 3), 1.0},
      {"beta quantile", pBeta(0.6875, 2, 3, 2), 0.5},
      {"beta median", pBeta(0.5, 5, 5, 2), 0.5},
      {"chi-square cdf", p1(cdfchi, 2, 2), 0.6321205588285577},
      {"chi-square below", p1(cdfchi, -3, 2), 0.0},
      {"chi-square quantile", x1(cdfchi, 0.95, 1), 3.841458820694126},
      {"F cdf", p2(cdff, 1, 1, 1), 0.5},
      {"F quantile .95", x2(cdff, 0.95, 10, 10), 2.978237016082322},
      {"F quantile .5", x2(cdff, 0.5, 7, 7), 1.0},
      {"F quantile 1", x2(cdff, 1, 7, 7), kRandomInf},
      {"t cdf", p1(cdft, 1, 1), 0.75},
      {"t quantile", x1(cdft, 0.975, 10), 2.2281388519649385},
      {"t quantile 0", x1(cdft, 0, 10), -kRandomInf},
      {"binomial cdf 5", pBin(5, 10, 0.5), 0.623046875},
      {"binomial below", pBin(-1, 10, 0.5), 0.0},
      {"binomial above", pBin(11, 10, 0.5), 1.0},
      {"binomial quantile", pBin(0.623046875, 10, 0.5, 2), 5.0},
      {"binomial quantile 0", pBin(0, 10, 0.5, 2), 0.0},
      {"binomial quantile 1", pBin(1, 10, 0.5, 2), 10.0},
      {"Poisson cdf", p1(cdfpoi, 2, 2), 0.6766764161830635},
      {"Poisson below", p1(cdfpoi, -0.5, 2), 0.0},
      {"Poisson quantile", x1(cdfpoi, 0.23810330555354434, 4), 2.0},
      {"Poisson quantile 1", x1(cdfpoi, 1, 4), kRandomInf},
  };
  // Expected zeros and infinities are still matched exactly, since expectClose does not apply the
  // tolerance to them.
  for (const DensityCase& c : cases) expectClose(c.want, c.got, 1e-9, c.what);
}

TEST(CdfLayer, ContinuousInThePointAndQuietOnBadParameters) {
  // Between two counts the binomial and Poisson functions rise continuously.
  double mid = pBin(2.5, 10, 0.5);
  // The bounds are the cumulatives at 2 and 3: (1 + 10 + 45)/1024 = 0.0546875, and with 120 more,
  // 176/1024 = 0.171875.
  EXPECT_GT(mid, 0.0546875);
  EXPECT_LT(mid, 0.171875);
  // The quantile must return the fractional point itself, not round it up to the next whole count.
  EXPECT_NEAR(pBin(mid, 10, 0.5, 2), 2.5, 1e-8);
  double pm = p1(cdfpoi, 1.5, 2);
  EXPECT_GT(pm, p1(cdfpoi, 1, 2));
  EXPECT_LT(pm, p1(cdfpoi, 2, 2));
  EXPECT_NEAR(x1(cdfpoi, pm, 2), 1.5, 1e-8);
  // Refused parameters give NaN and a status naming them, never an exception.
  int which = 1, status = 0;
  // The zero standard deviation is the sixth argument of cdfnor, hence the status of -6. p starts
  // at 0, so the NaN found afterwards must have been written by the routine.
  double p = 0, q = 0, x = 1, mean = 0, sd = 0, bound = 0;
  cdfnor(&which, &p, &q, &x, &mean, &sd, &status, &bound);
  EXPECT_EQ(status, -6);
  EXPECT_TRUE(std::isnan(p));
  EXPECT_TRUE(std::isnan(p2(cdff, 1, -1, 3)));
  // A probability of 1.5 lies outside [0, 1], and its complement passed by x1 is -0.5.
  EXPECT_TRUE(std::isnan(x1(cdfchi, 1.5, 3)));
}

// ---- generators ----

struct Moments {
  // var is the sample variance with divisor n - 1, and lo and hi are the extremes seen. finite
  // turns false at the first infinite or NaN draw and stays so.
  double mean, var, lo, hi;
  bool finite;
};

// Needs n of at least 2, because the variance divides by n - 1. The draws are stored because the
// squared deviations need the final mean, which is known only after the last draw.
Moments sample(int n, const std::function<double()>& draw) {
  double s = 0, ss = 0, lo = HUGE_VAL, hi = -HUGE_VAL;
  bool finite = true;
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) {
    x = draw();
    // fmin and fmax ignore a NaN operand, so a NaN draw would leave the extremes looking normal;
    // this flag is what reveals it.
    finite = finite && std::isfinite(x);
    s += x;
    lo = std::fmin(lo, x);
    hi = std::fmax(hi, x);
  }
  double mean = s / n;
  for (double x : v) ss += (x - mean) * (x - mean);
  return {mean, ss / (n - 1), lo, hi, finite};
}

// The expected moments come from the family's formulas and the support bounds are inclusive, so a
// draw exactly on an end passes.
struct GeneratorCase {
  const char* what;
  std::function<double()> draw;
  double mean, var;  // expected
  double lo, hi;     // support
};

// Examples of the expected values: a uniform on [2, 5] has variance 9/12 = 0.75, the integers -3
// to 3 have (49 - 1)/12 = 4, and t with 10 degrees has 10/8 = 1.25. gengam takes the rate first
// and the shape second, so gengam(2, 3) has mean 3/2 and variance 3/4.
TEST(Generators, SampleMomentsOverAFixedSeed) {
  const GeneratorCase cases[] = {
      {"genunf(2, 5)", [] { return genunf(2, 5); }, 3.5, 0.75, 2, 5},
      {"ignuin(-3, 3)", [] { return double(ignuin(-3, 3)); }, 0, 4, -3, 3},
      {"sexpo", sexpo, 1, 1, 0, kRandomInf},
      {"gent(10)", [] { return gent(10); }, 0, 1.25, -kRandomInf, kRandomInf},  // a normal over a chi
      {"gengam(1, 0.5)", [] { return gengam(1, 0.5); }, 0.5, 0.5, 0, kRandomInf},  // shapes below 1
      {"gengam(1, 3.5)", [] { return gengam(1, 3.5); }, 3.5, 3.5, 0, kRandomInf},
      {"gengam(2, 3)", [] { return gengam(2, 3); }, 1.5, 0.75, 0, kRandomInf},
      {"genbet(2, 3)", [] { return genbet(2, 3); }, 0.4, 0.04, 0, 1},
      {"genbet(.2, .3)", [] { return genbet(0.2, 0.3); }, 0.4, 0.16, 0, 1},
      {"genchi(4)", [] { return genchi(4); }, 4, 8, 0, kRandomInf},
      {"genf(5, 20)", [] { return genf(5, 20); }, 20.0 / 18.0, 2 * 400.0 * 23 / (5 * 18 * 18 * 16.0), 0, kRandomInf},
      {"ignbin(10, .3)", [] { return double(ignbin(10, 0.3)); }, 3, 2.1, 0, 10},
      {"ignbin(100, .99)", [] { return double(ignbin(100, 0.99)); }, 99, 0.99, 0, 100},
      {"ignbin(10^6, .4)", [] { return double(ignbin(1000000, 0.4)); }, 400000, 240000, 0, 1000000},
      {"ignpoi(4)", [] { return ignpoi(4); }, 4, 4, 0, kRandomInf},
      {"ignpoi(1000)", [] { return ignpoi(1000); }, 1000, 1000, 0, kRandomInf},
  };
  for (const GeneratorCase& c : cases) {
    // Every family starts from the same seeds, so the base draws it receives do not depend on how
    // many the rows before it used.
    setall(12345, 54321);
    Moments m = sample(20000, c.draw);
    double se = std::sqrt(c.var / 20000);
    // The allowance follows the spread of the family: for gengam(1, 3.5) the standard error is
    // sqrt(3.5/20000), about 0.013, so the mean may be off by about 0.066.
    EXPECT_NEAR(m.mean, c.mean, 5 * se) << c.what;
    EXPECT_NEAR(m.var, c.var, 0.1 * c.var) << c.what;
    EXPECT_TRUE(m.finite) << c.what;
    EXPECT_GE(m.lo, c.lo) << c.what;
    EXPECT_LE(m.hi, c.hi) << c.what;
  }
}

TEST(Generators, RepeatAfterSeedingAndNeverEndTheProcess) {
  setall(7, 8);
  // The second variate starts where the first left the stream, so the repetition below has to call
  // the two in the same order.
  double a = genf(3, 4), b = ignpoi(55.5);
  setall(7, 8);
  EXPECT_EQ(genf(3, 4), a);
  EXPECT_EQ(ignpoi(55.5), b);
  // Parameters outside the families give NaN or an empty count instead of stopping.
  EXPECT_TRUE(std::isnan(genbet(-1, 2)));
  EXPECT_TRUE(std::isnan(genchi(0)));
  EXPECT_TRUE(std::isnan(gengam(0, 2)));
  EXPECT_EQ(ignbin(0, 0.5), 0);
  EXPECT_EQ(ignbin(5, 1.0), 5);
  // The count is returned as an int32_t, which has no NaN, so a NaN probability must already have
  // become 0 in the fill.
  EXPECT_EQ(ignbin(5, NAN), 0);
  EXPECT_EQ(ignpoi(-1), 0.0);
  EXPECT_EQ(ignpoi(HUGE_VAL), HUGE_VAL);
  EXPECT_TRUE(std::isnan(ignpoi(NAN)));
  // A Poisson count of mean 1e20 has a standard deviation of 1e10, so the tolerance spans a
  // hundred of them.
  EXPECT_NEAR(ignpoi(1e20), 1e20, 1e12);
  EXPECT_EQ(ignuin(4, 4), 4);
  // Any int32_t is a valid result, so the call only has to return. The range holds 2^32 values,
  // and its width overflows int32_t arithmetic.
  int32_t wide = ignuin(INT32_MIN, INT32_MAX);  // wider than one base number
  (void)wide;
  // The width of this range, 2e308, exceeds the largest double (about 1.8e308), so computing high
  // - low directly would give an infinite result.
  double far = genunf(-1e308, 1e308);
  EXPECT_TRUE(std::isfinite(far));
}

TEST(Generators, MultinomialCountsSumAndFollowTheProbabilities) {
  setall(3, 4);
  const double p[] = {0.2, 0.3, 0.5};
  double totals[3] = {0, 0, 0};
  for (int r = 0; r < 5000; ++r) {
    int32_t ix[3];
    genmul(10, p, 3, ix);
    // The counts must add up to the number of trials in each repetition, not merely on average.
    ASSERT_EQ(ix[0] + ix[1] + ix[2], 10);
    for (int c = 0; c < 3; ++c) totals[c] += ix[c];
  }
  EXPECT_NEAR(totals[0] / 5000, 2.0, 0.06);
  EXPECT_NEAR(totals[1] / 5000, 3.0, 0.06);
  EXPECT_NEAR(totals[2] / 5000, 5.0, 0.06);
  // A single category must receive all the trials.
  int32_t one[1];
  const double all[] = {1.0};
  genmul(7, all, 1, one);
  EXPECT_EQ(one[0], 7);
  int32_t three[3];
  // The first two probabilities already use up the whole, so no remainder may fall into the last
  // category.
  const double endZero[] = {0.5, 0.5, 0.0};
  genmul(9, endZero, 3, three);
  EXPECT_EQ(three[2], 0);
  EXPECT_EQ(three[0] + three[1], 9);
}

// Each fill gives, bit for bit and in order, the draws its fills of one give one after another
// (a fill of one is a single draw, with no table), and leaves the stream where those leave it: across the base generator's blocks of
// draws made ahead, with the constants of a family worked out once (shapes below and above 1,
// inversion tables, splitting, parameters outside the family).
struct FillCase {
  // Both functions of a row must carry the same parameters, since their outputs are compared draw
  // by draw.
  const char* what;
  std::function<double()> one;
  std::function<void(double*, size_t)> fill;
};

TEST(Generators, FillsGiveTheDrawsOfOneCallAtATime) {
  // A geometric variate is 1 plus a Poisson count whose mean is (1 - p)/p times an exponential
  // deviate. For p = .3 that averages 1 + 2.33 = 3.33, which is 1/p. The exponential is an
  // argument of ignpoi and so is drawn first; igngeoFill must use the stream in that order too.
  const FillCase cases[] = {
      {"genunf(-3, 5)", [] { return genunf(-3, 5); }, [](double* o, size_t n) { genunfFill(-3, 5, o, n); }},
      {"genunf(-1e308, 1e308)", [] { return genunf(-1e308, 1e308); },
       [](double* o, size_t n) { genunfFill(-1e308, 1e308, o, n); }},
      {"gengam(2, 0.3)", [] { return gengam(2, 0.3); }, [](double* o, size_t n) { gengamFill(2, 0.3, o, n); }},
      {"gengam(1, 7.5)", [] { return gengam(1, 7.5); }, [](double* o, size_t n) { gengamFill(1, 7.5, o, n); }},
      {"gengam(0, 2)", [] { return gengam(0, 2); }, [](double* o, size_t n) { gengamFill(0, 2, o, n); }},
      {"genbet(0.2, 3)", [] { return genbet(0.2, 3); }, [](double* o, size_t n) { genbetFill(0.2, 3, o, n); }},
      {"genbet(2, 3)", [] { return genbet(2, 3); }, [](double* o, size_t n) { genbetFill(2, 3, o, n); }},
      {"genbet(inf, 2)", [] { return genbet(HUGE_VAL, 2); }, [](double* o, size_t n) { genbetFill(HUGE_VAL, 2, o, n); }},
      {"genchi(0.5)", [] { return genchi(0.5); }, [](double* o, size_t n) { genchiFill(0.5, o, n); }},
      {"genf(0.3, 9)", [] { return genf(0.3, 9); }, [](double* o, size_t n) { genfFill(0.3, 9, o, n); }},
      {"genf(3, 5)", [] { return genf(3, 5); }, [](double* o, size_t n) { genfFill(3, 5, o, n); }},
      {"gent(1.5)", [] { return gent(1.5); }, [](double* o, size_t n) { gentFill(1.5, o, n); }},
      {"gent(1e6)", [] { return gent(1e6); }, [](double* o, size_t n) { gentFill(1e6, o, n); }},
      {"ignbin(10, .3)", [] { return double(ignbin(10, 0.3)); }, [](double* o, size_t n) { ignbinFill(10, 0.3, o, n); }},
      {"ignbin(40, .8)", [] { return double(ignbin(40, 0.8)); }, [](double* o, size_t n) { ignbinFill(40, 0.8, o, n); }},
      {"ignbin(10^9, 1e-8)", [] { return double(ignbin(1000000000, 1e-8)); },
       [](double* o, size_t n) { ignbinFill(1000000000, 1e-8, o, n); }},
      {"ignbin(1000, .5)", [] { return double(ignbin(1000, 0.5)); }, [](double* o, size_t n) { ignbinFill(1000, 0.5, o, n); }},
      {"ignpoi(4)", [] { return ignpoi(4); }, [](double* o, size_t n) { ignpoiFill(4, o, n); }},
      {"ignpoi(29.9)", [] { return ignpoi(29.9); }, [](double* o, size_t n) { ignpoiFill(29.9, o, n); }},
      {"ignpoi(300)", [] { return ignpoi(300); }, [](double* o, size_t n) { ignpoiFill(300, o, n); }},
      {"geometric(.3)", [] { return 1.0 + ignpoi((1.0 - 0.3) / 0.3 * sexpo()); }, [](double* o, size_t n) { igngeoFill(0.3, o, n); }},
      {"geometric(.02)", [] { return 1.0 + ignpoi((1.0 - 0.02) / 0.02 * sexpo()); },
       [](double* o, size_t n) { igngeoFill(0.02, o, n); }},
      {"geometric(.9)", [] { return 1.0 + ignpoi((1.0 - 0.9) / 0.9 * sexpo()); }, [](double* o, size_t n) { igngeoFill(0.9, o, n); }},
      {"geometric(.1)", [] { return 1.0 + ignpoi((1.0 - 0.1) / 0.1 * sexpo()); }, [](double* o, size_t n) { igngeoFill(0.1, o, n); }},
  };
  // 300 draws from a stream already 7 into a block: the fill starts inside one and crosses
  // into the next; the draw after shows where each left the stream.
  constexpr size_t kDraws = 300;
  for (const FillCase& c : cases) {
    setall(31, 32);
    for (int i = 0; i < 7; ++i) ignlgi();
    std::vector<double> one(kDraws), filled(kDraws);
    for (double& x : one) x = c.one();
    int32_t afterOne = ignlgi();
    setall(31, 32);
    for (int i = 0; i < 7; ++i) ignlgi();
    c.fill(filled.data(), kDraws);
    // Equal values are not enough: a fill that consumed one base draw too many would shift every
    // later variate, and this next draw exposes it.
    EXPECT_EQ(ignlgi(), afterOne) << c.what;
    for (size_t k = 0; k < kDraws; ++k) {
      // Comparing bytes lets the NaN rows match, which == never would, and tells 0.0 from -0.0.
      ASSERT_EQ(std::memcmp(&one[k], &filled[k], sizeof(double)), 0) << c.what << " draw " << k << ": " << one[k] << " against " << filled[k];
    }
  }
  // gaussnFill hands out a kept deviate first and keeps the second of its last pair.
  setall(41, 42);
  // Without this, a deviate kept by an earlier test would come out first and shift the whole
  // sequence.
  gaussnForget();
  double single[7];
  for (double& x : single) x = gaussn();
  setall(41, 42);
  gaussnForget();
  double pieces[7];
  // The split of 1, 3 and 3 covers each state of the cache. The first call keeps deviate 2; the
  // next fill hands it out and makes the pair 3 and 4, leaving nothing; the last makes 5 and 6,
  // then 7, and keeps 8.
  pieces[0] = gaussn();
  gaussnFill(pieces + 1, 3);
  gaussnFill(pieces + 4, 3);
  EXPECT_EQ(std::memcmp(single, pieces, sizeof single), 0);
  // Drops the eighth deviate so that it does not leak into a later test.
  gaussnForget();
}

// The variates' logarithms and exponentials over arrays are the C library's, bit for bit: on
// each side of every edge of its routines' paths (near 1, subnormal, the exponential's range
// ends), on the specials, and on numbers of every exponent, in runs not a multiple of four.
TEST(LibmLanes, GiveTheCLibrarysBits) {
  const double edges[] = {0.0, -0.0, 1.0, -1.0, HUGE_VAL, -HUGE_VAL, NAN, -NAN, 0x1p-1074, 0x1p-1022,
                          0x0.fffffffffffffp-1022, 0x1.fffffffffffffp1023, 0x1.dffffffffffffp-1, 0x1.ep-1,
                          0x1.108ffffffffffp0, 0x1.109p0, 1.0 - 0x1p-53, 1.0 + 0x1p-52, 0x1p-54, 0x1.fffffffffffffp-55,
                          -0x1p-54, 511.99999999999994, 512.0, -512.0, 709.782712893384, 709.7827128933841,
                          -708.3964185322641, -745.1332191019411, -745.1332191019412, 1e-300, 4.656613057391769e-10,
                          0.9999999995343387, 0.5, 2.0, 0.6931471805599453};
  std::vector<double> x;
  // Adding both signs gives the logarithm negative arguments and the exponential the mirror image
  // of each range end.
  for (double e : edges) {
    x.push_back(e);
    x.push_back(-e);
  }
  // A fixed start and unsigned arithmetic that wraps modulo 2^64 make the same inputs on every
  // run.
  uint64_t state = 7;
  for (int k = 0; k < 2001; ++k) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    double v;
    std::memcpy(&v, &state, sizeof v);
    // The inputs alternate between three kinds: raw bit patterns, which may also be NaN or
    // infinite; values in [-750, 750), which pass both ends of the exponential's range; and values
    // in [0.875, 1.125), around the logarithm's zero at 1. The shift by 11 leaves 53 bits, which a
    // double holds exactly.
    x.push_back(k % 3 == 0 ? v : k % 3 == 1 ? std::ldexp(double(state >> 11), -53) * 1500.0 - 750.0
                                            : 0.875 + std::ldexp(double(state >> 11), -55));
  }
  std::vector<double> got(x.size());
  // The full length is 2 * 35 + 2001 = 2071, which leaves three elements after the groups of four,
  // as 7 does; a length of 1 has no full group at all.
  for (size_t n : {x.size(), size_t{7}, size_t{1}}) {
    logLanes(x.data(), got.data(), n);
    for (size_t k = 0; k < n; ++k) {
      const double want = std::log(x[k]);
      // The bytes must agree even for NaN results, including the sign bit.
      ASSERT_EQ(std::memcmp(&got[k], &want, sizeof want), 0) << "log " << x[k] << ": " << got[k] << " against " << want;
    }
    expLanes(x.data(), got.data(), n);
    for (size_t k = 0; k < n; ++k) {
      const double want = std::exp(x[k]);
      ASSERT_EQ(std::memcmp(&got[k], &want, sizeof want), 0) << "exp " << x[k] << ": " << got[k] << " against " << want;
    }
  }
}

// The base generator is L'Ecuyer's combined generator: its draws, handed out one by one or
// filled in bulk, made with vector lanes or with the baseline's (VELMO_SIMD=sse2, read as the
// seeds are set), are those of the recurrence stepped one draw at a time.
TEST(Generators, BaseDrawsAreTheCombinedRecurrenceOnEveryPath) {
  // setall(5, 6) starts the two generators at 6 and 7 (a seed s at s mod (m - 1) + 1).
  int64_t x = 6, y = 7;
  // 300 draws taken singly and 1000 taken through the uniform fill are compared with this one
  // list.
  std::vector<int32_t> want(1300);
  for (int32_t& z : want) {
    // The products reach about 8.7e13, so the states need 64 bits.
    x = x * 40014 % 2147483563;
    y = y * 40692 % 2147483399;
    // A difference below 1 is moved up, which keeps results within 1 to 2147483562. The first step
    // gives x = 240084 and y = 284844; their difference is -44760, so the draw is 2147438802.
    z = static_cast<int32_t>(x - y < 1 ? x - y + 2147483562 : x - y);
  }
  const char* before = std::getenv("VELMO_SIMD");
  // The text is copied because the pointer from getenv may no longer be valid after setenv.
  const std::string kept = before ? before : "";
  for (const char* cap : {"", "sse2"}) {
    setenv("VELMO_SIMD", cap, 1);
    setall(5, 6);
    std::vector<int32_t> got;
    for (int i = 0; i < 300; ++i) got.push_back(ignlgi());  // through a block and into the next
    std::vector<double> u(1000);
    // Scaling by the modulus brings each uniform back to the draw it came from, up to rounding,
    // which lround removes.
    genunfFill(0, 2147483563, u.data(), 1000);  // the uniforms are the draws scaled
    for (double v : u) got.push_back(static_cast<int32_t>(std::lround(v)));
    EXPECT_EQ(got, want) << "VELMO_SIMD=" << cap;
  }
  if (before) setenv("VELMO_SIMD", kept.c_str(), 1);
  else unsetenv("VELMO_SIMD");
  // Seeding again makes the generator read the restored variable, so later tests do not stay on
  // the path forced by the last loop pass.
  setall(5, 6);
}

// urandn and gaussn draw from the base generator, like every other variate.
TEST(UniformAndNormalDraws, OpenRangeNormalMomentsAndPairs) {
  setall(2024, 2025);
  gaussnForget();
  Moments u = sample(20000, urandn);
  // The comparisons are strict: neither end of the unit interval may occur.
  EXPECT_GT(u.lo, 0.0);
  EXPECT_LT(u.hi, 1.0);
  EXPECT_NEAR(u.mean, 0.5, 0.01);
  Moments g = sample(20000, gaussn);
  EXPECT_NEAR(g.mean, 0.0, 0.03);
  EXPECT_NEAR(g.var, 1.0, 0.05);
  // The second member of a pair comes from the cache and draws nothing.
  setall(11, 12);
  gaussnForget();
  gaussn();
  // This is the base draw that follows one complete pair. After the same seeds, two deviates must
  // leave the stream at the same place.
  int32_t afterOne = ignlgi();
  setall(11, 12);
  gaussnForget();
  gaussn();
  gaussn();
  EXPECT_EQ(ignlgi(), afterOne);
  // Seeding again repeats the stream.
  setall(11, 12);
  gaussnForget();
  double first = urandn();
  setall(11, 12);
  EXPECT_EQ(urandn(), first);
  gaussnForget();
}

}  // namespace
