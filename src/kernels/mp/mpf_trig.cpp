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

// pi / 2^p from the cache, which always holds at least the current precision.
Mpf* piOver(int p) {
  Mpf* pi = mpf_pi(nullptr);
  pi->exponent -= p;
  return pi;
}

Mpf* sqrtHalf() {
  Mpf* half = allocMpf();
  mp_int_set_value(half->mantissa, 1);
  half->exponent = -1;
  Mpf* r = mpf_sqrt(half);
  freeMpf(half);
  return r;
}

void negate(Mpf* x) {
  if (x->kind == MPF_FINITE) mp_int_neg(x->mantissa, x->mantissa);
  else if (x->kind != MPF_NAN) x->kind = x->kind == MPF_PINF ? MPF_NINF : MPF_PINF;
}

// |x| against pi/4 at the precision: a quotient beyond the exponent range leaves nothing to
// reduce (lost); a whole one, a multiple of pi/4 as the precision holds it, has the exact
// values of its octant (its exponent and value mod 8 kept). Other arguments are reduced apart,
// at the bits their result needs.
struct Reduced {
  bool lost = false;
  bool whole = false;
  int octant = 0;
  int32_t exponent = 0;
};

// The whole part of q mod 8; a whole q with exponent 3 or more is a multiple of 8.
int octantOf(Mpf* q) {
  if (q->exponent >= 3) return 0;
  BigInt* z = allocBigInt();
  mpf_to_big_int(q, z);
  BigInt* low = allocBigInt();
  mp_int_abs(z, z);
  mp_int_div_pow2(z, 3, nullptr, low);
  int k = 0;
  mp_int_to_int(low, &k);
  freeBigInt(low);
  freeBigInt(z);
  return k;
}

Reduced reduce(Mpf* ax) {
  Reduced out;
  Mpf* quarter = piOver(2);
  Mpf* q = div_mpf(ax, quarter, nullptr);
  if (q->kind != MPF_FINITE) {
    out.lost = true;
  } else if (q->exponent >= 0) {
    out.octant = octantOf(q);
    out.whole = true;
    out.exponent = q->exponent;
  }
  freeMpf(q);
  freeMpf(quarter);
  return out;
}

// The exact values at whole multiples k of pi/4: 0, 1 or -1, or +-sqrt(1/2) for odd k.
Mpf* exactOctant(int k, bool sine) {
  static constexpr int kValueAt[2][8] = {
      {0, 2, 1, 2, 0, -2, -1, -2},  // sine; 2 stands for sqrt(1/2)
      {1, 2, 0, -2, -1, -2, 0, 2},  // cosine
  };
  int v = kValueAt[sine ? 0 : 1][k];
  if (v == 1 || v == -1 || v == 0) return newInt(v);
  Mpf* h = sqrtHalf();
  if (v < 0) negate(h);
  return h;
}

// sin or cos of ax > 0: ax = k pi/2 + r with |r| <= pi/4, reduced with pi to as many bits as
// ax has above the point, and the value that is sin r (k even for the sine, odd for the cosine)
// reduced again with more bits while r is too small to hold the precision's.
Mpf* reducedValue(Mpf* ax, bool sine) {
  const int64_t n = valueState().max_mantissa_nbits;
  int64_t top = int64_t(mp_int_count_bits(ax->mantissa)) + ax->exponent;
  // Tiny: sin x lies just inside x, cos x just inside 1.
  if (top < -(n / 2 + 40)) {
    if (sine) return mpfixed::justInside(ax);
    Mpf* one = newInt(1);
    Mpf* r = mpfixed::justInside(one);
    freeMpf(one);
    return r;
  }
  int64_t extra = 0;
  auto compute = [ax, sine, top, &extra](int64_t w, mpz_ptr y, int64_t* e) {
    mpfixed::Z xs, halfPi, k, r, c, s;
    for (int round = 0;; ++round) {
      int64_t scale = w + extra;
      int64_t wide = scale + std::max<int64_t>(top, 0) + 8;
      mpfixed::toFixed(ax, wide, xs);
      if (!mpfixed::piFixed(halfPi, wide - 1)) return false;
      // k = round(ax / (pi/2)), r = ax - k pi/2
      mpfixed::reduceFixed(k, r, xs, halfPi, uint64_t(wide - scale));
      unsigned long quadrant = mpz_fdiv_ui(k, 4);
      bool sineOfR = sine == (quadrant % 2 == 0);
      int64_t bits = mpz_sgn(r) == 0 ? 0 : int64_t(mpz_sizeinbase(r, 2));
      if (sineOfR && bits < w && round < 6) {
        extra += w - bits + 8;
        continue;
      }
      if (!mpfixed::cosSinFixed(c, s, r, scale)) return false;
      mpz_swap(y, sineOfR ? s : c);
      // sin: +sin r, +cos r, -sin r, -cos r; cos: +cos r, -sin r, -cos r, +sin r.
      bool negative = sine ? quadrant >= 2 : (quadrant == 1 || quadrant == 2);
      if (negative) mpz_neg(y, y);
      *e = -scale;
      return true;
    }
  };
  return mpfixed::truncatedBy(compute);
}

Mpf* sineOrCosine(Mpf* x, bool sine) {
  if (x->kind != MPF_FINITE) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) return newInt(sine ? 0 : 1);
  Mpf* ax = mpf_abs(x, nullptr);
  Reduced red = reduce(ax);
  Mpf* v;
  if (red.lost) v = newSpecialMpf(nullptr, MPF_NAN);
  else if (red.whole) v = red.exponent < (sine ? 2 : 3) ? exactOctant(red.octant, sine) : newInt(sine ? 0 : 1);
  else v = reducedValue(ax, sine);
  if (sine && mpf_sign(x) < 0) negate(v);
  freeMpf(ax);
  return v;
}

bool equalsInt(Mpf* x, int k) { return x->kind == MPF_FINITE && mpf_compare_int(x, k) == 0; }

// Newton from the double start y0: y += step(y) until y repeats or the rounds run out.
template <class Step>
Mpf* newton(Mpf* x, double y0, Step step) {
  Mpf* y = double_to_mpf(y0, nullptr);
  if (y->kind != MPF_FINITE) return y;
  Mpf* prev = copyMpf(x);
  for (int i = 0; i < 11 && !mpf_equal(y, prev); ++i) {
    copyMpfTo(y, prev);
    Mpf *c, *s;
    mpf_cosine_sine(y, &c, &s);
    Mpf* d = step(c, s);
    add_mpf_to(y, d);
    freeMpf(d);
    freeMpf(c);
    freeMpf(s);
  }
  freeMpf(prev);
  return y;
}

// pi/2 - v, v freed.
Mpf* halfPiMinus(Mpf* v) {
  Mpf* r = piOver(1);
  sub_mpf_from(r, v);
  freeMpf(v);
  return r;
}

}  // namespace

// A computation cut short keeps the value there was.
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

Mpf* mpf_pi(Mpf* dst) {
  if (!mpf_pi_val || mpf_pi_ndigits < valueState().max_mantissa_nbits) re_calculate_pi();
  if (!mpf_pi_val) return dst ? int_to_mpf(0, dst) : allocMpf();  // cut short at the first
  return dst ? copyMpfTo(mpf_pi_val, dst) : copyMpf(mpf_pi_val);
}

Mpf* mpf_sine(Mpf* x) { return sineOrCosine(x, true); }
Mpf* mpf_cosine(Mpf* x) { return sineOrCosine(x, false); }

void mpf_cosine_sine(Mpf* y, Mpf** c, Mpf** s) {
  *c = mpf_cosine(y);
  *s = mpf_sine(y);
}

Mpf* mpf_tan(Mpf* x) {
  if (x->kind != MPF_FINITE) return newSpecialMpf(nullptr, MPF_NAN);
  Mpf* pi = mpf_pi(nullptr);
  Mpf* q = div_mpf(x, pi, nullptr);
  freeMpf(pi);
  if (q->kind != MPF_FINITE || q->exponent >= 0 || mpf_sign(q) == 0) {
    freeMpf(q);
    return allocMpf();
  }
  Mpf* f = mpf_fix(q, nullptr);
  sub_mpf(q, f, f);  // the fraction, with q's sign
  freeMpf(q);
  Mpf* half = allocMpf();
  mp_int_set_value(half->mantissa, 1);
  half->exponent = -1;
  int vsHalf = mpf_abs_compare(f, half);
  if (vsHalf == 0) {
    freeMpf(half);
    freeMpf(f);
    return newSpecialMpf(nullptr, MPF_NAN);
  }
  // Positive in (0, 1/2) and (-1, -1/2).
  bool positive = mpf_sign(f) > 0 ? vsHalf < 0 : vsHalf > 0;
  Mpf* c = mpf_cosine(x);
  mul_mpf_by(c, c);
  Mpf* one = newInt(1);
  Mpf* v = div_mpf(one, c, nullptr);
  sub_mpf_from(v, one);
  Mpf* r = mpf_sqrt(v);
  if (!positive) negate(r);
  for (Mpf* t : {half, f, c, one, v}) freeMpf(t);
  return r;
}

Mpf* mpf_acos_newton(Mpf* x) {
  return newton(x, std::acos(mpf_to_double(x)), [x](Mpf* c, Mpf* s) {
    Mpf* d = sub_mpf(c, x, nullptr);
    return div_mpf_by(d, s);
  });
}

Mpf* mpf_asin_newton(Mpf* x) {
  return newton(x, std::asin(mpf_to_double(x)), [x](Mpf* c, Mpf* s) {
    Mpf* d = sub_mpf(x, s, nullptr);
    return div_mpf_by(d, c);
  });
}

// Exact at +-1 and at sqrt(1/2); elsewhere Newton from the side where it converges.
Mpf* mpf_acos(Mpf* x) {
  if (x->kind != MPF_FINITE || mpf_compare_int(x, 1) > 0 || mpf_compare_int(x, -1) < 0)
    return newSpecialMpf(nullptr, MPF_NAN);
  if (equalsInt(x, 1)) return allocMpf();
  if (equalsInt(x, -1)) return mpf_pi(nullptr);
  Mpf* s = sqrtHalf();
  int c = mpf_compare(x, s);
  freeMpf(s);
  if (c > 0) return halfPiMinus(mpf_asin_newton(x));
  if (c < 0) return mpf_acos_newton(x);
  return piOver(2);
}

Mpf* mpf_asin(Mpf* x) {
  if (x->kind != MPF_FINITE || mpf_compare_int(x, 1) > 0 || mpf_compare_int(x, -1) < 0)
    return newSpecialMpf(nullptr, MPF_NAN);
  if (equalsInt(x, 1)) return piOver(1);
  if (equalsInt(x, -1)) {
    Mpf* r = piOver(1);
    negate(r);
    return r;
  }
  Mpf* s = sqrtHalf();
  int c = mpf_compare(x, s);
  freeMpf(s);
  if (c < 0) return halfPiMinus(mpf_acos_newton(x));
  if (c > 0) return mpf_asin_newton(x);
  return piOver(2);
}

namespace {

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

}  // namespace

// atan |x| for |x| <= 1, else pi/2 - atan(1/|x|); the sign of x.
Mpf* mpf_atan(Mpf* x) {
  if (x->kind == MPF_NAN) return newSpecialMpf(nullptr, MPF_NAN);
  int sign = x->kind == MPF_NINF ? -1 : x->kind == MPF_PINF ? 1 : mpf_sign(x);
  if (sign == 0) return allocMpf();
  const int64_t n = valueState().max_mantissa_nbits;
  bool infinite = x->kind != MPF_FINITE;
  int64_t top = infinite ? 0 : int64_t(mp_int_count_bits(x->mantissa)) + x->exponent;
  // Tiny: atan x lies just inside x.
  if (!infinite && top < -(n / 2 + 40)) return mpfixed::justInside(x);
  bool big = infinite || top > 1 || (top == 1 && mpf_compare_int(x, sign) != 0);
  int64_t extra = big ? 0 : std::max<int64_t>(0, -top) + 2;
  auto compute = [x, sign, infinite, big, extra](int64_t w, mpz_ptr y, int64_t* e) {
    int64_t scale = w + extra;
    mpfixed::Z t, halfPi;
    if (infinite) {
      mpz_set_ui(y, 0);
    } else {
      if (!big) {
        mpfixed::toFixed(x, scale, t);
      } else if (scale - x->exponent >= 0) {  // 1 / |x|
        mpz_setbit(t, uint64_t(scale - x->exponent));
        mpz_tdiv_q(t, t, x->mantissa);
      }
      mpz_abs(t, t);
      if (!atanFixed(y, t, scale)) return false;
    }
    if (big) {
      if (!mpfixed::piFixed(halfPi, scale - 1)) return false;
      mpz_sub(y, halfPi, y);
    }
    if (sign < 0) mpz_neg(y, y);
    *e = -scale;
    return true;
  };
  return mpfixed::truncatedBy(compute);
}
