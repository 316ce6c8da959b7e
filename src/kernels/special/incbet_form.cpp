// I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) · F, F the continued fraction of the incomplete beta
// function (which falls fastest for x < (a + 1) / (a + b + 2)); above the mean the form gives
// 1 - I_(1-x)(b, a) where that difference does not cancel. The factor is exp(E), E = a ln x + b ln(1 - x) + ln(1 / (a B(a, b))),
// each logarithm in two doubles: E is a small difference of large terms, and the exponential
// turns E's absolute error into the factor's relative error, so E must be good to about 2^-60
// where its terms reach hundreds. 1 - x is taken exactly as two doubles.
#include "kernels/special/incbet_form.h"
#include <bit>
#include <cmath>
#include <cstdint>
#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/beta.hpp>
#include "kernels/special/cephes.h"
#include "kernels/special/cephes_large.h"
#include "kernels/special/two_double.h"
#include "platform/libm_lanes.h"

namespace incbet_form {
namespace {

using cephes::TwoDouble;
using cephes::twoProduct;
using cephes::twoSum;

constexpr double kNaN = __builtin_nan("");
constexpr double kEps = 1.1102230246251565e-16;

// Parameters past this take the library's routine: the logarithms' errors grow with them (a
// times some 2^-62 of ln x), and the fraction takes more terms.
constexpr double kTop = 1000;
// And those below this, and x below kSmallestX: the exact products' remainders stay normal
// doubles, so that the split and the fused multiply-add give the same.
constexpr double kBottom = 1e-30;
constexpr double kSmallestX = 1e-200;
// The fraction's terms before the form gives up on x.
constexpr int kMostTerms = 400;
// A fraction past this has lost digits to cancellation among its terms (near the mean where
// a or b is large).
constexpr double kLargestFraction = 4;
// incbiForm's Halley steps at most, and the step below which (in units of the distance from x
// to the nearer end) the next one would move x by less than its rounding.
constexpr int kMostInverseSteps = 60;
constexpr double kInverseSettled = 1e-9;
constexpr double kInfinity = __builtin_inf();
// The fraction falls fastest for x below (a + 1)/(a + b + 2); past this multiple of that point its
// roundings grow (where b is small, say, the value stays modest while they do).
constexpr double kFurthestPastSwitch = 1.5;
// E below this leaves the factor near the subnormals, where its relative error grows (and the
// remainder of its product with F would be subnormal).
constexpr double kLowestExponent = -600;

#define INCBET_INLINE inline __attribute__((always_inline))

// a·b and its exact remainder: by Dekker's split, or by one fused multiply-add where the processor
// has it. Both give the same two doubles while the remainder is a normal double, which the form's
// bounds on x, a, b and the exponent keep it.
template <bool kFma>
INCBET_INLINE TwoDouble exactProduct(double a, double b) {
  if constexpr (kFma) {
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
  } else {
    return twoProduct(a, b);
  }
}

inline TwoDouble renormalised(double hi, double lo) {
  const double h = hi + lo;
  return {h, lo - (h - hi)};
}

#include "kernels/special/incbet_log_table.inc"

// ln v for a positive double in two doubles, good to some 2^-64 absolute beside k ln 2 for
// v = 2^k m, m in [1, 2): k ln 2 (the high part of ln 2 has 32 bits, so k times it is exact),
// ln c for the centre c of m's sixty-fourth of [1, 2) from the table, and ln(m / c) = 2 atanh s,
// s = (m - c)/(m + c) in two doubles, |s| < 1/256, the series past s itself in doubles.
template <bool kFma>
INCBET_INLINE TwoDouble logTwo(double v) {
  int extra = 0;
  if (v < 0x1p-1022) {
    v *= 0x1p54;
    extra = -54;
  }
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const int k = static_cast<int>(bits >> 52) - 1023 + extra;
  const double m = std::bit_cast<double>((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
  const int j = static_cast<int>((bits >> 46) & 63);
  const double c = std::bit_cast<double>((bits & 0x000fc00000000000ULL) | 0x3ff0200000000000ULL);  // 1 + (j + 1/2)/64
  const double num = m - c;  // exact: m and c are within a factor of two
  const TwoDouble den = twoSum(m, c);
  // s by one division: its remainder, formed exactly, corrects whatever rounding the product had.
  const double inverse = 1 / den.hi, s = num * inverse;
  const TwoDouble sd = exactProduct<kFma>(s, den.hi);
  const double sLo = ((num - sd.hi) - sd.lo - s * den.lo) * inverse;
  const double s2 = s * s;
  const double tail = s * s2 * (1.0 / 3 + s2 * (1.0 / 5 + s2 * (1.0 / 7 + s2 * (1.0 / 9))));
  constexpr double kLn2Hi = 6.93147180369123816490e-01, kLn2Lo = 1.90821492927058770002e-10;
  const double kd = k;
  const TwoDouble first = twoSum(kd * kLn2Hi, kLogCentres[j][0]);
  const TwoDouble second = twoSum(first.hi, 2 * s);
  return renormalised(second.hi, first.lo + second.lo + (kd * kLn2Lo + kLogCentres[j][1] + 2 * (sLo + tail)));
}

// ln(h + l), |l| a rounding of h at most.
template <bool kFma>
INCBET_INLINE TwoDouble logTwo(TwoDouble v) {
  const TwoDouble r = logTwo<kFma>(v.hi);
  return renormalised(r.hi, r.lo + v.lo / v.hi);
}

// c·v in two doubles.
template <bool kFma>
INCBET_INLINE TwoDouble times(double c, TwoDouble v) {
  const TwoDouble p = exactProduct<kFma>(c, v.hi);
  return renormalised(p.hi, p.lo + c * v.lo);
}

inline TwoDouble plus(TwoDouble u, TwoDouble v) {
  const TwoDouble s = twoSum(u.hi, v.hi);
  return renormalised(s.hi, s.lo + (u.lo + v.lo));
}

// The continued fraction F = 1/G, G = 1 + e_1/(1 + e_2/(1 + ...)), of I_x(a, b) = x^a (1 - x)^b /
// (a B(a, b)) · F, with e_1 = -(a + b) x / (a + 1), e_2m = m (b - m) x / ((a + 2m - 1)(a + 2m)) and
// e_2m+1 = -(a + m)(a + b + m) x / ((a + 2m)(a + 2m + 1)), each e_k = p_k / q_k. The convergents'
// three-term recurrence, multiplied through by the q's, finds how deep the fraction must go
// without a division; G is then taken again from that depth up, where each rounding is damped
// by the levels above it. NaN where it has not settled within kMostTerms.
struct FractionTerm {
  double p, q;
};
struct FractionTerms {
  double a, b, x, ab;
  FractionTerm even(int m) const { return {m * (b - m) * x, (a - 1 + 2.0 * m) * (a + 2.0 * m)}; }
  FractionTerm odd(int m) const { return {-(a + m) * (ab + m) * x, (a + 2.0 * m) * (a + 1 + 2.0 * m)}; }
};

// Powers of two that keep the recurrences' numbers in range (exact scalings).
constexpr double kRescaleAbove = 0x1p400, kRescale = 0x1p-400;

template <bool kFma>
INCBET_INLINE double fraction(double a, double b, double x) {
  const FractionTerms e{a, b, x, a + b};
  // The terms as they are made, for the way back up.
  FractionTerm terms[2 * kMostTerms];
  // A_n / B_n, the n-th convergent of G, and the two before it; q of the last term.
  double a2 = 1, b2 = 0, a1 = 1, b1 = 1, a0 = a + 1 - e.ab * x, b0 = a + 1, qLast = a + 1;
  int count = 0;
  bool settled = false;
  if (b == std::floor(b) && b <= kMostTerms) {
    // A whole b ends the fraction at the zero term e_2b, whatever x: no need to seek the depth.
    for (int m = 1; m <= b; ++m) {
      terms[count++] = e.even(m);
      terms[count++] = e.odd(m);
    }
    settled = true;
  }
  for (int m = 1; m <= kMostTerms && !settled; ++m) {
    terms[count++] = e.even(m);
    terms[count++] = e.odd(m);
    for (int k = count - 2; k < count; ++k) {
      const FractionTerm t = terms[k];
      const double pq = t.p * qLast;
      a2 = a1;
      b2 = b1;
      a1 = a0;
      b1 = b0;
      a0 = t.q * a1 + pq * a2;
      b0 = t.q * b1 + pq * b2;
      qLast = t.q;
    }
    // The convergents two apart agree to a unit in the last place, the roundings of the
    // recurrence left aside.
    settled = std::fabs(a0 * b2 - a2 * b0) <= 2 * kEps * std::fabs(a0 * b2);
    if (std::fabs(b0) > kRescaleAbove || std::fabs(a0) > kRescaleAbove) {
      a2 *= kRescale, b2 *= kRescale, a1 *= kRescale, b1 *= kRescale, a0 *= kRescale, b0 *= kRescale;
    }
  }
  if (!settled) return kNaN;
  // 1 + e_2/(1 + ...) as P / Q from the bottom.
  double p = 1, q = 1;
  while (count > 0) {
    const FractionTerm t = terms[--count];
    const double qp = t.q * p;
    p = qp + t.p * q;
    q = qp;
    if (std::fabs(p) > kRescaleAbove || std::fabs(q) > kRescaleAbove) p *= kRescale, q *= kRescale;
  }
  // F = (a + 1) P / ((a + 1) P - (a + b) x Q): the difference may cancel, so it is formed from
  // exact products; F's sensitivity to the rounding of P / Q is |F - 1|, which the caller bounds.
  const TwoDouble ab = twoSum(a, b), a1s = twoSum(a, 1.0);
  const TwoDouble num = times<kFma>(p, a1s), px = times<kFma>(q, times<kFma>(x, ab));
  const TwoDouble diff = twoSum(num.hi, -px.hi);
  const double den = diff.hi + (diff.lo + (num.lo - px.lo));
  return num.hi / den + num.lo / den;
}

// ln of 1/(v B(a, b)) in two doubles, from B in long double (good to some 2^-62 there).
TwoDouble logInverseBeta(long double vb) {
  const long double l = -std::log(vb);
  const double hi = static_cast<double>(l);
  return {hi, static_cast<double>(l - hi)};
}

// The exponent E of the factor x^a (1 - x)^b / (a B(a, b)) from ln(x^a (1 - x)^b) and
// ln(1 / (a B(a, b))); NaN where the factor is near the end of the doubles or x lies too far past
// the switch for the fraction.
INCBET_INLINE TwoDouble sideExponent(TwoDouble powers, TwoDouble k, double a, double b, double x) {
  const TwoDouble e = plus(powers, k);
  if (!(e.hi >= kLowestExponent && x * (a + b + 2) <= kFurthestPastSwitch * (a + 1))) return {kNaN, kNaN};
  return e;
}

// exp(E) times the fraction f; NaN where f is not to be trusted (or E is NaN).
template <bool kFma>
INCBET_INLINE double factorTimesFraction(TwoDouble e, double f) {
  if (!(f > 0 && f <= kLargestFraction)) return kNaN;
  const TwoDouble pf = exactProduct<kFma>(std::exp(e.hi), f);
  return pf.hi + (pf.lo + pf.hi * e.lo);
}

// The same with exp(e.hi) given.
template <bool kFma>
INCBET_INLINE double factorTimesFraction(TwoDouble e, double expHi, double f) {
  if (!(f > 0 && f <= kLargestFraction)) return kNaN;
  const TwoDouble pf = exactProduct<kFma>(expHi, f);
  return pf.hi + (pf.lo + pf.hi * e.lo);
}

// x^a (1 - x)^b / (a B(a, b)) · F from ln(x^a (1 - x)^b) and ln(1 / (a B(a, b))); NaN where the
// factor is near the end of the doubles or F is not to be trusted.
template <bool kFma>
INCBET_INLINE double sideOfForm(TwoDouble powers, TwoDouble k, double a, double b, double x) {
  const TwoDouble e = sideExponent(powers, k, a, b, x);
  if (e.hi != e.hi) return kNaN;
  return factorTimesFraction<kFma>(e, fraction<kFma>(a, b, x));
}

// What an element's form takes from x before its fraction: ln(x^a (1 - x)^b), the side (above
// the mean 1 - I_(1-x)(b, a), unless that difference would cancel: the median may lie far from
// the mean where a or b is small), that side's parameters and argument and its exponent E (NaN
// where the form does not take x).
struct FormStart {
  TwoDouble powers, e;
  double sa, sb, sx;
  bool upper;
};

template <bool kFma>
INCBET_INLINE FormStart formStart(const cephes::IncbetPair& p, double x) {
  FormStart s{};
  if (!(p.taken && x >= kSmallestX && x < 1)) {
    s.e = {kNaN, kNaN};
    return s;
  }
  const double a = p.a, b = p.b;
  const TwoDouble y = twoSum(1.0, -x);  // 1 - x, exact
  const TwoDouble lnX = logTwo<kFma>(x), lnY = logTwo<kFma>(y);
  // I_x(a, b) has the factor x^a (1 - x)^b over a B(a, b), I_(1-x)(b, a) the same powers over
  // b B(a, b). The side is chosen by selection, not a branch, for x falls on either side at
  // random.
  s.powers = plus(times<kFma>(a, lnX), times<kFma>(b, lnY));
  s.upper = !(x * (a + b) < a);
  const TwoDouble k{s.upper ? p.upperHi : p.lowerHi, s.upper ? p.upperLo : p.lowerLo};
  s.sa = s.upper ? b : a;
  s.sb = s.upper ? a : b;
  s.sx = s.upper ? y.hi : x;
  s.e = sideExponent(s.powers, k, s.sa, s.sb, s.sx);
  return s;
}

// I_x(a, b) (or 1 - I_x(a, b) with complement) from the start and the value t of its side.
template <bool kFma>
INCBET_INLINE double formFinish(const cephes::IncbetPair& p, double x, const FormStart& s, double t,
                                bool complement) {
  if (s.upper && t > 0.5) {
    const double lower = sideOfForm<kFma>(s.powers, {p.lowerHi, p.lowerLo}, p.a, p.b, x);
    return complement ? 1 - lower : lower;
  }
  return s.upper != complement ? 1 - t : t;  // NaN stays NaN
}

template <bool kFma>
INCBET_INLINE double formElement(const cephes::IncbetPair& p, double x, bool complement = false) {
  const FormStart s = formStart<kFma>(p, x);
  if (s.e.hi != s.e.hi) return kNaN;
  const double t = factorTimesFraction<kFma>(s.e, fraction<kFma>(s.sa, s.sb, s.sx));
  return formFinish<kFma>(p, x, s, t, complement);
}

// The fraction of one side of a pair (its parameters a and b) whose b is whole and at most
// kWholeMost, worked once for the pair: the terms e_k = c_k x / q_k down to the zero term e_2b,
// and a + b and a + 1 in two doubles. Taken only where no partial product of the fraction can
// reach the rescaling bound, so that the way up needs no test.
constexpr int kWholeMost = 64;
struct WholeFraction {
  int count = 0;  // 0: not taken
  double c[2 * kWholeMost], q[2 * kWholeMost];
  TwoDouble ab, a1s;
};

inline void buildWholeFraction(WholeFraction& w, double a, double b) {
  w.count = 0;
  if (!(b == std::floor(b) && b >= 1 && b <= kWholeMost)) return;
  const double ab = a + b;
  // |p|, |q| of the way up grow at most by |q_k| + |c_k| a level (x <= 1), a little more for
  // the roundings.
  double bound = 1;
  int count = 0;
  for (int m = 1; m <= b; ++m) {
    w.c[count] = m * (b - m);
    w.q[count++] = (a - 1 + 2.0 * m) * (a + 2.0 * m);
    w.c[count] = -(a + m) * (ab + m);
    w.q[count++] = (a + 2.0 * m) * (a + 1 + 2.0 * m);
    for (int k = count - 2; k < count; ++k) bound *= std::fmax(1.0, (std::fabs(w.q[k]) + std::fabs(w.c[k])) * (1 + 0x1p-48));
  }
  if (!(bound < kRescaleAbove)) return;
  w.ab = twoSum(a, b);
  w.a1s = twoSum(a, 1.0);
  w.count = count;
}

// fraction(a, b, x) for the side w holds: the same steps on the same numbers.
template <bool kFma>
INCBET_INLINE double wholeFraction(const WholeFraction& w, double x) {
  double p = 1, q = 1;
  for (int k = w.count - 1; k > 0; k -= 2) {  // the count is even: two levels a step
    const double qp1 = w.q[k] * p;
    const double p1 = qp1 + w.c[k] * x * q;
    const double qp = w.q[k - 1] * p1;
    p = qp + w.c[k - 1] * x * qp1;
    q = qp;
  }
  const TwoDouble num = times<kFma>(p, w.a1s), px = times<kFma>(q, times<kFma>(x, w.ab));
  const TwoDouble diff = twoSum(num.hi, -px.hi);
  const double den = diff.hi + (diff.lo + (num.lo - px.lo));
  return num.hi / den + num.lo / den;
}

// The pair's part of incbetMap: the pair's form and the whole fractions of its two sides.
struct MapPair {
  cephes::IncbetPair form;
  WholeFraction lower, upper;  // I_x(a, b)'s fraction and I_(1-x)(b, a)'s
  bool large;                  // whether the expansion about the mean may take some x
};

// formElement on the pair's whole fractions where it has them: the same bits.
template <bool kFma>
INCBET_INLINE double pairElement(const MapPair& mp, double x, bool complement) {
  const FormStart s = formStart<kFma>(mp.form, x);
  if (s.e.hi != s.e.hi) return kNaN;
  const WholeFraction& w = s.upper ? mp.upper : mp.lower;
  const double f = w.count ? wholeFraction<kFma>(w, s.sx) : fraction<kFma>(s.sa, s.sb, s.sx);
  return formFinish<kFma>(mp.form, x, s, factorTimesFraction<kFma>(s.e, f), complement);
}


// incbi by Halley's steps on the form, form(x, complement) giving I_x(a, b) or its complement.
template <class Form>
INCBET_INLINE double inverseOnForm(const cephes::IncbetPair& p, double y, const Form& form) {
  if (!(p.taken && y > 0 && y < 1)) return kNaN;
  const double a = p.a, b = p.b;
  // On the smaller of I and 1 - I, whose form has its relative precision: g(x) = I or 1 - I,
  // rising or falling.
  const bool upper = y > 0.5;
  const double target = upper ? 1 - y : y;
  const double logInverseBeta = p.lowerHi + std::log(a);  // ln(1 / B(a, b))
  // The start from the tail of the side: I ~ x^a / (a B), 1 - I ~ (1 - x)^b / (b B), unless that
  // passes the mean.
  const double mean = a / (a + b);
  double x = upper ? 1 - std::exp((std::log(target) - p.upperHi) / b) : std::exp((std::log(target) - p.lowerHi) / a);
  if (!(x > 0 && x < 1) || (upper ? x < mean : x > mean)) x = mean;
  double lo = 0, hi = 1;
  for (int k = 0; k < kMostInverseSteps; ++k) {
    const double g = form(x, upper);
    if (g != g) return kNaN;
    // dI/dx = x^(a-1) (1 - x)^(b-1) / B(a, b): only the step's size rests on it.
    const double slope = std::exp(a * std::log(x) + b * std::log1p(-x) + logInverseBeta) / (x * (1 - x));
    if (!(slope > 0 && slope < kInfinity)) return kNaN;
    const double r = g - target;
    // The root lies below x where g is past the target and rising, or short of it and falling.
    if ((r > 0) != upper) hi = x; else lo = x;
    // Halley's step: Newton's n = r / g' shortened by g'' / g' = I'' / I' = (a - 1)/x - (b - 1)/(1 - x)
    // where that bend is mild.
    const double newton = upper ? -r / slope : r / slope;
    const double bend = 0.5 * newton * ((a - 1) / x - (b - 1) / (1 - x));
    const double step = std::fabs(bend) < 0.5 ? newton / (1 - bend) : newton;
    double next = x - step;
    // Settled once the step is small beside the distance to the nearer end, where g bends. The
    // error of g moves the root by target / (x g') of itself: past 1 the extended precision is
    // needed.
    if (r == 0 || std::fabs(step) <= kInverseSettled * std::fmin(x, 1 - x))
      return target <= x * slope ? (r == 0 ? x : next) : kNaN;
    if (!(next > lo && next < hi)) next = lo == 0 ? x / 8 : hi == 1 ? 0.5 * (x + 1) : 0.5 * (lo + hi);
    x = next;
  }
  return kNaN;
}


constexpr size_t kMapBlock = 256;

// incbetMap's first pass over a block of n <= kMapBlock elements: I_x(a, b) by pairElement's
// steps, or NaN where the expansion about the mean takes x (as cephes::incbet does) or where the
// form leaves it. In three passes: each element's start, the exponentials of the block's
// exponents by the lanes that give the C library's own bits (an element the form leaves takes
// one on their main path), then each element's fraction and end.
template <bool kFma>
INCBET_INLINE void mapBlock(const MapPair& mp, const double* x, double* out, size_t n) {
  const cephes::IncbetPair& p = mp.form;
  FormStart start[kMapBlock];
  double factor[kMapBlock];
  for (size_t k = 0; k < n; ++k) {
    if (mp.large && cephes::large::incbetLargeApplies(p.a, p.b, x[k])) start[k].e = {kNaN, kNaN};
    else start[k] = formStart<kFma>(p, x[k]);
    factor[k] = start[k].e.hi == start[k].e.hi ? start[k].e.hi : -1.0;
  }
  expLanes(factor, factor, n);
  for (size_t k = 0; k < n; ++k) {
    const FormStart& s = start[k];
    if (s.e.hi != s.e.hi) {
      out[k] = kNaN;
      continue;
    }
    const WholeFraction& w = s.upper ? mp.upper : mp.lower;
    const double f = w.count ? wholeFraction<kFma>(w, s.sx) : fraction<kFma>(s.sa, s.sb, s.sx);
    out[k] = formFinish<kFma>(p, x[k], s, factorTimesFraction<kFma>(s.e, factor[k], f), false);
  }
}

template <bool kFma>
INCBET_INLINE void mapElements(const MapPair& mp, const double* x, double* out, size_t n) {
  for (size_t k = 0; k < n; k += kMapBlock) mapBlock<kFma>(mp, x + k, out + k, n - k < kMapBlock ? n - k : kMapBlock);
}

#if defined(__x86_64__)
// The same loop where the processor has fused multiply-adds: the products' remainders come from
// one instruction each, the same doubles as the split gives, so the same bits.
__attribute__((target("avx2,fma"))) void mapFused(const MapPair& p, const double* x, double* out, size_t n) {
  mapElements<true>(p, x, out, n);
}
#endif

// incbi's form over an array: each element's steps on the pair's whole fractions (NaN where the
// form leaves the element).
template <bool kFma>
INCBET_INLINE void inverseElements(const MapPair& mp, const double* y, double* out, size_t n) {
  for (size_t k = 0; k < n; ++k)
    out[k] = inverseOnForm(mp.form, y[k], [&mp](double x, bool complement) __attribute__((always_inline)) {
      return pairElement<kFma>(mp, x, complement);
    });
}

#if defined(__x86_64__)
__attribute__((target("avx2,fma"))) void inverseFused(const MapPair& p, const double* y, double* out, size_t n) {
  inverseElements<true>(p, y, out, n);
}
#endif

// The pair's form and whole fractions.
inline void buildMapPair(MapPair& p, double a, double b) {
  p.form = cephes::incbetPair(a, b);
  p.large = cephes::large::incbetLargeParameters(a, b);
  if (p.form.taken) {
    buildWholeFraction(p.lower, a, b);
    buildWholeFraction(p.upper, b, a);
  }
}

// Whether the processor has fused multiply-adds.
inline bool fusedAvailable() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  return false;
#endif
}

}  // namespace
}  // namespace incbet_form

namespace cephes {

IncbetPair incbetPair(double a, double b) {
  using namespace incbet_form;
  IncbetPair p{a, b, false, 0, 0, 0, 0};
  if (!(a >= kBottom && a <= kTop && b >= kBottom && b <= kTop)) return p;
  namespace bmp = boost::math::policies;
  using Quiet = bmp::policy<bmp::domain_error<bmp::ignore_error>, bmp::pole_error<bmp::ignore_error>,
                            bmp::overflow_error<bmp::ignore_error>, bmp::underflow_error<bmp::ignore_error>,
                            bmp::evaluation_error<bmp::ignore_error>>;
  long double beta;
  try {
    beta = boost::math::beta(static_cast<long double>(a), static_cast<long double>(b), Quiet());
  } catch (...) {
    return p;
  }
  if (!(std::isfinite(beta) && beta > 0)) return p;
  const TwoDouble lower = logInverseBeta(a * beta), upper = logInverseBeta(b * beta);
  p.lowerHi = lower.hi;
  p.lowerLo = lower.lo;
  p.upperHi = upper.hi;
  p.upperLo = upper.lo;
  p.taken = true;
  return p;
}

double incbiForm(const IncbetPair& p, double y) {
  return incbet_form::inverseOnForm(p, y, [&p](double x, bool complement) __attribute__((always_inline)) {
    return incbet_form::formElement<false>(p, x, complement);
  });
}

double incbetForm(const IncbetPair& p, double x) { return incbet_form::formElement<false>(p, x); }
double incbetComplementForm(const IncbetPair& p, double x) { return incbet_form::formElement<false>(p, x, true); }

void incbetMap(double a, double b, const double* x, double* out, size_t n) {
  incbet_form::MapPair p;
  incbet_form::buildMapPair(p, a, b);
#if defined(__x86_64__)
  if (incbet_form::fusedAvailable()) {
    incbet_form::mapFused(p, x, out, n);
  } else
#endif
  {
    incbet_form::mapElements<false>(p, x, out, n);
  }
  // The elements the form left, by the routine (which takes the same form first).
  for (size_t k = 0; k < n; ++k)
    if (out[k] != out[k]) out[k] = incbet(a, b, x[k]);
}

void incbiMap(double a, double b, const double* y, double* out, size_t n) {
  incbet_form::MapPair p;
  incbet_form::buildMapPair(p, a, b);
#if defined(__x86_64__)
  if (incbet_form::fusedAvailable()) {
    incbet_form::inverseFused(p, y, out, n);
  } else
#endif
  {
    incbet_form::inverseElements<false>(p, y, out, n);
  }
  for (size_t k = 0; k < n; ++k) {
    // The elements the form left, by the routine (which tries the same form first).
    const double own = out[k];
    if (!(own == own && !large::incbetLargeApplies(a, b, own))) out[k] = incbi(a, b, y[k]);
  }
}

}  // namespace cephes
