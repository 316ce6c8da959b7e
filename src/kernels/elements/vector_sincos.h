// Sine, cosine and tangent on vector lanes of AVX2 with fused multiply-adds and of AVX-512: the
// argument reduced by pi/2 into a double-double, two minimax polynomials on [-pi/4, pi/4] and
// the quadrant's choice among them (the tangent their quotient). Included by the files compiled
// for those sets alone.
#pragma once
#include <immintrin.h>
#include <cstdint>
#include "kernels/elements/vector_lanes.h"

namespace {

// The lane operations the kernel needs, by lane count, for each width that has them; the others
// keep the vector math library's kernels.
template <unsigned Lanes>
struct TrigLanes {
  static constexpr bool defined = false;
};

#ifdef __AVX512F__
template <>
struct TrigLanes<8> : lanes::Avx512 {
  static constexpr bool defined = true;
  using M = __mmask8;
  static M above(V x, double b) { return _mm512_cmp_pd_mask(_mm512_abs_pd(x), _mm512_set1_pd(b), _CMP_GT_OQ); }
  static bool any(M m) { return m != 0; }
  static M either(M a, M b) { return a | b; }
  // |a| < 2^-29 where |x| is past the first multiple of pi/4 (so n is not 0).
  static M nearMultiple(V a, V x) {
    return _mm512_mask_cmp_pd_mask(_mm512_cmp_pd_mask(_mm512_abs_pd(x), _mm512_set1_pd(0.78), _CMP_GT_OQ),
                                   _mm512_abs_pd(a), _mm512_set1_pd(0x1p-29), _CMP_LT_OQ);
  }
  static V select(M m, V no, V yes) { return _mm512_mask_blend_pd(m, no, yes); }
  // The lanes whose quadrant number in the low bits of q is odd, and the sign its second bit gives.
  static M odd(V q) { return _mm512_test_epi64_mask(_mm512_castpd_si512(q), _mm512_set1_epi64(1)); }
  static V flip(V r, V q) {
    const __m512i bits = _mm512_castpd_si512(r);
    const __mmask8 m = _mm512_test_epi64_mask(_mm512_castpd_si512(q), _mm512_set1_epi64(2));
    return _mm512_castsi512_pd(_mm512_mask_xor_epi64(bits, m, bits, _mm512_set1_epi64(INT64_MIN)));
  }
  static V plusOne(V q) { return _mm512_castsi512_pd(_mm512_add_epi64(_mm512_castpd_si512(q), _mm512_set1_epi64(1))); }
  static V div(V a, V b) { return _mm512_div_pd(a, b); }
  static V negateWhere(M m, V v) {
    const __m512i bits = _mm512_castpd_si512(v);
    return _mm512_castsi512_pd(_mm512_mask_xor_epi64(bits, m, bits, _mm512_set1_epi64(INT64_MIN)));
  }
};
#endif

#if defined(__AVX2__) && defined(__FMA__)
template <>
struct TrigLanes<4> : lanes::Avx2 {
  static constexpr bool defined = true;
  using M = __m256d;
  static M above(V x, double b) {
    return _mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), x), _mm256_set1_pd(b), _CMP_GT_OQ);
  }
  static bool any(M m) { return _mm256_movemask_pd(m) != 0; }
  static M either(M a, M b) { return _mm256_or_pd(a, b); }
  static M nearMultiple(V a, V x) {
    const V sign = _mm256_set1_pd(-0.0);
    return _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, x), _mm256_set1_pd(0.78), _CMP_GT_OQ),
                         _mm256_cmp_pd(_mm256_andnot_pd(sign, a), _mm256_set1_pd(0x1p-29), _CMP_LT_OQ));
  }
  static V select(M m, V no, V yes) { return _mm256_blendv_pd(no, yes, m); }
  static M odd(V q) {
    const __m256i one = _mm256_set1_epi64x(1);
    return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_castpd_si256(q), one), one));
  }
  static V flip(V r, V q) {
    const __m256i s = _mm256_slli_epi64(_mm256_and_si256(_mm256_castpd_si256(q), _mm256_set1_epi64x(2)), 62);
    return _mm256_xor_pd(r, _mm256_castsi256_pd(s));
  }
  static V plusOne(V q) { return _mm256_castsi256_pd(_mm256_add_epi64(_mm256_castpd_si256(q), _mm256_set1_epi64x(1))); }
  static V div(V a, V b) { return _mm256_div_pd(a, b); }
  static V negateWhere(M m, V v) { return _mm256_xor_pd(v, _mm256_and_pd(m, _mm256_set1_pd(-0.0))); }
};
#endif

// The coefficients of the sine's S(s), from s^0 up: a minimax fit of (sin r - r) / r^3.
constexpr double kTrigSinSeries[] = {-0x1.5555555555548p-3, 0x1.111111110f79ep-7, -0x1.a01a019bf773bp-13,
                                     0x1.71de356201c5cp-19, -0x1.ae5e55de25cfbp-26, 0x1.5d8e6aa88ce94p-33};

// S(s) less its first coefficient, over s: the sine's series past r^3.
template <class L, class V>
[[gnu::always_inline]] inline V sinSeriesPast3(V s) {
  V p = L::fma(s, L::set(kTrigSinSeries[5]), L::set(kTrigSinSeries[4]));
  p = L::fma(s, p, L::set(kTrigSinSeries[3]));
  p = L::fma(s, p, L::set(kTrigSinSeries[2]));
  return L::fma(s, p, L::set(kTrigSinSeries[1]));
}

// cos r = w + tail for r = rh + rl, s = rh^2 rounded, hs = s / 2: w = 1 - s/2 rounded, the tail
// gathers the rounding errors of s and of w, -rh rl and s^2 C(s); C is a minimax fit of
// (cos r - 1 + r^2/2) / r^4.
template <class L, class V>
[[gnu::always_inline]] inline V cosTail(V rh, V rl, V s, V hs, V w) {
  V pc = L::fma(s, L::set(-0x1.8fa30aa5e42adp-37), L::set(0x1.1ee9d4c2af4d6p-29));
  pc = L::fma(s, pc, L::set(-0x1.27e4f7e689456p-22));
  pc = L::fma(s, pc, L::set(0x1.a01a019c7e991p-16));
  pc = L::fma(s, pc, L::set(-0x1.6c16c16c14f58p-10));
  pc = L::fma(s, pc, L::set(0x1.555555555554bp-5));
  const V corr = L::fnma(L::set(0.5), L::fms(rh, rh, s), L::sub(L::sub(L::set(1.0), w), hs));
  return L::fma(L::mul(s, s), pc, L::fnma(rh, rl, corr));
}

// sin r or cos r for the remainder r = rh + rl (|r| <= pi/4 and a little), as the quadrant in
// the low bits of q chooses (q odd: the cosine), negated when its second bit is set. Each is
// an exact leading term plus a tail of at most a tenth of it, so the result is within 0.8 ulp.
template <class L, class V>
[[gnu::always_inline]] inline V quadrantValue(V rh, V rl, V q) {
  const V s = L::mul(rh, rh);
  // sin r = rh + (rh^3 S(s) + rl (1 - s/2)).
  const V ps = L::fma(s, sinSeriesPast3<L>(s), L::set(kTrigSinSeries[0]));
  const V hs = L::mul(L::set(0.5), s);
  const V sinr = L::add(rh, L::fma(L::mul(s, rh), ps, L::fnma(hs, rl, rl)));
  const V w = L::sub(L::set(1.0), hs);
  const V cosr = L::add(w, cosTail<L>(rh, rl, s, hs, w));
  return L::flip(L::select(L::odd(q), sinr, cosr), q);
}

// tan r, or -1 / tan r where the quadrant in the low bits of q is odd, for the remainder
// r = rh + rl: sin r and cos r each in two parts (the rounding errors of rh^3 taken back at the
// series' first coefficient, so that the sine's tail, below a ninth of it, loses little more
// than its own rounding), their quotient by one reciprocal and one correction, rounded once:
// 0.67 ulp at most measured against mpmath.
template <class L, class V>
[[gnu::always_inline]] inline V quadrantTangent(V rh, V rl, V q) {
  const V s = L::mul(rh, rh);
  const V hs = L::mul(L::set(0.5), s);
  // rh^3 = u + ue: its rounding errors, taken at the first coefficient of S, are the larger
  // part of what the tail would lose.
  const V u = L::mul(s, rh);
  const V ue = L::fma(L::fms(rh, rh, s), rh, L::fms(s, rh, u));
  const V ps = L::fma(s, sinSeriesPast3<L>(s), L::set(kTrigSinSeries[0]));
  const V tail = L::fma(u, ps, L::fma(ue, L::set(kTrigSinSeries[0]), L::fnma(hs, rl, rl)));
  const V sh = L::add(rh, tail);  // |tail| < |rh| / 9
  const V sl = L::add(L::sub(rh, sh), tail);
  const V w = L::sub(L::set(1.0), hs);
  const V ct = cosTail<L>(rh, rl, s, hs, w);
  const V ch = L::add(w, ct);  // |ct| < w / 40
  const V cl = L::add(L::sub(w, ch), ct);
  // Odd quadrants: -(ch + cl) / (sh + sl), the sign given last.
  const auto odd = L::odd(q);
  const V nh = L::select(odd, sh, ch), nl = L::select(odd, sl, cl);
  const V dh = L::select(odd, ch, sh), dl = L::select(odd, cl, sl);
  const V inv = L::div(L::set(1.0), dh);
  const V t = L::mul(nh, inv);
  const V residual = L::fnma(t, dl, L::add(L::fnma(t, dh, nh), nl));
  return L::negateWhere(odd, L::fma(residual, inv, t));
}

// Beyond this magnitude the lanes take the library's kernel: below it the quotient by pi/2 has
// at most 24 bits, so x - n p1 is exact and the three-part constant leaves an error far below
// the smallest remainder a double under 2^24 has.
constexpr double kTrigReduceBound = 0x1p24;

// pi/2 = p1 + p2 + p3 to about 160 bits, and 2/pi.
constexpr double kHalfPi1 = 0x1.921fb54442d18p+0, kHalfPi2 = 0x1.1a62633145c07p-54,
                 kHalfPi3 = -0x1.f1976b7ed8fbcp-110, kTwoOverPi = 0x1.45f306dc9c883p-1;

// value(rh, rl, q) of every lane with |x| <= kTrigReduceBound, rh + rl the remainder of x by
// pi/2 and q the quadrant's number (plus one for the cosine) in its low bits; the other lanes
// are library(x). Lanes that are NaN, infinite or below the normal range give values the caller
// replaces. Each lane's result depends on that lane alone.
template <bool Cos, unsigned Lanes, class V, class Value, class Library>
[[gnu::always_inline]] inline V reducedLanes(V x, Value value, Library library) {
  using L = TrigLanes<Lanes>;
  // n = x 2/pi rounded to the nearest integer, read off the low bits of t.
  constexpr double kShift = 0x1.8p52;
  const V t = L::fma(x, L::set(kTwoOverPi), L::set(kShift));
  const V n = L::sub(t, L::set(kShift));
  const V q = Cos ? L::plusOne(t) : t;
  // x - n p1 is exact: both are multiples of 2^-52 (or n is 0) and the difference is below 1.
  const V a = L::fnma(n, L::set(kHalfPi1), x);
  // rh = a - n p2 rounded; while |n p2| <= |a|/2, a - rh is exact and rl = a - rh - n p2 - n p3
  // loses nothing that matters. Within 2^-29 of a multiple of p1 (past the first) it may not be.
  const V rh = L::fnma(n, L::set(kHalfPi2), a);
  const V rl = L::fnma(n, L::set(kHalfPi3), L::fnma(n, L::set(kHalfPi2), L::sub(a, rh)));
  V r = value(rh, rl, q);
  const auto far = L::above(x, kTrigReduceBound);
  const auto near = L::nearMultiple(a, x);
  if (L::any(L::either(far, near))) [[unlikely]] {
    // a - n p2 as b + e exactly (two-sum), then the low parts renormalized into rh + rl.
    const V ph = L::mul(n, L::set(kHalfPi2));
    const V pl = L::fms(n, L::set(kHalfPi2), ph);
    const V b = L::sub(a, ph);
    const V bv = L::sub(b, a);
    const V e = L::sub(L::sub(a, L::sub(b, bv)), L::add(ph, bv));
    const V lo = L::fnma(n, L::set(kHalfPi3), L::sub(e, pl));
    const V h = L::add(b, lo);
    r = L::select(near, r, value(h, L::add(L::sub(b, h), lo), q));
    r = L::select(far, r, library(x));
  }
  return r;
}

// sin x (Cos false) or cos x of every lane as reducedLanes gives them.
template <bool Cos, unsigned Lanes, class V, class Library>
[[gnu::always_inline]] inline V sinCosLanes(V x, Library library) {
  return reducedLanes<Cos, Lanes>(x, [](V rh, V rl, V q) { return quadrantValue<TrigLanes<Lanes>>(rh, rl, q); }, library);
}

// tan x of every lane as reducedLanes gives them.
template <unsigned Lanes, class V, class Library>
[[gnu::always_inline]] inline V tanLanes(V x, Library library) {
  return reducedLanes<false, Lanes>(x, [](V rh, V rl, V q) { return quadrantTangent<TrigLanes<Lanes>>(rh, rl, q); }, library);
}

}  // namespace
