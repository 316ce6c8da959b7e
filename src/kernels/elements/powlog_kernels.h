// The logs and the power by one exponent as table-driven vector kernels, written once over the
// operations of an instruction set: each within about half an ulp of the exact value, the
// power through a log in two doubles and an exponential of two doubles. On the same log and
// exponential, the inverse hyperbolic functions and sinh, cosh and tanh; and the cube root, the
// arcsine and arccosine and the arctangents, each within 0.8 ulp.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include "kernels/elements/powlog_tables.h"

namespace powlog {

// S supplies V (doubles) and I (64-bit integers) of one width, and: set, seti, add, sub, mul,
// fma(a, b, c) = a * b + c rounded once, abs, bits and fromBits (the same bits as the other
// type), iadd, iand, ior, srl<n> and sll<n> (logical shifts), lookupLog(I, invc, logcHi, logcLo)
// and lookupExp(I, hi, lo): the entries of the log's and the exponential's tables
// (kPowLogTables) at the indices in the lanes' low four bits (the rest ignored), and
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

// a + a^3 (c[0] + c[1] a^2 + ... + c[7] a^14): the small arguments' series of the odd functions.
template <class S>
inline typename S::V oddSeries(typename S::V a, const double* c) {
  using V = typename S::V;
  const V a2 = S::mul(a, a);
  const V a4 = S::mul(a2, a2);
  const V powers[] = {a2, a4, S::mul(a4, a4)};
  return S::fma(S::mul(a2, a), series<S, 8>(powers, c), a);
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
  V invc, logcHi, logcLo;
  S::lookupLog(index, invc, logcHi, logcLo);
  const V r = S::fma(z, invc, S::set(-1.0));
  // Both terms are multiples of 2^-42 below 2^10: the sum is exact.
  const V w = S::fma(k, S::set(kLn2Hi), logcHi);
  return {r, k, w, S::fma(k, S::set(kLn2Lo), logcLo)};
}

// log x = w + r + r^2 (-1/2 + ...), the series to r^12 (|r| < 2^-4.8 leaves 2^-67), as t + rest:
// t = w + r rounded, which with the sum's error is exact (|w| > |r| by the table's choice, or
// w = 0); the rest is below 2^-10, where its rounding costs a few hundredths of an ulp.
template <class S>
inline void logSum(typename S::V x, typename S::V& t, typename S::V& rest) {
  using V = typename S::V;
  static constexpr LogSeries<11> kSeries;
  const LogStart<S> s = logStart<S>(x);
  const V r2 = S::mul(s.r, s.r);
  const V r4 = S::mul(r2, r2);
  const V powers[] = {s.r, r2, r4, S::mul(r4, r4)};
  t = S::add(s.w, s.r);
  const V small = S::add(S::add(S::sub(s.w, t), s.r), s.lo);
  rest = S::fma(r2, series<S, 11>(powers, kSeries.c), small);
}

template <class S>
inline typename S::V log(typename S::V x) {
  typename S::V t, rest;
  logSum<S>(x, t, rest);
  return S::nanUnlessLess(S::add(t, rest), S::set(0.0), x);
}

// log x / log b = (t + rest) (cHi + cLo), cHi + cLo = 1 / log b to 2^-106, rounded once:
// within about half an ulp, and powers of the base come out exact.
template <class S>
inline typename S::V logBase(typename S::V x, double cHi, double cLo) {
  typename S::V t, rest;
  logSum<S>(x, t, rest);
  const typename S::V result = S::fma(t, S::set(cHi), S::fma(t, S::set(cLo), S::mul(rest, S::set(cHi))));
  return S::nanUnlessLess(result, S::set(0.0), x);
}

template <class S>
inline typename S::V log10(typename S::V x) {
  return logBase<S>(x, 0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57);
}

template <class S>
inline typename S::V log2(typename S::V x) {
  return logBase<S>(x, 0x1.71547652b82fep+0, 0x1.777d0ffda0d24p-56);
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

// log(hi + lo) for a positive normal hi and lo within about an ulp of it, rounded once: log hi
// as log's t + rest, with lo / hi added to the rest (the next term, (lo / hi)^2 / 2, lies below
// 2^-103 of one).
template <class S>
inline typename S::V logOfParts(typename S::V hi, typename S::V lo) {
  typename S::V t, rest;
  logSum<S>(hi, t, rest);
  return S::add(t, S::add(rest, S::div(lo, hi)));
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
  // The quotient from one reciprocal, within an ulp or two, and its error by one correction.
  const V inv = S::div(one, dh);
  const V q = S::mul(nh, inv);
  const V ql = S::mul(S::fnma(q, dl, S::add(S::fnma(q, dh, nh), nl)), inv);
  const V big = S::mul(S::set(0.5), logOfParts<S>(q, ql));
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
  const V small = S::fma(S::mul(p, S::set(-1.0 / 6)), a, a);
  return withSignOf<S>(S::lessThen(a, S::set(kSeriesBelow), small, logOfParts<S>(uh, ul)), x);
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
  return S::nanUnlessLess(logOfParts<S>(uh, ul), one, x);
}

// e^(hi + lo), lo below an ulp of hi, before its scaling: 2^(n / kExpN) from the table as
// tHi + tLo times e^r's series, |r| <= log 2 / (2 kExpN), is 2^(n div kExpN) (mHi + mLo).
template <class S>
struct ExpStart {
  typename S::I n;
  typename S::V mHi, mLo;
};

template <class S>
inline ExpStart<S> expStart(typename S::V hi, typename S::V lo) {
  using V = typename S::V;
  using I = typename S::I;
  const V shifted = S::fma(hi, S::set(kInvLn2N), S::set(kRoundShift));
  const I n = S::bits(shifted);
  const V nd = S::sub(shifted, S::set(kRoundShift));
  const V r = S::add(S::fma(nd, S::set(-kLn2NHi), hi), S::fma(nd, S::set(-kLn2NLo), lo));
  V tHi, tLo;
  S::lookupExp(n, tHi, tLo);
  // e^r - 1 = r + r^2 (1/2 + r/6 + ...) to r^7: |r| < 2^-5.5 leaves 2^-59.5 of the result.
  static constexpr double kExpSeries[] = {1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040};
  const V r2 = S::mul(r, r);
  const V powers[] = {r, r2, S::mul(r2, r2)};
  const V p = S::fma(r2, series<S, 6>(powers, kExpSeries), r);
  return {n, tHi, S::fma(tHi, p, tLo)};
}

// n / kExpN rounded down, shifted into the exponent field; shifting left keeps the sign of a
// negative n in two's complement, and the bits of the shift fall off the top.
template <class S>
inline typename S::I expScaleBits(typename S::I n) {
  return S::template sll<52 - 4>(S::iand(n, S::seti(~static_cast<uint64_t>(kExpN - 1))));
}

// e^(hi + lo), lo below an ulp of hi. NaN where |hi| > kExpLimit.
template <class S>
inline typename S::V expParts(typename S::V hi, typename S::V lo) {
  using V = typename S::V;
  const ExpStart<S> e = expStart<S>(hi, lo);
  const V m = S::add(e.mHi, e.mLo);
  const V result = S::fromBits(S::iadd(S::bits(m), expScaleBits<S>(e.n)));
  return S::nanUnlessLess(result, S::abs(hi), S::set(kExpLimit));
}

// e^y as rh + rl for |y| <= 709, whose scale 2^(n div kExpN) is a normal double; rl is the
// error of rh, so that a quotient of rh is within an ulp of the whole one (the table's entry
// and e^r's part may lie 2^-5.5 apart).
template <class S>
inline void expInParts(typename S::V y, typename S::V& rh, typename S::V& rl) {
  using V = typename S::V;
  const ExpStart<S> e = expStart<S>(y, S::set(0.0));
  const V scale = S::fromBits(S::iadd(expScaleBits<S>(e.n), S::seti(0x3ff0000000000000ull)));
  const V th = S::mul(e.mHi, scale), tl = S::mul(e.mLo, scale);
  rh = S::add(th, tl);
  rl = S::add(S::sub(th, rh), tl);
}

// e^a and e^-a for 0 <= a <= 709, each in two parts: e^-a as the reciprocal of e^a with one
// correction, which costs less than a second exponential (at the top of the range it falls
// among the subnormals, where it is below 2^-2000 of e^a).
template <class S>
inline void expPair(typename S::V a, typename S::V& eh, typename S::V& el, typename S::V& fh, typename S::V& fl) {
  using V = typename S::V;
  expInParts<S>(a, eh, el);
  const V one = S::set(1.0);
  fh = S::div(one, eh);
  fl = S::mul(fh, S::fnma(fh, el, S::fnma(fh, eh, one)));
}

// cosh x = (e^a + e^-a) / 2, a = |x| <= 709, the exponentials in two parts added with one
// rounding.
template <class S>
inline typename S::V cosh(typename S::V x) {
  using V = typename S::V;
  V eh, el, fh, fl;
  expPair<S>(S::abs(x), eh, el, fh, fl);
  const V s = S::add(eh, fh);  // eh >= fh
  const V err = S::sub(fh, S::sub(s, eh));
  return S::mul(S::set(0.5), S::add(s, S::add(err, S::add(el, fl))));
}

// sinh x with the sign of x, a = |x| <= 709: (e^a - e^-a) / 2 as cosh's from a = 1/2, where
// the difference keeps all but 2^-58 of the parts' precision (e^-a <= e^a / e); below,
// a + a^3 P(a^2), the series to a^17 (its next term lies below 2^-64 of the result).
template <class S>
inline typename S::V sinh(typename S::V x) {
  using V = typename S::V;
  const V a = S::abs(x);
  V eh, el, fh, fl;
  expPair<S>(a, eh, el, fh, fl);
  const V d = S::sub(eh, fh);
  const V err = S::sub(S::sub(eh, d), fh);  // eh > fh
  const V big = S::mul(S::set(0.5), S::add(d, S::add(err, S::sub(el, fl))));
  static constexpr double kSinhSeries[] = {1.0 / 6,         1.0 / 120,        1.0 / 5040,        1.0 / 362880,
                                           1.0 / 39916800,  1.0 / 6227020800, 1.0 / 1307674368000, 1.0 / 355687428096000};
  const V small = oddSeries<S>(a, kSinhSeries);
  return withSignOf<S>(S::lessThen(a, S::set(0.5), small, big), x);
}

// tanh x with the sign of x, a = |x|: from 1/8, (E - 1) / (E + 1) with E = e^2a in two parts
// (a taken at most 20: from 19.06 on tanh rounds to one), numerator and denominator each in
// two parts, their quotient by one reciprocal and one correction; E - 1 keeps all but 2^-56
// of E's precision there. Below 1/8, a + a^3 P(a^2), the series to a^17 (its next term lies
// below 2^-66 of the result).
template <class S>
inline typename S::V tanh(typename S::V x) {
  using V = typename S::V;
  const V a = S::abs(x), one = S::set(1.0);
  const V c = S::lessThen(a, S::set(20.0), a, S::set(20.0));
  V eh, el;
  expInParts<S>(S::add(c, c), eh, el);
  const V nh = S::sub(eh, one);  // eh > 1 where the quotient is taken
  const V nl = S::add(S::sub(S::sub(eh, nh), one), el);
  const V dh = S::add(eh, one);
  const V dl = S::add(S::add(S::sub(eh, dh), one), el);
  const V inv = S::div(one, dh);
  const V q = S::mul(nh, inv);
  const V residual = S::fnma(q, dl, S::add(S::fnma(q, dh, nh), nl));
  const V big = S::fma(residual, inv, q);
  static constexpr double kTanhSeries[] = {-0x1.5555555555555p-2, 0x1.1111111111111p-3, -0x1.ba1ba1ba1ba1cp-5,
                                           0x1.664f4882c10fap-6,  -0x1.226e355e6c23dp-7, 0x1.d6d3d0e157de0p-9,
                                           -0x1.7da36452b75e3p-10, 0x1.3558248036744p-11};
  const V small = oddSeries<S>(a, kTanhSeries);
  return withSignOf<S>(S::lessThen(a, S::set(0.125), small, big), x);
}

// cbrt x with the sign of x, a = |x| = 2^(3q + r) m, m in [1, 2), r in {0, 1, 2}: the root of
// v = 2^r m by a Newton step on its reciprocal, z <- z + z (1 - v z^3) / 3, which divides by
// nothing, from a quintic in m (within 7e-6; tools/cbrt_start.py fits m^(-1/3) on [1, 2] by
// Chebyshev polynomials) times 2^(-r/3): after it the error is below 1e-10, and one step of
// y = v z^2 with its residual v - y^3 leaves 1e-19 before the one rounding, so exact cubes
// come out exact. A subnormal a is scaled by 2^54 first and its root by 2^-18.
template <class S>
inline typename S::V cbrt(typename S::V x) {
  using V = typename S::V;
  using I = typename S::I;
  const V a0 = S::abs(x), one = S::set(1.0);
  const V tiny = S::set(0x1p-1022);
  const V a = S::lessThen(a0, tiny, S::mul(a0, S::set(0x1p54)), a0);
  const I b = S::bits(a);
  const V m = S::fromBits(S::ior(S::iand(b, S::seti(0x000fffffffffffffull)), S::seti(0x3ff0000000000000ull)));
  const V e = S::sub(S::fromBits(S::ior(S::template srl<52>(b), S::seti(0x4330000000000000ull))), S::set(0x1p52 + 1023));
  // q = floor(e / 3): e / 3 less a third lies within 1e-13 of a whole number, which the
  // shift rounds it to and keeps in the low bits.
  const V shifted = S::add(S::fma(e, S::set(1.0 / 3), S::set(-1.0 / 3)), S::set(kRoundShift));
  const V q = S::sub(shifted, S::set(kRoundShift));
  const V r = S::fnma(q, S::set(3.0), e);
  const V half = S::set(0.5), threeHalves = S::set(1.5);
  const V v = S::mul(m, S::lessThen(r, half, one, S::lessThen(r, threeHalves, S::set(2.0), S::set(4.0))));
  const V start = S::fma(S::fma(S::fma(S::fma(S::fma(S::set(-0.016511679091286462), m, S::set(0.15224956438221762)), m,
                                                S::set(-0.5865141615889806)),
                                         m, S::set(1.2271496200207155)),
                                  m, S::set(-1.5540274077106597)),
                         m, S::set(1.7776471684890054));
  V z = S::mul(start, S::lessThen(r, half, one, S::lessThen(r, threeHalves, S::set(0x1.965fea53d6e3dp-1), S::set(0x1.428a2f98d728bp-1))));
  const V third = S::set(1.0 / 3);
  z = S::fma(S::mul(z, S::fnma(v, S::mul(S::mul(z, z), z), one)), third, z);
  const V z2 = S::mul(z, z);
  const V y = S::mul(v, z2);
  const V y2 = S::mul(y, y);
  // v - y^3 with y^2 in two parts: the exact difference is small (y lies within 2e-10 of the
  // root), so rounding it once costs nothing that matters.
  const V residual = S::fnma(S::fms(y, y, y2), y, S::fnma(y2, y, v));
  const V root = S::fma(residual, S::mul(z2, third), y);
  // 2^q from q + 1023 in the exponent field.
  const V scale = S::fromBits(S::template sll<52>(S::iadd(S::bits(shifted), S::seti(1023 - 0x4338000000000000ull))));
  const V result = S::mul(root, scale);
  return withSignOf<S>(S::lessThen(a0, tiny, S::mul(result, S::set(0x1p-18)), result), x);
}

#include "kernels/elements/atan_coefficients.inc"

// The interval of atan's reduction: c = 0, 1/2, 1, 3/2 or infinity as a = n / d lies below
// 7/16, 11/16, 19/16, 39/16 or beyond (d times the cut, exact unless d is subnormal).
template <class S>
struct AtanInterval {
  typename S::V n, d;
  // The value of the interval among five.
  typename S::V pick(double c0, double c1, double c2, double c3, double c4) const {
    return S::lessThen(S::mul(d, S::set(7.0 / 16)), n, S::lessThen(S::mul(d, S::set(11.0 / 16)), n,
                       S::lessThen(S::mul(d, S::set(19.0 / 16)), n, S::lessThen(S::mul(d, S::set(39.0 / 16)), n,
                       S::set(c4), S::set(c3)), S::set(c2)), S::set(c1)), S::set(c0));
  }
};

// atan(n / d) less atan c for n, d >= 0 as t + tLo, t = (n - c d) / (d + c n), |t| <= 7/16: the
// numerator one rounding (or none), the quotient's rounding error in tLo; and atan t as
// t - tail, tail = t^3 Q(t^2). The sign of the numerator is flipped by sign = -1.
template <class S>
inline void atanReduced(const AtanInterval<S>& in, typename S::V sign, typename S::V& t, typename S::V& tLo,
                        typename S::V& tail) {
  using V = typename S::V;
  // t = (p n + q d) / (p d + s n): n / d, (2n - d) / (2d + n), (n - d) / (d + n),
  // (n - 3d/2) / (d + 3n/2), -d / n; p n and p d are exact.
  const V p = in.pick(1, 2, 1, 1, 0);
  const V num = S::mul(S::fma(in.pick(0, -1, -1, -1.5, -1), in.d, S::mul(p, in.n)), sign);
  const V den = S::fma(in.pick(0, 1, 1, 1.5, 1), in.n, S::mul(p, in.d));
  t = S::div(num, den);
  tLo = S::div(S::fnma(t, den, num), den);
  const V z = S::mul(t, t);
  const V z2 = S::mul(z, z);
  const V z4 = S::mul(z2, z2);
  const V powers[] = {z, z2, z4, S::mul(z4, z4)};
  tail = S::mul(t, S::mul(z, series<S, 12>(powers, kAtanSeries)));
  // atan(t + tLo) = atan t + tLo / (1 + t^2), the quotient to z^3 of tLo.
  tLo = S::mul(tLo, S::add(S::sub(S::set(1.0), z), z2));
}

// atan x with the sign of x: atan c + atan t for a = |x| (atanReduced), atan c in two parts
// added last, the small terms first.
template <class S>
inline typename S::V atan(typename S::V x) {
  using V = typename S::V;
  const AtanInterval<S> in{S::abs(x), S::set(1.0)};
  V t, tLo, tail;
  atanReduced<S>(in, S::set(1.0), t, tLo, tail);
  const V hi = in.pick(kAtanHi[0], kAtanHi[1], kAtanHi[2], kAtanHi[3], kAtanHi[4]);
  const V lo = in.pick(kAtanLo[0], kAtanLo[1], kAtanLo[2], kAtanLo[3], kAtanLo[4]);
  return withSignOf<S>(S::sub(hi, S::sub(S::sub(tail, S::add(lo, tLo)), t)), x);
}

// atan2(y, x) with the sign of y: atan c + atan t for |y| / |x| as atan's, and left of the axis
// (x < 0) pi - atan c - atan t, the reduced part's numerator negated; the caller takes zeros,
// infinities, NaN and the smallest results.
template <class S>
inline typename S::V atan2(typename S::V y, typename S::V x) {
  using V = typename S::V;
  const AtanInterval<S> in{S::abs(y), S::abs(x)};
  const V zero = S::set(0.0);
  V t, tLo, tail;
  atanReduced<S>(in, S::lessThen(x, zero, S::set(-1.0), S::set(1.0)), t, tLo, tail);
  const V hi = S::lessThen(x, zero, in.pick(kAtanHi[5], kAtanHi[6], kAtanHi[7], kAtanHi[8], kAtanHi[9]),
                           in.pick(kAtanHi[0], kAtanHi[1], kAtanHi[2], kAtanHi[3], kAtanHi[4]));
  const V lo = S::lessThen(x, zero, in.pick(kAtanLo[5], kAtanLo[6], kAtanLo[7], kAtanLo[8], kAtanLo[9]),
                           in.pick(kAtanLo[0], kAtanLo[1], kAtanLo[2], kAtanLo[3], kAtanLo[4]));
  return withSignOf<S>(S::sub(hi, S::sub(S::sub(tail, S::add(lo, tLo)), t)), y);
}

#include "kernels/elements/asin_coefficients.inc"

// asin x (Acos false) or acos x for |x| <= 1 by asin z = z + z^3 P(z^2), z <= 1/2: z = a = |x|
// to one half, and beyond it z = sqrt(s), s = (1 - a) / 2 exact, with its rounding error zl by
// one correction, since asin a = pi/2 - 2 asin z there. Each result is A + B (z + tail), A a
// multiple of pi/2 in two parts and B = 1, -1, 2 or -2, its leading part A + B z in two parts
// exactly; the tail lies below a twentieth of z, so what its roundings cost stays near a tenth of
// an ulp (0.62 ulp at most measured against mpmath). The lanes beyond one are NaN; the caller
// takes zeros, subnormals, infinities and NaN.
template <class S, bool Acos>
inline typename S::V arcsine(typename S::V x) {
  using V = typename S::V;
  const V a = S::abs(x), half = S::set(0.5), zero = S::set(0.0);
  const V s = S::lessThen(half, a, S::mul(S::sub(S::set(1.0), a), half), S::mul(a, a));
  const V root = S::sqrt(s);  // NaN beyond one
  const V z = S::lessThen(half, a, root, a);
  // (s - z^2) / 2z: the divisor 2z plus the least normal, so that a = 1 (z = 0) gives 0.
  const V zl = S::lessThen(half, a, S::div(S::fnma(z, z, s), S::add(S::add(z, z), S::set(0x1p-1022))), zero);
  const V s2 = S::mul(s, s);
  const V s4 = S::mul(s2, s2);
  const V powers[] = {s, s2, s4, S::mul(s4, s4)};
  const V tail = S::fma(S::mul(z, s), series<S, 13>(powers, kAsinSeries), zl);
  V ah, al, b;
  if constexpr (Acos) {
    // To one half pi/2 - x; beyond it 2 asin z, or pi - 2 asin z left of zero.
    const V negative = S::lessThen(x, zero, S::set(1.0), zero);
    ah = S::lessThen(half, a, S::mul(negative, S::set(kAsinPiHi)), S::set(kAsinHalfPiHi));
    al = S::lessThen(half, a, S::mul(negative, S::set(kAsinPiLo)), S::set(kAsinHalfPiLo));
    const V sign = S::lessThen(x, zero, S::set(-1.0), S::set(1.0));
    b = S::lessThen(half, a, S::mul(sign, S::set(2.0)), S::sub(zero, sign));
  } else {
    ah = S::lessThen(half, a, S::set(kAsinHalfPiHi), zero);
    al = S::lessThen(half, a, S::set(kAsinHalfPiLo), zero);
    b = S::lessThen(half, a, S::set(-2.0), S::set(1.0));
  }
  // ah + b z = hi + e exactly: |b z| <= |ah| where ah is not 0, and b z is exact.
  const V hi = S::fma(b, z, ah);
  const V e = S::fma(b, z, S::sub(ah, hi));
  const V r = S::add(hi, S::add(S::fma(b, tail, al), e));
  if constexpr (Acos) return r;
  else return withSignOf<S>(r, x);
}

template <class S>
inline typename S::V asin(typename S::V x) {
  return arcsine<S, false>(x);
}

template <class S>
inline typename S::V acos(typename S::V x) {
  return arcsine<S, true>(x);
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
