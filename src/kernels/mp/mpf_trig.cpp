// Multiprecision pi, trigonometric functions and their inverses.
#include <cmath>
#include <utility>
#include <vector>
#include <algorithm>
#include <initializer_list>
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "kernels/mp/mpffunc.h"
#include "kernels/mp/mpf_fixed.h"
#include "kernels/mp/mpfseries.h"

namespace {

Mpf* mpf_pi_val = nullptr;
int mpf_pi_ndigits = 0;

Mpf* newInt(int k) { return int_to_mpf(k, allocMpf()); }

void negate(Mpf* x) {
  if (x->kind == MPF_FINITE) mp_int_neg(x->mantissa, x->mantissa);
  else if (x->kind != MPF_NAN) x->kind = x->kind == MPF_PINF ? MPF_NINF : MPF_PINF;
}

int64_t topBit(Mpf* x) { return int64_t(mp_int_count_bits(x->mantissa)) + x->exponent; }

// Arguments beyond 2^kReduceLimit would need pi to more bits than a session can afford.
constexpr int64_t kReduceLimit = 8 * int64_t(kMpfMaxNdigits);

enum class Trig { Sin, Cos, Tan, Cot, Sec, Csc };

bool isOdd(Trig f) { return f != Trig::Cos && f != Trig::Sec; }

// 2^(2 scale) / v at scale `scale`.
void reciprocalAt(mpz_ptr out, mpz_srcptr v, int64_t scale) {
  mpfixed::Z one;
  mpz_setbit(one, uint64_t(2 * scale));
  mpz_tdiv_q(out, one, v);
}

// f(ax) for ax > 0 at w bits or more within a unit of the last: ax = k pi/2 + r, reduced with pi
// to as many more bits as ax has above the point, and again with more while r is too small to
// hold the bits the quotients need; cos r and sin r then give every function by k's quadrant.
bool reducedValue(Mpf* ax, Trig f, int64_t top, int64_t* extra, int64_t w, mpz_ptr y, int64_t* e) {
  mpfixed::Z xs, halfPi, k, r, c, s;
  const int64_t need = w + 24;
  int64_t scale = 0;
  for (int round = 0;; ++round) {
    scale = need + *extra;
    int64_t wide = scale + std::max<int64_t>(top, 0) + 8;
    mpfixed::toFixed(ax, wide, xs);
    if (!mpfixed::piFixed(halfPi, wide - 1)) return false;
    // k = round(ax / (pi/2)), r = ax - k pi/2
    mpfixed::reduceFixed(k, r, xs, halfPi, uint64_t(wide - scale));
    int64_t bits = mpz_sgn(r) == 0 ? 0 : int64_t(mpz_sizeinbase(r, 2));
    if (bits >= need || round >= 6) break;
    *extra += need - bits + 8;
  }
  if (!mpfixed::cosSinFixed(c, s, r, scale)) return false;
  unsigned long quadrant = mpz_fdiv_ui(k, 4);
  bool even = quadrant % 2 == 0;
  // sin: s, c, -s, -c by quadrant; cos: c, -s, -c, s; tan = sin / cos; the rest their reciprocals.
  bool sineNegative = quadrant >= 2, cosineNegative = quadrant == 1 || quadrant == 2;
  mpz_ptr sine = even ? s : c;
  mpz_ptr cosine = even ? c : s;
  bool negative = false;
  switch (f) {
    case Trig::Sin: mpz_swap(y, sine); negative = sineNegative; break;
    case Trig::Cos: mpz_swap(y, cosine); negative = cosineNegative; break;
    case Trig::Csc: reciprocalAt(y, sine, scale); negative = sineNegative; break;
    case Trig::Sec: reciprocalAt(y, cosine, scale); negative = cosineNegative; break;
    case Trig::Tan:
    case Trig::Cot:
      if (f == Trig::Cot) std::swap(sine, cosine);
      mpz_mul_2exp(sine, sine, uint64_t(scale));
      mpz_tdiv_q(y, sine, cosine);
      negative = sineNegative != cosineNegative;
      break;
  }
  if (negative) mpz_neg(y, y);
  // The quotients may be far longer than w bits, and their errors as long: w + 8 of them.
  int64_t cut = std::max<int64_t>(0, int64_t(mpz_sizeinbase(y, 2)) - (w + 8));
  mpz_tdiv_q_2exp(y, y, uint64_t(cut));
  *e = cut - scale;
  return true;
}

// 1/ax truncated, less a tiny amount when `inside`: exact reciprocals step down a place.
Mpf* reciprocalNudged(Mpf* ax, bool inside) {
  mpfixed::Z q, rem;
  int64_t s = int64_t(mpz_sizeinbase(ax->mantissa, 2)) + valueState().max_mantissa_nbits + 2;
  mpz_setbit(q, uint64_t(s));
  mpz_tdiv_qr(q, rem, q, ax->mantissa);
  if (inside && mpz_sgn(rem) == 0) mpz_sub_ui(q, q, 1);
  return mpfixed::fromExact(q, -s - int64_t(ax->exponent));
}

// Tiny: sin x lies just inside x, cos x and sec x about 1, tan x just beyond x, cot x and csc x
// about 1/x; null when x is not that small.
Mpf* tinyValue(Mpf* ax, Trig f, int64_t top) {
  if (top >= -(valueState().max_mantissa_nbits / 2 + 40)) return nullptr;
  switch (f) {
    case Trig::Sin: return mpfixed::justInside(ax);
    case Trig::Tan: return copyMpf(ax);
    case Trig::Cot: return reciprocalNudged(ax, true);
    case Trig::Csc: return reciprocalNudged(ax, false);
    case Trig::Sec: return newInt(1);
    case Trig::Cos: break;
  }
  Mpf* one = newInt(1);
  Mpf* r = mpfixed::justInside(one);
  freeMpf(one);
  return r;
}

// The sine and cosine of pi/4, pi/2, pi and 2 pi with pi the cached value, as it is kept or cut
// to the precision, are those of the angles themselves (so sin(Pi) is 0); null for other
// arguments.
Mpf* cachedPiMultiple(Mpf* ax, Trig f) {
  if (f != Trig::Sin && f != Trig::Cos) return nullptr;
  Mpf* pi = mpf_pi(nullptr);
  int64_t j = 0;
  bool multiple = false;
  for (int cut = 0; cut < 2 && !multiple && pi->kind == MPF_FINITE; ++cut) {
    if (cut) mpf_normalize(pi);
    j = int64_t(ax->exponent) - pi->exponent;
    multiple = mpz_cmp(ax->mantissa, pi->mantissa) == 0 && j >= -2 && j <= 1;
  }
  freeMpf(pi);
  if (!multiple) return nullptr;
  if (j == -2) {
    Mpf* half = allocMpf();
    mp_int_set_value(half->mantissa, 1);
    half->exponent = -1;
    Mpf* r = mpf_sqrt(half);
    freeMpf(half);
    return r;
  }
  static constexpr int kValues[2][3] = {{1, 0, 0}, {0, -1, 1}};  // sine, cosine at pi/2, pi, 2 pi
  return newInt(kValues[f == Trig::Sin ? 0 : 1][j + 1]);
}

Mpf* trigonometric(Mpf* x, Trig f) {
  if (x->kind != MPF_FINITE) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) {
    if (f == Trig::Cos || f == Trig::Sec) return newInt(1);
    if (f == Trig::Sin || f == Trig::Tan) return allocMpf();
    return newSpecialMpf(nullptr, MPF_PINF);
  }
  Mpf* ax = mpf_abs(x, nullptr);
  int64_t top = topBit(ax);
  Mpf* v = top > kReduceLimit ? newSpecialMpf(nullptr, MPF_NAN) : tinyValue(ax, f, top);
  if (!v) v = cachedPiMultiple(ax, f);
  if (!v) {
    int64_t extra = 0;
    auto compute = [ax, f, top, &extra](int64_t w, mpz_ptr y, int64_t* e) {
      return reducedValue(ax, f, top, &extra, w, y, e);
    };
    v = mpfixed::truncatedBy(compute);
  }
  if (isOdd(f) && mpf_sign(x) < 0) negate(v);
  freeMpf(ax);
  return v;
}

// atan t at scale w for 0 <= t <= 1 (t at scale w): Newton on tan y = t, y += cos y (t cos y -
// sin y), from the double start, each round at twice the bits of the one before.
bool atanFixed(mpz_ptr y, mpz_srcptr t, int64_t w) {
  long ex = 0;
  double head = mpz_get_d_2exp(&ex, t);
  double start = std::atan(std::ldexp(head, int(std::max<int64_t>(ex - w, -2000))));
  std::vector<int64_t> scales{w};
  while (scales.back() > 128) scales.push_back(scales.back() / 2 + 32);
  mpfixed::Z c, s, tp, d;
  mpz_set_d(y, std::ldexp(start, 60));
  int64_t at = 60;
  for (auto it = scales.rbegin(); it != scales.rend(); ++it) {
    int64_t p = *it;
    if (p >= at) mpz_mul_2exp(y, y, uint64_t(p - at));
    else mpz_fdiv_q_2exp(y, y, uint64_t(at - p));
    at = p;
    if (!mpfixed::cosSinFixed(c, s, y, p)) return false;
    mpz_fdiv_q_2exp(tp, t, uint64_t(w - p));
    mpz_mul(d, tp, c);
    mpz_fdiv_q_2exp(d, d, uint64_t(p));
    mpz_sub(d, d, s);
    mpz_mul(d, d, c);
    mpz_fdiv_q_2exp(d, d, uint64_t(p));
    mpz_add(y, y, d);
  }
  return true;
}

// The angle of the point (b, a) for a, b >= 0, not both 0, in [0, pi/2], added to or taken from
// pi when `fromPi`: atan(a / b) when a <= b, else pi/2 - atan(b / a). a and b are at one scale,
// each with w + 16 bits or exact; the quotient gets as many more bits as it is small.
bool angleOf(mpz_ptr y, int64_t* e, mpz_srcptr a, mpz_srcptr b, int fromPi, int64_t w) {
  bool swap = mpz_cmp(a, b) > 0;
  mpz_srcptr lo = swap ? b : a;
  mpz_srcptr hi = swap ? a : b;
  int64_t gap = int64_t(mpz_sizeinbase(hi, 2)) - (mpz_sgn(lo) == 0 ? 0 : int64_t(mpz_sizeinbase(lo, 2)));
  int64_t scale = w + 8 + (swap || fromPi ? 0 : gap);
  mpfixed::Z t, halfPi;
  mpz_mul_2exp(t, lo, uint64_t(scale));
  mpz_tdiv_q(t, t, hi);
  if (mpz_sgn(t) == 0) mpz_set_ui(y, 0);
  else if (!atanFixed(y, t, scale)) return false;
  if (swap || fromPi) {
    if (!mpfixed::piFixed(halfPi, scale - 1)) return false;
    if (swap) mpz_sub(y, halfPi, y);
    if (fromPi) {
      mpz_mul_2exp(halfPi, halfPi, 1);
      if (fromPi > 0) mpz_add(y, halfPi, y);
      else mpz_sub(y, halfPi, y);
    }
  }
  *e = -scale;
  return true;
}

// x = M 2^E with |x| <= 1 read as the point (|M|, sqrt(2^(-2E) - M^2)) of the unit circle's
// quadrant at the scale 2^E, the root widened to w + 16 bits: sin and cos of the angle are
// |x| and sqrt(1 - x^2).
void circlePoint(Mpf* x, int64_t w, mpz_ptr a, mpz_ptr b) {
  mpfixed::Z d;
  mpz_abs(a, x->mantissa);
  int64_t e = x->exponent;
  if (e > 0) mpz_mul_2exp(a, a, uint64_t(e)), e = 0;  // only 1 itself
  mpz_setbit(d, uint64_t(-2 * e));
  mpz_submul(d, a, a);
  int64_t g = std::max<int64_t>(0, w + 16 - int64_t(mpz_sizeinbase(d, 2)) / 2) + 1;
  mpz_mul_2exp(d, d, uint64_t(2 * g));
  mpz_sqrt(b, d);
  mpz_mul_2exp(a, a, uint64_t(g));
}

bool outsideUnit(Mpf* x) {
  return x->kind != MPF_FINITE || mpf_compare_int(x, 1) > 0 || mpf_compare_int(x, -1) < 0;
}

// Recomputes the cached pi at the current precision; a computation cut short keeps the value
// there was.
void re_calculate_pi() {
  int bits = valueState().max_mantissa_nbits;
  mpfixed::Z v;
  if (!mpfixed::piFixed(v, bits + 64)) return;
  Mpf* pi = allocMpf();
  mpz_swap(pi->mantissa, v);
  pi->exponent = -(bits + 64);
  mpf_normalize(pi);
  if (mpf_pi_val) freeMpf(mpf_pi_val);
  mpf_pi_val = pi;
  mpf_pi_ndigits = bits;
}

}  // namespace

Mpf* mpf_pi(Mpf* dst) {
  if (!mpf_pi_val || mpf_pi_ndigits < valueState().max_mantissa_nbits) re_calculate_pi();
  if (!mpf_pi_val) return dst ? int_to_mpf(0, dst) : allocMpf();  // cut short at the first
  return dst ? copyMpfTo(mpf_pi_val, dst) : copyMpf(mpf_pi_val);
}

Mpf* mpf_sine(Mpf* x) { return trigonometric(x, Trig::Sin); }
Mpf* mpf_cosine(Mpf* x) { return trigonometric(x, Trig::Cos); }

Mpf* mpf_tan(Mpf* x) { return trigonometric(x, Trig::Tan); }
Mpf* mpf_cot(Mpf* x) { return trigonometric(x, Trig::Cot); }
Mpf* mpf_sec(Mpf* x) { return trigonometric(x, Trig::Sec); }
Mpf* mpf_csc(Mpf* x) { return trigonometric(x, Trig::Csc); }

// asin: the angle of (|x|, sqrt(1 - x^2)), just beyond a tiny x.
Mpf* mpf_asin(Mpf* x) {
  if (outsideUnit(x)) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) return allocMpf();
  if (topBit(x) < -(valueState().max_mantissa_nbits / 2 + 40)) return copyMpf(x);
  auto compute = [x](int64_t w, mpz_ptr y, int64_t* e) {
    mpfixed::Z a, b;
    circlePoint(x, w, a, b);
    if (!angleOf(y, e, a, b, 0, w)) return false;
    if (mpf_sign(x) < 0) mpz_neg(y, y);
    return true;
  };
  return mpfixed::truncatedBy(compute);
}

// acos: the angle of (sqrt(1 - x^2), |x|), taken from pi for x < 0.
Mpf* mpf_acos(Mpf* x) {
  if (outsideUnit(x)) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_compare_int(x, 1) == 0) return allocMpf();
  auto compute = [x](int64_t w, mpz_ptr y, int64_t* e) {
    mpfixed::Z a, b;
    circlePoint(x, w, a, b);
    return angleOf(y, e, b, a, mpf_sign(x) < 0 ? -1 : 0, w);
  };
  return mpfixed::truncatedBy(compute);
}

// atan: the angle of (|x|, 1), just inside a tiny x.
Mpf* mpf_atan(Mpf* x) {
  if (x->kind == MPF_NAN) return newSpecialMpf(nullptr, MPF_NAN);
  int sign = x->kind == MPF_NINF ? -1 : x->kind == MPF_PINF ? 1 : mpf_sign(x);
  if (sign == 0) return allocMpf();
  bool infinite = x->kind != MPF_FINITE;
  if (!infinite && topBit(x) < -(valueState().max_mantissa_nbits / 2 + 40)) return mpfixed::justInside(x);
  auto compute = [x, sign, infinite](int64_t w, mpz_ptr y, int64_t* e) {
    mpfixed::Z a, b;
    if (infinite) {
      mpz_set_ui(a, 1);
    } else {
      // |x| = |M| 2^E and 1 at one scale, widened to w + 16 bits.
      mpz_abs(a, x->mantissa);
      mpz_setbit(b, 0);
      if (x->exponent > 0) mpz_mul_2exp(a, a, uint64_t(x->exponent));
      else mpz_mul_2exp(b, b, uint64_t(-int64_t(x->exponent)));
      int64_t shortest = int64_t(std::min(mpz_sizeinbase(a, 2), mpz_sizeinbase(b, 2)));
      uint64_t g = uint64_t(std::max<int64_t>(0, w + 16 - shortest));
      mpz_mul_2exp(a, a, g);
      mpz_mul_2exp(b, b, g);
    }
    if (!angleOf(y, e, a, b, 0, w)) return false;
    if (sign < 0) mpz_neg(y, y);
    return true;
  };
  return mpfixed::truncatedBy(compute);
}
