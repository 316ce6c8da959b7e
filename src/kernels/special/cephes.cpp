// The special-function library: real routines over Boost.Math and our own code.
#include "kernels/special/cephes.h"
#include "kernels/special/carlson_rf_lanes.h"
#include "kernels/special/cephes_large.h"
#include "kernels/special/incbet_form.h"
#include "kernels/special/pi_turns.h"
#include "kernels/special/two_double.h"
#include <numbers>
#include <gmp.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <complex>
#include <limits>
#include <utility>
#include <vector>
#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/airy.hpp>
#include <boost/math/special_functions/bernoulli.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/ellint_rd.hpp>
#include <boost/math/special_functions/ellint_rf.hpp>
#include <boost/math/special_functions/ellint_rg.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/expint.hpp>
#include <boost/math/special_functions/factorials.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/hypergeometric_1F1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <boost/math/special_functions/zeta.hpp>

namespace {

namespace bmp = boost::math::policies;
// Errors become values: NaN outside the domain and at poles, infinities on overflow, the best
// value so far when a series does not settle. Nothing throws and nothing touches errno.
using Quiet = bmp::policy<bmp::domain_error<bmp::ignore_error>, bmp::pole_error<bmp::ignore_error>,
                          bmp::overflow_error<bmp::ignore_error>, bmp::underflow_error<bmp::ignore_error>,
                          bmp::denorm_error<bmp::ignore_error>, bmp::evaluation_error<bmp::ignore_error>,
                          bmp::rounding_error<bmp::ignore_error>,
                          bmp::indeterminate_result_error<bmp::ignore_error>>;
const Quiet kQuiet;
// The same, worked in doubles: the library's default carries double arguments in long double,
// whose x87 arithmetic and powl cost several times the double forms. Those lose tens of units in
// the last place where x^a e^-x and the like are large, so they only start what the extended
// precision finishes.
using QuietDouble = bmp::normalise<Quiet, bmp::promote_double<false>>::type;
const QuietDouble kQuietDouble;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = HUGE_VAL;
constexpr double kEps = 1.1102230246251565e-16;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi2Over6 = 1.6449340668482264;
constexpr double kEuler = 0.5772156649015329;
constexpr double kSqrt2 = 1.4142135623730951;

// The continued fraction 1/(b1 + a2/(b2 + a3/(b3 + ...))) with b_k = b1 + (k - 1) step and a_k
// = a(k), by the modified Lentz method to the last bit (at most 200 terms): the tails of the
// Fresnel integrals and of E1(ix) for Si and Ci.
template <class A>
std::complex<double> continuedFraction(std::complex<double> b, double step, A a) {
  std::complex<double> cf(1e300, 0.0), d = 1.0 / b, h = d;
  for (int k = 2; k < 200; ++k) {
    double ak = a(k);
    b += step;
    d = 1.0 / (ak * d + b);
    cf = b + ak / cf;
    std::complex<double> del = cf * d;
    h *= del;
    if (std::fabs(del.real() - 1) + std::fabs(del.imag()) < kEps) break;
  }
  return h;
}

// Anything Boost still throws (memory, say) is a NaN here: the caller must get a value.
template <class F>
double guarded(F f) {
  try {
    return f();
  } catch (...) {
    return kNaN;
  }
}

bool isWhole(double x) { return std::isfinite(x) && x == std::floor(x); }
bool isNonPositiveWhole(double x) { return x <= 0 && isWhole(x); }

// Boost's gamma function. Below -20 Boost reflects, taking the parity of the argument's whole
// part through an int, which an argument below -2^31 overflows; there |Γ(x)| is far below the
// least subnormal, a zero of Γ's sign: negative where the whole part below x is odd.
double boostGammaQuiet(double x) {
  if (x < -0x1p31 && x != std::floor(x)) return std::fmod(std::floor(x), 2.0) != 0 ? -0.0 : 0.0;
  return guarded([&] { return boost::math::tgamma(x, kQuiet); });
}

// B_2k / (2k)!, k = 1..30, for the Euler-Maclaurin tails.
const double* bernoulliOverFactorial() {
  static double table[31];
  static bool filled = false;
  if (!filled) {
    double fact = 1.0;
    for (int k = 1; k <= 30; ++k) {
      fact *= (2.0 * k - 1) * (2.0 * k);
      table[k] = boost::math::unchecked_bernoulli_b2n<double>(k) / fact;
    }
    filled = true;
  }
  return table;
}

// Σ (±1)^k a_k(ν) / x^k of the large-argument expansions of exp(-x) I_ν(x) (alternating)
// and exp(x) K_ν(x); x is large, so the terms fall at once.
double besselAsymptoticSum(double nu, double x, bool alternate) {
  double mu = 4 * nu * nu, term = 1.0, sum = 1.0;
  for (int k = 1; k < 60; ++k) {
    double odd = 2.0 * k - 1;
    term *= (mu - odd * odd) / (k * 8.0 * x);
    double t = (alternate && (k & 1)) ? -term : term;
    sum += t;
    if (std::fabs(term) <= kEps * std::fabs(sum)) break;
  }
  return sum;
}
// Beyond this the unscaled functions overflow or underflow. The factors 1/sqrt(2 pi x) and
// sqrt(pi / (2 x)) are taken apart from sqrt(x): 2 pi x overflows past 2.8e307.
constexpr double kScaledAsymptoticFrom = 500.0;
constexpr double kInvSqrt2Pi = 0.3989422804014327;
constexpr double kSqrtHalfPi = 1.2533141373155003;

double besselIScaled(double nu, double x) {
  double a = std::fabs(x), r;
  if (a > kScaledAsymptoticFrom) r = besselAsymptoticSum(nu, a, true) * kInvSqrt2Pi / std::sqrt(a);
  else r = std::exp(-a) * guarded([&] { return boost::math::cyl_bessel_i(nu, a, kQuiet); });
  return (x < 0 && nu == 1) ? -r : r;
}

double besselKScaled(double nu, double x) {
  if (std::isnan(x) || x < 0) return kNaN;
  if (x == 0) return kInf;
  if (x > kScaledAsymptoticFrom) return besselAsymptoticSum(nu, x, false) * kSqrtHalfPi / std::sqrt(x);
  return std::exp(x) * guarded([&] { return boost::math::cyl_bessel_k(nu, x, kQuiet); });
}

double besselK(double nu, double x) {
  if (std::isnan(x) || x < 0) return kNaN;
  if (x == 0) return kInf;
  return guarded([&] { return boost::math::cyl_bessel_k(nu, x, kQuiet); });
}

double carlsonRF(double x, double y, double z) {
  return guarded([&] { return boost::math::ellint_rf(x, y, z, kQuiet); });
}
// In doubles: in extended precision R_D took ten times R_F's time, and in E(φ, m) its term is
// the smaller one, times m s^3 / 3 beside s R_F, so its error of a unit or two is mostly hidden.
double carlsonRD(double x, double y, double z) {
  return guarded([&] { return boost::math::ellint_rd(x, y, z, kQuietDouble); });
}

// Boost's Bessel routines step a recurrence once per unit of the order (and take no order past
// 2^31 at all): beyond this order the asymptotic expansions in the order take over.
constexpr double kLargestOrder = cephes::large::kLargeOrder;

// J_v(x) (first = true) or I_v(x) for |v| beyond kLargestOrder: a whole order reflects to |v|
// and to |x| with a sign; a negative fractional one is the combination with Y_|v| or K_|v|.
double besselOfLargeOrder(double v, double x, bool first) {
  double n = std::fabs(v);
  bool whole = isWhole(v), odd = whole && std::fmod(n, 2.0) != 0;
  if (x < 0 && !whole) return kNaN;  // complex
  double a = std::fabs(x);
  if (std::isinf(a)) return first ? 0.0 : (x < 0 && odd ? -kInf : kInf);
  double r = first ? cephes::large::besselJLarge(n, a) : cephes::large::besselILarge(n, a);
  if (v < 0 && !whole) {
    double s = sinPiTurns(n, kQuiet);
    if (first) return cosPiTurns(n, kQuiet) * r - s * cephes::large::besselYLarge(n, a);
    return r + 2 / std::numbers::pi * s * cephes::large::besselKLarge(n, a);
  }
  // J_-n = (-1)^n J_n, I_-n = I_n; J_n(-x) = I_n(-x) / I_n(x) = (-1)^n.
  bool negate = (x < 0 && odd) != (first && v < 0 && odd);
  return negate ? -r : r;
}

// J_v(x) (modified: I_v(x)) of an infinite order. A whole order reflects to |v| with at most a
// sign, so the answer is 0; a negative fractional order gives the other solution's overflow,
// signed by sin(πv). Whatever this cannot decide is NaN.
double besselOfHugeOrder(double v, double x) {
  if (std::isinf(x) || (x < 0 && !isWhole(v))) return kNaN;  // complex for negative x
  return v > 0 ? 0.0 : kNaN;
}

// J_v and I_v at 0 for a negative fractional order: both grow as (x/2)^v / Γ(v + 1), so the
// limit is an infinity of the sign of Γ(v + 1).
double poleAtZero(double v) {
  double g = cephes::rgamma(v + 1);
  return g < 0 ? -kInf : kInf;
}

// Near 0 the library gives Ai(0) and Bi(0) themselves once x^3 is below its precision, which
// drops the term in x, of relative size x: the Maclaurin series instead, Ai = c1 f - c2 g and
// Bi = sqrt(3) (c1 f + c2 g) with f = 1 + x^3/6 + ..., g = x + x^4/12 + ...; below this bound
// the next terms are beneath 1e-30 of the value.
constexpr double kAiryMaclaurinBelow = 0x1p-16;
void airyNearZero(double x, double* ai, double* aip, double* bi, double* bip) {
  constexpr double kAi0 = 0.3550280538878172, kAiPrime0 = -0.2588194037928068;
  constexpr double kBi0 = 0.6149266274460007, kBiPrime0 = 0.4482883573538264;
  double x2 = x * x, x3 = x2 * x;
  double f = x3 / 6, g = x + x * x3 / 12, fp = x2 / 2, gp = x3 / 3;
  // c1 f + c2' g with c2' the derivative at 0, the small parts first so the leading
  // constant is added last.
  *ai = kAi0 + (kAi0 * f + kAiPrime0 * g);
  *aip = kAiPrime0 + (kAi0 * fp + kAiPrime0 * gp);
  *bi = kBi0 + (kBi0 * f + kBiPrime0 * g);
  *bip = kBiPrime0 + (kBi0 * fp + kBiPrime0 * gp);
}

// Far out on the negative axis the library's phase 2/3 |x|^(3/2), formed in its extended
// precision, carries an error of about |x|^(3/2) of its units (10 units in the last place of
// the waves' size at -1000, 1e7 at -1e7). Below this bound, where that passes one unit, the
// large-argument expansions instead, with the phase to the last place: in two doubles while it
// stays under 2^50, beyond in as many bits as it has. Their rounding comes to some 3 units.
constexpr double kAiryOscillatingBelow = -200;
constexpr double kAiryPhaseInTwoDoubles = 0x1p50;

// π in hexadecimal to 1824 bits: enough to reduce the largest phase, 2/3 (1.8e308)^(3/2) or
// about 2^1536, to its last place.
const char kPiHex[] =
    "3.243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c89452821e638d01377be5466"
    "cf34e90c6cc0ac29b7c97c50dd3f84d5b5b54709179216d5d98979fb1bd1310ba698dfb5ac2ffd72dbd01adf"
    "b7b8e1afed6a267e96ba7c9045f12c7f9924a19947b3916cf70801f2e2858efc16636920d871574e69a458fe"
    "a3f4933d7e0d95748f728eb658718bcd5882154aee7b54a41dc25a59b59c30d5392af26013c5d1b023286085"
    "f0ca417918b8db38ef8e79dcb0603a180e6c9e0e8bb01e8a3ed71577c1bd314b2778af2fda55605c60e65525"
    "f3aa55ab9457489862";

// A value of `bits` bits (64 or more of them below its point) modulo 2π, as the sum of two
// doubles: the quotient's multiple of 2π cancels the bits above the point.
cephes::TwoDouble reducedByTwoPi(mpf_t value, mp_bitcnt_t bits) {
  mpf_t twoPi, turns, part;
  mpf_init2(twoPi, bits);
  mpf_init2(turns, bits);
  mpf_init2(part, bits);
  mpf_set_str(twoPi, kPiHex, 16);
  mpf_mul_ui(twoPi, twoPi, 2);
  mpf_div(turns, value, twoPi);
  mpf_floor(turns, turns);
  mpf_mul(part, turns, twoPi);
  mpf_sub(value, value, part);  // in [0, 2π)
  double hi = mpf_get_d(value);
  mpf_set_d(part, hi);
  mpf_sub(value, value, part);
  double lo = mpf_get_d(value);
  mpf_clears(twoPi, turns, part, nullptr);
  return {hi, lo};
}

// ζ = 2/3 z^(3/2) modulo 2π, as the sum of two doubles, in multiple precision: the bits of ζ
// above the point and 64 below it for the quotient's multiple of 2π to cancel.
cephes::TwoDouble airyPhaseReduced(double z) {
  int zExponent;
  std::frexp(z, &zExponent);
  mp_bitcnt_t bits = static_cast<mp_bitcnt_t>(3 * zExponent / 2 + 128);
  mpf_t zeta, part;
  mpf_init2(zeta, bits);
  mpf_init2(part, bits);
  mpf_set_d(zeta, z);
  mpf_sqrt(part, zeta);
  mpf_mul(zeta, zeta, part);
  mpf_mul_ui(zeta, zeta, 2);
  mpf_div_ui(zeta, zeta, 3);
  const cephes::TwoDouble reduced = reducedByTwoPi(zeta, bits);
  mpf_clears(zeta, part, nullptr);
  return reduced;
}

// cos and sin of θ = ζ - π/4, ζ = 2/3 z^(3/2) formed as an unevaluated sum of two doubles (or
// reduced in multiple precision past 2^50).
void airyPhase(double z, double* cosTheta, double* sinTheta) {
  cephes::TwoDouble zeta = cephes::airyZeta(z);
  if (!(zeta.hi < kAiryPhaseInTwoDoubles)) zeta = airyPhaseReduced(z);
  // θ = ζ - π/4 in two doubles, then its cosine and sine by the sum of the two parts.
  constexpr double kQuarterPi = 0.7853981633974483, kQuarterPiLo = 3.061616997868383e-17;
  cephes::TwoDouble theta = cephes::twoSum(zeta.hi, -kQuarterPi);
  double thetaLo = theta.lo + (zeta.lo - kQuarterPiLo);
  double c = std::cos(theta.hi), sn = std::sin(theta.hi);
  double cl = std::cos(thetaLo), sl = std::sin(thetaLo);
  *cosTheta = c * cl - sn * sl;
  *sinTheta = sn * cl + c * sl;
}

// Ai, Ai', Bi, Bi' at x = -z: with ζ = 2/3 z^(3/2) and θ = ζ - π/4,
//   Ai  = (cos θ P_u + sin θ Q_u) / (√π z^(1/4)),  Bi  = (cos θ Q_u - sin θ P_u) / (√π z^(1/4)),
//   Ai' = z^(1/4) (sin θ P_v - cos θ Q_v) / √π,    Bi' = z^(1/4) (cos θ P_v + sin θ Q_v) / √π,
// P the even and Q the odd terms of Σ (-1)^⌊k/2⌋ c_k ζ^-k with c = u, v:
// u_k = u_(k-1) (6k-1)(6k-3)(6k-5) / (216 k (2k-1)), u_0 = 1, and v_k = -u_k (6k+1)/(6k-1).
void airyOscillating(double x, double* ai, double* aip, double* bi, double* bip) {
  double z = -x;
  double cosT, sinT;
  airyPhase(z, &cosT, &sinT);
  double s = std::sqrt(z);
  double t = 1.5 / (z * s);  // 1/ζ; 0 where z^(3/2) overflows, and the terms beyond 1 with it
  double pu = 1, qu = 0, pv = 1, qv = 0, u = 1, power = 1;
  for (int k = 1; k < 40; ++k) {
    u *= (6.0 * k - 1) * (6.0 * k - 3) * (6.0 * k - 5) / (216.0 * k * (2.0 * k - 1));
    double v = -u * (6.0 * k + 1) / (6.0 * k - 1);
    power *= t;
    double sign = (k / 2) % 2 ? -1.0 : 1.0;
    double tu = sign * u * power, tv = sign * v * power;
    if (k & 1) {
      qu += tu;
      qv += tv;
    } else {
      pu += tu;
      pv += tv;
    }
    if (std::fabs(tv) < 1e-18) break;
  }
  constexpr double kInvSqrtPi = 0.5641895835477563;
  double quarter = std::sqrt(s);  // z^(1/4)
  double a = kInvSqrtPi / quarter, b = kInvSqrtPi * quarter;
  *ai = a * (cosT * pu + sinT * qu);
  *bi = a * (cosT * qu - sinT * pu);
  *aip = b * (sinT * pv - cosT * qv);
  *bip = b * (cosT * pv + sinT * qv);
}

// Incomplete elliptic integrals by Carlson's forms: the amplitude is reduced to [-π/2, π/2]
// and whole half-turns add complete integrals.
struct Reduced {
  double whole, s, c2, d2;
};
Reduced reduceAmplitude(double phi, double m) {
  Reduced r;
  r.whole = std::nearbyint(phi / std::numbers::pi);
  double rest = phi - r.whole * std::numbers::pi;
  r.s = std::sin(rest);
  double c = std::cos(rest);
  r.c2 = c * c;
  r.d2 = 1 - m * r.s * r.s;
  return r;
}

// The Gauss series' term factors (a + k)(b + k) / ((c + k)(k + 1)) of one parameter set, kept for
// the many arguments of an array (the first kKeptFactors of them): each as the series forms it,
// so the same bits, without its divide.
constexpr long kKeptFactors = 1024;
struct SeriesFactors {
  double a = kNaN, b = kNaN, c = kNaN;
  std::vector<double> q;
};
inline double seriesFactor(SeriesFactors* kept, double a, double b, double c, long k) {
  if (!kept || k >= kKeptFactors) {
    const double kd = static_cast<double>(k);
    return (a + kd) * (b + kd) / ((c + kd) * (kd + 1));
  }
  if (!(kept->a == a && kept->b == b && kept->c == c)) *kept = {a, b, c, {}};
  while (static_cast<long>(kept->q.size()) <= k) {
    const double kd = static_cast<double>(kept->q.size());
    kept->q.push_back((a + kd) * (b + kd) / ((c + kd) * (kd + 1)));
  }
  return kept->q[static_cast<size_t>(k)];
}

// The Gauss series of 2F1 while |x| < 1 or it terminates.
double series2F1(double a, double b, double c, double x, SeriesFactors* kept = nullptr) {
  double sum = 1.0, term = 1.0;
  for (long k = 0; k < 4000000; ++k) {
    double kd = static_cast<double>(k);
    term *= seriesFactor(kept, a, b, c, k) * x;
    sum += term;
    if (term == 0) break;
    if (std::fabs(term) <= kEps * std::fabs(sum) &&
        std::fabs((a + kd + 1) * (b + kd + 1) / ((c + kd + 1) * (kd + 2)) * x) < 1)
      break;
    if (!std::isfinite(sum)) break;
  }
  return sum;
}

// Li2(z) for real z <= 1.
double dilog(double z) {
  if (z == 1) return kPi2Over6;
  if (z == 0) return 0.0;
  if (z < -1) {
    double l = std::log(-z);
    return -kPi2Over6 - 0.5 * l * l - dilog(1 / z);
  }
  if (z > 0.5) return kPi2Over6 - std::log(z) * std::log1p(-z) - dilog(1 - z);
  // Σ B_n u^(n+1)/(n+1)! with u = -ln(1 - z), |u| <= ln 2.
  double u = -std::log1p(-z), u2 = u * u;
  const double* bf = bernoulliOverFactorial();
  double sum = u - u2 / 4, power = u;
  for (int k = 1; k <= 30; ++k) {
    power *= u2;
    double t = bf[k] * power / (2.0 * k + 1);
    sum += t;
    if (std::fabs(t) <= kEps * std::fabs(sum)) break;
  }
  return sum;
}


// 2F1 in the logarithmic case c = a + b + m, m = 0, 1, 2, ..., as a series in y = 1 - x,
// which the connection formula below cannot give (two of its gamma functions have poles).
// The result is multiplied by y^p.
double logCase2F1(double a, double b, double c, int m, double y, double p) {
  double gc = boostGammaQuiet(c);
  double sum = 0.0;
  if (m > 0) {
    // Γ(m)Γ(c)/(Γ(a+m)Γ(b+m)) Σ_{n<m} (a)_n (b)_n / (n! (1-m)_n) y^n
    double term = 1.0, finite = 1.0;
    for (int n = 0; n + 1 < m; ++n) {
      term *= (a + n) * (b + n) / ((n + 1.0) * (1.0 - m + n)) * y;
      finite += term;
    }
    double gm = boostGammaQuiet(static_cast<double>(m));
    sum = gm * gc * cephes::rgamma(a + m) * cephes::rgamma(b + m) * finite * std::pow(y, p);
  }
  // -(-y)^m Γ(c)/(Γ(a)Γ(b)) Σ (a+m)_n (b+m)_n / (n! (n+m)!) y^n
  //      · [ln y - ψ(n+1) - ψ(n+m+1) + ψ(a+n+m) + ψ(b+n+m)]
  double pre = gc * cephes::rgamma(a) * cephes::rgamma(b);
  if (pre == 0) return sum;
  double mfact = guarded([&] { return boost::math::factorial<double>(static_cast<unsigned>(m), kQuiet); });
  double psi1 = -kEuler, psim = cephes::psi(m + 1.0);
  double psia = cephes::psi(a + m), psib = cephes::psi(b + m), ly = std::log(y);
  double coef = 1.0 / mfact, series = 0.0;
  for (int n = 0; n < 100000; ++n) {
    double t = coef * (ly - psi1 - psim + psia + psib);
    series += t;
    if (n > 0 && std::fabs(t) <= kEps * std::fabs(series)) break;
    coef *= (a + m + n) * (b + m + n) / ((n + 1.0) * (n + 1.0 + m)) * y;
    psi1 += 1.0 / (n + 1);
    psim += 1.0 / (n + 1 + m);
    psia += 1.0 / (a + m + n);
    psib += 1.0 / (b + m + n);
    if (coef == 0) break;
  }
  double sign = (m & 1) ? 1.0 : -1.0;  // -(-1)^m
  return sum + sign * std::pow(y, m + p) * pre * series;
}

// Past this m the Gauss series itself settles within a few dozen terms at any x below 1.
constexpr double kLongestLogCase = 60;

// What hyp2f1Unit keeps of one parameter set for the arguments of an array: the factors of its
// three series and the gamma products of the connection formula.
struct Hyp2f1Kept {
  SeriesFactors direct, first, second;
  double a = kNaN, b = kNaN, c = kNaN, t1 = 0, t2 = 0;
};

// y^p 2F1(a, b; c; x) for 0 < x < 1 with y = 1 - x given exactly, neither a nor b a
// non-positive whole number. The power is folded into the terms' own powers of y, so that
// neither overflows or underflows alone where their product is a number.
double hyp2f1Unit(double a, double b, double c, double x, double y, double p, Hyp2f1Kept* kept) {
  double cab = c - a - b;
  bool ends = isNonPositiveWhole(a) || isNonPositiveWhole(b);  // Pfaff's c - b may end the series
  if (ends || x <= 0.75 || std::fabs(cab) > kLongestLogCase)
    return std::pow(y, p) * series2F1(a, b, c, x, kept ? &kept->direct : nullptr);
  if (isWhole(cab)) {
    // A negative m reflects by Euler's transformation onto c - a, c - b, where it is -m.
    if (cab >= 0) return logCase2F1(a, b, c, static_cast<int>(cab), y, p);
    return logCase2F1(c - a, c - b, c, static_cast<int>(-cab), y, p + cab);
  }
  // Near 1 the series is slow: the connection formula to 1 - x.
  double t1, t2;
  if (kept && kept->a == a && kept->b == b && kept->c == c) {
    t1 = kept->t1;
    t2 = kept->t2;
  } else {
    double g = boostGammaQuiet(c);
    t1 = g * boostGammaQuiet(cab) * cephes::rgamma(c - a) * cephes::rgamma(c - b);
    t2 = g * boostGammaQuiet(-cab) * cephes::rgamma(a) * cephes::rgamma(b);
    if (kept) {
      kept->a = a;
      kept->b = b;
      kept->c = c;
      kept->t1 = t1;
      kept->t2 = t2;
    }
  }
  double f1 = t1 == 0 ? 0 : t1 * std::pow(y, p) * series2F1(a, b, 1 - cab, y, kept ? &kept->first : nullptr);
  double f2 = t2 == 0 ? 0 : t2 * std::pow(y, p + cab) * series2F1(c - a, c - b, 1 + cab, y, kept ? &kept->second : nullptr);
  return f1 + f2;
}

// 2F1(a, b; c; x), keeping what does not change with x in direct (for x in (0, 1)) and pfaff (for
// x < 0, whose parameters Pfaff's transformation changes) for the next argument.
double hyp2f1Kept(double a, double b, double c, double x, Hyp2f1Kept* direct, Hyp2f1Kept* pfaff) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(x)) return kNaN;
  if (x == 0) return 1.0;
  bool polyA = isNonPositiveWhole(a), polyB = isNonPositiveWhole(b);
  // A pole at a non-positive whole c, unless the series has ended before reaching it.
  if (isNonPositiveWhole(c) && !((polyA && a > c) || (polyB && b > c))) return kInf;
  if (polyA || polyB) {
    if (std::isinf(x)) return kNaN;
    return series2F1(a, b, c, x, direct ? &direct->direct : nullptr);
  }
  if (x > 1) return kNaN;
  double cab = c - a - b;
  if (x == 1) {
    if (cab <= 0) return kInf;
    return boostGammaQuiet(c) * boostGammaQuiet(cab) *
           cephes::rgamma(c - a) * cephes::rgamma(c - b);
  }
  if (x < 0) {
    // Pfaff's transformation maps the negative axis into (0, 1); 1 - z is formed from x so
    // that a large negative x keeps its digits there.
    if (x == -kInf) return kNaN;
    double z = x / (x - 1), y = 1 / (1 - x);
    // Either parameter may lead: where c - b ends the series, whose terms cancel in z near 1,
    // the one that ends it sooner or not at all (F(1, 2; 1; x) = (1 - x)^-2 = y^2 F(2, 0; 1; z),
    // not y F(1, -1; 1; z)).
    if (isNonPositiveWhole(c - b) && (!isNonPositiveWhole(c - a) || c - a > c - b)) std::swap(a, b);
    return hyp2f1Unit(a, c - b, c, z, y, a, pfaff);  // (1 - x)^-a = y^a
  }
  return hyp2f1Unit(a, b, c, x, 1 - x, 0, direct);
}
}  // namespace

namespace cephes {

double asinh(double x) { return std::asinh(x); }
double acosh(double x) { return x < 1 ? kNaN : std::acosh(x); }
double atanh(double x) { return std::atanh(x); }
double log2(double x) { return std::log2(x); }
double cbrt(double x) { return std::cbrt(x); }

double beta(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return kNaN;
  // Γ(a) b^-a and less as b grows: 0 at an infinite parameter (Boost gives NaN or Γ(a)).
  if (a > 0 && b > 0 && (a == kInf || b == kInf)) return 0.0;
  if (a > 0 && b > 0) return guarded([&] { return boost::math::beta(a, b, kQuiet); });
  if (isNonPositiveWhole(a) || isNonPositiveWhole(b)) return kInf;
  return rgamma(a + b) * boostGammaQuiet(a) * boostGammaQuiet(b);
}

double binomial(double n, double k) {
  const long double a = static_cast<long double>(k) + 1, b = static_cast<long double>(n) - k + 1;
  try {
    long double bt = boost::math::beta(a, b, kQuiet);
    return static_cast<double>(1 / ((static_cast<long double>(n) + 1) * bt));
  } catch (...) {
    return kNaN;
  }
}

int ellpj(double u, double m, double* sn, double* cn, double* dn, double* ph) {
  if (!(m >= 0 && m <= 1) || std::isnan(u)) {
    *sn = *cn = *dn = *ph = kNaN;
    return -1;
  }
  if (m == 0) {
    *sn = std::sin(u);
    *cn = std::cos(u);
    *dn = 1.0;
    *ph = u;
    return 0;
  }
  double k = std::sqrt(m);
  double s = guarded([&] { return boost::math::jacobi_elliptic(k, u, cn, dn, kQuiet); });
  *sn = s;
  // The amplitude grows with u, passing jπ/2 at jK: atan2 gives it modulo 2π, and the
  // straight line πu/2K, never π/2 away from it, picks the turn.
  double p = std::atan2(s, *cn);
  double kk = ellpk(1 - m);
  if (std::isfinite(kk)) p += 2 * std::numbers::pi * std::nearbyint((std::numbers::pi * u / (2 * kk) - p) / (2 * std::numbers::pi));
  *ph = p;
  return 0;
}

// The library works these in extended precision (its default for doubles), which keeps them to
// the rounding of the result everywhere, next to the zeros and at 1e300 alike: its double forms
// lose tens of units in the last place where the approximations meet and near the zeros past 8.
// The infinities are the limits, where the phase of the waves is undefined.
double jn(int n, double x) {
  if (std::isinf(x)) return 0.0;
  return guarded([&] { return boost::math::cyl_bessel_j(n, x, kQuiet); });
}
double yn(int n, double x) {
  if (std::isnan(x) || x <= 0) return x == 0 ? -kInf : kNaN;
  if (std::isinf(x)) return 0.0;
  return guarded([&] { return boost::math::cyl_neumann(n, x, kQuiet); });
}
double j0(double x) { return jn(0, x); }
double j1(double x) { return jn(1, x); }
double y0(double x) { return yn(0, x); }
double y1(double x) { return yn(1, x); }

double jv(double v, double x) {
  if (std::isnan(v) || std::isnan(x)) return kNaN;
  if (std::isinf(v)) return besselOfHugeOrder(v, x);
  if (x == 0 && v < 0 && !isWhole(v)) return poleAtZero(v);
  if (std::fabs(v) > kLargestOrder) return besselOfLargeOrder(v, x, true);
  return guarded([&] { return boost::math::cyl_bessel_j(v, x, kQuiet); });
}
double iv(double v, double x) {
  if (std::isnan(v) || std::isnan(x)) return kNaN;
  if (std::isinf(v)) return besselOfHugeOrder(v, x);
  if (x == 0 && v < 0 && !isWhole(v)) return poleAtZero(v);
  if (std::fabs(v) > kLargestOrder) return besselOfLargeOrder(v, x, false);
  return guarded([&] { return boost::math::cyl_bessel_i(v, x, kQuiet); });
}
double i0(double x) { return guarded([&] { return boost::math::cyl_bessel_i(0, std::fabs(x), kQuiet); }); }
double i1(double x) {
  double r = guarded([&] { return boost::math::cyl_bessel_i(1, std::fabs(x), kQuiet); });
  return x < 0 ? -r : r;
}
double i0e(double x) { return besselIScaled(0, x); }
double i1e(double x) { return besselIScaled(1, x); }
double k0(double x) { return besselK(0, x); }
double k1(double x) { return besselK(1, x); }
double k0e(double x) { return besselKScaled(0, x); }
double k1e(double x) { return besselKScaled(1, x); }

// In Carlson's forms the complementary parameter enters directly, so K and E keep their
// accuracy as m approaches 1.
double ellpk(double x) {
  if (std::isnan(x) || x < 0) return kNaN;
  if (x == 0) return kInf;
  if (std::isinf(x)) return 0.0;
  return carlsonRF(0, x, 1);
}

double ellpe(double x) {
  if (std::isnan(x) || x < 0) return kNaN;
  if (x == 0) return 1.0;
  if (std::isinf(x)) return kInf;
  return 2 * guarded([&] { return boost::math::ellint_rg(0.0, x, 1.0, kQuiet); });
}

double ellik(double phi, double m) {
  if (std::isnan(phi) || std::isnan(m)) return kNaN;
  if (m == 0) return phi;
  if (std::isinf(phi)) return m <= 1 ? phi : kNaN;
  Reduced r = reduceAmplitude(phi, m);
  if (r.d2 < 0) return kNaN;
  double f = r.s * carlsonRF(r.c2, r.d2, 1);
  if (r.whole != 0) {
    if (m > 1) return kNaN;
    f += 2 * r.whole * ellpk(1 - m);
  }
  return f;
}

namespace {

// F(phi, m) (kE false) or E(phi, m) of n amplitudes, each element as ellik or ellie gives it alone:
// a stretch's elements in the general case of R_F gathered for the lanes, every other element
// through the routine of one, and the complete integral of the whole half-turns worked out once.
template <bool kE>
void ellipticIncompleteMap(double m, const double* phi, double* out, size_t n) {
  constexpr size_t kStretch = 256;
  double c2[kStretch], d2[kStretch], s[kStretch], whole[kStretch], rf[kStretch];
  size_t place[kStretch];
  double complete = kNaN;
  bool completeKnown = false;
  // The parameters the routines answer without R_F, or with it alone.
  const bool alone = std::isnan(m) || m == 0 || (kE && (m == -kInf || m == 1));
  for (size_t b = 0; b < n; b += kStretch) {
    const size_t e = n - b < kStretch ? n : b + kStretch;
    size_t gathered = 0;
    for (size_t k = b; k < e; ++k) {
      const double p = phi[k];
      if (alone || std::isnan(p) || std::isinf(p)) {
        out[k] = kE ? ellie(p, m) : ellik(p, m);
        continue;
      }
      const Reduced r = reduceAmplitude(p, m);
      c2[gathered] = r.c2;
      d2[gathered] = r.d2;
      s[gathered] = r.s;
      whole[gathered] = r.whole;
      place[gathered++] = k;
    }
    carlsonRFApart(c2, d2, 1, rf, gathered);
    for (size_t i = 0; i < gathered; ++i) {
      const size_t k = place[i];
      if (d2[i] < 0) {
        out[k] = kNaN;
        continue;
      }
      const double f = rf[i] == rf[i] ? rf[i] : carlsonRF(c2[i], d2[i], 1);
      double v;
      if constexpr (kE) v = s[i] * f - m / 3 * s[i] * s[i] * s[i] * carlsonRD(c2[i], d2[i], 1);
      else v = s[i] * f;
      if (whole[i] != 0) {
        if (m > 1) {
          out[k] = kNaN;
          continue;
        }
        if (!completeKnown) {
          complete = kE ? ellpe(1 - m) : ellpk(1 - m);
          completeKnown = true;
        }
        v += 2 * whole[i] * complete;
      }
      out[k] = v;
    }
  }
}

}  // namespace

void ellikMap(double m, const double* phi, double* out, size_t n) { ellipticIncompleteMap<false>(m, phi, out, n); }
void ellieMap(double m, const double* phi, double* out, size_t n) { ellipticIncompleteMap<true>(m, phi, out, n); }

double ellie(double phi, double m) {
  if (std::isnan(phi) || std::isnan(m)) return kNaN;
  if (m == 0) return phi;
  if (m == -kInf) return phi == 0 ? phi : std::copysign(kInf, phi);  // the integrand is unbounded
  if (std::isinf(phi)) return m <= 1 ? phi : kNaN;
  Reduced r = reduceAmplitude(phi, m);
  if (r.d2 < 0) return kNaN;
  double e;
  if (m == 1) {
    e = r.s;  // R_D has a pole at the ends of the reduced range there
  } else {
    e = r.s * carlsonRF(r.c2, r.d2, 1) - m / 3 * r.s * r.s * r.s * carlsonRD(r.c2, r.d2, 1);
  }
  if (r.whole != 0) {
    if (m > 1) return kNaN;
    e += 2 * r.whole * ellpe(1 - m);
  }
  return e;
}

// A parameter grown without bound leaves the whole of the distribution at one end of the
// interval: P(inf, x) = 0 for every finite x; I_x(a, inf) = 1 for x > 0 and I_x(inf, b) = 0 for
// x < 1. With both infinite there is no limit (NaN, as the routines give).
namespace {
bool atInfiniteShape(double a, double x) { return a == kInf && x >= 0 && x < kInf; }
bool atInfiniteB(double a, double b, double x) { return b == kInf && a > 0 && a < kInf && x > 0 && x <= 1; }
bool atInfiniteA(double a, double b, double x) { return a == kInf && b > 0 && b < kInf && x >= 0 && x < 1; }
}  // namespace

double igam(double a, double x) {
  if (x == kInf && a > 0) return 1.0;
  if (atInfiniteShape(a, x)) return 0.0;
  if (large::igamLargeApplies(a, x)) return large::igamLarge(a, x, false);
  return guarded([&] { return boost::math::gamma_p(a, x, kQuiet); });
}
double igamc(double a, double x) {
  if (x == kInf && a > 0) return 0.0;
  if (atInfiniteShape(a, x)) return 1.0;
  if (large::igamLargeApplies(a, x)) return large::igamLarge(a, x, true);
  return guarded([&] { return boost::math::gamma_q(a, x, kQuiet); });
}
// The root x of f(x) = y from a start x0 within about 1e-13 of it (the double-precision inverse):
// one Newton step, f in long double and the step rounded once (the derivative, in doubles, moves
// a step that small by nothing a double holds); NaN where the start is not finite, the derivative
// not usable or the step larger than the start's error can be, for the caller to take the full
// inverse in extended precision. Against the inverse worked wholly in long double (a dozen steps
// of f) this takes the time of one.
template <class F, class D>
double polishedRoot(double x0, double y, F f, D derivative) {
  if (!(std::isfinite(x0) && x0 > 0)) return kNaN;
  const long double x = x0, d = derivative(x0);
  if (!(std::isfinite(d) && d != 0)) return kNaN;
  const long double step = (f(x) - y) / d;
  if (!(std::fabs(step) <= 1e-9L * x)) return kNaN;
  return static_cast<double>(x - step);
}

double igamiStart(double a, double y) {
  return guarded([&] { return boost::math::gamma_q_inv(a, y, kQuietDouble); });
}

// For a below the normal doubles Q(a, x) = a E1(x) (1 + O(a log x)) at every double x > 0, the
// correction far below a unit of the last place: the root solves E1(x) = y / a. Past E1 at half
// the smallest subnormal, 1075 log 2 - Euler's constant, the root rounds to 0 (Boost's inverse
// and the step from it gave NaN there, igami(4.9e-324, 0.5), and lost a few per cent below it,
// where its start in doubles has no digits of a left). Newton's steps on log x, at most 60.
constexpr double kIgamiE1AtHalfSubnormal = 744.556;
static double igamiSubnormalA(double a, double y) {
  const double t = y / a;
  if (t > kIgamiE1AtHalfSubnormal) return 0.0;
  // E1(x) is -Euler - log x for small x and about e^-x / x for large: start from the one that holds.
  const double big = -std::log(t);
  double u = t > 1 ? -kEuler - t : std::log(std::fmax(0.25, big - std::log(std::fmax(1.0, big))));
  for (int k = 0; k < 60; ++k) {
    const double x = std::exp(u);
    const double e1 = guarded([&] { return boost::math::expint(1, x, kQuiet); });
    // d E1 / d log x = -e^-x; the step in log x is (E1 - t) e^x, kept within one unit of log x.
    const double step = std::fmax(-1.0, std::fmin(1.0, (e1 - t) * std::exp(x)));
    u += step;
    if (std::fabs(step) <= 1e-17 * std::fmax(1.0, std::fabs(u))) break;
  }
  // A last step on x itself, whose rounding exp(u) would multiply by |log x|.
  const double x = std::exp(u);
  if (x == 0) return x;
  const double e1 = guarded([&] { return boost::math::expint(1, x, kQuiet); });
  return x + (e1 - t) * x * std::exp(x);
}

double igami(double a, double y) {
  // Q(∞, x) = 1 at every finite x: the root is past every one.
  if (a == kInf && y > 0 && y < 1) return kInf;
  if (a > 0 && a < std::numeric_limits<double>::min() && y > 0 && y < 1) return igamiSubnormalA(a, y);
  const double start = igamiStart(a, y);
  // The step is taken on the smaller of P = 1 - y and Q = y, whose long double value has its
  // relative precision: on Q near 1 its absolute error over a small dQ/dx would be tens of ulp.
  const double x = guarded([&] {
    const long double la = a;
    if (y > 0.5) {
      return polishedRoot(start, 1 - y, [&](long double v) { return boost::math::gamma_p(la, v, kQuiet); },
                          [&](double v) { return boost::math::gamma_p_derivative(a, v, kQuietDouble); });
    }
    return polishedRoot(start, y, [&](long double v) { return boost::math::gamma_q(la, v, kQuiet); },
                        [&](double v) { return -boost::math::gamma_p_derivative(a, v, kQuietDouble); });
  });
  if (x == x) return x;
  return guarded([&] { return boost::math::gamma_q_inv(a, y, kQuiet); });
}
double incbet(double a, double b, double x) {
  // Boost's routine never returns for a = 1 and x NaN.
  if (std::isnan(x)) return kNaN;
  if (atInfiniteB(a, b, x)) return 1.0;
  if (atInfiniteA(a, b, x)) return 0.0;
  if (large::incbetLargeApplies(a, b, x)) return large::incbetLarge(a, b, x, false);
  if (large::incbetFractionApplies(a, b, x)) return large::incbetFraction(a, b, x, false);
  if (x > 0 && x < 1) {
    const double v = incbetForm(incbetPair(a, b), x);
    if (v == v) return v;
  }
  return guarded([&] { return boost::math::ibeta(a, b, x, kQuiet); });
}
namespace {
// An error of δ in I moves the root by δ / (x I'(x)) of itself: where that factor passes this,
// the step takes I in extended precision, else from the form of incbet_form.h (good to a couple
// of units in the last place), whose error the step then carries at most this many times.
constexpr double kFormAmplification = 1;

// From this size of both parameters the step takes I from the routines for large parameters, good
// to about a unit in the last place whatever the size, where Boost's in long double loses more as
// the parameters grow (at 1e5 it moved one answer in a hundred to the neighbour of the nearest
// double; below 1e4 it is the closer of the two). The root is well conditioned there (x I' / I is
// 80 at the least), so I's error moves it by a few hundredths of a unit at most.
constexpr double kIncbiOwnLargeFrom = 1e4;
// Boost's slope moves a step of at most this part of x by nothing a double holds while both
// parameters stay within the bound (the one step gave the nearest double up to 3e10); a secant
// step of at most the last part of x (some sixteen units) is the last.
constexpr long double kIncbiShortStep = 1e-9L, kIncbiLastStep = 0x1p-48L;
constexpr double kIncbiSlopeHolds = 1e10;

// I_x(a, b) (upper: 1 - I) by the routines for large parameters where one takes x, else NaN.
double largeIncbetTail(double a, double b, double x, bool upper) {
  if (!(std::fmin(a, b) >= kIncbiOwnLargeFrom)) return kNaN;
  if (large::incbetLargeApplies(a, b, x)) return large::incbetLarge(a, b, x, upper);
  if (large::incbetFractionApplies(a, b, x)) return large::incbetFraction(a, b, x, upper);
  return kNaN;
}

// The root of largeIncbetTail(x) = target from Boost's start: Newton's step on Boost's slope,
// rounded once, where the step is short beside x and the parameters within kIncbiSlopeHolds;
// else secant steps on ln I (or ln(1 - I)), nearly straight in the tails where I is not, from
// there (past that size Boost's slope in doubles strays enough to leave the step hundreds of
// units off, and its start millions), the last one rounded once. NaN where the routines leave an
// x or the steps do not settle.
double largeIncbiSteps(double a, double b, double start, double target, bool upper, double slope) {
  constexpr int kMostSteps = 16;
  const long double f0 = largeIncbetTail(a, b, start, upper);
  const long double rising = upper ? -slope : slope;
  if (!(f0 > 0 && target > 0 && std::isfinite(rising) && rising != 0)) return kNaN;
  if (std::fmax(a, b) <= kIncbiSlopeHolds) {
    const long double step = (f0 - target) / rising;
    if (std::fabs(step) <= kIncbiShortStep * start) return static_cast<double>(start - step);
  }
  double x = start;
  long double g = std::log(f0 / target), d = rising / f0;
  for (int k = 0; k < kMostSteps; ++k) {
    const long double step = g / d;
    const double next = static_cast<double>(x - step);
    // Settled once the slope comes from the values (ln I bends little over a step) and the step
    // is short.
    if (k > 0 && (next == x || std::fabs(step) <= kIncbiLastStep * x)) return next;
    const long double f = largeIncbetTail(a, b, next, upper);
    if (!(f > 0)) return kNaN;
    const long double gn = std::log(f / target);
    if (gn != g) d = (gn - g) / (static_cast<long double>(next) - x);
    if (!(std::isfinite(d) && d != 0)) return kNaN;
    x = next;
    g = gn;
  }
  return kNaN;
}

// Past this size of the larger parameter (the smaller being kIncbiOwnLargeFrom at least) the
// steps start from the normal law's quantile: Boost's inverse spins without end on its own
// beta function at some sizes (equal parameters of 1e25 and more), and nothing can stop it there.
constexpr double kIncbiNormalStartFrom = 1e16;

// The inverse for both parameters large, where Boost is not called: the normal law about the
// mean, its standard deviation sqrt(a b / (a + b + 1)) / (a + b), gives the start of the secant
// steps, or the answer where it lies so close to the mean that the nearest double to the mean is
// the nearest to every point within it. The start where the steps do not settle.
double incbiNormalStart(double a, double b, double y) {
  const long double la = a, lb = b, sum = la + lb;
  const long double mean = la / sum, sd = std::sqrt(mean * (lb / sum) / (sum + 1));
  const double z = ndtri(y), m = static_cast<double>(mean);
  const long double reach = sd * (std::fabs(z) + 1) + std::fabs(mean - m);
  if (reach < 0.5L * (std::nextafter(m, 2.0) - m) && reach < 0.5L * (m - std::nextafter(m, 0.0))) return m;
  const double start = static_cast<double>(mean + sd * z);
  if (!(start > 0 && start < 1)) return kNaN;
  constexpr long double kInvSqrtTwoPi = 0.398942280401432677939946059934L;
  const long double u = (start - mean) / sd;
  const double slope = static_cast<double>(kInvSqrtTwoPi * std::exp(-0.5L * u * u) / sd);
  const double x = largeIncbiSteps(a, b, start, y > 0.5 ? 1 - y : y, y > 0.5, slope);
  return x == x ? x : start;
}

// The inverse from Boost's start in doubles, polished by one Newton step (by largeIncbiSteps for
// large parameters); the full inverse in extended precision where the step does not hold.
double incbiWithPair(const IncbetPair& pair, double a, double b, double y) {
  const double own = incbiForm(pair, y);
  if (own == own && !large::incbetLargeApplies(a, b, own)) return own;
  if (std::fmin(a, b) >= kIncbiOwnLargeFrom && std::fmax(a, b) > kIncbiNormalStartFrom && std::isfinite(a) &&
      std::isfinite(b) && y > 0 && y < 1)
    return incbiNormalStart(a, b, y);
  const double start = guarded([&] { return boost::math::ibeta_inv(a, b, y, kQuietDouble); });
  // As igami's, on the smaller of I and 1 - I.
  const double x = guarded([&] {
    const long double la = a, lb = b;
    if (!(start < 1)) return kNaN;
    const double slope = boost::math::ibeta_derivative(a, b, start, kQuietDouble);
    const double target = y > 0.5 ? 1 - y : y;
    const bool form = target <= kFormAmplification * start * slope;
    const double large = largeIncbiSteps(a, b, start, target, y > 0.5, slope);
    if (large == large) return large;
    if (y > 0.5) {
      return polishedRoot(
          start, target,
          [&](long double v) {
            const double c = form ? incbetComplementForm(pair, static_cast<double>(v)) : kNaN;
            const double d = c == c ? c : largeIncbetTail(a, b, static_cast<double>(v), true);
            return d == d ? static_cast<long double>(d) : boost::math::ibetac(la, lb, v, kQuiet);
          },
          [&](double) { return -slope; });
    }
    return polishedRoot(
        start, target,
        [&](long double v) {
          const double c = form ? incbetForm(pair, static_cast<double>(v)) : kNaN;
          const double d = c == c ? c : largeIncbetTail(a, b, static_cast<double>(v), false);
          return d == d ? static_cast<long double>(d) : boost::math::ibeta(la, lb, v, kQuiet);
        },
        [&](double) { return slope; });
  });
  if (x == x && x < 1) return x;
  return guarded([&] { return boost::math::ibeta_inv(a, b, y, kQuiet); });
}
}  // namespace

double incbi(double a, double b, double y) {
  if (a > 0 && b > 0 && y >= 0 && y <= 1) {
    // At an infinite parameter the law is all at the end that parameter pulls to (as incbet).
    if (a == kInf && b < kInf) return y > 0 ? 1.0 : 0.0;
    if (b == kInf && a < kInf) return y < 1 ? 0.0 : 1.0;
    // Markov's inequality bounds the distance of the root from the end the mean lies near: 1 - x
    // <= E[1 - X] / y = b / ((a + b) y), and x <= a / ((a + b) (1 - y)). Where that bound is below
    // half the doubles' spacing there, the end is the answer (the routines below could not resolve
    // the law at such a distance: a parameter tiny beside the other).
    const long double la = a, lb = b, sum = la + lb;
    if (y > 0 && lb / sum / y < 0x1p-54L) return 1.0;
    if (y < 1 && la / sum / (1 - static_cast<long double>(y)) < 0x1p-1076L) return 0.0;
  }
  return incbiWithPair(incbetPair(a, b), a, b, y);
}

namespace {
bool isPoleOfGamma(double t) { return t <= 0 && t == std::floor(t); }
// The sign of Gamma(t) off its poles: positive for t > 0, alternating between them below.
double gammaSign(double t) { return t > 0 || std::fmod(std::floor(-t), 2) == 1 ? 1.0 : -1.0; }
// The sign of the rising factorial (b)_n = b (b + 1) ... (b + n - 1), b off the poles: one minus
// for each negative factor.
double risingSign(double b, double n) {
  const double negative = b < 0 ? std::min(n, std::ceil(-b)) : 0;
  return std::fmod(negative, 2) == 1 ? -1.0 : 1.0;
}

// 1F1(a; b; x) at x = +inf or -inf, from its forms for large |x|: Gamma(b)/Gamma(a) e^x x^(a-b)
// towards +inf, Gamma(b)/Gamma(b-a) (-x)^(-a) towards -inf (the term of each that vanishes at a
// pole of its Gamma leaves a term that tends to 0). Whole a = -n makes a polynomial, whose leading
// coefficient is (-1)^n / (b)_n. NaN where b is a pole (no function) or a parameter not finite.
double hypergAtInfinity(double a, double b, double x) {
  if (!std::isfinite(a) || !std::isfinite(b) || isPoleOfGamma(b)) return kNaN;
  if (a == 0) return 1.0;
  const bool up = x > 0;
  if (isPoleOfGamma(a)) {
    const double n = -a, odd = std::fmod(n, 2) == 1 ? -1.0 : 1.0;
    return (up ? odd : 1.0) * risingSign(b, n) * kInf;
  }
  if (up) return gammaSign(b) * gammaSign(a) * kInf;
  if (isPoleOfGamma(b - a)) return 0.0;
  return gammaSign(b) * gammaSign(b - a) * (a > 0 ? 0.0 : kInf);
}

// Whether 1F1(a; b; x) is past the doubles by its series alone, for a >= 1 and b, x > 0. The
// terms are all positive and the ratio of each to the one before, r_k = (a + k) x / ((b + k)
// (k + 1)), falls as k grows (a >= 1), so the term of this index is at least r^index with r the
// last ratio: where that ratio is 2 or more, that one term is past 2^1100. Boost's routine does
// not end at some of these (a of 1e9 with b and x of 1e10 or 1e17), and nothing can stop it there;
// at others it gave NaN. For 0 < a < 1 the ratios may rise, but (a + k) / (k + 1) >= a bounds
// each below by a x / (b + k), the last of these the least: where that is 2 or more, so is the
// term past 2^1100.
constexpr double kHypergOverflowIndex = 1100;
bool hypergPastTheDoubles(double a, double b, double x) {
  if (!(a > 0 && b > 0 && x > 0 && a < kInf && b < kInf && x < kInf)) return false;
  const long double k = kHypergOverflowIndex - 1;
  if (a < 1) return a * static_cast<long double>(x) >= 2 * (b + k);
  return (a + k) * static_cast<long double>(x) >= 2 * (b + k) * (k + 1);
}

// 1F1(a; b; x) where it is past the doubles far out on the positive axis, x at least 16 (|1 - a|
// + 1) (|b - a| + 1) with b > 0: there 1F1 is Gamma(b)/Gamma(a) e^x x^(a-b) (1 + d), |d| below
// 1/4 (the terms of its series in 1/x fall at least eightfold from the first), beside
// Gamma(b)/Gamma(b-a) x^-a, checked far smaller. The infinity of the first's sign where its
// logarithm passes the largest double's by a margin; else 0, and the routines below answer.
// Boost's routine gave NaN at hyperg(-0.5, 2147483647.5, 1e17), some -4e(4.3e16). The same
// towards -inf from the mirrored form, as at hyperg(-1e9, 0.5, -1e300).
double hypergFarOutOverflow(double a, double b, double x) {
  if (!(std::isfinite(a) && b > 0 && b < kInf && std::isfinite(x) && x != 0)) return 0;
  const long double la = a, lb = b, lx = std::fabs(x);
  const long double logX = std::log(lx), lgB = std::lgamma(lb);
  if (x > 0) {
    if (isPoleOfGamma(a) || !(16 * (std::fabs(1 - la) + 1) * (std::fabs(lb - la) + 1) <= lx)) return 0;
    const long double first = lgB - std::lgamma(la) + lx + (la - lb) * logX;
    const long double second = lgB - std::lgamma(lb - la) - la * logX;
    if (!(first > 712 && second < first - 8)) return 0;
    return gammaSign(b) * gammaSign(a) * kInf;
  }
  // Its mirror towards -inf: Gamma(b)/Gamma(b-a) (-x)^-a, its series in 1/x of ratios (a + k)
  // (1 + a - b + k) / ((k + 1) x), beside Gamma(b)/Gamma(a) e^x (-x)^(a-b).
  if (isPoleOfGamma(b - a) || !(16 * (std::fabs(la) + 1) * (std::fabs(1 + la - lb) + 1) <= lx)) return 0;
  const long double first = lgB - std::lgamma(lb - la) - la * logX;
  const long double second = lgB - std::lgamma(la) - lx + (la - lb) * logX;
  if (!(first > 712 && second < first - 8)) return 0;
  return gammaSign(b) * gammaSign(b - a) * kInf;
}

// 1F1(a; b; x) for a whole a = -n past the doubles far out on either axis, b > 0: the polynomial
// of degree n whose terms t_k = (-n)_k x^k / ((b)_k k!) grow towards the last, the ratio of each
// to the next (b + k) (k + 1) / ((n - k) |x|) at most q = (b + n) n / |x|. Where q <= 1/4 the
// terms before the last add up to at most a third of it, so the whole has the sign of t_n =
// (-x)^n / (b)_n and at least 2/3 of its size: infinite where that passes the doubles, as at
// hyperg(-1e9, 1e9, 1e300), where Boost's routine gave NaN; 0 elsewhere, for the routines below.
double hypergPolynomialFarOut(double a, double b, double x) {
  if (!(isPoleOfGamma(a) && a > -kInf && b > 0 && b < kInf && std::isfinite(x) && x != 0)) return 0;
  const long double n = -static_cast<long double>(a), lb = b, size = std::fabs(static_cast<long double>(x));
  if (!((lb + n) * n <= size / 4)) return 0;
  const long double parts[] = {n * std::log(size), -std::lgamma(lb + n), std::lgamma(lb)};
  long double sum = 0, margin = 0;
  for (long double part : parts) sum += part, margin += std::fabs(part);
  if (!(sum - margin * 0x1p-58L > 712)) return 0;
  return x < 0 || std::fmod(n, 2.0L) == 0 ? kInf : -kInf;
}

// Whether a whole number held in a long double is odd: every one from 2^64 up is even.
bool hypergWholeIsOdd(long double v) { return std::fabs(v) < 0x1p64L && std::fmod(std::fabs(v), 2.0L) == 1; }

// log |Gamma(b - a)| and its sign, where b - a is held exactly in a long double or a is whole
// (then sin(pi (b - a)) is +-sin(pi b) and the reflection 1 / (Gamma(t) Gamma(1 - t)) = sin(pi t)
// / pi gives the size from Gamma(1 + a - b), whose rounding costs some 2^-63 of its logarithm,
// and floor(b - a) = floor(b) - a the sign). Whether it is a value, a pole (b - a exactly a
// whole number from 0 down) or neither of those is known.
enum class HypergDifference { kValue, kPole, kUnknown };
HypergDifference hypergGammaOfDifference(double a, double b, long double* logSize, double* sign) {
  const long double la = a, lb = b, t = lb - la, back = t - lb;
  const bool exact = (lb - (t - back)) + (-la - back) == 0;
  if (t > 0 && (exact || t > 1)) {
    *logSize = std::lgamma(t), *sign = 1;
    return HypergDifference::kValue;
  }
  if (exact) {
    if (t == std::floor(t)) return HypergDifference::kPole;
    if (!(std::fabs(t) < 0x1p62L)) return HypergDifference::kUnknown;
    *logSize = std::lgamma(t);
    *sign = hypergWholeIsOdd(std::floor(-t)) ? 1.0 : -1.0;
    return HypergDifference::kValue;
  }
  if (a != std::floor(a) || b == std::floor(b)) return HypergDifference::kUnknown;
  const long double sine = std::fabs(sinPiTurns(static_cast<long double>(b), kQuiet));
  *logSize = std::log(std::numbers::pi_v<long double>) - std::log(sine) - std::lgamma(1 - t);
  // floor(-t) = a - floor(b) - 1, and Gamma(t) is positive where that is odd.
  *sign = hypergWholeIsOdd(la) != hypergWholeIsOdd(std::floor(lb)) ? -1.0 : 1.0;
  return HypergDifference::kValue;
}

// 1F1(a; b; x) beyond the doubles far out on either axis where Boost's routine gives NaN, for b of
// either sign off the poles: the two forms of hypergFarOutOverflow, with b - a and the power
// x^(a - b) taken exactly where they decide the sign, each form's series in 1/x within a quarter
// of its first term (16 (|1 - a| + 1) (|b - a| + 1) and 16 (|a| + 1) (|1 + a - b| + 1) at most
// |x|). Towards +inf the form e^x x^(a - b) Gamma(b) / Gamma(a) leads, towards -inf Gamma(b) /
// Gamma(b - a) (-x)^-a, and the other, bounded in size, lies 8 or more below it in logarithm: the
// whole is infinite, or 0, of the sign of the leader where that passes the doubles or lies below
// e^-800. Towards -inf with b - a = -n whole the leader vanishes, and Kummer's e^x 1F1(-n; b; -x) is
// e^x times a polynomial whose last term (-1)^n (-x)^n / (b)_n outweighs the rest threefold where
// (|b| + n) n is at most |x| / 4 (each factor |b + k| at most |b| + n, as in
// hypergPolynomialFarOut): mpmath's -2.9e(-4.3e299) at hyperg(2147483647.5, 0.5, -1e300). The same
// polynomial with a = -n itself, b of either sign, towards either infinity.
bool hypergFarOutWhereBoostFails(double a, double b, double x, double* out) {
  if (!(std::isfinite(a) && std::isfinite(b) && !isPoleOfGamma(b) && std::isfinite(x) && x != 0)) return false;
  const long double la = a, lb = b, lx = std::fabs(static_cast<long double>(x)), logX = std::log(lx);
  const long double lgB = std::lgamma(lb);
  // A polynomial of degree n, times e^x where it is Kummer's mirror; its sign and logarithm.
  const auto polynomial = [&](long double n, long double shift, double sign) {
    if (!((std::fabs(lb) + n) * n <= lx / 4)) {
      // Nearer in, Kummer's e^x times the polynomial still vanishes where e^x outweighs every
      // term's size, C(n, k) |x|^k / |(b)_k|: the factors |b + j| are distances from -b to whole
      // numbers, each at least d (b's from the nearest, or min(b, 1/2) for b > 0) and the i-th
      // smallest at least (i - 1) / 2, so |(b)_k| >= d^2 (k - 2)! / 2^(k-2), and each term is at
      // most 4^n |x|^n / d^2. Only the size is known there, and the answer is 0.
      if (!(shift < 0 && n >= 1 && lx >= 1)) return false;
      const long double nearest = lb > 0 ? std::min(lb, 0.5L) : std::fabs(lb - std::nearbyint(lb));
      const long double parts[] = {shift, std::log(n + 1), n * std::log(4 * lx), -2 * std::log(nearest)};
      long double sum = 0, size = 0;
      for (long double part : parts) sum += part, size += std::fabs(part);
      if (!(sum + size * 0x1p-58L < -800)) return false;
      *out = 0;
      return true;
    }
    const long double parts[] = {shift, n * logX, -std::lgamma(lb + n), lgB};
    long double sum = 0, size = 0;
    for (long double part : parts) sum += part, size += std::fabs(part);
    const double signed1 = sign * risingSign(b, static_cast<double>(n));
    if (sum - size * 0x1p-58L > 712) *out = signed1 * kInf;
    else if (sum + size * 0x1p-58L < -800) *out = std::copysign(0.0, signed1);
    else return false;
    return true;
  };
  if (isPoleOfGamma(a)) return polynomial(-la, 0, x < 0 || !hypergWholeIsOdd(-la) ? 1.0 : -1.0);
  long double lgDifference = 0;
  double differenceSign = 1;
  const HypergDifference difference = hypergGammaOfDifference(a, b, &lgDifference, &differenceSign);
  if (difference == HypergDifference::kUnknown) {
    // Towards +inf the algebraic form only needs bounding: 1 / Gamma(t) = sin(pi t) Gamma(1 - t) /
    // pi for t <= 0, and below 1.13 for 0 < t < 1 (Gamma is at least 0.885 on (1, 2)), where the
    // rounding of t = b - a moves the logarithm of Gamma(1 - t) by far less than its margin.
    const long double t = lb - la;
    if (!(x > 0 && t < 1)) return false;
    lgDifference = -std::max(std::lgamma(1 - t) - std::log(std::numbers::pi_v<long double>), 0.13L);
  }
  if (x < 0 && difference == HypergDifference::kPole) {
    const long double n = la - lb;
    return polynomial(n, x, hypergWholeIsOdd(n) ? -1.0 : 1.0);
  }
  if (!(16 * (std::fabs(1 - la) + 1) * (std::fabs(lb - la) + 1) <= lx &&
        16 * (std::fabs(la) + 1) * (std::fabs(1 + la - lb) + 1) <= lx))
    return false;
  // Towards +inf the algebraic form is absent where b - a is a pole (its 1 / Gamma(b - a) is 0).
  const long double exponential[] = {lgB, -std::lgamma(la), x, (la - lb) * logX};
  const long double algebraic[] = {lgB, -lgDifference, -la * logX};
  const auto logOf = [](const auto& parts, long double* margin) {
    long double sum = 0, size = 0;
    for (long double part : parts) sum += part, size += std::fabs(part);
    *margin = size * 0x1p-58L;
    return sum;
  };
  long double leadMargin, otherMargin;
  const bool up = x > 0;
  const long double lead = up ? logOf(exponential, &leadMargin) : logOf(algebraic, &leadMargin);
  const long double other = !up                                     ? logOf(exponential, &otherMargin)
                           : difference != HypergDifference::kPole  ? logOf(algebraic, &otherMargin)
                                                                    : (otherMargin = 0, -HUGE_VALL);
  if (!(other + otherMargin < lead - leadMargin - 8)) return false;
  const double sign = gammaSign(b) * (up ? gammaSign(a) : differenceSign);
  if (lead - leadMargin > 712) *out = sign * kInf;
  else if (lead + leadMargin < -800) *out = std::copysign(0.0, sign);
  else return false;
  return true;
}

// 1F1(a; b; x) far out on the negative axis for 0 < a and b - a - 1 past the terms it takes, where
// Boost's routine gives NaN: as the mean of e^(x T) over the beta law of parameters a and b - a,
// it is Gamma(b) / (Gamma(a) Gamma(b - a)) times the integral of e^(-y t) t^(a-1) (1 - t)^c from 0
// to 1, y = -x, c = b - a - 1. Taylor's polynomial of (1 - t)^c to N terms misses it on [0, 1] by at
// most its N-th term, |C(c, N)| t^N, where c >= N (Lagrange's remainder, (1 - s)^(c - N) <= 1), and
// integrated to infinity instead of to 1 it gains less than e^(-y/2) (y at least 2^24, N at most
// 200 and c below 2^1024), so the whole is Gamma(b) / Gamma(b - a) y^-a times the sum of (a)_k
// (1 + a - b)_k / (k! y^k) for k below N, within its N-th term. False where those terms do not
// fall below 2^-66 of the sum in time. mpmath gives 1.465429493572837e-4 at
// hyperg(0.5, 2147483647.5, -1e17).
bool hypergWatsonSum(long double a, double b, long double y, long double* out) {
  const long double c = b - a - 1;
  long double term = 1, sum = 1;
  for (int k = 0; k < 200 && k + 2 <= c; ++k) {
    term *= (a + k) * (1 + a - b + k) / ((k + 1) * y);
    sum += term;
    // The next term bounds what is missed: no larger than this one where its ratio is at most 1.
    if (std::fabs(term) < sum * 0x1p-66L && (a + k + 1) * std::fabs(2 + a - b + k) <= (k + 2) * y) {
      const long double ratio =
          boost::math::tgamma_delta_ratio(static_cast<long double>(b), -a, kQuiet);
      *out = ratio * std::exp(-a * std::log(y)) * sum;
      return std::isfinite(*out) && *out > 0;
    }
  }
  return false;
}
// The same for -1 < a < 0 from a + 1 and a + 2 by the recurrence (b - a - 1) M(a) = (a + 1)
// M(a + 2) - (2 (a + 1) - b + x) M(a + 1), whose two terms are both positive for x below 2a + 2 - b.
bool hypergFarOutByWatson(double a, double b, double x, double* out) {
  if (!(a > -1 && a != 0 && a < kInf && b > a + 3 && b < kInf && x <= -0x1p24 && x > -kInf)) return false;
  const long double y = -static_cast<long double>(x), la = a;
  long double first, second;
  if (a > 0) {
    if (!hypergWatsonSum(la, b, y, &first)) return false;
    *out = static_cast<double>(first);
    return true;
  }
  if (!(x < 2 * la + 2 - b) || !hypergWatsonSum(la + 1, b, y, &first) || !hypergWatsonSum(la + 2, b, y, &second))
    return false;
  *out = static_cast<double>(((la + 1) * second - (2 * (la + 1) - b + x) * first) / (b - la - 1));
  return true;
}

// The series whose terms are all positive: 1F1 itself when a and x are, else Kummer's e^x
// 1F1(b - a; b; -x) when x < 0 and b > a; its top parameter, its point and the logarithm of the
// factor before it. False where neither is.
bool hypergPositiveSeries(double a, double b, double x, long double& top, long double& point, long double& shift) {
  if (a > 0 && x > 0) {
    top = a, point = x, shift = 0;
    return true;
  }
  if (x < 0 && b - static_cast<long double>(a) > 0) {
    top = b - static_cast<long double>(a), point = -static_cast<long double>(x), shift = x;
    return true;
  }
  return false;
}

// Whether 1F1(a; b; x) is past the doubles by one term of a series of positive terms, for b > 0:
// its own where a and x are positive, else e^x times that of 1F1(b - a; b; -x) (Kummer's
// transformation) where x is negative and b - a positive. Each term is a lower bound; the one
// taken is at the peak, where the ratio (A + k) X / ((b + k) (k + 1)) of the next to it falls to
// 1, its logarithm from those of the gamma functions (minus infinity where neither form has
// positive terms). For -1 < b < 0 every term after the first has the sign of b, and the size is
// the same. Boost's routine gave NaN at hyperg(-2147483647.5, 0.5, -2147483647.5) and did not
// end at hyperg(-1e9, 3, -1e9).
long double hypergLogPositiveTerm(double a, double b, double x) {
  constexpr long double kNone = -HUGE_VALL;
  if (!(std::isfinite(a) && b > -1 && b != 0 && b < kInf && std::isfinite(x))) return kNone;
  long double top, point, shift;
  if (!hypergPositiveSeries(a, b, x, top, point, shift)) return kNone;
  const long double lb = b, half = (point - lb - 1) / 2;
  const long double k = std::floor(half + std::sqrt(half * half + (top * point - lb)));
  if (!(k >= 0 && k < HUGE_VALL)) return kNone;
  const long double parts[] = {shift, std::lgamma(top + k), -std::lgamma(top), k * std::log(point),
                               -std::lgamma(lb + k), std::lgamma(lb), -std::lgamma(k + 1)};
  long double sum = 0, size = 0;
  for (long double part : parts) sum += part, size += std::fabs(part);
  // Less what the rounding of those large parts may have cost (e^x and the gamma functions at the
  // peak cancel far out).
  return sum - size * 0x1p-58L;
}
// The same term bounded below without the gamma functions, whose logarithms cancel beyond a long
// double's digits where the top parameter dwarfs the index of the peak (a of -1e300 beside x of
// -0.5 puts that index near 7e149): with every factor A + j at least A, every b + j at most b + k
// - 1 and k! at most e k^(k + 1/2) e^-k, the k-th term is at least e^-1 k^(-1/2) (e A X / ((b + k -
// 1) k))^k. For b > 0; minus infinity where neither form has positive terms.
long double hypergLogPositiveTermBound(double a, double b, double x) {
  constexpr long double kNone = -HUGE_VALL;
  if (!(std::isfinite(a) && b > 0 && b < kInf && std::isfinite(x))) return kNone;
  long double top, point, shift;
  if (!hypergPositiveSeries(a, b, x, top, point, shift)) return kNone;
  const long double lb = b, half = (point - lb - 1) / 2;
  const long double k = std::max(1.0L, std::floor(half + std::sqrt(half * half + (top * point - lb))));
  if (!(k < HUGE_VALL)) return kNone;
  const long double perIndex[] = {std::log(top), std::log(point), -std::log(lb + k - 1), -std::log(k), 1};
  long double sum = 0, size = 0;
  for (long double part : perIndex) sum += part, size += std::fabs(part);
  sum *= k, size *= k;
  const long double logK = std::log(k);
  sum += shift - 1 - logK / 2, size += std::fabs(shift) + 1 + logK;
  return sum - size * 0x1p-58L;
}
bool hypergPositiveTermPastTheDoubles(double a, double b, double x) {
  return b > 0 && (hypergLogPositiveTerm(a, b, x) > 712 || hypergLogPositiveTermBound(a, b, x) > 712);
}

// 1F1(a; b; x) for a b so small beside 1 that b + 1 and b + 2 are 1 and 2 (|b| at most 2^-64)
// and |a| past 2^20. The series is 1 + (a x / b) times 2F2(a + 1, 1; b + 1, 2; x), which is
// 1F1(a + 1; 2; x) to some b of itself; the O(b) rest, times a x / b, cancels the 1, and what is
// left waves as e^(x/2) times a few powers of a x. Where a x < 0, |x| at most 2|a|, 1F1(a + 1; 2;
// x) waves too: for a < 0 as e^(x/2) / x (pi kappa)^(-1/2) (kappa/x - 1/4)^(-1/4) cos(Phi),
// kappa = -a, Phi = 2 kappa (theta + sin theta cos theta) - 3pi/4 with sin^2 theta = x / (4
// kappa), from Whittaker's equation w'' = (1/4 - kappa/x) w and the Bessel function J_1 it
// starts as (mpmath agrees to 1e-3 at kappa of 1000 to 1e5); for a > 0 Kummer's transformation
// makes it e^x times the like of 1F1(1 - a; 2; -x), at most e^(x/2) times a few powers of x. So
// the whole is 0 where e^(-|x|/2) (1 + |a x / b|) is far below the doubles (mpmath gives 1.7e-187
// at hyperg(1000.5, 1e-30, -1000.5), a x / b times 1F1(1001.5; 2; -1000.5)), or infinite of the
// sign of a x / b cos(Phi). Where a x > 0, every term of the series or of Kummer's mirror after
// the first has the sign of b, and the whole is infinite of that sign where one passes the
// doubles. False elsewhere, and where cos(Phi) is too near 0 for its sign. Boost's routine does
// not end at some of these, as at hyperg(2147483647.5, 1e-300, -2147483647.5), and gave NaN at
// others.
constexpr double kHypergTinyB = 0x1p-64, kHypergTinyBOrder = 0x1p20;
bool hypergByTinyB(double a, double b, double x, double* out) {
  if (!(b != 0 && std::fabs(b) <= kHypergTinyB && std::fabs(a) >= kHypergTinyBOrder && std::isfinite(a) &&
        std::isfinite(x) && x != 0))
    return false;
  const long double la = a, lx = x, logFactor = std::log(std::fabs(la * lx)) - std::log(std::fabs(static_cast<long double>(b)));
  if ((a > 0) == (x > 0)) {
    if (!(hypergLogPositiveTerm(a, b, x) > 712)) return false;
    *out = b > 0 ? kInf : -kInf;
    return true;
  }
  if (!(std::fabs(x) <= 2 * std::fabs(a))) return false;
  const long double logPowers = 2 * std::log(std::max(std::fabs(la * lx), 1.0L)) + 8;
  if (a > 0) {
    if (!(std::max(logFactor, 0.0L) + lx / 2 + logPowers < -800)) return false;
    *out = 0;
    return true;
  }
  const long double kappa = -la, theta = std::asin(std::sqrt(lx / (4 * kappa)));
  const long double phi = 2 * kappa * (theta + std::sin(theta) * std::cos(theta)) - 0.75L * std::numbers::pi_v<long double>;
  const long double wave = std::cos(phi);
  const long double logSize = logFactor + lx / 2 - std::log(lx) - std::log(std::numbers::pi_v<long double> * kappa) / 2 -
                              std::log(kappa / lx - 0.25L) / 4 + std::log(std::fabs(wave));
  // The rest beside a x / b 1F1(a + 1; 2; x) is far smaller: at most e^(x/2) times those powers.
  if (!(std::fabs(wave) >= 0x1p-20L && logSize > 712 && logSize > lx / 2 + logPowers + 16)) return false;
  *out = ((la * lx / b > 0) == (wave > 0) ? 1.0 : -1.0) * kInf;
  return true;
}

// Whether 1F1(a; b; x) is below the least subnormal by the shape of the function alone, where
// Boost's routine walks a recurrence of some |a| or |b| steps (past 1e9 of them it does not end,
// and nothing can stop it there). Two regions, each with a of 2^20 or more in size, so that a
// factor below 1/2 to that power is nothing:
// - a large and negative, b past 2^20 |a| and x within b/16 of b: the function is there a
//   Laguerre polynomial of huge order (or its continuation between whole a), in size about
//   max(2 |1 - x/b|, sqrt(|a| / b))^|a|, the Hermite limit of those polynomials near x = b;
// - a large and positive, b >= a and x negative with x a / b <= -2^12: 1F1 is the mean of e^(xT)
//   over T of the beta law of parameters a and b - a, whose mean is a / b; at most e^(x a / 2b)
//   where T passes half that mean, and the chance that T falls short of it is exponentially
//   small in a. (Kummer's transformation makes the first region the mirror of part of this.)
constexpr double kHypergVanishingOrder = 0x1p20;
bool hypergBelowTheDoubles(double a, double b, double x) {
  if (!(std::isfinite(a) && std::isfinite(b) && std::isfinite(x))) return false;
  if (a <= -kHypergVanishingOrder && b >= -a * kHypergVanishingOrder)
    return std::fabs(static_cast<long double>(x) - b) <= b / 16.0L;
  if (a >= kHypergVanishingOrder && b >= a && x < 0)
    return static_cast<long double>(x) * a / b <= -0x1p12L;
  return false;
}

// Whether 1F1(a; b; x) is below the least subnormal for a > 0, b >= 1 and x < 0, by Laplace's
// form 1F1(a; b; x) = the mean of 0F1(; b; x T) over T of the gamma law of shape a, and two bounds
// on 0F1(; b; -y) = Gamma(b) y^((1-b)/2) J_(b-1)(2 sqrt(y)): up to the first zero of that J (y up
// to nu^2 / 4 at least, nu = b - 1) it is the product of 1 - 4y / j_k^2 over the zeros j_k, whose
// inverse squares sum to 1 / 4b (Rayleigh), so at most e^(-y/b); beyond, |J| <= 1 bounds it by
// Gamma(b) y^((1-b)/2) at that y0 = nu^2 / 4, some e^(-0.31 nu). So |1F1| is at most (1 - x /
// b)^-a (the mean of e^(x T / b)) plus that times the chance that T passes y0 / |x| (Chernoff's
// bound for the gamma law). Boost's routine gave NaN at hyperg(1e300, 1e297, -3), some e^-3000,
// and at hyperg(1e17, 1e9, -1e17).
bool hypergLaplaceBelowTheDoubles(double a, double b, double x) {
  if (!(a > 0 && a < kInf && b >= 1 && b < kInf && x < 0 && x > -kInf)) return false;
  const long double la = a, lb = b, y = -static_cast<long double>(x), nu = lb - 1;
  // Each logarithm raised by what the rounding of its large parts may have cost.
  const long double nearPart = -la * std::log1p(y / lb) * (1 - 0x1p-58L);
  long double farPart = 0, size = 0;
  if (nu > 0) {
    const long double y0 = nu * nu / 4, lgB = std::lgamma(lb), powerPart = -nu / 2 * std::log(y0);
    farPart = std::min(0.0L, lgB + powerPart);
    size += std::fabs(lgB) + std::fabs(powerPart);
    const long double t0 = y0 / y;
    if (t0 > la) {
      const long double tail = -(t0 - la - la * std::log(t0 / la));
      farPart += tail;
      size += std::fabs(t0) + std::fabs(la) * (1 + std::fabs(std::log(t0 / la)));
    }
  }
  return std::log(2.0L) + std::max(nearPart, farPart + size * 0x1p-58L) < -800;
}

// Whether 1F1(a; b; x) is below the least subnormal between the turning points of its waves,
// for b and -a past 2^20 and x > 0: w = e^(-x/2) x^(b/2) 1F1 solves w'' = (1/4 - kappa/x +
// mu^2/x^2) w to a term in 1/x^2, kappa = b/2 - a, mu = (b - 1)/2, whose right side is negative
// between the roots x- and x+ of x^2 - 4 kappa x + 4 mu^2. Grown from x^mu at 0 to x- by its WKB
// exponent (the integral of the root of that quadratic over 2x, in closed form) and waving
// without growth beyond, 1F1 is there exp(E) in size to a few powers of x:
//   E = x/2 - mu log x - kappa/2 log((kappa + mu) / (kappa - mu)) - mu/2 log(kappa^2 - mu^2)
//       + 2 mu log mu + mu (log 4 - 1),
// some -0.84 b at a = -1.5 b and x = b (mpmath's series gives -0.8411 b there at b of 4000,
// -0.9837 b for -0.9838 b at a = -2.15 b). Boost's routine walks some |a| steps of a recurrence
// there, which from 1e9 does not end, and gave infinities or NaN at fewer.
constexpr double kHypergWavesOrder = 0x1p20;
bool hypergWavesBelowTheDoubles(double a, double b, double x) {
  if (!(a <= -kHypergWavesOrder && b >= kHypergWavesOrder && b < kInf && x > 0 && x < kInf)) return false;
  const long double kappa = b / 2.0L - a, mu = (b - 1.0L) / 2, lx = x;
  const long double root = 2 * std::sqrt((kappa - mu) * (kappa + mu));
  if (!(lx >= 2 * kappa - root && lx <= 2 * kappa + root)) return false;
  const long double exponent = lx / 2 - mu * std::log(lx) - kappa / 2 * std::log((kappa + mu) / (kappa - mu)) -
                               mu / 2 * (std::log(kappa - mu) + std::log(kappa + mu)) + 2 * mu * std::log(mu) +
                               mu * (std::log(4.0L) - 1);
  return exponent < -800 - 8 * std::log(lx + kappa);
}

// 1F1(a; b; x) for b past 2^29, |a| <= 4 and -b <= x <= 0, to its second order in 1/b: with z =
// x / b the terms are (a)_k z^k / k! times b^k / (b)_k = 1 - k (k - 1) / 2b + O(k^4 / b^2), whose
// sums are (1 - z)^-a and a (a + 1) z^2 (1 - z)^(-a-2). The next order is some 3e-18 of the whole
// there (against mpmath at b of 1e5 and 1e6, scaled as 1/b^2), and Boost's own answer is off in
// its ninth digit at z = -1/2. Boost's routine walks a
// recurrence of some b steps at such parameters, which past 1e9 does not end (nothing can stop
// it).
constexpr double kHypergLargeB = 0x1p29;
bool hypergByLargeB(double a, double b, double x, double* out) {
  if (!(std::fabs(a) <= 4 && b >= kHypergLargeB && b < kInf && x <= 0 && x >= -b)) return false;
  // In long double, so that the power of a w near 1 keeps the digits of z.
  const long double z = static_cast<long double>(x) / b, w = 1 - z, la = a;
  *out = static_cast<double>(std::exp(-la * std::log1p(-z)) * (1 - la * (la + 1) * z * z / (2 * b * w * w)));
  return true;
}

// Whether 1F1(a; b; x) rounds to 1 for 0 < |a| <= 2^-80, b >= 1/4 and x <= -1. For a > 0 it is
// the mean of e^(x T) over T of the beta law of parameters a and b - a, so 1 - 1F1 is at most |x|
// d plus the chance that T passes d: at most (2 log(1/d) + 2 / (b - a)) / B(a, b - a) (the
// density below 2 t^-1 / B up to 1/2, (1 - t)^(b-a-1) beyond), and 1 / B(a, b - a) = Gamma(b) /
// (Gamma(a) Gamma(b - a)) is at most 1.13 a max(1, b)^a (Gamma(1 + a) >= 0.885, Wendel's
// inequality). With d = 2^-60 / |x| that is below 2^-58, and 1F1 <= 1. For a < 0, 1F1 - 1 = (a
// / b) times the integral from 0 to x of 1F1(a + 1; b + 1; t), each the mean of e^(t T) over a
// beta law of parameters 1 + a and b - a whose density below 1/2 is at most 2.3 (b + 1) t^-|a|:
// the integral, the mean of min(|x|, 1/T) at most, is below 2.3 (b + 1) (2 + log|x|) + 2, and 1F1
// lies within 2^-66 above 1. Boost's routine gave NaN at hyperg(1e-300, 1e9, -1e17),
// hyperg(-1e-300, 1e9, -1e17) and hyperg(1e-300, 0.5, -1e17).
bool hypergBetaNearOne(double a, double b, double x) {
  return a != 0 && std::fabs(a) <= 0x1p-80 && b >= 0.25 && b < kInf && x <= -1 && x > -kInf;
}

// Whether 1F1(a; b; x) rounds to 1 for a vanishing a (at most 2^-80), a b between -2^52 and
// -2^30 off the poles and x below 2^20 b: far out on the negative axis 1F1 is Gamma(b) /
// Gamma(b - a) (-x)^-a, its series in 1/x each term of which carries a factor a, plus Gamma(b) /
// Gamma(a) e^x (-x)^(a - b), whose e^x outweighs the rest by far. The first differs from 1 by
// about a (psi(b) + log(-x)), below 2^-56 where b is at least 2^-22 from a pole (a double of that
// size is). Boost's routine walks some |b| steps of a recurrence there, which does not end.
bool hypergNearOne(double a, double b, double x) {
  return std::fabs(a) <= 0x1p-80 && b <= -0x1p30 && b > -0x1p52 && b != std::floor(b) &&
         x <= b * 0x1p20 && x > -kInf;
}

// Hankel's expansion of J_nu(w) for large w: J_nu(w) = sqrt(2 / (pi w)) (P cos(w - theta) - Q
// sin(w - theta)), theta = (nu/2 + 1/4) pi, P and Q the even and odd terms of the series in 1/w
// with alternating pairs of signs. False where its terms stop falling before they pass below
// the double's precision (w not large enough beside nu^2).
bool hypergHankelParts(double nu, long double w, long double* p, long double* q) {
  const long double mu = 4.0L * nu * nu;
  long double term = 1, evens = 1, odds = 0;
  for (int k = 1; k < 200; ++k) {
    const long double odd = 2.0L * k - 1, ratio = (mu - odd * odd) / (k * 8.0L * w);
    if (std::fabs(ratio) >= 1) return false;
    term *= ratio;
    switch (k % 4) {
      case 1: odds += term; break;
      case 2: evens -= term; break;
      case 3: odds -= term; break;
      default: evens += term; break;
    }
    if (std::fabs(term) < 0x1p-66L) {
      *p = evens;
      *q = odds;
      return true;
    }
  }
  return false;
}

// 1F1(a; b; x) where |a| is huge beside b and x, and x has the sign of b/2 - a, by Tricomi's
// expansion in Bessel functions: with s = sqrt((b/2 - a) x),
//   1F1(a; b; x) = Gamma(b) e^(x/2) s^(1-b) sum B_n J_(b-1+n)(2s),
// B_0 = 1, B_1 = 0, (n+1) B_(n+1) = (n+b-1) x^2/(4s^2) B_(n-1) - x^2/(4s) B_(n-2): the classical
// coefficients A_n times (x/2s)^n, which keeps them small where A_n grows as a^(n/3). Each J is
// Hankel's expansion, its argument 2s reduced by 2pi in multiple precision (at a of 1e17 and
// x = -1/2, 2s is some 4.5e8 and the function e^(-1/4) cos 2s to first order). The power series
// has terms near e^(2s) there, and Boost's routine does not end. False outside that shape, or
// where either series does not settle.
constexpr double kHypergBesselOrder = 0x1p8, kHypergBesselLargestB = 1024, kHypergBesselLeastS = 2;
bool hypergByBessel(double a, double b, double x, double* out) {
  if (!(std::isfinite(a) && std::isfinite(x) && b > 0 && b <= kHypergBesselLargestB && x != 0 &&
        std::fabs(a) >= kHypergBesselOrder && (a > 0) == (x < 0)))
    return false;
  const long double s2 = (b / 2.0L - a) * static_cast<long double>(x), s = std::sqrt(s2);
  if (!(s >= kHypergBesselLeastS && s < HUGE_VALL)) return false;
  const long double lx = x, near = lx * lx / (4 * s2), far = lx * lx / (4 * s);
  // cos 2s and sin 2s: 2s to 64 bits below its point, then reduced by 2pi.
  int sExponent;
  std::frexp(static_cast<double>(s), &sExponent);
  const mp_bitcnt_t bits = static_cast<mp_bitcnt_t>(sExponent + 130);
  mpf_t w, part;
  mpf_init2(w, bits);
  mpf_init2(part, bits);
  mpf_set_d(w, b / 2);
  mpf_set_d(part, a);
  mpf_sub(w, w, part);
  mpf_set_d(part, x);
  mpf_mul(w, w, part);
  mpf_sqrt(w, w);
  mpf_mul_ui(w, w, 2);
  // 2s itself as two doubles too, for the orders too large for Hankel's expansion.
  const double wHi = mpf_get_d(w);
  mpf_set_d(part, wHi);
  mpf_sub(part, w, part);
  const double wLo = mpf_get_d(part);
  const cephes::TwoDouble phase = reducedByTwoPi(w, bits);
  mpf_clears(w, part, nullptr);
  const long double cosW = std::cos(static_cast<long double>(phase.hi)) * std::cos(static_cast<long double>(phase.lo)) -
                           std::sin(static_cast<long double>(phase.hi)) * std::sin(static_cast<long double>(phase.lo));
  const long double sinW = std::sin(static_cast<long double>(phase.hi)) * std::cos(static_cast<long double>(phase.lo)) +
                           std::cos(static_cast<long double>(phase.hi)) * std::sin(static_cast<long double>(phase.lo));
  long double older = 0, old = 0, coefficient = 1, sum = 0;
  for (int n = 0; n < 80; ++n) {
    if (n > 0) {
      const long double next = ((n - 1 + b - 1.0L) * near * old - far * older) / n;
      older = old;
      old = coefficient;
      coefficient = next;
    }
    const double nu = b - 1 + n;
    long double p, q;
    if (hypergHankelParts(nu, 2 * s, &p, &q)) {
      const double turn = nu / 2 + 0.25;
      const long double cosT = cosPiTurns(turn, kQuietDouble), sinT = sinPiTurns(turn, kQuietDouble);
      const long double cosOmega = cosW * cosT + sinW * sinT, sinOmega = sinW * cosT - cosW * sinT;
      sum += coefficient * (p * cosOmega - q * sinOmega);
    } else {
      // Boost's J at the rounded 2s and its derivative (J_(nu-1) - J_(nu+1)) / 2 for the rest,
      // scaled as the terms above, by sqrt(pi s).
      const double j = boost::math::cyl_bessel_j(nu, wHi, kQuiet);
      const double slope = (boost::math::cyl_bessel_j(nu - 1, wHi, kQuiet) - boost::math::cyl_bessel_j(nu + 1, wHi, kQuiet)) / 2;
      if (!std::isfinite(j) || !std::isfinite(slope)) return false;
      sum += coefficient * std::sqrt(std::numbers::pi_v<long double> * s) * (j + static_cast<long double>(wLo) * slope);
    }
    if (n >= 3 && std::fabs(coefficient) + std::fabs(old) + std::fabs(older) < 0x1p-66L) {
      const long double logScale = std::lgamma(static_cast<long double>(b)) + lx / 2 + (0.5L - b) * std::log(s);
      *out = static_cast<double>(std::exp(logScale) / std::sqrt(std::numbers::pi_v<long double>) * sum);
      return true;
    }
  }
  return false;
}

// Whether 1F1(a; b; x) is below the least subnormal for a past 2^8, 0 < b <= 1024 and -2a <= x < 0,
// beyond the reach of the expansion above: by Kummer's transformation e^x 1F1(b - a; b; -x),
// whose waves run up to 4 (a - b/2), their size there at most e^(x/2) Gamma(b) (kappa |x|)^(1/4 -
// b/2) times (1 + x / 4 kappa)^(-1/4), kappa = a - b/2 (the envelope of Tricomi's J_(b-1) carried
// on by WKB). mpmath's values at a of 500 to 1e4 lie 2 to 7 below its logarithm, and so does the
// bound here, which adds log 4. Boost's routine gave -inf at hyperg(1e9, 0.5, -1e4), some e^-5000.
bool hypergEnvelopeBelowTheDoubles(double a, double b, double x) {
  if (!(a >= kHypergBesselOrder && a < kInf && b > 0 && b <= kHypergBesselLargestB && x < 0 && x >= -2 * a))
    return false;
  const long double kappa = a - b / 2.0L, lx = x;
  const long double bound = std::lgamma(static_cast<long double>(b)) + lx / 2 +
                            (0.25L - b / 2.0L) * std::log(kappa * -lx) + std::log(4.0L);
  return bound < -800;
}

// Whether 1F1(a; b; x) is below the least subnormal in the shape of Tricomi's expansion above for
// b > 2, where its coefficients are small: its sum is then at most twice the largest of its
// Bessel functions, each at most 1, and where the order b - 1 passes their argument 2s they fall
// at every order and J_nu(nu sech t) < e^(nu (tanh t - t)) (Watson). Some e^(-5e7) at
// hyperg(1e17, 1e9, -0.5) and e^(-1.4e4) at hyperg(1e17, 1100, -0.5), where Boost's routine does
// not end.
bool hypergDebyeBelowTheDoubles(double a, double b, double x) {
  if (!(std::isfinite(a) && std::fabs(a) >= kHypergBesselOrder && b > 2 && b < kInf && std::isfinite(x) && x != 0 &&
        (a > 0) == (x < 0)))
    return false;
  const long double s2 = (b / 2.0L - a) * static_cast<long double>(x), s = std::sqrt(s2), lx = x;
  const long double nu = b - 1.0L, argument = 2 * s;
  if (!(argument > 0 && argument < HUGE_VALL && b * lx * lx / (4 * s2) <= 0x1p-8L && lx * lx / (4 * s) <= 0x1p-8L))
    return false;
  const long double t = argument < nu ? std::acosh(nu / argument) : 0, logJ = nu * (std::tanh(t) - t);
  return std::lgamma(static_cast<long double>(b)) + lx / 2 + (1 - b) * std::log(s) + std::log(2.0L) + logJ < -800;
}

// 1F1(a; b; x) by its own series in multiple precision for a past 2^16 beside b past 2^10, and
// -64 <= x < 0 with a x / b down to -2^11: about e^(a x / b) there, its terms waving up to near
// e^|a x / b| before they fall, so some 2 |a x / b| / log 2 bits more than a double's carry the
// sum past that cancellation, over some 6 |a x / b| terms (a few milliseconds at the most). False
// where the sum comes out so small beside the largest term that those bits do not hold it. Boost's
// routine does not end at hyperg(1e10, 1e8, -0.5), and Tricomi's expansion would need Bessel
// functions of orders near their argument.
constexpr double kHypergPrecisionOrder = 0x1p16, kHypergPrecisionLeastB = 0x1p10, kHypergPrecisionPeak = 0x1p11;
bool hypergSumInPrecision(double a, double b, double x, long double peak, double* out);
bool hypergBySeriesInPrecision(double a, double b, double x, double* out) {
  if (!(a >= kHypergPrecisionOrder && a < kInf && b >= kHypergPrecisionLeastB && b < a && x < 0 && x >= -64))
    return false;
  const long double peak = -(a * static_cast<long double>(x) / b);
  if (!(peak <= kHypergPrecisionPeak)) return false;
  return hypergSumInPrecision(a, b, x, peak, out);
}

// The same series where Boost's routine gives NaN with b past 2^10 and |x| at most b/8, |a x / b|
// at most 2^11, of any signs (hyperg(-2147483647.5, 1e17, 1e9) is some e^(a x / b) = 4.7e-10 and
// hyperg(-2147483647.5, 1e17, -2147483647.5) some 1.07e20): past twice |a x / b| the ratio of a
// term to the one before, (a + k) x / ((b + k) (k + 1)), is at most |a x / b| / (k + 1) + |x| / b,
// below 5/8, so the terms fall as they do there.
bool hypergBySeriesWhereBoostFails(double a, double b, double x, double* out) {
  if (!(std::isfinite(a) && b >= kHypergPrecisionLeastB && b < kInf && x != 0 && std::fabs(x) <= b / 8)) return false;
  const long double peak = std::fabs(a * static_cast<long double>(x) / b);
  if (!(peak <= kHypergPrecisionPeak)) return false;
  return hypergSumInPrecision(a, b, x, peak, out);
}

// The series of 1F1(a; b; x) summed in some 2 peak / log 2 bits more than a double's, peak the
// size of the largest ratio |a x / b| that its terms' cancellation can cost, over at most 6 peak +
// 400 terms; false where it does not settle or cancels past those bits.
bool hypergSumInPrecision(double a, double b, double x, long double peak, double* out) {
  const mp_bitcnt_t bits = static_cast<mp_bitcnt_t>(peak * 2 / std::numbers::ln2_v<long double> + 192);
  const long terms = static_cast<long>(peak * 6 + 400);
  mpf_t sum, term, factor;
  mpf_init2(sum, bits);
  mpf_init2(term, bits);
  mpf_init2(factor, bits);
  mpf_set_ui(sum, 1);
  mpf_set_ui(term, 1);
  long largest = 0;  // binary exponent of the largest term
  bool settled = false;
  for (long k = 0; k < terms; ++k) {
    mpf_set_d(factor, a);
    mpf_add_ui(factor, factor, static_cast<unsigned long>(k));
    mpf_mul(term, term, factor);
    mpf_set_d(factor, x);
    mpf_mul(term, term, factor);
    mpf_set_d(factor, b);
    mpf_add_ui(factor, factor, static_cast<unsigned long>(k));
    mpf_div(term, term, factor);
    mpf_div_ui(term, term, static_cast<unsigned long>(k + 1));
    mpf_add(sum, sum, term);
    long termExponent, sumExponent;
    mpf_get_d_2exp(&termExponent, term);
    mpf_get_d_2exp(&sumExponent, sum);
    largest = std::max(largest, termExponent);
    // Past the peak the terms at least halve: one 2^-80 of the sum ends it.
    if (k > 2 * peak + 8 && termExponent < sumExponent - 80) {
      settled = mpf_sgn(sum) != 0 && sumExponent > largest - static_cast<long>(bits) + 80;
      break;
    }
  }
  if (long sumExponent; settled && (mpf_get_d_2exp(&sumExponent, sum), sumExponent > 1024)) {
    *out = mpf_sgn(sum) * kInf;
  } else if (settled) {
    const double hi = mpf_get_d(sum);
    mpf_set_d(factor, hi);
    mpf_sub(sum, sum, factor);
    *out = hi + mpf_get_d(sum);
  }
  mpf_clears(sum, term, factor, nullptr);
  return settled;
}

// Whether 1F1(a; b; x) is -inf for -1 < b < 0 by the series of positive terms of
// hypergLogPositiveTerm: every term after the first has the sign of b there, so the sum is at most 1
// less the peak term (e^x times that for Kummer's form), which lies past the doubles. Boost's
// routine gave NaN at hyperg(1e9, -0.5, 1e17), some -1.5e(4.3e16).
bool hypergNegativeTermPastTheDoubles(double a, double b, double x) {
  return b > -1 && b < 0 && hypergLogPositiveTerm(a, b, x) > 712;
}

// 1F1(a; b; x) past the doubles for b < -1 off the poles, b = -n - f with n whole and 0 < f < 1, by
// its series where a, x > 0 or -1 < a < 0 < x (else e^x times that of Kummer's 1F1(b - a; b; -x)
// where x < 0 and b - a is so). Past the n-th its terms t_k = (a)_k x^k / ((b)_k k!) all have the
// sign of (b)_(n+1), (-1)^(n+1), times that of a,
// |(b)_k| = Gamma(n + 1 + f) Gamma(k - n - f) / (Gamma(f) Gamma(1 - f)) there, so that part is at
// least its term at the peak, where the next ratio falls to 1. Before it |(b)_k| is at least n! /
// (n - k)!, and |t_k| at most (a)_k / k! (at most 1 for a <= 1, else at most (a)_n / n!) times x^k
// (n - k)! / n!, whose logarithm is convex in k (the factors x / (n - j) grow), so at most 1 or
// x^n / n!: the n + 1 terms there add to at most n + 1 times those. Where the peak term passes the
// doubles and the rest lies below e^-1 of it, the whole is infinite of that sign. mpmath's series
// gives 0.8165 at 1F1(0.5; -2000.5; 1000), whose terms past the 2000th, of one sign, add to some
// -1.4e700 (the series in 2500 digits; and 2.3e696 at 1F1(-0.5; -2000.5; 1000), where mpmath gives
// 1.22); so hyperg(0.5, -2147483647.5, 1e9), where Boost's routine gave NaN, is inf, and
// hyperg(-0.5, -2147483647.5, 1e9) -inf.
bool hypergSignedTailPastTheDoubles(double a, double b, double x, double* out) {
  if (!(b < -1 && b > -0x1p52 && !isPoleOfGamma(b) && std::isfinite(a) && std::isfinite(x) && x != 0)) return false;
  long double top, point, shift;
  // For -1 < top < 0, |(top)_k| / k! is at most 1 as for 0 < top <= 1, and every term past the
  // first has the sign of top.
  const auto takes = [](long double t) { return t > 0 || (t > -1 && t < 0); };
  if (takes(a) && x > 0) {
    top = a, point = x, shift = 0;
  } else if (x < 0 && takes(b - static_cast<long double>(a))) {
    top = b - static_cast<long double>(a), point = -static_cast<long double>(x), shift = x;
  } else {
    return false;
  }
  const long double lb = b, n = std::floor(-lb), f = -lb - n;
  if (!(f > 0 && f < 1)) return false;
  const long double half = (point - lb - 1) / 2;
  const long double k = std::fmax(n + 1, std::floor(half + std::sqrt(half * half + (top * point - lb))));
  if (!(k < 0x1p62L)) return false;
  const long double peakParts[] = {std::lgamma(top + k), -std::lgamma(top), k * std::log(point), -std::lgamma(k + 1),
                                   -std::lgamma(n + 1 + f), std::lgamma(f), -std::lgamma(k - n - f), std::lgamma(1 - f),
                                   shift};
  long double peak = 0, peakSize = 0;
  for (long double part : peakParts) peak += part, peakSize += std::fabs(part);
  peak -= peakSize * 0x1p-58L;
  const long double lgN = std::lgamma(n + 1);
  const long double rising = top > 1 ? std::fmax(0.0L, std::lgamma(top + n) - std::lgamma(top) - lgN) : 0;
  const long double falling = std::fmax(0.0L, n * std::log(point) - lgN);
  const long double headParts[] = {rising, falling, std::log(n + 1), shift};
  long double head = 0, headSize = 0;
  for (long double part : headParts) head += part, headSize += std::fabs(part);
  head += (headSize + std::fabs(std::lgamma(top + n)) + std::fabs(std::lgamma(top)) + 2 * std::fabs(lgN)) * 0x1p-58L;
  if (!(peak > 713 && head < peak - 1)) return false;
  *out = (hypergWholeIsOdd(n) == (top > 0)) ? kInf : -kInf;
  return true;
}

// Whether 1F1(a; b; x) rounds to 1 for 0 < |a| <= 2^-80, -3/4 <= b < 0 and x <= -1, from b' = b + 1
// and b' + 1 (both at least 1/4, where hypergBetaNearOne's bounds hold) by the recurrence in b,
//   b' (b' - 1) M(a, b' - 1, x) + b' (1 - b' - x) M(a, b', x) + x (b' - a) M(a, b' + 1, x) = 0:
// with M(a, beta, x) = 1 + e each, M(a, b, x) = 1 + a x / D - (b' (1 - b' - x) e0 + x (b' - a) e1) / D,
// D = b' (b' - 1). For a > 0, 0 <= -e <= |x| d + (2 log(1/d) + 2 / (beta - a)) 1.14 a (the chance
// that the beta law passes d), with d = 2^-70 |D| / (|x| (1 + |x|)); for a < 0, 0 <= e <= (|a| /
// beta) (2.3 (beta + 1) (2 + log|x|) + 2). Where the whole lies within 2^-56 of 1 it rounds to 1.
// Boost's routine gave NaN at hyperg(1e-300, -0.5, -1e17), mpmath's 1.
bool hypergNearOneByRecurrence(double a, double b, double x) {
  if (!(a != 0 && std::fabs(a) <= 0x1p-80 && b >= -0.75 && b < 0 && x <= -1 && x > -kInf)) return false;
  const long double la = a, lb = b, y = -static_cast<long double>(x), near = lb + 1;
  if (near - 1 != lb) return false;  // b + 1 held exactly
  const long double d = near * (1 - near);  // |D|
  const auto deviation = [&](long double beta) {
    if (la < 0) return -la / beta * (2.3L * (beta + 1) * (2 + std::log(y)) + 2);
    const long double spread = 0x1p-70L * d / (y * (1 + y));
    return y * spread + (2 * -std::log(spread) + 2 / (beta - la)) * 1.14L * la;
  };
  const long double e = std::fmax(deviation(near), deviation(near + 1));
  const long double bound = std::fabs(la) * y / d + (near * (1 - near + y) + y * (near + std::fabs(la))) * e / d;
  return bound * (1 + 0x1p-50L) < 0x1p-56L;
}

// Boost's series for large |x| keeps its prefix's scale - x itself, (a - b) ln x, ln Gamma(b)
// and ln Gamma(a), each cut to an int - as a sum in one int, to which its caller adds x cut to
// an int after Kummer's transformation; where a partial sum leaves the int's range it overflows
// and the answer is meaningless. Such points go to the routes after it, as if it had answered
// NaN. The parts are added here as it adds them, in 64 bits, for the two ways into that series.
bool hypergBoostScaleOverflows(double a, double b, double x) {
  constexpr int64_t kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();
  auto cut = [&](long double t) -> int64_t {
    if (t >= kMost) return kMost;
    if (t <= kLeast) return kLeast;
    return static_cast<int64_t>(t);
  };
  auto outside = [&](int64_t s) { return s < kLeast || s > kMost; };
  // Whether the series is taken at (A, B, Z); then *scale is its parts' sum from 0 and *over
  // whether a partial sum left the range.
  auto seriesParts = [&](long double A, long double B, long double Z, int64_t* scale, bool* over) {
    if (!boost::math::detail::hypergeometric_1F1_asym_region<long double>(A, B, Z, kQuiet)) return false;
    *scale = 0;
    *over = false;
    if (Z < 0) {
      A = B - A;
      Z = -Z;
    } else {
      *scale += cut(Z);
    }
    if (std::fabs(A) >= 10 || std::fabs(B) >= 10) {
      const int64_t parts[] = {cut(std::log(Z) * (A - B)), cut(std::lgamma(B)), -cut(std::lgamma(A))};
      for (const int64_t part : parts) *over = *over || outside(*scale += part);
    }
    return true;
  };
  int64_t scale;
  bool over;
  if (seriesParts(a, b, x, &scale, &over) && over) return true;
  return x < 0 && seriesParts(static_cast<long double>(b) - a, b, -static_cast<long double>(x), &scale, &over) &&
         (over || outside(scale + cut(x)));
}

// Boost's recurrences for a below -1 count their steps in an int: -a, and x - b, each cut to an
// int and 2 added. Past the int's range the count wraps, its own check against the series' limit
// of steps passes, and the recurrence ran on for good: hyperg(-2147483647.5, 8.08e-28,
// 2147483647.5) never came back and Ctrl-C could not reach it. Such points go to the routes after
// it, as if it had answered NaN.
bool hypergBoostStepsOverflow(double a, double b, double x) {
  constexpr long double kMost = std::numeric_limits<int>::max() - 2;
  // A whole a is a polynomial, which Boost sums before any recurrence.
  return a < -1 && a != std::floor(a) &&
         (-static_cast<long double>(a) >= kMost || static_cast<long double>(x) - b >= kMost);
}

// 1F1(a; b; x) for a = -b with 0 < |b| <= 2^-200: the ratio (a)_k / (b)_k of each term after the
// first is -(1 - b) (2 - b) ... (k - 1 - b) / ((1 + b) ... (k - 1 + b)), -1 to within some 2 |b| (1 +
// log k), so the series is 1 - (e^x - 1) to that part of its terms; for x < 0 Kummer's e^x 1F1(2b;
// b; -x) = e^x (1 + 2 (e^-x - 1)) to the like part, whose terms have all one sign. Either way 2 -
// e^x, within some 2^-190 of itself (at least 2^-56 of 2 where x lies next to log 2). Boost's
// routine gave NaN at hyperg(1e-300, -1e-300, -1e17), mpmath's 2. Next to log 2 the difference
// is -2 expm1(x - log 2), with log 2 in two parts so that x - log 2 keeps its digits.
bool hypergOppositeTinyPair(double a, double b, double x, double* out) {
  if (!(b != 0 && a == -b && std::fabs(b) <= 0x1p-200 && std::isfinite(x))) return false;
  constexpr double kLog2High = 0x1.62e42fefa39efp-1, kLog2Low = 0x1.abc9e3b39803fp-56;
  if (x >= 0.375 && x <= 1.375) {
    // x - kLog2High is exact there (the two within a factor of 2).
    const long double near = static_cast<long double>(x - kLog2High) - kLog2Low;
    *out = static_cast<double>(-2 * std::expm1(near));
  } else {
    *out = static_cast<double>(2 - std::exp(static_cast<long double>(x)));
  }
  return true;
}

// Whether 1F1(a; b; x) rounds to 1 for a vanishing a (0 < |a| <= 2^-80), b below 1/4 and at least
// 2^-20 from every pole, |b| at most 2^30, and x far out on the negative axis: there 1F1 is Gamma(b)
// / Gamma(b - a) (-x)^-a times its series in 1/x, each term after the first of which carries a
// factor a, plus Gamma(b) / Gamma(a) e^x (-x)^(a - b), which e^x puts below e^-800. The first
// differs from 1 by about a (psi(b) + log(-x)), below 2^-56 here. Boost's routine gave NaN at
// hyperg(1e-300, -0.5, -1e300), mpmath's 1 (hypergBetaNearOne takes b >= 1/4, and
// hypergNearOneByRecurrence x whose size does not swamp a's smallness in its bound).
bool hypergNearOneFarOut(double a, double b, double x) {
  if (!(a != 0 && std::fabs(a) <= 0x1p-80 && b < 0.25 && b >= -0x1p30 && x < 0 && x > -kInf)) return false;
  const long double la = a, lb = b, y = -static_cast<long double>(x);
  // The distance from the nearest pole, the whole number nearest b (0 for 0 < b < 1/4).
  const long double distance = std::fabs(lb - std::nearbyint(lb));
  if (!(distance >= 0x1p-20L)) return false;
  // The series in 1/x within a quarter of its first term, and e^x past the exponential form.
  if (!(16 * (std::fabs(la) + 1) * (std::fabs(1 + la - lb) + 1) <= y)) return false;
  const long double lgB = std::lgamma(lb);
  const long double exponential = lgB + std::log(1.2L * std::fabs(la)) - y + (std::fabs(la) + std::fabs(lb)) * std::log(y);
  if (!(exponential + (std::fabs(lgB) + y) * 0x1p-58L < -800)) return false;
  // Gamma(b) / Gamma(b - a) = 1 + a psi(b - t a) for some 0 <= t <= 1, |psi| there at most |psi(b)|
  // + 2 / distance^2 |a|; (-x)^-a within 2 |a| log y of 1; the series' rest within 2 |a| (|1 + a -
  // b| + 1) / y.
  const long double psi = std::fabs(boost::math::digamma(lb, kQuiet)) + 2 * std::fabs(la) / (distance * distance);
  const long double deviation = std::fabs(la) * (psi + 2 * std::log(y) + 2 * (std::fabs(1 + la - lb) + 1) / y);
  return deviation * 4 < 0x1p-56L;
}

// 1F1(a; b; x) past the doubles for -1 < a < 0, b > 0 and x > 0, where every term of the series
// after the first, (a)_k x^k / ((b)_k k!), is negative (a the only negative factor), so the whole is
// at most 1 less the term at the peak, where the ratio (a + k) x / ((b + k) (k + 1)) falls to 1; the
// same for e^x 1F1(b - a; b; -x) (Kummer's transformation) where -1 < b - a < 0 and x < 0. Boost's
// routine gave NaN at hyperg(-0.5, 2^53, 1e17), some -e^(7e16).
bool hypergNegativeTopPastTheDoubles(double a, double b, double x) {
  if (!(b > 0 && b < kInf && std::isfinite(a) && std::isfinite(x))) return false;
  long double top, point, shift;
  if (a > -1 && a < 0 && x > 0) {
    top = a, point = x, shift = 0;
  } else if (x < 0 && b - static_cast<long double>(a) > -1 && b - static_cast<long double>(a) < 0) {
    top = b - static_cast<long double>(a), point = -static_cast<long double>(x), shift = x;
  } else {
    return false;
  }
  const long double lb = b, half = (point - lb - 1) / 2;
  // Any term bounds the sum; the one nearest the peak bounds it best.
  const long double k = std::max(1.0L, std::floor(half + std::sqrt(std::max(0.0L, half * half + top * point - lb))));
  if (!(k < 0x1p62L)) return false;
  const long double parts[] = {shift, std::lgamma(top + k), -std::lgamma(top), k * std::log(point),
                               -std::lgamma(lb + k), std::lgamma(lb), -std::lgamma(k + 1)};
  long double sum = 0, size = 0;
  for (long double part : parts) sum += part, size += std::fabs(part);
  return sum - size * 0x1p-58L > 712;
}

// Whether 1F1(a; b; x) is below the least subnormal for a past 2^20, |b| at most 1 off its poles
// and x far out on the negative axis, -x at least 64 (K + 1), K the larger of a and 1 + a - b:
// there 1F1 is Gamma(b) / Gamma(b - a) (-x)^-a times the series of (a)_k (1 + a - b)_k / (k!
// (-x)^k), whose terms up to the K-th are at most c^k / k!, c = (a + K) (1 + a - b + K) / -x, and
// past it fall by 4 (k + 1) / -x a step at most, so that it is at most e^(c + 1); plus Gamma(b) /
// Gamma(a) e^x (-x)^(a - b). With |1 / Gamma(b - a)| at most Gamma(1 + a - b) / pi (reflection) the
// first is some (2a / -x)^a in size, the second smaller still. Boost's routine gave NaN at
// hyperg(1e9, 0.5, -1e17), mpmath's 3.9e(-8.4e9), and with b of -0.5 or +-1e-300.
bool hypergAlgebraicBelowTheDoubles(double a, double b, double x) {
  if (!(a >= 0x1p20 && a < kInf && std::fabs(b) <= 1 && !isPoleOfGamma(b) && x < 0 && x > -kInf)) return false;
  const long double la = a, lb = b, y = -static_cast<long double>(x), second = 1 + la - lb;
  const long double most = std::max(la, second);
  if (!(y >= 64 * (most + 1))) return false;
  const long double c = (la + most) * (second + most) / y;
  const long double logY = std::log(y), lgB = std::lgamma(lb);
  const long double algebraic[] = {lgB, std::lgamma(second), -std::log(std::numbers::pi_v<long double>), -la * logY,
                                   c + 1};
  const long double exponential[] = {lgB, -std::lgamma(la), -y, (la - lb) * logY};
  const auto below = [](const auto& parts) {
    long double sum = 0, size = 0;
    for (long double part : parts) sum += part, size += std::fabs(part);
    return sum + size * 0x1p-58L < -801;
  };
  return below(algebraic) && below(exponential);
}

// Whether 1F1(a; b; x) is past the doubles far out on the positive axis for a below 0 off its poles,
// |b| at most 1 off its poles and x at least 64 (K + 1), K the larger of 1 - a and b - a: there 1F1
// is Gamma(b) / Gamma(a) e^x x^(a - b) times the series of (1 - a)_k (b - a)_k / (k! x^k), every
// term positive, so at least 1; plus Gamma(b) / Gamma(b - a) (-x)^-a times the series of (a)_k (1
// + a - b)_k / (k! (-x)^k), at most e^(c + 1) in size with c as in hypergAlgebraicBelowTheDoubles.
// Where the first passes the doubles and the second lies below it, the whole is infinite of the
// first's sign. Boost's routine gave NaN at hyperg(-2147483647.5, 1e-300, 1e17), mpmath's
// 3.3e(4.3e16).
bool hypergExponentialPastTheDoubles(double a, double b, double x, double* out) {
  if (!(a < 0 && a > -kInf && !isPoleOfGamma(a) && std::fabs(b) <= 1 && !isPoleOfGamma(b) && x > 0 && x < kInf))
    return false;
  const long double la = a, lb = b, lx = x, lift = 1 - la, gap = lb - la, second = 1 + la - lb;
  const long double most = std::max(lift, gap);
  if (!(gap > 0 && lx >= 64 * (most + 1))) return false;
  const long double logX = std::log(lx), lgB = std::lgamma(lb);
  const long double algebraicMost = std::max(-la, std::fabs(second));
  const long double c = (-la + algebraicMost) * (std::fabs(second) + algebraicMost) / lx;
  const long double leadParts[] = {lgB, -std::lgamma(la), lx, (la - lb) * logX};
  const long double otherParts[] = {lgB, -std::lgamma(gap), -la * logX, c + 1};
  long double lead = 0, leadSize = 0, other = 0, otherSize = 0;
  for (long double part : leadParts) lead += part, leadSize += std::fabs(part);
  for (long double part : otherParts) other += part, otherSize += std::fabs(part);
  lead -= leadSize * 0x1p-58L;
  other += otherSize * 0x1p-58L;
  if (!(lead > 712 && other < lead - 1)) return false;
  *out = gammaSign(b) * gammaSign(a) * kInf;
  return true;
}

// Boost's map of where the recurrences for b < 0 are stable indexes before its first row where a is
// that row's own a, 1e-300, and b lies within the map's range of b (the read far outside its table
// ended the program at hyperg(1e-300, -47.8, 2.2e292)). The next double up, some 2e-316 away,
// steps past that row and moves the function by that part of a: nothing a double shows where 1F1 -
// 1 is of a's own size.
double hypergBoostArgumentA(double a, double b) {
  constexpr double kLeastMappedA = 1e-300, kLeastMappedB = -1000000.1, kMostMappedB = -1.0737419313741825;
  if (a == kLeastMappedA && b >= kLeastMappedB && b <= kMostMappedB) return std::nextafter(a, kInf);
  return a;
}

}  // namespace

double hyperg(double a, double b, double x) {
  if (std::isinf(x)) {
    if (std::isnan(a) || std::isnan(b)) return kNaN;
    const double limit = hypergAtInfinity(a, b, x);
    if (limit == limit) return limit;
  }
  if (hypergPastTheDoubles(a, b, x)) return kInf;
  if (const double far = hypergFarOutOverflow(a, b, x); far != 0) return far;
  if (const double far = hypergPolynomialFarOut(a, b, x); far != 0) return far;
  if (hypergBelowTheDoubles(a, b, x)) return 0.0;
  if (hypergLaplaceBelowTheDoubles(a, b, x)) return 0.0;
  if (hypergWavesBelowTheDoubles(a, b, x)) return 0.0;
  if (hypergPositiveTermPastTheDoubles(a, b, x)) return kInf;
  if (double byTinyB; hypergByTinyB(a, b, x, &byTinyB)) return byTinyB;
  if (hypergNearOne(a, b, x)) return 1.0;
  if (double byLargeB; hypergByLargeB(a, b, x, &byLargeB)) return byLargeB;
  if (double byBessel; hypergByBessel(a, b, x, &byBessel)) return byBessel;
  if (hypergEnvelopeBelowTheDoubles(a, b, x)) return 0.0;
  if (hypergDebyeBelowTheDoubles(a, b, x)) return 0.0;
  if (double bySeries; hypergBySeriesInPrecision(a, b, x, &bySeries)) return bySeries;
  const double byBoost = hypergBoostScaleOverflows(a, b, x) || hypergBoostStepsOverflow(a, b, x)
                             ? kNaN
                             : guarded([&] {
                                 return boost::math::hypergeometric_1F1(hypergBoostArgumentA(a, b), b, x, kQuiet);
                               });
  if (!std::isnan(byBoost)) return byBoost;
  if (double bySeries; hypergBySeriesWhereBoostFails(a, b, x, &bySeries)) return bySeries;
  if (hypergBetaNearOne(a, b, x) || hypergNearOneByRecurrence(a, b, x)) return 1.0;
  if (hypergNegativeTermPastTheDoubles(a, b, x)) return -kInf;
  if (double past; hypergSignedTailPastTheDoubles(a, b, x, &past)) return past;
  if (double farOut; hypergFarOutWhereBoostFails(a, b, x, &farOut)) return farOut;
  if (double farOut; hypergFarOutByWatson(a, b, x, &farOut)) return farOut;
  if (double pair; hypergOppositeTinyPair(a, b, x, &pair)) return pair;
  if (hypergNearOneFarOut(a, b, x)) return 1.0;
  if (hypergNegativeTopPastTheDoubles(a, b, x)) return -kInf;
  if (hypergAlgebraicBelowTheDoubles(a, b, x)) return 0.0;
  if (double past; hypergExponentialPastTheDoubles(a, b, x, &past)) return past;
  return byBoost;
}

namespace {
// Where the routes of hyp2f1Kept give NaN at a point that has a value, as their gamma factors or
// series overflow at huge parameters: the large-parameter forms, each NaN where it cannot vouch
// for its answer.
double hyp2f1PastTheRoutes(double a, double b, double c, double x) {
  if (std::isnan(a + b + c + x) || std::isinf(a + b + c) || !(x <= 1) || x == -kInf) return kNaN;
  if (x == 1) return c - a - b > 0 ? large::hyp2f1AtOne(a, b, c) : kNaN;
  if (double byC = large::hyp2f1LargeC(a, b, c, x); !std::isnan(byC)) return byC;
  if (x >= 0) return kNaN;
  if (double reciprocal = large::hyp2f1Reciprocal(a, b, c, x); !std::isnan(reciprocal)) return reciprocal;
  if (double pfaff = large::hyp2f1PfaffSeries(a, b, c, x); !std::isnan(pfaff)) return pfaff;
  if (double logarithmic = large::hyp2f1LogarithmicReciprocal(a, b, c, x); !std::isnan(logarithmic))
    return logarithmic;
  if (double longSeries = large::hyp2f1LongSeries(a, b, c, x); !std::isnan(longSeries)) return longSeries;
  if (double inPrecision = large::hyp2f1SeriesInPrecision(a, b, c, x); !std::isnan(inPrecision)) return inPrecision;
  return large::hyp2f1EulerBelowTheDoubles(a, b, c, x) || large::hyp2f1EqualParametersBelowTheDoubles(a, b, c, x) ? 0.0
                                                                                                           : kNaN;
}
}  // namespace

void hyp2f1Map(double a, double b, double c, const double* x, double* out, size_t n) {
  Hyp2f1Kept direct, pfaff;
  for (size_t k = 0; k < n; ++k) {
    out[k] = hyp2f1Kept(a, b, c, x[k], &direct, &pfaff);
    // Where a parameter equals c the function is (1 - x)^-(the other), which the routes above
    // lose to an overflow of their factors at huge parameters and arguments.
    if (std::isnan(out[k]) && (a == c || b == c) && x[k] < 1 && !std::isnan(a + b + c + x[k]))
      out[k] = std::pow(1 - x[k], -(a == c ? b : a));
    if (std::isnan(out[k])) out[k] = hyp2f1PastTheRoutes(a, b, c, x[k]);
  }
}

double ei(double x) {
  if (x == 0) return -kInf;
  return guarded([&] { return boost::math::expint(x, kQuiet); });
}
double psi(double x) { return guarded([&] { return boost::math::digamma(x, kQuiet); }); }
double rgamma(double x) {
  if (std::isnan(x)) return kNaN;
  if (isNonPositiveWhole(x) || x == kInf) return 0.0;
  // Past Γ's overflow 1/Γ is subnormal for a while: from its logarithm, to its last digits.
  if (x > 171.5) return std::exp(-guarded([&] { return boost::math::lgamma(x, kQuiet); }));
  return 1.0 / boostGammaQuiet(x);
}

double spence(double x) {
  if (std::isnan(x) || x < 0) return kNaN;
  if (x == 0) return kPi2Over6;
  if (x == 1) return 0.0;
  // Li2(1 - x) taken through x itself where 1 - x would lose x's digits.
  if (x < 0.5) return kPi2Over6 - std::log(x) * std::log1p(-x) - dilog(x);
  return dilog(1 - x);
}

// Past this many terms of the direct sum a negative q is reflected onto positive ones.
constexpr double kLongestZetaWalk = 1e6;

// Euler-Maclaurin: the first terms summed until the base reaches a size where the tail's
// derivative series falls fast.
double zeta(double x, double q) {
  if (std::isnan(x) || std::isnan(q)) return kNaN;
  if (x == 1) return kInf;
  if (x < 1) return kNaN;
  if (q <= 0) {
    if (isWhole(q)) return kInf;
    if (!isWhole(x)) return kNaN;  // a negative base to a fractional power
  }
  if (std::isinf(q)) return 0.0;
  if (std::isinf(x)) return q > 1 ? 0.0 : q == 1 ? 1.0 : kNaN;
  if (q < -kLongestZetaWalk) {
    // The walk up to the base would take -q steps: the negative bases of a whole power are
    // the positive ones from 1 - r to -q with the sign (-1)^x, r = q mod 1.
    double r = q - std::floor(q);
    double negative = zeta(x, 1 - r) - zeta(x, 1 - q);
    return zeta(x, r) + (std::fmod(x, 2.0) == 0 ? negative : -negative);
  }
  double base = std::fmax(10.0, std::fmin(x, 1e7));
  double sum = 0.0, a = q;
  while (a < base) {
    double t = std::pow(a, -x);
    sum += t;
    if (a > 0 && std::fabs(t) <= kEps * std::fabs(sum)) return sum;
    a += 1;
  }
  sum += std::pow(a, 1 - x) / (x - 1) + 0.5 * std::pow(a, -x);
  const double* bf = bernoulliOverFactorial();
  double fac = x * std::pow(a, -x - 1), a2 = a * a;
  for (int j = 1; j <= 30; ++j) {
    double t = bf[j] * fac;
    sum += t;
    if (std::fabs(t) <= kEps * std::fabs(sum)) break;
    fac *= (x + 2 * j - 1) * (x + 2 * j) / a2;
  }
  return sum;
}

double zetac(double x) {
  if (std::isnan(x)) return kNaN;
  if (x == 1) return kInf;
  if (x > 1) return zeta(x, 2);  // ζ(x) - 1 without the cancellation
  // The negative even integers are zeros of ζ; the library's integer path would negate
  // INT_MIN for the lowest of them.
  if (x < 0 && std::fmod(x, 2.0) == 0) return -1;
  // At the odd ones, zeta(1 - 2k) = -B(2k) / 2k, past the doubles from k = 131 (x = -261) with the
  // sign (-1)^k; the library's integer path would overflow forming 1 - x at x = -2^31 + 1.
  if (x < -261 && isWhole(x)) return std::fmod((1 - x) / 2, 2.0) == 0 ? kInf : -kInf;
  return guarded([&] { return boost::math::zeta(x, kQuiet); }) - 1;
}

double ndtri(double y) {
  if (std::isnan(y) || y < 0 || y > 1) return kNaN;
  if (y == 0) return -kInf;
  if (y == 1) return kInf;
  return -kSqrt2 * guarded([&] { return boost::math::erfc_inv(2 * y, kQuiet); });
}
double erf(double x) { return guarded([&] { return boost::math::erf(x, kQuiet); }); }
double erfc(double x) { return guarded([&] { return boost::math::erfc(x, kQuiet); }); }

int airy(double x, double* ai, double* aip, double* bi, double* bip) {
  // The limits at the ends, where Boost's series would run long; the derivatives oscillate
  // without bound towards -infinity.
  if (std::isnan(x) || std::isinf(x)) {
    bool up = x == kInf;
    *ai = std::isnan(x) ? kNaN : 0.0;
    *aip = up ? 0.0 : kNaN;
    *bi = std::isnan(x) ? kNaN : up ? kInf : 0.0;
    *bip = up ? kInf : kNaN;
    return 0;
  }
  if (std::fabs(x) < kAiryMaclaurinBelow) {
    airyNearZero(x, ai, aip, bi, bip);
    return 0;
  }
  if (x < kAiryOscillatingBelow) {
    airyOscillating(x, ai, aip, bi, bip);
    return 0;
  }
  *ai = guarded([&] { return boost::math::airy_ai(x, kQuiet); });
  *aip = guarded([&] { return boost::math::airy_ai_prime(x, kQuiet); });
  *bi = guarded([&] { return boost::math::airy_bi(x, kQuiet); });
  *bip = guarded([&] { return boost::math::airy_bi_prime(x, kQuiet); });
  return 0;
}

// Power series for small arguments, Lentz's continued fraction of the complementary error
// function along the diagonal beyond.
int fresnl(double x, double* s, double* c) {
  double ax = std::fabs(x);
  if (std::isnan(x)) {
    *s = *c = kNaN;
    return 0;
  }
  double ss, cc;
  if (ax > 1e150) {
    ss = cc = 0.5;  // the remainder is below 1/(π x)
  } else if (ax < 1e-150) {
    ss = 0;
    cc = ax;
  } else if (ax <= 1.5) {
    double sum = 0, sums = 0, sumc = ax, sign = 1, fact = kHalfPi * ax * ax, term = ax;
    bool odd = true;
    double n = 3;
    for (int k = 1; k < 100; ++k) {
      term *= fact / k;
      sum += sign * term / n;
      double test = std::fabs(sum) * kEps;
      if (odd) {
        sign = -sign;
        sums = sum;
        sum = sumc;
      } else {
        sumc = sum;
        sum = sums;
      }
      if (term < test) break;
      odd = !odd;
      n += 2;
    }
    ss = sums;
    cc = sumc;
  } else {
    double pix2 = std::numbers::pi * ax * ax;
    // The k-th partial numerator is -n(n + 1) for the odd n = 2k - 3.
    std::complex<double> h = continuedFraction({1.0, -pix2}, 4.0, [](int k) {
      double n = 2.0 * k - 3;
      return -n * (n + 1);
    });
    h *= std::complex<double>(ax, -ax);
    std::complex<double> cs = std::complex<double>(0.5, 0.5) *
                              (1.0 - std::complex<double>(std::cos(0.5 * pix2), std::sin(0.5 * pix2)) * h);
    cc = cs.real();
    ss = cs.imag();
  }
  *s = x < 0 ? -ss : ss;
  *c = x < 0 ? -cc : cc;
  return 0;
}

// Power series up to 2, the continued fraction of E1(ix) beyond.
int sici(double x, double* si, double* ci) {
  double t = std::fabs(x), s, c;
  if (std::isnan(x)) {
    *si = *ci = kNaN;
    return 0;
  }
  if (t == 0) {
    *si = x;
    *ci = -kInf;
    return 0;
  }
  if (std::isinf(t)) {
    s = kHalfPi;
    c = 0;
  } else if (t > 2) {
    std::complex<double> h = continuedFraction({1.0, t}, 2.0, [](int k) {
      return -static_cast<double>(k - 1) * (k - 1);
    });
    h = std::complex<double>(std::cos(t), -std::sin(t)) * h;
    c = -h.real();
    s = kHalfPi + h.imag();
  } else {
    double sum = 0, sums = 0, sumc = 0, sign = 1, fact = 1;
    bool odd = true;
    for (int k = 1; k < 100; ++k) {
      fact *= t / k;
      double term = fact / k;
      sum += sign * term;
      double err = term / std::fabs(sum);
      if (odd) {
        sign = -sign;
        sums = sum;
        sum = sumc;
      } else {
        sumc = sum;
        sum = sums;
      }
      if (err < kEps) break;
      odd = !odd;
    }
    s = sums;
    c = sumc + std::log(t) + kEuler;
  }
  *si = x < 0 ? -s : s;
  *ci = c;
  return 0;
}

// The series has only positive terms, so it serves wherever Ei's cancellation would hurt.
int shichi(double x, double* shi, double* chi) {
  double t = std::fabs(x), sh, ch;
  if (std::isnan(x)) {
    *shi = *chi = kNaN;
    return 0;
  }
  if (t == 0) {
    *shi = x;
    *chi = -kInf;
    return 0;
  }
  if (t <= 40) {
    double fact = 1, shs = 0, chs = 0;
    for (int n = 1; n < 1000; ++n) {
      fact *= t / n;
      double term = fact / n;
      if (n & 1) shs += term;
      else chs += term;
      if (term <= kEps * (shs + chs)) break;
    }
    sh = shs;
    ch = kEuler + std::log(t) + chs;
  } else {
    double eip = ei(t), e1 = -ei(-t);
    sh = 0.5 * (eip + e1);
    ch = 0.5 * (eip - e1);
  }
  *shi = x < 0 ? -sh : sh;
  *chi = ch;
  return 0;
}

}  // namespace cephes
