// The incomplete gamma functions for one a over an array of x. The factor x^a e^-x / Γ(a) is where
// the accuracy goes: its exponent a ln x - x - ln Γ(a) is a difference of numbers up to some 1e7
// whose result may be hundreds, so it is formed in two doubles (a logarithm of its own by a table,
// ln Γ(a) once per call by Stirling's series), and its exponential by a table of our own to long
// double. Then the power series of P, or the continued fraction of Q where x is well above a, and
// the other as the complement: for arrays, a vector's width of elements at a time in two doubles
// each (long double goes one at a time); for igami's polish, one at a time in long double.
// Temme's expansion where a is large and x near it.
#include "kernels/numeric/special_fast_igam.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include "kernels/elements/path_width.h"
#include "kernels/elements/vector_math.h"
#include "kernels/special/cephes.h"
#include "kernels/special/cephes_large.h"
#include "kernels/special/two_double.h"

namespace igam_fast {
namespace {

#include "kernels/numeric/special_fast_igam_table.inc"

using cephes::TwoDouble;
using cephes::twoProduct;
using cephes::twoSum;

// The exact product as two doubles: by a fused multiply-add where the processor has one (the loops
// over elements are compiled for it too and chosen at run time), else by Dekker's product; the
// same two doubles either way.
#define IGAM_INLINE inline __attribute__((always_inline))
template <bool kFma>
IGAM_INLINE TwoDouble exactProduct(double a, double b) {
  if constexpr (kFma) {
    const double p = a * b;
    return {p, __builtin_fma(a, b, -p)};
  } else {
    return twoProduct(a, b);
  }
}

inline TwoDouble renormal(double hi, double lo) {
  const double s = hi + lo;
  return {s, lo - (s - hi)};
}
inline TwoDouble sumOf(TwoDouble a, TwoDouble b) {
  const TwoDouble s = twoSum(a.hi, b.hi);
  return renormal(s.hi, s.lo + (a.lo + b.lo));
}
inline TwoDouble productOf(TwoDouble a, TwoDouble b) {
  const TwoDouble p = twoProduct(a.hi, b.hi);
  return renormal(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
template <bool kFma>
IGAM_INLINE TwoDouble timesDouble(TwoDouble a, double b) {
  const TwoDouble p = exactProduct<kFma>(a.hi, b);
  return renormal(p.hi, p.lo + a.lo * b);
}
inline TwoDouble negated(TwoDouble a) { return {-a.hi, -a.lo}; }

// ln x for a positive normal x, to about 2^-100 of ln 2: x = 2^k m with m in [1, 2), and
// ln m = -ln c + ln(1 + r) where c is the table's reciprocal for m's first bits and r = m c - 1
// (exact in two doubles, |r| < 2^-10.5). r and r^2 / 2 are kept in two doubles; the terms from
// r^3 on, below 2^-21 of r, in one.
template <bool kFma = false>
IGAM_INLINE TwoDouble logOf(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const int k = static_cast<int>(bits >> 52) - 1023;
  const double m = std::bit_cast<double>((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
  const LogEntry& e = kLogTable[(bits >> (52 - kLogIndexBits)) & ((1u << kLogIndexBits) - 1)];
  const TwoDouble p = exactProduct<kFma>(m, e.c);
  const TwoDouble r = renormal(p.hi - 1.0, p.lo);  // p.hi - 1 is exact: p.hi is within 2^-7 of 1
  const TwoDouble r2 = exactProduct<kFma>(r.hi, r.hi);
  const double halfSquareLo = -0.5 * (r2.lo + 2 * r.hi * r.lo);
  // Σ (-1)^(j+1) r^j / j from j = 3 to 7
  const double tail =
      r.hi * r2.hi * (1.0 / 3 + r.hi * (-1.0 / 4 + r.hi * (1.0 / 5 + r.hi * (-1.0 / 6 + r.hi * (1.0 / 7)))));
  const double kd = k;
  TwoDouble s = twoSum(kd * kLn2Hi, e.minusLogHi);
  double lo = s.lo + (kd * kLn2Lo + e.minusLogLo);
  TwoDouble t = twoSum(s.hi, r.hi);
  lo += t.lo + r.lo;
  TwoDouble u = twoSum(t.hi, -0.5 * r2.hi);
  lo += u.lo + (halfSquareLo + tail);
  return renormal(u.hi, lo);
}

// ln of a number held in two doubles.
inline TwoDouble logOf(TwoDouble z) {
  const TwoDouble l = logOf(z.hi);
  return renormal(l.hi, l.lo + z.lo / z.hi);
}

// ln Γ(a) for a >= 1 in two doubles: Stirling's series from z = a + N >= 20, less the logarithm
// of a (a + 1) ... (a + N - 1) where a is smaller.
TwoDouble logGamma(double a) {
  TwoDouble z{a, 0.0}, product{1.0, 0.0};
  bool shifted = false;
  for (double k = 0; z.hi < 20; ++k) {
    product = productOf(product, z);
    z = twoSum(a, k + 1);
    shifted = true;
  }
  // (z - 1/2) ln z - z + ln(2π)/2 + Σ B_2k / (2k (2k - 1) z^(2k - 1))
  const TwoDouble lz = logOf(z);
  TwoDouble v = productOf(sumOf(z, {-0.5, 0.0}), lz);
  v = sumOf(v, negated(z));
  const double w = 1 / z.hi, w2 = w * w;
  double series = kStirling[kStirlingTerms - 1];
  for (int j = kStirlingTerms - 2; j >= 0; --j) series = series * w2 + kStirling[j];
  v = sumOf(v, {kHalfLogTwoPiHi, kHalfLogTwoPiLo + series * w});
  if (shifted) v = sumOf(v, negated(logOf(product)));
  return v;
}

constexpr int kMostTerms = 1000;
constexpr double kNaN = __builtin_nan("");

// The constants of one a: -ln Γ(a + 1) for the series, -ln Γ(a) for the continued fraction, and
// for the first steps of each 1 / (a + n) and n (a - n) in long double (past the table they are
// formed as they are needed).
constexpr int kTable = 160;
struct Setup {
  double a, seriesBelow;
  TwoDouble minusLogGammaA1, minusLogGammaA;
  long double inverse[kTable], numerator[kTable];
  // inverse[n] and numerator[n] as the two doubles nearest each, for the lanes
  double inverseHi[kTable], inverseLo[kTable], numeratorHi[kTable], numeratorLo[kTable];
};

// e^t for t in two doubles with -700 < t < 700, in long double, good to some 2^-62: t = N ln 2 / 64
// + r (N ln 2 / 64 exact in its first double, so r is exact but for the second's rounding),
// e^t = 2^(N / 64) e^r with 2^(j / 64) from the table in two doubles, and e^r - 1 beyond its
// first term, under 2^-8 of it, in one double.
inline long double expOf(TwoDouble t) {
  constexpr double kShifter = 0x1.8p52, kSixtyFourOverLn2 = 92.33248261689366;
  const double nd = (t.hi * kSixtyFourOverLn2 + kShifter) - kShifter;
  const int64_t n = static_cast<int64_t>(nd);
  // r in two doubles again: the product with the second part of ln 2 / 64 is up to 2^-28.
  const TwoDouble r = twoSum(t.hi - nd * kLn2By64Hi, t.lo - nd * kLn2By64Lo);
  const double rHi = r.hi;
  const double rest =
      r.lo + rHi * r.lo +
      rHi * rHi * (0.5 + rHi * (1.0 / 6 + rHi * (1.0 / 24 + rHi * (1.0 / 120 + rHi * (1.0 / 720 + rHi / 5040)))));
  const double* tj = kExp2Table[n & 63];
  const long double m = 1.0L + (static_cast<long double>(rHi) + rest);
  const long double v = (static_cast<long double>(tj[0]) + tj[1]) * m;
  const double scale = std::bit_cast<double>(static_cast<uint64_t>(1023 + (n >> 6)) << 52);
  return v * scale;
}

// e^(a ln x - x + c) for c in two doubles; 0 where the exponent is below where the result stays
// a normal double with a margin for the sums it multiplies.
template <bool kFma>
IGAM_INLINE long double powerFactor(double a, double x, TwoDouble c) {
  TwoDouble t = timesDouble<kFma>(logOf<kFma>(x), a);
  t = sumOf(t, {-x, 0.0});
  t = sumOf(t, c);
  if (!(t.hi > -700 && t.hi < 700)) return 0;
  return expOf(t);
}

// The sums below run in long double, whose 11 more bits take up the roundings of their tens of
// steps; its transcendental functions are slow, but none is called. The partial numerators and the
// reciprocals of the series' denominators come from the tables, where each is exact or rounded
// once, so that a step is a few products (the stack of eight long double registers holds a
// step's numbers, and a division would take several products' time).

// The factor times the sum, NaN where the factor underflowed. The factor is formed once the sum
// has settled, so that it does not hold a register through the sum's steps.
inline long double settled(long double factor, long double sum) { return factor == 0 ? kNaN : factor * sum; }

// P(a, x) by its series x^a e^-x / Γ(a + 1) Σ x^n / ((a + 1) ... (a + n)); NaN where it does not
// settle or underflows.
template <bool kFma>
IGAM_INLINE long double lowerSeries(const Setup& s, double x) {
  const long double lx = x, la = s.a;
  long double term = 1, sum = 1;
  int n = 1;
  // Two terms a step: the product of their ratios does not wait on the term, so only one product
  // a step does (and the step's numbers fit the stack of long double registers).
  for (; n + 2 <= kTable; n += 2) {
    const long double r1 = lx * s.inverse[n];
    const long double t1 = term * r1;
    term *= r1 * (lx * s.inverse[n + 1]);
    sum += t1 + term;
    if (term <= 0x1p-62L * sum) return settled(powerFactor<kFma>(s.a, x, s.minusLogGammaA1), sum);
  }
  for (; n < kMostTerms; ++n) {
    term *= lx / (la + n);
    sum += term;
    if (term <= 0x1p-62L * sum) return settled(powerFactor<kFma>(s.a, x, s.minusLogGammaA1), sum);
  }
  return kNaN;
}

// Q(a, x) by Legendre's continued fraction x^a e^-x / Γ(a) / (b0 + a1 / (b1 + a2 / (b2 + ...))),
// b_n = x + 2n + 1 - a, a_n = n (a - n), through the recurrences of its convergents A_n / B_n from
// A_-1 / B_-1 = 0 / 1 and A_0 / B_0 = 1 / b0, four steps at a time: after each four they are
// rescaled if they grow large and their quotient compared with that of four steps before. NaN
// where it does not settle or underflows.
template <bool kFma>
IGAM_INLINE long double upperFraction(const Setup& s, double x) {
  const long double la = s.a;
  long double b = x - la + 1;  // b_0, rounded to 64 bits at most; then b_n = b_(n-1) + 2
  long double prevA = 0, curA = 1, prevB = 1, curB = b;
  long double value = 1 / b;
  // X_(n+1) = b_n X_n + a_n X_(n-1) written over X_(n-1), so that the two take turns as the
  // newer: no moves, and the step's numbers fit the stack of long double registers.
  const auto step = [&b](long double an, long double& olderA, long double newerA, long double& olderB,
                         long double newerB) {
    b += 2;
    olderA = b * newerA + an * olderA;
    olderB = b * newerB + an * olderB;
  };
  for (int n = 1; n < kMostTerms; n += 4) {
    if (n + 4 <= kTable) {
      step(s.numerator[n], prevA, curA, prevB, curB);
      step(s.numerator[n + 1], curA, prevA, curB, prevB);
      step(s.numerator[n + 2], prevA, curA, prevB, curB);
      step(s.numerator[n + 3], curA, prevA, curB, prevB);
    } else {
      for (int j = n; j < n + 4; j += 2) {
        step(j * (la - j), prevA, curA, prevB, curB);
        step((j + 1) * (la - (j + 1)), curA, prevA, curB, prevB);
      }
    }
    if (std::fabs(curB) > 0x1p500L) {
      prevA *= 0x1p-500L, curA *= 0x1p-500L, prevB *= 0x1p-500L, curB *= 0x1p-500L;
    }
    const long double next = curA / curB;
    if (std::fabs(next - value) <= 0x1p-62L * std::fabs(next))
      return settled(powerFactor<kFma>(s.a, x, s.minusLogGammaA), next);
    value = next;
  }
  return kNaN;
}

// The series in lanes: a group of elements' sums side by side in two doubles each, where long
// double can only go one at a time. Each lane keeps its term and its sum as an unevaluated pair
// of doubles (the term's ratio x / (a + n) from the long double reciprocal, split in two), so
// that a lane gives the same sum, to its last place in long double, as the one-element form, and
// the same bits whatever the other lanes hold: a lane stops where its own term has settled, and
// the steps the others still take do not touch what it has. A group is W lanes, the doubles of
// one vector register of the instruction set that runs (eight on AVX-512, four on AVX2, two on
// the baseline): a vector wider than its registers would be split through memory at every step.
template <int W>
using IgamVec = path_width::Vectors<W>;

// The long double as the two doubles nearest it in turn (their sum is it, exactly).
inline void inverseParts(long double v, double& hi, double& lo) {
  hi = static_cast<double>(v);
  lo = static_cast<double>(v - hi);
}

// The exact error of the product p = a b lane by lane: a fused multiply-add where the processor
// has one (inlined in that instruction set's loop it is its vector instruction), else Dekker's
// product; the same bits either way.
template <bool kFma, int W, class IgamLanes = typename IgamVec<W>::V>
IGAM_INLINE IgamLanes laneProductError(IgamLanes a, IgamLanes b, IgamLanes p) {
  if constexpr (kFma) {
    IgamLanes r;
    for (int l = 0; l < W; ++l) r[l] = __builtin_fma(a[l], b[l], -p[l]);
    return r;
  } else {
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const IgamLanes ca = kSplit * a, ah = ca - (ca - a), al = a - ah;
    const IgamLanes cb = kSplit * b, bh = cb - (cb - b), bl = b - bh;
    return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
  }
}

// The sums Σ x^n / ((a + 1) ... (a + n)) of the W x at xw as hi[l] + lo[l], NaN in hi where
// a lane has not settled within kMostTerms terms.
template <bool kFma, int W>
IGAM_INLINE void seriesLanes(const Setup& s, const double* xw, double* hi, double* lo) {
  using IgamLanes = typename IgamVec<W>::V;
  using IgamLaneMask = typename IgamVec<W>::M;
  IgamLanes x;
  __builtin_memcpy(&x, xw, sizeof x);
  const IgamLanes zero = x - x;  // no x here is infinite
  IgamLanes termHi = zero + 1, termLo = zero, sumHi = termHi, sumLo = zero;
  IgamLanes keptHi = zero + kNaN, keptLo = zero;
  IgamLaneMask done = termHi != termHi;
  const long double la = s.a;
  for (int n = 1; n < kMostTerms; ++n) {
    double inverseHi, inverseLo;
    if (n < kTable) {
      inverseHi = s.inverseHi[n], inverseLo = s.inverseLo[n];
    } else {
      inverseParts(1 / (la + n), inverseHi, inverseLo);
    }
    const IgamLanes ratioHi = x * inverseHi;
    const IgamLanes ratioLo = laneProductError<kFma, W>(x, zero + inverseHi, ratioHi) + x * inverseLo;
    const IgamLanes nextHi = termHi * ratioHi;
    termLo = laneProductError<kFma, W>(termHi, ratioHi, nextHi) + (termHi * ratioLo + termLo * ratioHi);
    termHi = nextHi;
    const IgamLanes total = sumHi + termHi, back = total - sumHi;
    sumLo += ((sumHi - (total - back)) + (termHi - back)) + termLo;
    sumHi = total;
    keptHi = done ? keptHi : sumHi;
    keptLo = done ? keptLo : sumLo;
    done |= termHi <= 0x1p-62 * sumHi;
    if ((n & 3) == 0) {
      bool all = true;
      for (int l = 0; l < W; ++l) all &= done[l] != 0;
      if (all) break;
    }
  }
  keptHi = done ? keptHi : zero + kNaN;
  __builtin_memcpy(hi, &keptHi, sizeof keptHi);
  __builtin_memcpy(lo, &keptLo, sizeof keptLo);
}

template <bool kFma, int W, class IgamPair = typename IgamVec<W>::Pair>
IGAM_INLINE IgamPair pairProduct(IgamPair a, IgamPair b) {
  const typename IgamVec<W>::V p = a.hi * b.hi;
  return {p, laneProductError<kFma, W>(a.hi, b.hi, p) + (a.hi * b.lo + a.lo * b.hi)};
}
template <int W, class IgamPair = typename IgamVec<W>::Pair>
IGAM_INLINE IgamPair pairSum(IgamPair a, IgamPair b) {
  using IgamLanes = typename IgamVec<W>::V;
  const IgamLanes s = a.hi + b.hi, back = s - a.hi;
  const IgamLanes rest = ((a.hi - (s - back)) + (b.hi - back)) + (a.lo + b.lo);
  const IgamLanes t = s + rest;
  return {t, rest - (t - s)};
}
// A lane's quotient n / d to about 2^-100 of it: the first quotient's remainder, exact but for
// the low parts' products, divided again.
template <bool kFma, int W, class IgamPair = typename IgamVec<W>::Pair>
IGAM_INLINE IgamPair pairQuotient(IgamPair n, IgamPair d) {
  using IgamLanes = typename IgamVec<W>::V;
  const IgamLanes q = n.hi / d.hi, p = q * d.hi;
  const IgamLanes rest = (((n.hi - p) - laneProductError<kFma, W>(q, d.hi, p)) + n.lo) - q * d.lo;
  return {q, rest / d.hi};
}

// Legendre's fraction of the W x at xw (as upperFraction reads it, its convergents' recurrences
// in two doubles per lane) as hi[l] + lo[l], NaN in hi where a lane has not settled. Every x is
// below 2^64, so that four steps' growth stays far from overflow between the rescalings.
template <bool kFma, int W>
IGAM_INLINE void fractionLanes(const Setup& s, const double* xw, double* hi, double* lo) {
  using IgamLanes = typename IgamVec<W>::V;
  using IgamLaneMask = typename IgamVec<W>::M;
  using IgamPair = typename IgamVec<W>::Pair;
  IgamLanes x;
  __builtin_memcpy(&x, xw, sizeof x);
  const IgamLanes zero = x - x;
  // b_0 = x - a + 1 and then b_n = b_(n-1) + 2, each in two doubles
  const IgamLanes xa = x - s.a, xaBack = xa - x;
  const IgamLanes xaLo = (x - (xa - xaBack)) + (-s.a - xaBack);
  IgamPair b = pairSum<W>({xa, xaLo}, {zero + 1, zero});
  IgamPair prevA = {zero, zero}, curA = {zero + 1, zero}, prevB = {zero + 1, zero}, curB = b;
  IgamPair value = pairQuotient<kFma, W>(curA, curB);
  IgamPair kept = {zero + kNaN, zero};
  IgamLaneMask done = x != x;
  const long double la = s.a;
  const auto step = [&](int j, IgamPair& olderA, IgamPair newerA, IgamPair& olderB, IgamPair newerB)
                        __attribute__((always_inline)) {
    double numeratorHi, numeratorLo;
    if (j < kTable) {
      numeratorHi = s.numeratorHi[j], numeratorLo = s.numeratorLo[j];
    } else {
      inverseParts(j * (la - j), numeratorHi, numeratorLo);
    }
    const IgamPair an = {zero + numeratorHi, zero + numeratorLo};
    b = pairSum<W>(b, {zero + 2, zero});
    olderA = pairSum<W>(pairProduct<kFma, W>(b, newerA), pairProduct<kFma, W>(an, olderA));
    olderB = pairSum<W>(pairProduct<kFma, W>(b, newerB), pairProduct<kFma, W>(an, olderB));
  };
  for (int n = 1; n < kMostTerms; n += 4) {
    step(n, prevA, curA, prevB, curB);
    step(n + 1, curA, prevA, curB, prevB);
    step(n + 2, prevA, curA, prevB, curB);
    step(n + 3, curA, prevA, curB, prevB);
    const IgamLanes big = curB.hi < 0 ? -curB.hi : curB.hi;
    const IgamLanes scale = big > 0x1p500 ? zero + 0x1p-500 : zero + 1;
    for (IgamPair* p : {&prevA, &curA, &prevB, &curB}) p->hi *= scale, p->lo *= scale;
    const IgamPair next = pairQuotient<kFma, W>(curA, curB);
    const IgamLanes change = (next.hi - value.hi) + (next.lo - value.lo);
    const IgamLanes size = next.hi < 0 ? -next.hi : next.hi;
    kept.hi = done ? kept.hi : next.hi;
    kept.lo = done ? kept.lo : next.lo;
    done |= (change < 0 ? -change : change) <= 0x1p-62 * size;
    value = next;
    bool all = true;
    for (int l = 0; l < W; ++l) all &= done[l] != 0;
    if (all) break;
  }
  kept.hi = done ? kept.hi : zero + kNaN;
  __builtin_memcpy(hi, &kept.hi, sizeof kept.hi);
  __builtin_memcpy(lo, &kept.lo, sizeof kept.lo);
}

// P (upper false) or Q of one x by the series or the fraction in long double; NaN where x is out
// of their range, near a large a (Temme's expansion's place) or the result underflows.
template <bool kFma>
IGAM_INLINE long double elementLong(const Setup& s, double x, bool upper) {
  if (!(x >= 0x1p-1000 && x < 0x1p1000) || cephes::large::igamLargeApplies(s.a, x)) return kNaN;
  // Below the median (about a - 1/3) P < 1/2 is the one to form, and up to about 2.5 standard
  // deviations above the mean still, where Q > 2^-9 takes 1 - P with under a quarter of its
  // last place lost (P good to some 2^-62): the series' steps are several times cheaper than the
  // fraction's. Beyond, the fraction, which settles faster the farther x is.
  if (x < s.seriesBelow) {
    const long double p = lowerSeries<kFma>(s, x);
    return upper ? 1 - p : p;
  }
  const long double q = upperFraction<kFma>(s, x);
  return upper ? q : 1 - q;
}

// P or Q of one x by the fast form, or NaN to leave it to the routine.
template <bool kFma>
IGAM_INLINE double element(const Setup& s, double x, bool upper) {
  if (cephes::large::igamLargeApplies(s.a, x)) return cephes::large::igamLarge(s.a, x, upper);
  return static_cast<double>(elementLong<kFma>(s, x, upper));
}

// A chunk of elements at a time: those the series takes, then those the fraction takes, go
// through their lanes in order of x, roughly (counted into buckets of x), since a group of lanes
// steps until its slowest settles, and the series is longer the larger x, the fraction the
// nearer x is to a; the others take the one-element form.
constexpr size_t kIgamChunk = 1024;
constexpr int kIgamBuckets = 32;  // for each of the two

template <bool kFma, int W>
IGAM_INLINE void lanesChunk(const Setup& s, const double* x, double* out, size_t n, bool upper) {
  uint16_t order[kIgamChunk];
  uint8_t bucketOf[kIgamChunk];
  size_t start[2 * kIgamBuckets + 1] = {};
  const double toBucket = kIgamBuckets / s.seriesBelow;
  for (size_t k = 0; k < n; ++k) {
    const double v = x[k];
    int b = 2 * kIgamBuckets;
    if (v >= 0x1p-1000 && v < 0x1p64 && !cephes::large::igamLargeApplies(s.a, v)) {
      // The bucket is capped as a double: x up to 2^64 is past any int.
      const double last = kIgamBuckets - 1;
      b = v < s.seriesBelow ? static_cast<int>(std::min(v * toBucket, last))
                            : kIgamBuckets + static_cast<int>(std::min((v - s.seriesBelow) * toBucket, last));
      ++start[b + 1];
    } else {
      out[k] = element<kFma>(s, v, upper);
    }
    bucketOf[k] = static_cast<uint8_t>(b);
  }
  for (int b = 0; b < 2 * kIgamBuckets; ++b) start[b + 1] += start[b];
  const size_t inSeries = start[kIgamBuckets], m = start[2 * kIgamBuckets];
  for (size_t k = 0; k < n; ++k) {
    if (bucketOf[k] < 2 * kIgamBuckets) order[start[bucketOf[k]]++] = static_cast<uint16_t>(k);
  }
  // Groups of W, the series' and the fraction's apart; a short last group repeats its first
  // element in the lanes it lacks.
  for (size_t g = 0; g < m;) {
    const bool series = g < inSeries;
    const size_t lanes = std::min<size_t>(W, (series ? inSeries : m) - g);
    double xs[W], hi[W], lo[W];
    for (size_t l = 0; l < W; ++l) xs[l] = x[order[g + (l < lanes ? l : 0)]];
    if (series) {
      seriesLanes<kFma, W>(s, xs, hi, lo);
    } else {
      fractionLanes<kFma, W>(s, xs, hi, lo);
    }
    for (size_t l = 0; l < lanes; ++l) {
      long double r = kNaN;
      if (hi[l] == hi[l]) {
        const TwoDouble c = series ? s.minusLogGammaA1 : s.minusLogGammaA;
        r = settled(powerFactor<kFma>(s.a, xs[l], c), static_cast<long double>(hi[l]) + lo[l]);
      }
      out[order[g + l]] = static_cast<double>(upper == series ? 1 - r : r);
    }
    g += lanes;
  }
}

// The x with Q(a, x) = y from the inverse worked in doubles (within about 1e-13 of it) by one
// Newton step on the smaller of P = 1 - y and Q = y, that one in long double (as igami takes it,
// whose relative precision the step needs where Q is near 1) and its derivative in doubles, which
// moves a step that small by nothing a double holds; NaN where the start is not finite, the step
// larger than the start's error can be or the fast form does not take x.
template <bool kFma>
IGAM_INLINE double inverseElement(const Setup& s, double y) {
  const double x0 = cephes::igamiStart(s.a, y);
  if (!(std::isfinite(x0) && x0 > 0)) return kNaN;
  const bool lower = y > 0.5;
  const long double f = elementLong<kFma>(s, x0, !lower);
  const double slope = std::exp((s.a - 1) * std::log(x0) - x0 + s.minusLogGammaA.hi);  // dP/dx
  if (!(std::isfinite(slope) && slope > 0)) return kNaN;
  const long double step = lower ? (f - (1 - y)) / slope : -(f - y) / slope;
  if (!(std::fabs(step) <= 1e-9L * x0)) return kNaN;
  return static_cast<double>(x0 - step);
}

Setup setupOf(double a) {
  Setup s;
  const TwoDouble lg = logGamma(a);
  s.a = a;
  s.seriesBelow = a + 2.5 * std::sqrt(a);
  s.minusLogGammaA1 = negated(sumOf(lg, logOf(a)));
  s.minusLogGammaA = negated(lg);
  const long double la = a;
  for (int k = 1; k < kTable; ++k) {
    s.inverse[k] = 1 / (la + k);
    s.numerator[k] = k * (la - k);
    inverseParts(s.inverse[k], s.inverseHi[k], s.inverseLo[k]);
    inverseParts(s.numerator[k], s.numeratorHi[k], s.numeratorLo[k]);
  }
  return s;
}

// The loops over the elements, for the processor's instruction set and its vectors' width.
template <bool kFma, int W>
IGAM_INLINE void elements(const Setup& s, const double* x, double* out, size_t n, bool upper, bool inverse) {
  if (inverse) {
    for (size_t k = 0; k < n; ++k) out[k] = x[k] > 0 && x[k] < 1 ? inverseElement<kFma>(s, x[k]) : kNaN;
  } else {
    for (size_t k = 0; k < n; k += kIgamChunk) lanesChunk<kFma, W>(s, x + k, out + k, std::min(kIgamChunk, n - k), upper);
  }
}
void mapElements(const Setup& s, const double* x, double* out, size_t n, bool upper, bool inverse) {
  // The baseline has no fused multiply-add: its width takes Dekker's product.
  path_width::onPathWidth([&](auto w) __attribute__((always_inline)) {
    elements<(decltype(w)::value > 2), decltype(w)::value>(s, x, out, n, upper, inverse);
  });
}

// The fast form takes these a (it is set up once a block of thousands of elements: some
// microseconds).
inline bool takes(double a) { return a >= 1 && a <= 1e6; }

// The fast form over the block where it takes a, then the routine of before for each element it
// left: P (upper false) or Q, or igami (inverse).
void formThenRoutine(double a, const double* in, double* out, size_t n, bool upper, bool inverse) {
  if (takes(a)) {
    const Setup s = setupOf(a);
    mapElements(s, in, out, n, upper, inverse);
  } else {
    for (size_t k = 0; k < n; ++k) out[k] = kNaN;
  }
  for (size_t k = 0; k < n; ++k) {
    if (out[k] == out[k]) continue;
    out[k] = inverse ? cephes::igami(a, in[k]) : upper ? cephes::igamc(a, in[k]) : cephes::igam(a, in[k]);
  }
}

}  // namespace
}  // namespace igam_fast

void igamFastMap(double a, const double* x, double* out, size_t n, bool upper) {
  igam_fast::formThenRoutine(a, x, out, n, upper, false);
}

void igamiFastMap(double a, const double* y, double* out, size_t n) {
  igam_fast::formThenRoutine(a, y, out, n, false, true);
}
