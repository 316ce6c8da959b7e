// Incomplete gamma and beta functions of large parameters near the mean, by uniform
// asymptotic expansions: the general routines lose all accuracy there once a passes about 1e11.
// Further out, the beta function's continued fraction with its factor formed about the mean, as
// the expansion's: the general routine's factor loses a unit in the last place for every few of
// its exponent (some 120 units for a = 3e5, b = 1e6).
#include <cmath>
#include <boost/math/special_functions/erf.hpp>
#include "kernels/special/cephes_large.h"
#include "kernels/special/two_double.h"

namespace {

using cephes::TwoDouble;
using cephes::twoProduct;
using cephes::twoSum;

#include "kernels/special/temme_gamma_coefficients.inc"

constexpr double kEps = 1.1102230246251565e-16;
// The continued fraction's terms at most (it settles within some tens where it is taken, and its
// terms stay positive while their count is below b, which is 1e4 at least).
constexpr int kMostFractionTerms = 5000;
// Two convergents this close (relative) leave nothing for a double result.
constexpr long double kFractionSettled = 0x1p-60L;
constexpr double kTwoPi = 6.283185307179586;
constexpr long double kTwoPiLong = 6.283185307179586476925286766559L;
constexpr double kSqrtPi = 1.7724538509055159;

double erfcQuiet(double z) {
  using namespace boost::math::policies;
  return boost::math::erfc(z, policy<underflow_error<ignore_error>, overflow_error<ignore_error>>());
}

// exp(z^2) erfc(z) for z >= 0; past 26 erfc nears the end of the doubles, and the asymptotic
// series has settled.
double scaledErfc(double z) {
  if (z < 26) {
    // z² exact in two doubles: its rounding, hundreds in size, would cost that many units of exp.
    TwoDouble zz = twoProduct(z, z);
    return std::exp(zz.hi) * (1 + zz.lo) * erfcQuiet(z);
  }
  double u = 1 / (2 * z * z), term = 1, sum = 1;
  for (int k = 1; k < 30; ++k) {
    term *= -(2 * k - 1) * u;
    sum += term;
    if (std::fabs(term) <= kEps) break;
  }
  return sum / (kSqrtPi * z);
}

// The part of ln Γ(x) past Stirling's formula, for x >= 10.
double stirlingRest(double x) {
  static constexpr double kC[] = {1.0 / 12, -1.0 / 360, 1.0 / 1260, -1.0 / 1680, 1.0 / 1188, -691.0 / 360360};
  double x2 = 1 / (x * x), sum = 0;
  for (int k = 5; k >= 0; --k) sum = sum * x2 + kC[k];
  return sum / x;
}

}  // namespace

namespace cephes::large {

// Temme's expansion is used for a past this and x within this fraction of a.
constexpr double kGammaLargeFrom = 200;
constexpr double kGammaNearMean = 0.3;

bool igamLargeApplies(double a, double x) {
  return a >= kGammaLargeFrom && std::isfinite(a) && std::fabs(x - a) <= kGammaNearMean * a;
}

namespace {
// E = d - a ln(1 + d / a) as two doubles, d being d.hi + d.lo with |d| <= 0.3 a: the incomplete
// gamma's a η²/2 = (x - a) - a ln(x / a) with d = x - a, and each of the two halves of the beta
// expansion's exponent. The result is about e^-E, so E is wanted to the last place of 1 where it
// is hundreds: in one double its rounding (and erfc's, which magnifies its argument's error by 2E)
// costs hundreds of ulp. With t = d / (2a + d), ln(1 + d / a) = 2 atanh t, so
// E = d t - 2a t³ (1/3 + t²/5 + t⁴/7 + ...): no cancellation, and past the leading terms (under 2%
// of the sum, t² <= 0.031) one double is plenty.
TwoDouble uniformExponent(double a, TwoDouble dd) {
  // E is of degree one in a and d together: past 2^960 they are scaled down by a power of two,
  // exactly, so that Dekker's splits of 2a stay finite.
  if (a > 0x1p960) {
    TwoDouble e = uniformExponent(a * 0x1p-64, {dd.hi * 0x1p-64, dd.lo * 0x1p-64});
    return {e.hi * 0x1p64, e.lo * 0x1p64};
  }
  double d = dd.hi;
  TwoDouble den = twoSum(2 * a, d);
  den.lo += dd.lo;
  double t = d / den.hi;
  TwoDouble td = twoProduct(t, den.hi);
  double tLo = ((d - td.hi) - td.lo - t * den.lo + dd.lo) / den.hi;
  TwoDouble t2 = twoProduct(t, t);
  double t2Lo = t2.lo + 2 * t * tLo;
  double tail = 0;
  for (int k = 41; k >= 7; k -= 2) tail = tail * t2.hi + 1.0 / k;  // t^36 <= 2^-90
  double inner = 0.2 + t2.hi * tail;  // 1/5 + t²/7 + ...
  // s = 1/3 + t² inner
  constexpr double kThird = 0.3333333333333333, kThirdLo = 1.850371707708594e-17;
  TwoDouble p = twoProduct(t2.hi, inner);
  TwoDouble s = twoSum(kThird, p.hi);
  double sLo = s.lo + kThirdLo + p.lo + t2Lo * inner;
  // 2a t³ s
  TwoDouble t3 = twoProduct(t2.hi, t);
  double t3Lo = t3.lo + t2.hi * tLo + t2Lo * t;
  TwoDouble q = twoProduct(t3.hi, s.hi);
  double qLo = q.lo + t3.hi * sLo + t3Lo * s.hi;
  TwoDouble r = twoProduct(2 * a, q.hi);
  double rLo = r.lo + 2 * a * qLo;
  // d t
  TwoDouble m = twoProduct(d, t);
  double mLo = m.lo + d * tLo + dd.lo * t;
  TwoDouble e = twoSum(m.hi, -r.hi);
  return twoSum(e.hi, e.lo + (mLo - rLo));
}

// e^-E with E's low part as the first order of its exponential.
double expMinus(TwoDouble e) { return std::exp(-e.hi) * (1 - e.lo); }

// erfc(sqrt(E)) for E >= 0 in two doubles: with y = sqrt(E.hi) and y + yLo = sqrt(E),
// erfc(y + yLo) = erfc(y) - 2/sqrt(π) e^-y² yLo, the next order being below yLo² y of it.
double erfcOfRoot(TwoDouble e) {
  double y = std::sqrt(e.hi);
  if (!(y > 0)) return erfcQuiet(y);
  TwoDouble yy = twoProduct(y, y);
  double yLo = ((e.hi - yy.hi) - yy.lo + e.lo) / (2 * y);
  return erfcQuiet(y) - 2 * yLo / kSqrtPi * std::exp(-y * y);
}
}  // namespace

double igamLarge(double a, double x, bool upper) {
  TwoDouble e = uniformExponent(a, {x - a, 0});
  // sqrt(E) = |z| with z = η sqrt(a / 2) the error function's argument.
  double eta = std::sqrt(e.hi) * std::sqrt(2 / a);
  if (x < a) eta = -eta;
  // Σ c_k(η) a^-k, each c_k by its Taylor series in η.
  double sum = 0, apow = 1;
  for (int k = 0; k < kTemmeRows; ++k) {
    double ck = 0;
    for (int n = kTemmeColumns - 1; n >= 0; --n) ck = ck * eta + kTemmeCoefficients[k][n];
    double term = ck * apow;
    sum += term;
    if (std::fabs(term) <= kEps * std::fabs(sum)) break;
    apow /= a;
  }
  double rest = expMinus(e) / std::sqrt(kTwoPi * a) * sum;
  double tail = 0.5 * erfcOfRoot(e);
  // The tail is the smaller of the two: Q above the mean, P below it.
  if (x >= a) return upper ? tail + rest : (0.5 - tail) + 0.5 - rest;
  return upper ? (0.5 - tail) + 0.5 + rest : tail - rest;
}

// The expansion of DiDonato and Morris (their BASYM) holds for a and b past this with
// λ = a - (a + b) x within this fraction of the smaller one.
constexpr double kBetaLargeFrom = 100;
constexpr double kBetaNearMean = 0.03;

namespace {
TwoDouble betaLambda(double a, double b, double x) {
  // λ is of degree one in a and b: past 2^960 (their sum may be past the doubles) they are scaled
  // down by a power of two, exactly, so that the sum and Dekker's split of it stay finite.
  if (a + b > 0x1p960) {
    TwoDouble l = betaLambda(a * 0x1p-64, b * 0x1p-64, x);
    return {l.hi * 0x1p64, l.lo * 0x1p64};
  }
  // λ = a - (a + b) x with the sum and the product exact; 1 - x would round below 1/2.
  TwoDouble s = twoSum(a, b), p = twoProduct(s.hi, x);
  TwoDouble d = twoSum(a, -p.hi);
  return {d.hi, d.lo - p.lo - s.lo * x};
}
}  // namespace

bool incbetLargeParameters(double a, double b) {
  return a >= kBetaLargeFrom && b >= kBetaLargeFrom && std::isfinite(a) && std::isfinite(b);
}

bool incbetLargeApplies(double a, double b, double x) {
  if (!incbetLargeParameters(a, b)) return false;
  if (!(x > 0 && x < 1)) return false;
  TwoDouble l = betaLambda(a, b, x);
  return std::fabs(l.hi) <= kBetaNearMean * std::fmin(a, b);
}

namespace {
// I_x(a, b) for λ = a - (a + b) x >= 0 (in two doubles), where x is at or below the mean.
double basym(double a, double b, TwoDouble lambda) {
  constexpr int kTerms = 20;
  constexpr double e0 = 1.1283791670955126;    // 2 / sqrt(π)
  constexpr double e1 = 0.35355339059327373;   // 2^(-3/2)
  double h, r0, r1, w0;
  if (a < b) {
    h = a / b;
    r0 = 1 / (1 + h);
    r1 = (b - a) / b;
    w0 = 1 / std::sqrt(a * (1 + h));
  } else {
    h = b / a;
    r0 = 1 / (1 + h);
    r1 = (b - a) / a;
    w0 = 1 / std::sqrt(b * (1 + h));
  }
  // The exponent a φ(-λ / a) + b φ(λ / b) with φ(u) = u - ln(1 + u), in two doubles as for the
  // incomplete gamma.
  TwoDouble fe = uniformExponent(a, {-lambda.hi, -lambda.lo});
  TwoDouble fb = uniformExponent(b, lambda);
  TwoDouble fs = twoSum(fe.hi, fb.hi);
  TwoDouble ff = twoSum(fs.hi, fs.lo + fe.lo + fb.lo);
  double f = ff.hi;
  double t = expMinus(ff);
  if (t == 0) return 0;
  double z0 = std::sqrt(f), z = 0.5 * (z0 / e1), z2 = f + f;
  double a0[kTerms + 2], b0[kTerms + 2], c[kTerms + 2], d[kTerms + 2];
  a0[1] = (2.0 / 3) * r1;
  c[1] = -0.5 * a0[1];
  d[1] = -c[1];
  // exp(z0^2) erfc(z0), scaled so that the series starts from the error function's tail.
  // Its first term, e0 t j0 = erfc(z0) / 2, is taken whole from the exponent in two doubles; j0
  // feeds only the later terms' recurrence, and is that erfc over t while both stay well above
  // the least normal double (one erfc and one exp the fewer).
  double erfcZ0 = erfcOfRoot(ff);
  double j0 = (0.5 / e0) * (f < 600 ? erfcZ0 / t : scaledErfc(z0)), j1 = e1;
  double rest = d[1] * w0 * j1;
  double s = 1, h2 = h * h, hn = 1, w = w0, znm1 = z, zn = z2;
  for (int n = 2; n <= kTerms; n += 2) {
    hn *= h2;
    a0[n] = 2 * r0 * (1 + h * hn) / (n + 2.0);
    int np1 = n + 1;
    s += hn;
    a0[np1] = 2 * r1 * s / (n + 3.0);
    for (int i = n; i <= np1; ++i) {
      double r = -0.5 * (i + 1.0);
      b0[1] = r * a0[1];
      for (int m = 2; m <= i; ++m) {
        double bsum = 0;
        for (int j = 1; j < m; ++j) bsum += (j * r - (m - j)) * a0[j] * b0[m - j];
        b0[m] = r * a0[m] + bsum / m;
      }
      c[i] = b0[i] / (i + 1.0);
      double dsum = 0;
      for (int j = 1; j < i; ++j) dsum += d[i - j] * c[j];
      d[i] = -(dsum + c[i]);
    }
    j0 = e1 * znm1 + (n - 1.0) * j0;
    j1 = e1 * zn + n * j1;
    znm1 *= z2;
    zn *= z2;
    w *= w0;
    double t0 = d[n] * w * j0;
    w *= w0;
    double t1 = d[np1] * w * j1;
    rest += t0 + t1;
    if (std::fabs(t0) + std::fabs(t1) <= kEps * std::fabs(j0 + rest)) break;
  }
  double u = std::exp(-(stirlingRest(a) + stirlingRest(b) - stirlingRest(a + b)));
  return u * (0.5 * erfcZ0 + e0 * t * rest);
}
}  // namespace

// The continued fraction takes both parameters from this size, where λ is past the expansion's
// reach and within this fraction of the smaller (uniformExponent's reach).
constexpr double kBetaFractionFrom = 1e4;
constexpr double kBetaFractionReach = 0.3;
// λ's exact product splits a + b (Dekker's split multiplies it by 2^27 + 1): past this it
// would overflow.
constexpr double kBetaFractionTop = 0x1p990;
// A tail below this leaves 1 minus it at 1 (half a unit of 1 is 2^-54).
constexpr double kNegligibleBesideOne = 0x1p-60;

bool incbetFractionApplies(double a, double b, double x) {
  if (!(a >= kBetaFractionFrom && b >= kBetaFractionFrom && a + b <= kBetaFractionTop)) return false;
  if (!(x > 0 && x < 1)) return false;
  TwoDouble l = betaLambda(a, b, x);
  const double smaller = std::fmin(a, b);
  return std::fabs(l.hi) > kBetaNearMean * smaller && std::fabs(l.hi) <= kBetaFractionReach * smaller;
}

namespace {
// I_x(a, b) for λ = a - (a + b) x >= 0, x and y = 1 - x (y may be rounded), by DiDonato and
// Morris's continued fraction in λ (their BFRAC), whose terms are all positive below b, so no
// rounding grows on the way down, times the factor x^a y^b / B(a, b). That factor is
// sqrt(a b / (2π (a + b))) e^-E e^-(Δ(a) + Δ(b) - Δ(a + b)), E = a φ(-λ/a) + b φ(λ/b) and Δ the
// part of ln Γ past Stirling's formula: E, hundreds in size, in two doubles as for the uniform
// expansion (a ln x and b ln y, each some a in size, would carry their roundings into it).
// The fraction and the factor's product are in long double: in doubles their roundings came to a
// few units of the result. A factor below `negligible` gives 0 without the fraction (which is
// below 1 here, as λ is hundreds at least), for a caller that takes 1 minus the result.
double betaFraction(double a, double b, double x, double y, TwoDouble lambda, double negligible) {
  TwoDouble fe = uniformExponent(a, {-lambda.hi, -lambda.lo});
  TwoDouble fb = uniformExponent(b, lambda);
  TwoDouble fs = twoSum(fe.hi, fb.hi);
  const double stirling = stirlingRest(a) + stirlingRest(b) - stirlingRest(a + b);
  TwoDouble ff = twoSum(fs.hi, fs.lo + fe.lo + fb.lo + stirling);
  const long double la = a, lb = b;
  const long double factor = std::sqrt(la * lb / ((la + lb) * kTwoPiLong)) *
                             std::exp(-static_cast<long double>(ff.hi)) * (1 - static_cast<long double>(ff.lo));
  if (!(factor > 0 && factor >= negligible)) return 0;
  long double c = 1 + (static_cast<long double>(lambda.hi) + lambda.lo), c0 = b / la, c1 = 1 + 1 / la,
              yp1 = 1 + static_cast<long double>(y);
  long double p = 1, s = la + 1, an = 0, bn = 1, anp1 = 1, bnp1 = c / c1, r = c1 / c;
  for (int k = 0; k < kMostFractionTerms; ++k) {
    long double n = k + 1, tn = n / a, w = n * (b - n) * x, e = a / s;
    long double alpha = (p * (p + c0) * e * e) * (w * x);
    e = (1 + tn) / (c1 + tn + tn);
    long double beta = n + w / s + e * (c + n * yp1);
    p = 1 + tn;
    s += 2;
    long double u = alpha * an + beta * anp1;
    an = anp1;
    anp1 = u;
    u = alpha * bn + beta * bnp1;
    bn = bnp1;
    bnp1 = u;
    long double r0 = r;
    r = anp1 / bnp1;
    if (std::fabs(r - r0) <= kFractionSettled * r) break;
    an /= bnp1;
    bn /= bnp1;
    anp1 = r;
    bnp1 = 1;
  }
  return static_cast<double>(factor * r);
}
}  // namespace

double incbetFraction(double a, double b, double x, bool upper) {
  TwoDouble lr = betaLambda(a, b, x);
  TwoDouble l = twoSum(lr.hi, lr.lo);
  // As the expansion: the fraction gives the smaller tail, I_(1-x)(b, a) above the mean.
  if (l.hi >= 0) {
    double t = betaFraction(a, b, x, 1 - x, l, upper ? kNegligibleBesideOne : 0);
    return upper ? 1 - t : t;
  }
  double t = betaFraction(b, a, 1 - x, x, {-l.hi, -l.lo}, upper ? 0 : kNegligibleBesideOne);
  return upper ? t : 1 - t;
}

double incbetLarge(double a, double b, double x, bool upper) {
  TwoDouble lr = betaLambda(a, b, x);
  TwoDouble l = twoSum(lr.hi, lr.lo);
  // The expansion gives the smaller tail: below the mean I_x(a, b), above it 1 - I_x(a, b) =
  // I_(1-x)(b, a), whose λ is -λ (so 1 - x itself is not needed).
  if (l.hi >= 0) {
    double t = basym(a, b, l);
    return upper ? 1 - t : t;
  }
  double t = basym(b, a, {-l.hi, -l.lo});
  return upper ? t : 1 - t;
}

}  // namespace cephes::large
