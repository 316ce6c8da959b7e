// The log and the power by one exponent as table-driven vector kernels, written once over the
// operations of an instruction set: each within about half an ulp of the exact value, the
// power through a log in two doubles and an exponential of two doubles.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include "kernels/elements/powlog_tables.h"

namespace powlog {

// S supplies V (doubles) and I (64-bit integers) of one width, and: set, seti, add, sub, mul,
// fma(a, b, c) = a * b + c rounded once, abs, bits and fromBits (the same bits as the other
// type), iadd, iand, ior, srl<n> and sll<n> (logical shifts), lookup(table, I): the entries
// of a table of 16 at the indices in the lanes' low four bits (the rest ignored), and
// nanUnlessLess(v, a, b): v in the lanes where a < b, NaN in the rest (a NaN among them);
// div, sqrt, fms(a, b, c) = a * b - c and fnma(a, b, c) = c - a * b rounded once, and
// lessThen(a, b, yes, no): yes in the lanes where a < b, no in the rest.
// The kernels take positive normal arguments and leave their other lanes NaN or garbage for
// the caller's fall-back.

constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;  // a multiple of 2^-42: k * kLn2Hi is exact for |k| <= 1024
constexpr double kLn2Lo = 0x1.ef35793c76730p-45;
constexpr double kThirdHi = 0x1.5555555555555p-2, kThirdLo = 0x1.5555555555555p-56;
constexpr double kInvLn2N = 0x1.71547652b82fep+4;  // kExpN / log 2
constexpr double kLn2NHi = 0x1.62e42fefa0000p-5;   // 36 bits of log 2 / kExpN: n * kLn2NHi is exact
constexpr double kLn2NLo = 0x1.cf79abc9e3b3ap-44;
static_assert(kExpN == 16);
constexpr double kRoundShift = 0x1.8p52;  // adding it rounds to a whole number, held in the low bits
// e^y is normal up to this |y| with room to spare; beyond it the caller's fall-back decides.
constexpr double kExpLimit = 708;

// The series of log1p(r) - r, r^2 (-1/2 + r/3 - r^2/4 + ...), its coefficients from r^2 on.
template <size_t n>
struct LogSeries {
  double c[n];
  constexpr LogSeries() : c() {
    for (size_t j = 0; j < n; ++j) c[j] = (j % 2 ? 1.0 : -1.0) / static_cast<double>(j + 2);
  }
};

// c[0] + c[1] r + ... + c[n - 1] r^(n - 1) by Estrin's scheme, so the chain of dependent steps
// is short; powers[j] = r^(2^j).
template <class S, size_t n>
inline typename S::V series(const typename S::V* powers, const double* c) {
  if constexpr (n == 1) {
    return S::set(c[0]);
  } else {
    constexpr size_t half = std::bit_floor(n - 1);
    return S::fma(powers[std::countr_zero(half)], series<S, n - half>(powers, c + half), series<S, half>(powers, c));
  }
}

// x = 2^k z, z in [0.703, 1.406), and the table's entries for the interval of z: log x =
// k log 2 + log c + log1p(r) with r = z / c - 1 exact, and k log 2 + log c = w + lo, w exact.
template <class S>
struct LogStart {
  typename S::V r, k, w, lo;
};

template <class S>
inline LogStart<S> logStart(typename S::V x) {
  using V = typename S::V;
  using I = typename S::I;
  // The bits of x plus kDelta carry k + 1023 in the exponent field and the interval of z next.
  const I tb = S::iadd(S::bits(x), S::seti(kDelta));
  // z: the bits of x less those of 2^k, which are tb's exponent field less 1023's.
  const V z = S::fromBits(S::iadd(S::iand(tb, S::seti(0x000fffffffffffffull)), S::seti(0x3ff0000000000000ull - kDelta)));
  // k + 1023 in the low bits of 2^52 gives k by one exact subtraction.
  const V k = S::sub(S::fromBits(S::ior(S::template srl<52>(tb), S::seti(0x4330000000000000ull))), S::set(0x1p52 + 1023));
  const I index = S::template srl<52 - kLogBits>(tb);  // the lookups read its low bits alone
  const V r = S::fma(z, S::lookup(kPowLogTables.invc, index), S::set(-1.0));
  // Both terms are multiples of 2^-42 below 2^10: the sum is exact.
  const V w = S::fma(k, S::set(kLn2Hi), S::lookup(kPowLogTables.logcHi, index));
  return {r, k, w, S::fma(k, S::set(kLn2Lo), S::lookup(kPowLogTables.logcLo, index))};
}

// log x = w + r + r^2 (-1/2 + ...), the series to r^12 (|r| < 2^-4.8 leaves 2^-67). w + r is
// exact in two parts (|w| > |r| by the table's choice, or w = 0); the rest is below 2^-10,
// where its rounding costs a few hundredths of an ulp.
template <class S>
inline typename S::V log(typename S::V x) {
  using V = typename S::V;
  static constexpr LogSeries<11> kSeries;
  const LogStart<S> s = logStart<S>(x);
  const V r2 = S::mul(s.r, s.r);
  const V r4 = S::mul(r2, r2);
  const V powers[] = {s.r, r2, r4, S::mul(r4, r4)};
  const V t = S::add(s.w, s.r);
  const V small = S::add(S::add(S::sub(s.w, t), s.r), s.lo);
  const V result = S::add(t, S::fma(r2, series<S, 11>(powers, kSeries.c), small));
  return S::nanUnlessLess(result, S::set(0.0), x);
}

// log x as hi + lo, within 2^-70 of it relative, for the power: as log, with the series to
// r^14 and its first terms, -r^2/2 and r^3/3, added in two parts: they reach 2^-16, where
// their rounding would cost the power a good part of an ulp at the end of the exponential's
// range.
template <class S>
inline void logParts(typename S::V x, typename S::V& hi, typename S::V& lo) {
  using V = typename S::V;
  static constexpr LogSeries<13> kSeries;
  const LogStart<S> s = logStart<S>(x);
  const V r = s.r;
  const V r2 = S::mul(r, r);
  const V r2Err = S::fma(r, r, S::sub(S::set(0.0), r2));
  const V r4 = S::mul(r2, r2);
  const V powers[] = {r, r2, r4, S::mul(r4, r4)};
  const V t = S::add(s.w, r);
  const V h = S::mul(r2, S::set(-0.5));  // exact, and |t| > r^2 / 2 everywhere
  const V u = S::add(t, h);
  const V r3 = S::mul(r2, r);
  const V r3Err = S::fma(r2, r, S::sub(S::set(0.0), r3));
  const V c = S::mul(r3, S::set(kThirdHi));
  const V cErr = S::add(S::fma(r3, S::set(kThirdHi), S::sub(S::set(0.0), c)),
                        S::fma(r3, S::set(kThirdLo), S::mul(S::fma(r2Err, r, r3Err), S::set(kThirdHi))));
  const V v = S::add(u, c);
  // The errors of the three sums, then the small terms.
  const V errs = S::add(S::add(S::add(S::sub(s.w, t), r), S::add(S::sub(t, u), h)), S::add(S::sub(u, v), c));
  const V small = S::add(S::fma(r2Err, S::set(-0.5), s.lo), S::fma(r4, series<S, 11>(powers, kSeries.c + 2), cErr));
  const V sum = S::add(errs, small);
  hi = S::add(v, sum);
  lo = S::add(S::sub(v, hi), sum);
}

// log(hi + lo) for a positive normal hi and lo within about an ulp of it, in two parts: log hi
// in two parts plus lo / hi, the next term, (lo / hi)^2 / 2, lying below 2^-103 of one.
template <class S>
inline void logOfParts(typename S::V hi, typename S::V lo, typename S::V& rh, typename S::V& rl) {
  logParts<S>(hi, rh, rl);
  rl = S::add(rl, S::div(lo, hi));
}

// r with the sign of x, r not negative.
template <class S>
inline typename S::V withSignOf(typename S::V r, typename S::V x) {
  return S::fromBits(S::ior(S::bits(r), S::iand(S::bits(x), S::seti(0x8000000000000000ull))));
}

// The inverse hyperbolic functions as logs of arguments formed in two parts, so that the log's
// argument carries about 2^-104 of error: their results within about half an ulp (for the
// smallest results, of |x| near 2^-26, the two parts' error is 2^-78 of them). Below 2^-26 the
// first two terms of the series, x -+ x^3 / 6 or x + x^3 / 3, are exact to 2^-104. The lanes
// outside their domains (|x| >= 1 for atanh, x <= 1 for acosh) are NaN; the caller takes
// subnormals, zeros, infinities and, for asinh and acosh, magnitudes beyond 1e150.
constexpr double kSeriesBelow = 0x1p-26;

// atanh x = log((1 + a) / (1 - a)) / 2 with the sign of x, a = |x|: 1 + a and 1 - a are sums
// of two parts exactly (|a| < 1), their quotient in two parts by one correction.
template <class S>
inline typename S::V atanh(typename S::V x) {
  using V = typename S::V;
  const V a = S::abs(x), one = S::set(1.0);
  const V nh = S::add(one, a), nl = S::add(S::sub(one, nh), a);
  const V dh = S::sub(one, a), dl = S::sub(S::sub(one, dh), a);
  const V q = S::div(nh, dh);
  const V ql = S::div(S::fnma(q, dl, S::add(S::fnma(q, dh, nh), nl)), dh);
  V lh, ll;
  logOfParts<S>(q, ql, lh, ll);
  const V big = S::mul(S::set(0.5), S::add(lh, ll));
  const V small = S::fma(S::mul(S::mul(a, a), S::set(1.0 / 3)), a, a);
  return S::nanUnlessLess(withSignOf<S>(S::lessThen(a, S::set(kSeriesBelow), small, big), x), a, one);
}

// asinh x = log(a + sqrt(a^2 + 1)) with the sign of x, a = |x|: a^2 + 1 in two parts, its
// square root in two by one correction, and a added.
template <class S>
inline typename S::V asinh(typename S::V x) {
  using V = typename S::V;
  const V a = S::abs(x), one = S::set(1.0);
  const V p = S::mul(a, a);
  const V sh = S::add(p, one);
  const V b = S::sub(sh, p);
  const V sl = S::add(S::add(S::sub(p, S::sub(sh, b)), S::sub(one, b)), S::fms(a, a, p));
  const V t = S::sqrt(sh);
  const V tl = S::div(S::add(S::fnma(t, t, sh), sl), S::add(t, t));
  const V uh = S::add(t, a);  // t > a
  const V ul = S::add(S::sub(a, S::sub(uh, t)), tl);
  V lh, ll;
  logOfParts<S>(uh, ul, lh, ll);
  const V small = S::fma(S::mul(p, S::set(-1.0 / 6)), a, a);
  return withSignOf<S>(S::lessThen(a, S::set(kSeriesBelow), small, S::add(lh, ll)), x);
}

// acosh x = log(x + sqrt((x - 1)(x + 1))), both factors and their product in two parts, so
// that near 1 the product keeps its relative precision.
template <class S>
inline typename S::V acosh(typename S::V x) {
  using V = typename S::V;
  const V one = S::set(1.0);
  const V dh = S::sub(x, one), eh = S::add(x, one);
  const V db = S::sub(dh, x), eb = S::sub(eh, x);
  const V dl = S::add(S::sub(x, S::sub(dh, db)), S::sub(S::set(-1.0), db));
  const V el = S::add(S::sub(x, S::sub(eh, eb)), S::sub(one, eb));
  const V sh = S::mul(dh, eh);
  const V sl = S::add(S::fms(dh, eh, sh), S::fma(dh, el, S::mul(dl, eh)));
  const V t = S::sqrt(sh);  // NaN below 1
  const V tl = S::div(S::add(S::fnma(t, t, sh), sl), S::add(t, t));
  const V uh = S::add(x, t);  // x > t
  const V ul = S::add(S::sub(t, S::sub(uh, x)), tl);
  V lh, ll;
  logOfParts<S>(uh, ul, lh, ll);
  return S::nanUnlessLess(S::add(lh, ll), one, x);
}

// e^(hi + lo), lo below an ulp of hi: 2^(n / kExpN) from the table times e^r's series,
// |r| <= log 2 / (2 kExpN). NaN where |hi| > kExpLimit.
template <class S>
inline typename S::V expParts(typename S::V hi, typename S::V lo) {
  using V = typename S::V;
  using I = typename S::I;
  const V shifted = S::fma(hi, S::set(kInvLn2N), S::set(kRoundShift));
  const I n = S::bits(shifted);
  const V nd = S::sub(shifted, S::set(kRoundShift));
  const V r = S::add(S::fma(nd, S::set(-kLn2NHi), hi), S::fma(nd, S::set(-kLn2NLo), lo));
  const V tHi = S::lookup(kPowLogTables.expHi, n);
  const V tLo = S::lookup(kPowLogTables.expLo, n);
  // e^r - 1 = r + r^2 (1/2 + r/6 + ...) to r^7: |r| < 2^-5.5 leaves 2^-59.5 of the result.
  static constexpr double kExpSeries[] = {1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040};
  const V r2 = S::mul(r, r);
  const V powers[] = {r, r2, S::mul(r2, r2)};
  const V p = S::fma(r2, series<S, 6>(powers, kExpSeries), r);
  const V m = S::add(tHi, S::fma(tHi, p, tLo));
  // n / kExpN rounded down into the exponent field; shifting left keeps the sign of a
  // negative n in two's complement, and the bits of the shift fall off the top.
  const I scale = S::template sll<52 - 4>(S::iand(n, S::seti(~static_cast<uint64_t>(kExpN - 1))));
  const V result = S::fromBits(S::iadd(S::bits(m), scale));
  return S::nanUnlessLess(result, S::abs(hi), S::set(kExpLimit));
}

// x^e = e^(e log x), the product in two parts.
template <class S>
inline typename S::V pow(typename S::V x, typename S::V e) {
  using V = typename S::V;
  V lhi, llo;
  logParts<S>(x, lhi, llo);
  const V yHi = S::mul(e, lhi);
  const V yLo = S::fma(e, llo, S::fma(e, lhi, S::sub(S::set(0.0), yHi)));
  return expParts<S>(yHi, yLo);
}

}  // namespace powlog
