// Gauss's 2F1 where its parameters are too large for the general routes: the gamma factors of
// its connection formulas as logarithms of ratios, each ratio of two gamma functions whose
// arguments differ by a known amount formed by Stirling's series of the difference, and the sines
// of reflected arguments from the sines and cosines of the parameters themselves, so that a
// parameter past 2^53 (where c - a is rounded to a whole number) keeps its fraction there.
#include "kernels/special/cephes_large.h"
#include "kernels/special/cephes.h"
#include "kernels/special/pi_turns.h"
#include "core/exits.h"
#include <gmp.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace {

constexpr double kHypNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHypEps = 1.1102230246251565e-16;
constexpr long double kHypLongEps = 5.421010862427522170e-20L;  // 2^-64
constexpr double kHypLogPi = 1.1447298858494002;
// A term or a factor whose logarithm is known to within this is kept; past it the answer would
// carry fewer than about twelve digits, and the route gives way (NaN) unless it lies past the
// doubles' range either way.
constexpr double kHypLogTolerance = 1e-12;
// The radius about b of the circle on which the logarithmic case is bounded, and the logarithm
// below which that bound makes the answer 0: the least subnormal is e^-744.4, and the margin
// covers the factors by which the terms' sizes vary around the circle and the sum of the two.
constexpr double kHypNudge = 0x1p-10;
constexpr double kHypBoundBelowZero = -900;
// Each series here runs at most this many terms: the routes are taken only where the terms
// fall from the first ones on.
constexpr int kHypMostTerms = 20000;
// Pfaff's series near x / (x - 1) = 1 in long double runs at most this many terms: with c far
// beyond a its terms fall as (1 - a / c)^n, some 40,000 of them at a of 1e6 and c of 1e9.
constexpr long kHypMostLongTerms = 1L << 20;
// Boost's gamma functions answering infinity or NaN where a value would overflow or is undefined.
using HypQuiet = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

// An argument of a gamma function as the sum or difference of the parameters: its value
// (rounded), a bound on that rounding, and the sine and cosine of pi times it formed from the
// parameters' own, exact where each parameter is a whole or half number.
struct HypArg {
  double v, err, sinPi, cosPi;
};
HypArg hypArgOf(double x) { return {x, 0, sinPiTurns(x), cosPiTurns(x)}; }
HypArg hypSum(const HypArg& p, const HypArg& q, double sign) {
  const double v = p.v + sign * q.v;
  const double bv = v - p.v, lost = (p.v - (v - bv)) + (sign * q.v - bv);  // Knuth's two-sum
  return {v, p.err + q.err + std::fabs(lost), p.sinPi * q.cosPi + sign * p.cosPi * q.sinPi,
          p.cosPi * q.cosPi - sign * p.sinPi * q.sinPi};
}

// A signed quantity by the logarithm of its size, with a bound on that logarithm's error.
struct HypLog {
  double log = 0, err = 0;
  int sign = 1;
};
HypLog hypTimes(HypLog p, const HypLog& q) {
  p.log += q.log;
  p.err += q.err;
  p.sign *= q.sign;
  return p;
}

// log Gamma(x) - log Gamma(x) Stirling's sum leaves, for x >= 30, to the last place.
double hypStirlingTail(double x) {
  const double r = 1 / x, r2 = r * r;
  return r * (1.0 / 12 - r2 * (1.0 / 360 - r2 * (1.0 / 1260 - r2 / 1680)));
}

// log Gamma(z + d) - log Gamma(z) for positive arguments; where both are large and d is small
// beside z, by the difference of Stirling's sums, (z - 1/2) log(1 + d/z) + d log(z + d) - d and
// the difference of the tails, which keeps its digits where the two logarithms are each far
// larger than their difference.
HypLog hypLogGammaShiftPositive(const HypArg& z, const HypArg& zd, const HypArg& d) {
  HypLog r;
  if (z.v >= 30 && zd.v >= 30 && std::fabs(d.v) <= 0.5 * z.v) {
    const double first = (z.v - 0.5) * std::log1p(d.v / z.v), second = d.v * std::log(zd.v);
    r.log = first + second - d.v + (hypStirlingTail(zd.v) - hypStirlingTail(z.v));
    r.err = kHypEps * (std::fabs(first) + std::fabs(second) + std::fabs(d.v)) * 4 +
            d.err * (std::log(zd.v) + 1) + z.err * std::fabs(d.v) / z.v * 2;
    return r;
  }
  const double lz = std::lgamma(z.v), lzd = std::lgamma(zd.v);
  r.log = lzd - lz;
  r.err = kHypEps * (std::fabs(lz) + std::fabs(lzd)) * 4 + (z.err * (std::fabs(std::log(z.v)) + 1 / z.v)) +
          (zd.err * (std::fabs(std::log(zd.v)) + 1 / zd.v));
  return r;
}

// Gamma(num) / Gamma(den) by its logarithm, d = num - den formed from the parameters apart (the
// roundings of num and den would add where they cancel); log +inf where num is a pole and den is
// not, -inf where den is a pole.
HypLog hypGammaRatio(const HypArg& num, const HypArg& den, const HypArg& d) {
  const bool numNeg = num.v < 0.5, denNeg = den.v < 0.5;
  const HypArg one = hypArgOf(1);
  HypLog r;
  if (numNeg && num.sinPi == 0) {
    r.log = den.v < 0.5 && den.sinPi == 0 ? kHypNaN : HUGE_VAL;
    return r;
  }
  if (denNeg && den.sinPi == 0) {
    r.log = -HUGE_VAL;
    return r;
  }
  if (!numNeg && !denNeg) return hypLogGammaShiftPositive(den, num, d);
  if (numNeg && denNeg) {
    // Gamma(x) = pi / (sin(pi x) Gamma(1 - x)): the ratio is sin(pi den) / sin(pi num) times
    // Gamma(1 - den) / Gamma(1 - num).
    r = hypLogGammaShiftPositive(hypSum(one, num, -1), hypSum(one, den, -1), d);
    r.log += std::log(std::fabs(den.sinPi)) - std::log(std::fabs(num.sinPi));
    r.err += kHypEps * 8;
    r.sign = (den.sinPi < 0) == (num.sinPi < 0) ? 1 : -1;
    return r;
  }
  // One argument on each side of 1/2: each gamma function alone.
  const HypArg& neg = numNeg ? num : den;
  const HypArg& pos = numNeg ? den : num;
  const HypArg reflected = hypSum(one, neg, -1);
  const double lPos = std::lgamma(pos.v), lRef = std::lgamma(reflected.v);
  // log |Gamma(neg)| = log pi - log |sin(pi neg)| - log Gamma(1 - neg)
  const double lNeg = kHypLogPi - std::log(std::fabs(neg.sinPi)) - lRef;
  r.log = numNeg ? lNeg - lPos : lPos - lNeg;
  r.err = kHypEps * (std::fabs(lPos) + std::fabs(lRef) + 4) * 4 + pos.err * (std::fabs(std::log(pos.v)) + 1) +
          reflected.err * (std::fabs(std::log(reflected.v)) + 1);
  r.sign = neg.sinPi < 0 ? -1 : 1;
  return r;
}

// log(1 + t) - t without the cancellation of the two where t is small.
double hypLog1pLessT(double t) {
  if (std::fabs(t) >= 0.1) return std::log1p(t) - t;
  double sum = 0, power = t;
  for (int k = 2; k < 40; ++k) {
    power *= -t;
    sum += power / k;  // (-1)^(k+1) t^k / k
    if (std::fabs(power) < 1e-18 * std::fabs(sum)) break;
  }
  return sum;
}

// The part of Stirling's difference log Gamma(z + d) - log Gamma(z) other than d log z:
// z (log(1 + t) - t) + (d - 1/2) log(1 + t) and the tails, t = d / z.
double hypStirlingShiftRest(double z, double d) {
  const double t = d / z;
  return z * hypLog1pLessT(t) + (d - 0.5) * std::log1p(t) + (hypStirlingTail(z + d) - hypStirlingTail(z));
}

// Gamma(z1 + d) Gamma(z2) / (Gamma(z1) Gamma(z2 + d)), gap = z1 - z2 formed from the parameters.
// Where all four arguments are large and d small beside them, Stirling's differences with their
// terms d log z1 and d log z2 taken together as d log(1 + gap / z2): each alone is many times
// the answer's logarithm (1000 log 1e17 for Gauss's sum at a = 1000, c = 1e17), whose rounding
// would be thousands of units in the last place.
HypLog hypGammaPairRatio(const HypArg& z1, const HypArg& z2, const HypArg& d, const HypArg& gap) {
  const double smaller = std::fmin(z1.v, z2.v);
  if (smaller >= 30 && smaller + std::fmin(d.v, 0.0) >= 30 && std::fabs(d.v) <= 0.5 * smaller) {
    HypLog r;
    const double restOne = hypStirlingShiftRest(z1.v, d.v), restTwo = hypStirlingShiftRest(z2.v, d.v);
    const double logs = d.v * std::log1p(gap.v / z2.v);
    r.log = restOne - restTwo + logs;
    r.err = kHypEps * (std::fabs(restOne) + std::fabs(restTwo) + std::fabs(logs)) * 4 +
            (d.err + gap.err / z1.v * std::fabs(d.v)) * 2 + (z1.err + z2.err) * std::fabs(d.v) / smaller * 2 +
            d.err * std::fabs(std::log(z1.v / z2.v));
    return r;
  }
  HypLog first = hypGammaRatio(hypSum(z1, d, 1), z1, d), second = hypGammaRatio(hypSum(z2, d, 1), z2, d);
  if (std::isnan(first.log) || std::isnan(second.log) || second.log == -HUGE_VAL) {
    first.log = kHypNaN;
    return first;
  }
  second.log = -second.log;
  return hypTimes(first, second);
}

// The Gauss series F(p, q; r; w) while its terms settle within kHypMostTerms, else NaN; *spread
// is the sum of the terms' sizes over the size of the sum, by which the terms' rounding grows
// in it. It ends where what the rest can add is below a unit of the sum's last place.
double hypFallingSeries(double p, double q, double r, double w, double* spread) {
  double sum = 1, term = 1, sizes = 1;
  for (int k = 0; k < kHypMostTerms; ++k) {
    if (k % static_cast<int>(kPollPeriod) == kPollPeriod - 1) pollInterrupt();
    const double kd = k;
    term *= (p + kd) * (q + kd) / ((r + kd) * (kd + 1)) * w;
    sum += term;
    sizes += std::fabs(term);
    if (!std::isfinite(sizes)) return kHypNaN;
    // The ratios of the terms go monotonically towards w from here on: the rest is below
    // term rho / (1 - rho), rho the larger of the next ratio and w.
    const double rho = std::fmax(std::fabs((p + kd + 1) * (q + kd + 1) / ((r + kd + 1) * (kd + 2)) * w), std::fabs(w));
    if (term == 0 || (rho < 1 && std::fabs(term) * rho <= kHypEps * (1 - rho) * std::fabs(sum))) {
      *spread = sizes / std::fabs(sum);
      return sum;
    }
  }
  return kHypNaN;
}

// The value of a sum of terms given by their logarithms: NaN where a term's logarithm is not
// known well enough for the answer, infinity or zero where the answer lies past the doubles.
double hypSumOfLogs(const HypLog* terms, int n) {
  double biggest = -HUGE_VAL;
  for (int i = 0; i < n; ++i) {
    if (std::isnan(terms[i].log) || terms[i].log == HUGE_VAL) return kHypNaN;
    biggest = std::fmax(biggest, terms[i].log);
  }
  if (biggest == -HUGE_VAL) return 0.0;
  // Past the largest double by more than the error: infinite, if the biggest term is alone there.
  if (biggest > 711) {
    int sign = 0, count = 0;
    for (int i = 0; i < n; ++i)
      if (terms[i].log > biggest - 40) {
        sign = terms[i].sign;
        ++count;
      }
    if (count != 1) return kHypNaN;
    for (int i = 0; i < n; ++i)
      if (terms[i].log == biggest && terms[i].log - terms[i].err <= 711) return kHypNaN;
    return sign * HUGE_VAL;
  }
  double sum = 0, error = 0;
  for (int i = 0; i < n; ++i) {
    if (terms[i].log == -HUGE_VAL) continue;
    // A term far below the smallest subnormal is zero whatever its error.
    if (terms[i].log + terms[i].err < -760) continue;
    const double t = terms[i].sign * std::exp(terms[i].log);
    sum += t;
    error += std::fabs(t) * (terms[i].err + 2 * kHypEps);
  }
  // Where the terms cancel their errors grow beside the sum.
  if (error > kHypLogTolerance * std::fabs(sum)) return kHypNaN;
  return sum;
}

HypLog hypLogOf(double v) {
  HypLog r;
  r.log = v == 0 ? -HUGE_VAL : std::log(std::fabs(v));
  r.sign = v < 0 ? -1 : 1;
  r.err = 2 * kHypEps;
  return r;
}

// Gamma(z) / Gamma(z + d) for z > 0: for z and z + d from 30 on with |d| at most z / 2, Stirling's
// difference (z - 1/2) log(1 + d/z) + d log(z + d) - d and the tails in long double, whose logarithm
// of some hundreds keeps a double's digits (Boost's ratio is some 50 units in the last place off at
// z of 1e6); Boost's ratio below.
double hypGammaDeltaRatio(double z, double d) {
  if (!(z >= 30 && z + d >= 30 && std::fabs(d) <= 0.5 * z)) return boost::math::tgamma_delta_ratio(z, d, HypQuiet());
  const long double lz = z, ld = d, zd = lz + ld;
  const auto tail = [](long double v) {
    const long double r = 1 / v, r2 = r * r;
    return r * (1.0L / 12 - r2 * (1.0L / 360 - r2 * (1.0L / 1260 - r2 * (1.0L / 1680 - r2 / 1188))));
  };
  const long double log = (lz - 0.5L) * std::log1p(ld / lz) + ld * std::log(zd) - ld + (tail(zd) - tail(lz));
  return static_cast<double>(std::exp(-log));
}

// psi(z) - log z for z >= 100 by its asymptotic series, -1/(2z) - sum B_2k / (2k z^2k), whose
// terms fall by at least 10^4 each: where log w + psi(z) would cancel two logarithms of some
// size, log(w z) + this keeps the digits of the difference.
long double hypPsiLessLog(long double z) {
  const long double r2 = 1 / (z * z);
  return -0.5L / z -
         r2 * (1.0L / 12 - r2 * (1.0L / 120 - r2 * (1.0L / 252 - r2 * (1.0L / 240 - r2 * (1.0L / 132 - r2 * 691.0L / 32760)))));
}

// F(p, q; r; w) by its series in multiple precision, for w = x or Pfaff's x / (x - 1) (formed in
// that precision: a rounded one would move a sum that cancels), 0 < |w| < 1 and r > 0, where its
// terms cancel past a long double's digits; NaN where it does not settle within 2^16 terms (2^14
// past 1024 bits), its terms pass e^1024 or the sum loses its digits. The ratio of a term to the
// one before, f(j) w with f(j) = (p + j) (q + j) / ((r + j) (j + 1)), has f(j) - 1 = ((p + q - r - 1)
// j + p q - r) / ((r + j) (j + 1)): with r + 1 > p + q its numerator falls with j, so from J = (p q -
// r) / (r + 1 - p - q) on, and past -p and -q (where the factors turn positive), |f| is at most 1,
// the terms fall, and past a term k >= J the rest is at most its size times |w| / (1 - |w|). A
// first pass in long double finds the largest term's logarithm L (the terms rise to some e^L and
// the sum may be far smaller: hyp2f1(1e6, 1e6, 1e9, -0.5), mpmath's 9.145093736686426e-218, was
// NaN, its terms near 500^k / k!); the sum then runs in (L + max(L, 224)) / log 2 + 192 bits until
// the rest is below 2^-100 of it. Each term carries at most six roundings per step before it (w's
// two among them) and each addition one, some 2^35 units at most over 2^16 terms: where the sum
// keeps 100 bits above the largest term's last ones, they are far below half a unit of a double.
double hypSeriesInPrecision(double p, double q, double r, double x, bool pfaff) {
  constexpr long kMostTerms = 1L << 16;
  constexpr long double kMostPeak = 1024;  // some 3,500 bits, a few milliseconds over 2^14 terms
  const long double lw = pfaff ? x / (x - 1.0L) : x;
  if (!(lw != 0 && std::fabs(lw) < 1 && r > 0 && std::isfinite(p + q + r))) return kHypNaN;
  const long double lp = p, lq = q, lr = r, gap = lr + 1 - lp - lq;
  if (!(gap > 0)) return kHypNaN;
  const long double from = std::max({0.0L, -lp, -lq, (lp * lq - lr) / gap}) * (1 + 0x1p-50L) + 1;
  long double logTerm = 0, peak = 0;
  bool falling = false;
  for (long k = 0; k < kMostTerms && !falling; ++k) {
    if (k % kPollPeriod == kPollPeriod - 1) pollInterrupt();
    const long double kd = k, size = std::fabs((lp + kd) * (lq + kd) * lw / ((lr + kd) * (kd + 1)));
    falling = size == 0;  // the series ends: a polynomial
    if (falling) break;
    logTerm += std::log(size);
    peak = std::fmax(peak, logTerm);
    falling = kd + 1 >= from && logTerm < peak;
  }
  if (!falling || !(peak <= kMostPeak)) return kHypNaN;
  const mp_bitcnt_t bits = static_cast<mp_bitcnt_t>((peak + std::fmax(peak, 224)) / std::numbers::ln2_v<long double> + 192);
  // The longer runs only in fewer bits: at most some 2^26 limb steps in all.
  const long mostTerms = bits <= 1024 ? kMostTerms : kMostTerms / 4;
  struct Number {
    mpf_t v;
    explicit Number(mp_bitcnt_t n) { mpf_init2(v, n); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    ~Number() { mpf_clear(v); }
  } sum(bits), term(bits), factor(bits), ratio(bits);
  mpf_set_d(ratio.v, x);
  if (pfaff) {
    mpf_sub_ui(factor.v, ratio.v, 1);
    mpf_div(ratio.v, ratio.v, factor.v);
  }
  mpf_set_ui(sum.v, 1);
  mpf_set_ui(term.v, 1);
  long largest = 0;  // the largest term's binary exponent
  const long double wRest = std::log2(std::fabs(lw) / (1 - std::fabs(lw)));
  const long restBits = static_cast<long>(std::ceil(wRest));
  // Where one of p and q is at most 1 and the other, t, below r, past -p and -q f(j) is at most
  // (t + j) / (r + j), below 1 - (r - t) / (2 r) up to j = r: the ratios are at most rho = |w| times
  // that there and |w| beyond, and the rest past the term k at most rho / (1 - rho) + rho^(floor(r)
  // - k) |w| / (1 - |w|) times its size (Pfaff's series near w = 1 with c far beyond a, where |w| /
  // (1 - |w|) is some 1e6 and this some 2000: hyp2f1(1e6, -10.5, 1e9, -1e6)).
  const long double positive = std::max({0.0L, -lp, -lq}) * (1 + 0x1p-50L) + 1;
  long double shrink = 1;
  if (lp <= 1 && lq < lr) shrink = std::fmin(shrink, 1 - (lr - lq) / (2 * lr));
  if (lq <= 1 && lp < lr) shrink = std::fmin(shrink, 1 - (lr - lp) / (2 * lr));
  const long double rho = std::fabs(lw) * shrink * (1 + 0x1p-60L), logRho = std::log2(rho);
  const auto shrunkRestBits = [&](long k) {
    return std::log2(rho / (1 - rho) + std::exp2((std::floor(lr) - k) * logRho + wRest));
  };
  bool settled = false;
  for (long k = 0; k < mostTerms && !settled; ++k) {
    if (k % kPollPeriod == kPollPeriod - 1) pollInterrupt();
    const unsigned long uk = static_cast<unsigned long>(k);
    mpf_set_d(factor.v, p);
    mpf_add_ui(factor.v, factor.v, uk);
    mpf_mul(term.v, term.v, factor.v);
    mpf_set_d(factor.v, q);
    mpf_add_ui(factor.v, factor.v, uk);
    mpf_mul(term.v, term.v, factor.v);
    mpf_mul(term.v, term.v, ratio.v);
    mpf_set_d(factor.v, r);
    mpf_add_ui(factor.v, factor.v, uk);
    mpf_div(term.v, term.v, factor.v);
    mpf_div_ui(term.v, term.v, uk + 1);
    if (mpf_sgn(term.v) == 0) {
      settled = true;
      break;
    }
    mpf_add(sum.v, sum.v, term.v);
    long termExponent, sumExponent;
    mpf_get_d_2exp(&termExponent, term.v);
    mpf_get_d_2exp(&sumExponent, sum.v);
    largest = std::max(largest, termExponent);
    settled = (k + 1 >= from && termExponent + restBits < sumExponent - 101) ||
              (shrink < 1 && k + 1 >= positive && k <= lr && termExponent + shrunkRestBits(k) + 1 < sumExponent - 101);
  }
  long sumExponent;
  mpf_get_d_2exp(&sumExponent, sum.v);
  if (!settled || mpf_sgn(sum.v) == 0 || sumExponent <= largest - static_cast<long>(bits) + 100) return kHypNaN;
  if (!(sumExponent > -1000 && sumExponent < 1000)) return kHypNaN;  // two doubles hold it
  const double hi = mpf_get_d(sum.v);
  mpf_set_d(factor.v, hi);
  mpf_sub(sum.v, sum.v, factor.v);
  return hi + mpf_get_d(sum.v);
}

}  // namespace

namespace cephes::large {

double hyp2f1AtOne(double a, double b, double c) {
  // Gauss: Gamma(c) Gamma(c - a - b) / (Gamma(c - a) Gamma(c - b)), as Gamma(c - a - b) /
  // Gamma(c - b) over Gamma(c - a) / Gamma(c), each ratio across the smaller of a and b.
  if (std::fabs(a) > std::fabs(b)) std::swap(a, b);
  const HypArg A = hypArgOf(a), B = hypArgOf(b), C = hypArgOf(c);
  const HypArg minusA = hypSum(hypArgOf(0), A, -1), minusB = hypSum(hypArgOf(0), B, -1);
  const HypLog term = hypGammaPairRatio(hypSum(C, B, -1), C, minusA, minusB);
  if (std::isnan(term.log)) return kHypNaN;
  return hypSumOfLogs(&term, 1);
}

double hyp2f1Reciprocal(double a, double b, double c, double x) {
  // 2F1(a, b; c; x) = Gamma(c) Gamma(b - a) / (Gamma(b) Gamma(c - a)) w^a F(a, c - b; a - b + 1; w)
  //                 + (a and b exchanged), w = 1 / (1 - x).
  if (!(x < 0) || std::isinf(x)) return kHypNaN;
  const double w = 1 / (1 - x), logW = -std::log1p(-x);
  const HypArg A = hypArgOf(a), C = hypArgOf(c);
  HypArg B = hypArgOf(b);
  // a - b whole, the logarithmic case: the two terms have poles that cancel, and this form gives
  // no value there. It still bounds one: the function is analytic in b, so its size at b is at
  // most its largest on a small circle about b (the maximum principle), and there each term is
  // within a small factor of its size at b + 2^-10, whose poles are 2^-10 away. Where that bound
  // lies far below the least subnormal the answer is 0.
  const bool logarithmic = hypSum(B, A, -1).sinPi == 0;
  if (logarithmic) B = hypSum(B, hypArgOf(kHypNudge), 1);
  HypLog terms[2];
  for (int i = 0; i < 2; ++i) {
    const HypArg& P = i == 0 ? A : B;  // the term's leading parameter
    const HypArg& Q = i == 0 ? B : A;
    const HypArg qp = hypSum(Q, P, -1), cp = hypSum(C, P, -1), cq = hypSum(C, Q, -1);
    if (qp.sinPi == 0 && qp.v <= 0) return kHypNaN;
    // Gamma(c) Gamma(q - p) / (Gamma(q) Gamma(c - p)) as two ratios, paired across the smaller
    // of the differences q - c and p.
    const HypArg qc = hypSum(Q, C, -1), minusP = hypSum(hypArgOf(0), P, -1);
    HypLog coef = std::fabs(qc.v) <= std::fabs(P.v) ? hypGammaPairRatio(cp, C, qc, minusP)
                                                     : hypGammaPairRatio(Q, C, minusP, qc);
    if (std::isnan(coef.log)) return kHypNaN;
    if (coef.log == -HUGE_VAL) {
      terms[i] = coef;
      continue;
    }
    double spread;
    const double series = hypFallingSeries(P.v, cq.v, 1 - qp.v, w, &spread);
    if (std::isnan(series)) return kHypNaN;
    HypLog power;
    power.log = P.v * logW;
    power.err = std::fabs(power.log) * kHypEps * 4;
    if (logarithmic) {
      // The bound takes the sum of the series' terms' sizes, which moving b along the circle
      // changes by a small factor, where the sum itself might cancel at the one point.
      terms[i] = hypTimes(hypTimes(coef, power), hypLogOf(spread * series));
      continue;
    }
    terms[i] = hypTimes(hypTimes(coef, power), hypLogOf(series));
    terms[i].err += 4 * kHypEps * spread;
    // The series' parameters were rounded: c - q and 1 - (q - p) carry their relative errors
    // into each of its terms, of which it takes a few hundred at most where it falls from the start.
    terms[i].err += 256 * (cq.err / std::fmax(std::fabs(cq.v), 1) + qp.err / std::fmax(std::fabs(1 - qp.v), 1));
  }
  if (logarithmic) {
    for (const HypLog& t : terms)
      if (!(t.log + t.err < kHypBoundBelowZero)) return kHypNaN;
    return 0.0;
  }
  return hypSumOfLogs(terms, 2);
}

double hyp2f1PfaffSeries(double a, double b, double c, double x) {
  // (1 - x)^-a F(a, c - b; c; x / (x - 1)), led by either parameter.
  if (!(x < 0) || std::isinf(x)) return kHypNaN;
  const double z = x / (x - 1);
  for (int i = 0; i < 2; ++i) {
    const double lead = i == 0 ? a : b, other = i == 0 ? b : a;
    double spread;
    const double series = hypFallingSeries(lead, c - other, c, z, &spread);
    // Terms that cancel to a thousandth of their sizes leave the sum within some 10^-13.
    if (!std::isnan(series) && spread <= 1024) return std::pow(1 - x, -lead) * series;
  }
  return kHypNaN;
}

double hyp2f1LongSeries(double a, double b, double c, double x) {
  // (1 - x)^-lead F(lead, c - other; c; x / (x - 1)), led by either parameter, and for x above -1
  // the series itself, each in long double. Each step of a term rounds its two products, its
  // quotient and its two multiplications (the sums of a parameter and k are exact while they stay
  // below 2^64), and the power of x / (x - 1) adds that ratio's one or two roundings: the n-th
  // term is within some 5 + those units of a long double, times n, and the sum adds the roundings
  // of its additions; the rest past the last term is bounded as in hypFallingSeries.
  if (!(x < 0) || std::isinf(x) || !std::isfinite(a + b + c)) return kHypNaN;
  const long double lx = x, z = lx / (lx - 1);
  const int zRoundings = (lx - 1) - lx == -1 ? 1 : 2;
  constexpr long double kHypExactSums = 0x1p63L;  // a parameter's sums with k are exact below this
  for (int i = 0; i < 3; ++i) {
    const bool direct = i == 2;
    if (direct && !(x > -1)) break;
    const double lead = i == 1 ? b : a, other = i == 1 ? a : b;
    const long double p = lead, q = direct ? other : c - static_cast<long double>(other), r = c;
    const long double ratio = direct ? lx : z;
    const long double perStep = direct ? 5 : 5 + zRoundings;
    if (!(std::fabs(p) < kHypExactSums && std::fabs(q) < kHypExactSums && std::fabs(r) < kHypExactSums)) continue;
    // c - other was rounded into q only where the long double could not hold it.
    if (!direct && q - static_cast<long double>(c) != -static_cast<long double>(other)) continue;
    long double sum = 1, term = 1, sizes = 1, drift = 0;
    bool settled = false;
    for (long k = 0; k < kHypMostLongTerms; ++k) {
      if (k % kPollPeriod == kPollPeriod - 1) pollInterrupt();
      const long double kd = k;
      term *= (p + kd) * (q + kd) / ((r + kd) * (kd + 1)) * ratio;
      sum += term;
      sizes += std::fabs(term);
      drift += std::fabs(term) * perStep * (kd + 1);
      if (!(sizes < 1e300L)) break;
      const long double rho =
          std::fmax(std::fabs((p + kd + 1) * (q + kd + 1) / ((r + kd + 1) * (kd + 2)) * ratio), std::fabs(ratio));
      if (term == 0 || (rho < 1 && std::fabs(term) * rho <= kHypLongEps * (1 - rho) * std::fabs(sum))) {
        settled = true;
        break;
      }
    }
    if (!settled || sum == 0 || kHypLongEps * (drift + 2 * sizes) > 1e-13L * std::fabs(sum)) continue;
    const double power = direct ? 1 : std::pow(1 - x, -lead);
    const double value = static_cast<double>(power * sum);
    if (std::isfinite(power) && power != 0 && std::isnormal(value)) return value;
  }
  return kHypNaN;
}

double hyp2f1LogarithmicReciprocal(double a, double b, double c, double x) {
  // With b = a + m, m = 0, 1, 2, ..., and w = 1 / (1 - x), Pfaff's w^a F(a, c - b; c; 1 - w) in its
  // logarithmic case about w = 0 (the limit of the connection formula as b - a nears m):
  //   F = w^a Gamma(c) Gamma(m) / (Gamma(b) Gamma(c - a)) sum_(n<m) (a)_n (c - b)_n / (n! (1 - m)_n) w^n
  //     - (-1)^m w^(a+m) Gamma(c) / (Gamma(a) Gamma(c - b) m!) sum_n t_n beta_n,
  //   t_n = (b)_n (c - a)_n m! / (n! (n + m)!) w^n,
  //   beta_n = log w - psi(n + 1) - psi(n + m + 1) + psi(b + n) + psi(c - a + n).
  if (!(x < 0) || std::isinf(x) || !std::isfinite(a + b + c)) return kHypNaN;
  HypArg A = hypArgOf(a), B = hypArgOf(b);
  HypArg diff = hypSum(B, A, -1);
  if (diff.sinPi != 0 || diff.err != 0 || std::fabs(diff.v) > kHypMostTerms) return kHypNaN;
  if (diff.v < 0) {
    std::swap(A, B);
    std::swap(a, b);
    diff = hypSum(B, A, -1);
  }
  const int m = static_cast<int>(diff.v);
  const HypArg C = hypArgOf(c), ca = hypSum(C, A, -1), cb = hypSum(C, B, -1);
  // Whole parameters that end a series or put a pole in its psi terms take other routes.
  if ((A.sinPi == 0 && a <= 0) || (ca.sinPi == 0 && ca.v <= 0) || (C.sinPi == 0 && c <= 0)) return kHypNaN;
  const double w = 1 / (1 - x), logW = -std::log1p(-x);
  HypLog terms[2];
  double finiteSum = 0, seriesSum = 0;
  // The finite sum, led by Gamma(c) Gamma(m) / (Gamma(b) Gamma(c - a)), paired as the connection
  // formula pairs its first term.
  terms[0].log = -HUGE_VAL;
  if (m > 0) {
    const HypArg bc = hypSum(B, C, -1), minusA = hypSum(hypArgOf(0), A, -1);
    const HypLog coef = std::fabs(bc.v) <= std::fabs(a) ? hypGammaPairRatio(ca, C, bc, minusA)
                                                        : hypGammaPairRatio(B, C, minusA, bc);
    if (std::isnan(coef.log)) return kHypNaN;
    double sum = 1, term = 1, sizes = 1;
    for (int n = 0; n + 1 < m; ++n) {
      if (n % static_cast<int>(kPollPeriod) == kPollPeriod - 1) pollInterrupt();
      term *= (a + n) * (cb.v + n) / ((n + 1.0) * (1.0 - m + n)) * w;
      sum += term;
      sizes += std::fabs(term);
    }
    if (!std::isfinite(sizes)) return kHypNaN;
    finiteSum = sum;
    HypLog power;
    power.log = a * logW;
    power.err = std::fabs(power.log) * kHypEps * 4;
    terms[0] = hypTimes(hypTimes(coef, power), hypLogOf(sum));
    terms[0].err += 4 * kHypEps * sizes / std::fabs(sum) + 4 * m * cb.err / std::fmax(std::fabs(cb.v), 1);
  }
  // The infinite sum's factor Gamma(c) / (Gamma(c - b) Gamma(a) m!) as Gamma(c) Gamma(1 - a) /
  // (Gamma(c - b) Gamma(m + 1)) times 1 / (Gamma(a) Gamma(1 - a)) = sin(pi a) / pi.
  HypLog coef;
  if (A.sinPi != 0) {
    const HypArg oneLessA = hypSum(hypArgOf(1), A, -1);
    coef = hypGammaPairRatio(cb, oneLessA, B, hypSum(cb, oneLessA, -1));
    if (std::isnan(coef.log)) return kHypNaN;
    coef.log += std::log(std::fabs(A.sinPi)) - kHypLogPi;
    coef.err += 4 * kHypEps;
    if (A.sinPi < 0) coef.sign = -coef.sign;
  } else {
    // A whole a (and b): Gamma(c) / Gamma(c - b) over Gamma(a) m! by their logarithms.
    coef = hypGammaRatio(C, cb, B);
    if (std::isnan(coef.log) || coef.log == HUGE_VAL) return kHypNaN;
    const double lA = std::lgamma(a), lM = std::lgamma(m + 1.0);
    coef.log -= lA + lM;
    coef.err += kHypEps * (std::fabs(lA) + std::fabs(lM)) * 4;
  }
  if (coef.log == -HUGE_VAL) {
    terms[1] = coef;
  } else {
    // beta_0 with log w + psi(c - a) as log(w (c - a)) + (psi(c - a) - log(c - a)) where c - a is
    // large: the two logarithms cancel where c is some 1 / w.
    // The series in long double: where its terms cancel (some 3e4 times the sum at
    // hyp2f1(10.5, 10.5, 1e6, -1e6)) the three more digits carry it.
    const long double lw = 1 / (1 - static_cast<long double>(x)), lca = ca.v;
    long double logPart, logErr;
    if (ca.v >= 100) {
      logPart = std::log(lw * lca) + hypPsiLessLog(lca);
      logErr = kHypLongEps * (std::fabs(logPart) + 4) + ca.err / ca.v + kHypLongEps * std::fabs(logW);
    } else {
      const long double psiCa = boost::math::digamma(lca, HypQuiet());
      logPart = psiCa + std::log(lw);
      logErr = kHypLongEps * (std::fabs(psiCa) + std::fabs(logW)) * 4 + ca.err / std::fmax(std::fabs(ca.v), 1) * 64;
    }
    const long double psiB = boost::math::digamma(static_cast<long double>(b), HypQuiet());
    const long double psiM = boost::math::digamma(m + 1.0L, HypQuiet());
    constexpr long double kEulerGamma = 0.57721566490153286060651209008240243L;
    const long double beta0 = logPart + psiB - psiM + kEulerGamma;
    const double betaErr =
        static_cast<double>(logErr + kHypLongEps * (std::fabs(psiB) + std::fabs(psiM) + std::fabs(beta0) + 1) * 4);
    long double sum = beta0, term = 1, shift = 0, sizes = std::fabs(beta0), plain = 1;
    bool settled = false;
    int taken = 0;
    for (int n = 0; n < kHypMostTerms; ++n, ++taken) {
      if (n % static_cast<int>(kPollPeriod) == kPollPeriod - 1) pollInterrupt();
      const long double nd = n;
      shift += 1 / (b + nd) + 1 / (lca + nd) - 1 / (nd + 1) - 1 / (nd + m + 1);
      term *= (b + nd) * (lca + nd) / ((nd + 1) * (nd + m + 1)) * lw;
      const long double t = term * (beta0 + shift);
      sum += t;
      sizes += std::fabs(t);
      plain += std::fabs(term);
      if (!(sizes < 1e300L)) return kHypNaN;
      // Past the largest term the ratios fall towards w and beta grows as a logarithm: the rest
      // is below the term's size times rho / (1 - rho) and a little more.
      const long double rho = std::fmax(std::fabs((b + nd + 1) * (lca + nd + 1) / ((nd + 2) * (nd + m + 2)) * lw), lw);
      if (term == 0 || (rho < 0.5L && std::fabs(t) + std::fabs(term) <= kHypLongEps * std::fabs(sum))) {
        settled = true;
        break;
      }
    }
    if (!settled || sum == 0) return kHypNaN;
    seriesSum = static_cast<double>(sum);
    HypLog power;
    power.log = (a + m) * logW;
    power.err = std::fabs(power.log) * kHypEps * 4;
    terms[1] = hypTimes(hypTimes(coef, power), hypLogOf(seriesSum));
    terms[1].err += static_cast<double>((betaErr * plain + 4 * kHypLongEps * sizes) / std::fabs(sum)) +
                    2.0 * (taken + 1) * ca.err / std::fmax(std::fabs(ca.v), 1);
    if (m % 2 == 0) terms[1].sign = -terms[1].sign;  // -(-1)^m
  }
  const double bounded = hypSumOfLogs(terms, 2);
  // Where the factors are numbers in their own right, Boost's ratios of gamma functions and the
  // powers formed directly keep the digits that their logarithms (some hundreds in size at
  // w^10.5 and Gamma(c) / Gamma(c - a)) would lose; the bound above has vouched for the sum.
  if (!std::isfinite(bounded) || bounded == 0 || ca.err != 0 || cb.err != 0 || !(ca.v > 0 && cb.v > 0) || m > 170)
    return bounded;
  const HypQuiet quiet;
  const double first = m == 0 ? 0
                              : std::pow(1 - x, -a) * boost::math::tgamma(static_cast<double>(m), quiet) /
                                    hypGammaDeltaRatio(ca.v, a) * cephes::rgamma(b) * finiteSum;
  double second = std::pow(1 - x, -(a + m)) / hypGammaDeltaRatio(cb.v, b) * cephes::rgamma(a) /
                  boost::math::tgamma(m + 1.0, quiet) * seriesSum;
  if (m % 2 == 0) second = -second;
  const auto usable = [](double v) { return v == 0 || std::isnormal(v); };
  const double direct = first + second;
  if (usable(first) && usable(second) && std::isnormal(direct)) return direct;
  return bounded;
}

double hyp2f1LargeC(double a, double b, double c, double x) {
  // For c large and positive beside a, b and x, DLMF 15.12.2: the series is asymptotic in 1/c,
  // its error below its first omitted term, which we take below a unit of the last place.
  if (!(c > 0) || !(x < 1)) return kHypNaN;
  double sum = 1, term = 1;
  for (int k = 0; k < kHypMostTerms; ++k) {
    if (k % static_cast<int>(kPollPeriod) == kPollPeriod - 1) pollInterrupt();
    const double kd = k;
    const double next = term * ((a + kd) * (b + kd) / ((c + kd) * (kd + 1)) * x);
    if (!std::isfinite(next)) return kHypNaN;
    if (std::fabs(next) > std::fabs(term)) return kHypNaN;  // growing before settling
    term = next;
    sum += term;
    if (term == 0 || std::fabs(term) <= kHypEps * 0.25 * std::fabs(sum)) return sum;
  }
  return kHypNaN;
}

double hyp2f1SeriesInPrecision(double a, double b, double c, double x) {
  // The series F(p, q; r; w) itself for -1 < x < 0, else (1 - x)^-p F(p, r - q; r; x / (x - 1)),
  // led by either parameter, with c - q held exactly (Pfaff's).
  if (!(x < 0 && x > -HUGE_VAL && c > 0 && std::isfinite(a + b + c))) return kHypNaN;
  if (x > -1)
    if (const double direct = hypSeriesInPrecision(a, b, c, x, false); !std::isnan(direct)) return direct;
  const long double lx = x, base = 1 - lx;
  const bool baseExact = base - 1 == -lx;
  for (int i = 0; i < 2; ++i) {
    const double lead = i == 0 ? a : b, other = i == 0 ? b : a, q = c - other;
    if (static_cast<long double>(q) != static_cast<long double>(c) - other) continue;
    // A rounded 1 - x moves the power by |lead| units of a long double at most.
    if (!baseExact && !(std::fabs(lead) <= 0x1p10)) continue;
    const double series = hypSeriesInPrecision(lead, q, c, x, true);
    if (std::isnan(series)) continue;
    const double value = static_cast<double>(std::pow(base, -static_cast<long double>(lead)) * series);
    if (std::isnormal(value)) return value;
  }
  return kHypNaN;
}

bool hyp2f1EulerBelowTheDoubles(double a, double b, double c, double x) {
  // With the smaller parameter b >= 1 as the shape, c - b - 1 >= 0 and a > 0 (either way round),
  // Euler's integral makes 2F1 the mean of (1 + y T)^-a over the beta law of T with parameters b
  // and c - b, y = -x: F = (1 / B) int_0^1 e^g(t) (1 + y t)^-a dt, g(t) = (b - 1) log t + (c - b - 1)
  // log(1 - t), B = B(b, c - b). g is concave, so below its mode, where g'(s) > 0, the mass up to s,
  // int_0^s e^g, is at most e^g(s) / g'(s) (the tangent at s lies above g). Split [0, 1] at s_1 <
  // ... < s_N (the last the mode) and take (1 + y t)^-a, falling in t, at each piece's left end:
  //   F <= sum_(i<N) (1 + y s_i)^-a min(1, e^g(s_(i+1)) / (g'(s_(i+1)) B)) + (1 + y s_N)^-a,
  // s_0 = 0. The s_i run geometrically over 32 e-folds below the mode; wherever the largest piece
  // times N + 1 lies below e^-800 (its logarithm's roundings, at most 2^-56 of its parts' sizes,
  // taken off the margin), so does F. hyp2f1(1e3, 1e6, 1e9, -1e6), some e^-6600, and
  // hyp2f1(1e3, 2147483648, 1e9, -1) were NaN.
  if (!(x < 0 && x > -HUGE_VAL && a > 0 && b > 0 && std::isfinite(a + b + c))) return false;
  constexpr int kPieces = 128;
  constexpr long double kSpan = 32;
  const long double y = -static_cast<long double>(x);
  for (int i = 0; i < 2; ++i) {
    const long double shape = i == 0 ? b : a, power = i == 0 ? a : b, lc = c;
    if (!(shape >= 1 && lc - shape - 1 >= 0 && lc > 2)) continue;
    const long double rest = lc - shape - 1, mode = (shape - 1) / (lc - 2);
    if (!(mode > 0)) continue;
    const long double lgParts[] = {std::lgamma(shape), std::lgamma(lc - shape), -std::lgamma(lc)};
    long double logBeta = 0, partsSize = 0, pieceSize = 0;
    for (long double part : lgParts) logBeta += part, partsSize += std::fabs(part);
    long double largest = -HUGE_VALL, left = 0;
    for (int k = 1; k <= kPieces; ++k) {
      const long double s = k == kPieces ? mode : mode * std::exp(-kSpan * (kPieces - k) / kPieces);
      long double mass = 0;  // log of the mass up to s, at most 0
      if (k < kPieces) {
        const long double g = (shape - 1) * std::log(s) + rest * std::log1p(-s);
        const long double slope = (shape - 1) / s - rest / (1 - s);
        if (!(slope > 0)) break;
        mass = std::fmin(0.0L, g - std::log(slope) - logBeta);
        pieceSize = std::fmax(pieceSize, std::fabs(g) + std::fabs(std::log(slope)));
      }
      const long double fall = -power * std::log1p(y * left);
      pieceSize = std::fmax(pieceSize, std::fabs(fall));
      largest = std::fmax(largest, fall + mass);
      left = s;
    }
    const long double last = -power * std::log1p(y * left);
    largest = std::fmax(largest, last) + std::log(kPieces + 1.0L);
    if (largest + (partsSize + 2 * pieceSize + std::fabs(last)) * 0x1p-56L < -800) return true;
  }
  return false;
}

bool hyp2f1EqualParametersBelowTheDoubles(double a, double b, double c, double x) {
  // a = b > 0, c off the whole numbers and below a + 1 (c - a not whole), y = -x at least 8: with
  // the two gamma factors of the continuation to 1/x merged (b - a = 0), 2F1 is
  //   Gamma(c) / (Gamma(a) Gamma(c - a)) y^-a sum_k T_k (log y + 2 psi(k + 1) - psi(a + k) - psi(c - a - k)),
  // T_k = (a)_k (a')_k / (k!^2 y^k), a' = 1 + a - c > 0. With A the larger of a and a', T_k is at
  // most ((A + K) / sqrt y)^(2k) / k!^2 up to any K, so their sum at most e^(2 (A + K) / sqrt y); from
  // K = (A - s) / (s - 1), s = sqrt(y / 2), each ratio of terms is at most 1/2. |psi(c - a - k)| is
  // at most psi(a' + k) plus pi |cot(pi c)| (reflection), below 1 / d, d c's distance from the
  // nearest whole number; so each factor in brackets is at most W = log y + 2 log(k + 2) + 2 log(a +
  // k + 2) + 2 log(a' + k + 2) + 1 / d + 6 (mpmath's 2F1 lies some 3 or more below the whole
  // bound's logarithm at a up to 200), and |1 / Gamma(c - a)| is at most Gamma(a') / pi. Where the
  // logarithm of all that lies below e^-800, so does 2F1: hyp2f1(1e6, 1e6, 0.5, -1e6), some
  // e^-1.4e7, was NaN.
  if (!(a == b && a > 0 && c < a + 1.0L && x <= -8 && x > -HUGE_VAL && std::isfinite(a + c))) return false;
  const long double la = a, lc = c, y = -static_cast<long double>(x), distance = std::fabs(lc - std::nearbyint(lc));
  if (!(distance > 0x1p-20L)) return false;
  const long double difference = lc - la;  // c - a must not be whole: held exactly and off them
  if (difference + la != lc || difference == std::floor(difference)) return false;
  const long double second = 1 + la - lc, most = std::max(la, second), s = std::sqrt(y / 2);
  const long double steps = std::ceil(std::max(0.0L, (most - s) / (s - 1)));
  if (!(steps < 0x1p62L)) return false;
  const long double weight = std::log(y) + 2 * std::log(steps + 2) + 2 * std::log(la + steps + 2) +
                             2 * std::log(second + steps + 2) + 1 / distance + 6;
  const long double parts[] = {std::lgamma(lc), -std::lgamma(la), std::lgamma(second), -std::log(std::numbers::pi_v<long double>),
                               -la * std::log(y), std::log(5.0L), std::log(weight), 2 * (most + steps) / std::sqrt(y)};
  long double sum = 0, size = 0;
  for (long double part : parts) sum += part, size += std::fabs(part);
  return sum + size * 0x1p-56L < -800;
}

}  // namespace cephes::large
