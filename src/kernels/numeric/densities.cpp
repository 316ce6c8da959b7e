// Probability densities by the saddle-point expansion, and the hypergeometric routines.
#include "kernels/numeric/densities.h"
#include <cmath>
#include "core/exits.h"
#include "kernels/numeric/binomial.h"
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/numeric/urand.h"

namespace {
constexpr double kHalfLn2Pi = 0.9189385332046728;
constexpr double k2Pi = 6.283185307179586;
// Below this relative distance bd0 sums its series; dbinom switches its end formulas there.
constexpr double kSeriesThreshold = 0.1;
// dstudent takes the logarithm form once x^2 exceeds this share of the degrees of freedom.
constexpr double kTailSwitch = 0.2;
// Populations from this size on keep the hypergeometric terms as logarithms.
constexpr int64_t kSmallPopulation = 1000;
// qhyper shrinks p by 64 ulps so a sum that rounding leaves just short still stops.
constexpr double kShrink = 0.9999999999999858;

// δ(k/2) for k = 0 .. 30, exact to the double.
constexpr double kStirlingHalves[31] = {
    0.0,                   0.15342640972002736,  0.08106146679532726,  0.05481412105191765,
    0.0413406959554093,    0.03316287351993629,  0.02767792568499834,  0.023746163656297496,
    0.020790672103765093,  0.018488450532673187, 0.016644691189821193, 0.015134973221917378,
    0.013876128823070748,  0.012810465242920227, 0.01189670994589177,  0.011104559758206917,
    0.010411265261972096,  0.009799416126158804, 0.009255462182712733, 0.008768700134139386,
    0.00833056343336287,   0.00793411456431402,  0.007573675487951841, 0.007244554301320383,
    0.00694284010720953,   0.006665247032707682, 0.006408994188004207, 0.006171712263039458,
    0.0059513701127588475, 0.0057462165130101155, 0.005554733551962801};

constexpr double S0 = 0.08333333333333333, S1 = 0.002777777777777778, S2 = 0.0007936507936507937,
                 S3 = 0.0005952380952380953, S4 = 0.0008417508417508417;

bool anyNan(double a, double b, double c = 0.0, double d = 0.0) {
  return std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d);
}

// The limit of a density x^(k-1) g(x) at x = 0 with g(0) = atZero: 0, atZero or infinity for
// k above, at or below 1.
double edgeLimit(double k, double atZero) { return k > 1.0 ? 0.0 : k == 1.0 ? atZero : HUGE_VAL; }

// The error of Stirling's approximation to ln n!, for n >= 0.
double stirlerr(double n) {
  if (n <= 15.0) {
    double nn = n + n;
    if (nn >= 0.0 && nn == std::trunc(nn)) return kStirlingHalves[static_cast<int>(nn)];
    return lgamma_zj(n + 1.0) - (n + 0.5) * std::log(n) + n - kHalfLn2Pi;
  }
  double nn = n * n;
  if (n > 500.0) return (S0 - S1 / nn) / n;
  if (n > 80.0) return (S0 - (S1 - S2 / nn) / nn) / n;
  if (n > 35.0) return (S0 - (S1 - (S2 - S3 / nn) / nn) / nn) / n;
  return (S0 - (S1 - (S2 - (S3 - S4 / nn) / nn) / nn) / nn) / n;
}

// The deviance term x ln(x/np) + np - x, accurate when x is close to np.
double bd0(double x, double np) {
  if (kSeriesThreshold * (x + np) > std::fabs(x - np)) {
    double v = (x - np) / (x + np);
    double s = (x - np) * v;
    double ej = 2.0 * x * v;
    v = v * v;
    for (int j = 1;; ++j) {
      ej *= v;
      double s1 = s + ej / (2 * j + 1);
      if (s1 == s) return s1;
      s = s1;
    }
  }
  return x * std::log(x / np) + np - x;
}

}  // namespace

double dbinom(double x, double n, double p) {
  if (anyNan(x, n, p)) return NAN;
  double q = 1.0 - p;
  if (p == 0.0) return x == 0.0 ? 1.0 : 0.0;
  if (q == 0.0) return x == n ? 1.0 : 0.0;
  if (x == 0.0) {
    double lc = p < kSeriesThreshold ? -bd0(n, n * q) - n * p : n * std::log(q);
    return std::exp(lc);
  }
  if (x == n) {
    double lc = q < kSeriesThreshold ? -bd0(n, n * p) - n * q : n * std::log(p);
    return std::exp(lc);
  }
  if (x < 0.0 || x > n) return 0.0;
  double lc = stirlerr(n) - stirlerr(x) - stirlerr(n - x) - bd0(x, n * p) - bd0(n - x, n * q);
  double lf = x * k2Pi * (n - x) / n;
  return std::exp(lc) / std::sqrt(lf);
}

double dpois(double x, double lambda) {
  if (anyNan(x, lambda) || lambda < 0.0) return NAN;
  if (x == 0.0) return std::exp(-lambda);
  if (x < 0.0 || std::isinf(x)) return 0.0;
  return std::exp(-stirlerr(x) - bd0(x, lambda)) / std::sqrt(k2Pi * x);
}

double dbeta(double x, double a, double b) {
  if (anyNan(x, a, b) || !(a > 0.0) || !(b > 0.0)) return NAN;
  if (x < 0.0 || x > 1.0) return 0.0;
  if (x == 0.0) return edgeLimit(a, b);
  if (x == 1.0) return edgeLimit(b, a);
  double f, d;
  if (a < 1.0 && b < 1.0) {
    f = a * b / ((a + b) * x * (1.0 - x));
    d = dbinom(a, a + b, x);
  } else if (a < 1.0) {
    f = a / x;
    d = dbinom(a, (b - 1.0) + a, x);
  } else if (b < 1.0) {
    f = b / (1.0 - x);
    d = dbinom(a - 1.0, (a - 1.0) + b, x);
  } else {
    f = a + b - 1.0;
    d = dbinom(a - 1.0, (a - 1.0) + (b - 1.0), x);
  }
  return d * f;
}

double dgamma(double x, double shape, double scale) {
  if (anyNan(x, shape, scale) || !(shape > 0.0) || !(scale > 0.0)) return NAN;
  if (x < 0.0 || std::isinf(x)) return 0.0;
  if (x == 0.0) return edgeLimit(shape, 1.0 / scale);
  double z = x / scale;
  return std::exp((shape - 1.0) * std::log(z) - lgamma_zj(shape) - z) / scale;
}

double dchisq(double x, double df) { return dgamma(x, df / 2.0, 2.0); }

double dfrv(double x, double m, double n) {
  if (anyNan(x, m, n) || m <= 0.0 || n <= 0.0) return NAN;
  if (x < 0.0 || std::isinf(x)) return 0.0;
  // Near 0 the density goes as x^(m/2 - 1), with the value 1 at 0 when m = 2.
  if (x == 0.0) return edgeLimit(m / 2.0, 1.0);
  double f = 1.0 / (n + x * m);
  double q = n * f;
  double p = x * m * f;
  if (m >= 2.0) return (m * q / 2.0) * dbinom((m - 2.0) / 2.0, (m + n - 2.0) / 2.0, p);
  return (m * m * q / (2.0 * p * (m + n))) * dbinom(m / 2.0, (m + n) / 2.0, p);
}

double dstudent(double x, double n) {
  if (anyNan(x, n) || !(n > 0.0)) return NAN;
  double t = stirlerr((n + 1.0) / 2.0) - bd0(n / 2.0, (n + 1.0) / 2.0) - stirlerr(n / 2.0);
  double x2 = x * x;
  double u = x2 > kTailSwitch * n ? n * std::log1p(x2 / n) / 2.0 : x2 / 2.0 - bd0(n / 2.0, (n + x2) / 2.0);
  return std::exp(t - u) / std::sqrt(k2Pi * (1.0 + x2 / n));
}

uint32_t rhyperg(uint32_t good, uint32_t bad, uint32_t n) {
  uint32_t total = good + bad;
  if (n > total) n = total;
  uint32_t i = good, c = total, j = 0;
  // The smaller of the sample and the part left out is drawn item by item.
  bool direct = n < total / 2;
  uint32_t draws = direct ? n : total - n;
  // An urn of 2^31 items takes some 2^30 steps a draw, seconds: the loop polls.
  for (uint32_t k = 0; k < draws; ++k) {
    pollEvery(k);
    double u = urandn();
    // Counted without a branch: whether an item is drawn is as likely as not.
    const uint32_t hit = static_cast<double>(i) > static_cast<double>(c) * u;
    j += hit;
    if (hit && j == good) return direct ? j : 0;
    i -= hit;
    --c;
  }
  return direct ? j : good - j;
}

double phypergeometric(uint32_t x, uint32_t good, uint32_t bad, uint32_t n) {
  uint32_t total = good + bad;
  uint32_t m = n < total ? n : total;
  if (x > good || x > m) return 0.0;
  if (bad < m && static_cast<uint64_t>(x) + bad < m) return 0.0;
  return std::exp(lnchoose(good, x) + lnchoose(bad, m - x) - lnchoose(total, m));
}

double phyper(double x, int32_t good, int32_t bad, int32_t n) {
  int32_t xstart = n - bad > 0 ? n - bad : 0;
  int32_t xend = good < n ? good : n;
  if (x < xstart) return 0.0;
  if (x >= xend) return 1.0;
  bool small = static_cast<int64_t>(good) + bad < kSmallPopulation;
  double term = lfastchoose(good, xstart) + lfastchoose(bad, n - xstart) -
                lfastchoose(static_cast<double>(good) + bad, n);
  if (small) term = std::exp(term);
  double r = xstart, b = n - xstart;
  int64_t R = good - xstart, B = bad - (n - xstart);
  double sum = 0.0;
  // Each term is the one before times the ratio of neighbouring probabilities; up to 2^31 of
  // them, seconds, so the loop polls.
  for (uint64_t step = 0; r <= x; ++step) {
    pollEvery(step);
    sum += small ? term : std::exp(term);
    r += 1.0;
    B += 1;
    double ratio = (static_cast<double>(R) / r) * (b / static_cast<double>(B));
    term = small ? term * ratio : term + std::log(ratio);
    b -= 1.0;
    R -= 1;
  }
  return sum;
}

double qhyper(double p, int32_t good, int32_t bad, int32_t n) {
  int32_t xstart = n - bad > 0 ? n - bad : 0;
  int32_t xend = good < n ? good : n;
  if (p == 0.0) return xstart;
  if (p == 1.0) return xend;
  double r = xstart, b = n - r;
  bool small = static_cast<int64_t>(good) + bad < kSmallPopulation;
  double term = lfastchoose(good, r) + lfastchoose(bad, b) - lfastchoose(static_cast<double>(good) + bad, n);
  if (small) term = std::exp(term);
  int64_t R = good - xstart, B = bad - static_cast<int64_t>(b);
  p *= kShrink;
  double sum = small ? term : std::exp(term);
  for (uint64_t step = 0; sum < p && r < xend; ++step) {
    pollEvery(step);
    r += 1.0;
    B += 1;
    double ratio = (static_cast<double>(R) / r) * (b / static_cast<double>(B));
    term = small ? term * ratio : term + std::log(ratio);
    sum += small ? term : std::exp(term);
    b -= 1.0;
    R -= 1;
  }
  return r;
}
