// Multiprecision pi, trigonometric functions and their inverses.
#include <cmath>
#include <utility>
#include <initializer_list>
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "values/mpffunc.h"
#include "values/mpfseries.h"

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

// Sum over n >= n0 in steps of `step` of sign[n % 4] * r^n / n!, into up to two sums: the
// running term r^n / n! ends the series once it is below the precision.
void taylor(Mpf* r, int n0, int step, const int* signA, Mpf* sumA, const int* signB, Mpf* sumB) {
  Mpf* term = n0 == 0 ? newInt(1) : copyMpf(r);
  Mpf* factor = step == 2 ? mul_mpf(r, r, nullptr) : copyMpf(r);
  for (int n = n0; !mpfseries::belowPrecision(term) && !mpfseries::stopAsked(); n += step) {
    for (auto [sign, sum] : {std::pair{signA, sumA}, std::pair{signB, sumB}}) {
      if (!sum || sign[n % 4] == 0) continue;
      if (sign[n % 4] > 0) add_mpf_to(sum, term);
      else sub_mpf_from(sum, term);
    }
    mul_mpf_by(term, factor);
    for (int i = 1; i <= step; ++i) div_mpf_by_int(term, n + i);
  }
  freeMpf(factor);
  freeMpf(term);
}

constexpr int kSine[4] = {0, 1, 0, -1};
constexpr int kCosine[4] = {1, 0, -1, 0};
constexpr int kCosPlusSin[4] = {1, 1, -1, -1};
constexpr int kCosMinusSin[4] = {1, -1, -1, 1};

Mpf* series(Mpf* r, int n0, int step, const int* sign) {
  Mpf* sum = allocMpf();
  taylor(r, n0, step, sign, sum, nullptr, nullptr);
  return sum;
}

// |x| reduced by pi/4: the octant and the remainder r in [0, pi/4), or, when |x| is a whole
// multiple of pi/4, that multiple's exponent and its value mod 8. A quotient beyond the
// exponent range leaves nothing to reduce (lost).
struct Reduced {
  bool lost = false;
  bool whole = false;
  int octant = 0;
  int32_t exponent = 0;
  Mpf* r = nullptr;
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
  } else {
    out.octant = octantOf(q);
    if (q->exponent >= 0) {
      out.whole = true;
      out.exponent = q->exponent;
    } else {
      Mpf* w = mpf_fix(q, nullptr);
      sub_mpf_from(q, w);
      out.r = mul_mpf(q, quarter, nullptr);
      freeMpf(w);
    }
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

// The series each octant (mod 4) takes, for the sine and for the cosine; the mixed ones are
// scaled by sqrt(1/2).
enum class Series { S, C, CPlusS, CMinusS };
constexpr Series kOctantSeries[2][4] = {
    {Series::S, Series::CPlusS, Series::C, Series::CMinusS},  // sine
    {Series::C, Series::CMinusS, Series::S, Series::CPlusS},  // cosine
};

Mpf* seriesOf(Series which, Mpf* r) {
  switch (which) {
    case Series::S: return mpf_sine_series(r);
    case Series::C: return mpf_cosine_series(r);
    case Series::CPlusS: return mpf_cps_series(r);
    default: return mpf_cms_series(r);
  }
}

// sin or cos of the remainder r in octant k.
Mpf* octantValue(int k, Mpf* r, bool sine) {
  Mpf* v = seriesOf(kOctantSeries[sine ? 0 : 1][k % 4], r);
  if (k % 2 == 1) {
    Mpf* h = sqrtHalf();
    mul_mpf_by(v, h);
    freeMpf(h);
  }
  bool negative = sine ? k >= 4 : (k >= 2 && k <= 5);
  if (negative) negate(v);
  return v;
}

Mpf* sineOrCosine(Mpf* x, bool sine) {
  if (x->kind != MPF_FINITE) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) return newInt(sine ? 0 : 1);
  Mpf* ax = mpf_abs(x, nullptr);
  Reduced red = reduce(ax);
  Mpf* v;
  if (red.lost) v = newSpecialMpf(nullptr, MPF_NAN);
  else if (red.whole) v = red.exponent < (sine ? 2 : 3) ? exactOctant(red.octant, sine) : newInt(sine ? 0 : 1);
  else v = octantValue(red.octant, red.r, sine);
  if (sine && mpf_sign(x) < 0) negate(v);
  if (red.r) freeMpf(red.r);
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

void re_calculate_pi() {
  int bits = valueState().max_mantissa_nbits;
  Mpf* pi;
  {
    mpfseries::GuardBits guard;
    // Gauss-Legendre: each round doubles the good digits (about 9000 bits after ten).
    int rounds = 10;
    for (int64_t good = 9000; good < guard.bits(); good *= 2) ++rounds;
    Mpf* a = newInt(1);
    Mpf* b = sqrtHalf();
    Mpf* t = allocMpf();
    mp_int_set_value(t->mantissa, 1);
    t->exponent = -2;
    Mpf* p = newInt(1);
    Mpf* d = allocMpf();
    for (int i = 0; i < rounds; ++i) {
      Mpf* next = add_mpf(a, b, nullptr);
      div_mpf_by_int(next, 2);
      mul_mpf_by(b, a);
      Mpf* root = mpf_sqrt(b);
      copyMpfTo(root, b);
      freeMpf(root);
      sub_mpf(a, next, d);
      mul_mpf_by(d, d);
      mul_mpf_by(d, p);
      sub_mpf_from(t, d);
      mul_mpf_by_int(p, 2);
      copyMpfTo(next, a);
      freeMpf(next);
    }
    pi = add_mpf(a, b, nullptr);
    mul_mpf_by(pi, pi);
    div_mpf_by(pi, t);
    div_mpf_by_int(pi, 4);
    for (Mpf* r : {a, b, t, p, d}) freeMpf(r);
  }
  mpf_normalize(pi);
  if (mpf_pi_val) freeMpf(mpf_pi_val);
  mpf_pi_val = pi;
  mpf_pi_ndigits = bits;
}

Mpf* mpf_pi(Mpf* dst) {
  if (!mpf_pi_val || mpf_pi_ndigits < valueState().max_mantissa_nbits) re_calculate_pi();
  return dst ? copyMpfTo(mpf_pi_val, dst) : copyMpf(mpf_pi_val);
}

Mpf* mpf_sine_series(Mpf* r) { return series(r, 1, 2, kSine); }
Mpf* mpf_cosine_series(Mpf* r) { return series(r, 0, 2, kCosine); }
Mpf* mpf_cps_series(Mpf* r) { return series(r, 0, 1, kCosPlusSin); }
Mpf* mpf_cms_series(Mpf* r) { return series(r, 0, 1, kCosMinusSin); }

void mpf_cosine_sine_series(Mpf* r, Mpf** c, Mpf** s) {
  *c = allocMpf();
  *s = allocMpf();
  taylor(r, 0, 1, kCosine, *c, kSine, *s);
}

Mpf* mpf_sine(Mpf* x) { return sineOrCosine(x, true); }
Mpf* mpf_cosine(Mpf* x) { return sineOrCosine(x, false); }

void mpf_cosine_sine(Mpf* y, Mpf** c, Mpf** s) {
  if (y->kind != MPF_FINITE) {
    *c = newSpecialMpf(nullptr, MPF_NAN);
    *s = newSpecialMpf(nullptr, MPF_NAN);
    return;
  }
  if (mpf_sign(y) == 0) {
    *c = newInt(1);
    *s = newInt(0);
    return;
  }
  Reduced red = reduce(y);
  if (red.lost) {
    *c = newSpecialMpf(nullptr, MPF_NAN);
    *s = newSpecialMpf(nullptr, MPF_NAN);
    return;
  }
  if (red.whole) {
    *c = red.exponent < 3 ? exactOctant(red.octant, false) : newInt(1);
    *s = red.exponent < 2 ? exactOctant(red.octant, true) : newInt(0);
    return;
  }
  *c = octantValue(red.octant, red.r, false);
  *s = octantValue(red.octant, red.r, true);
  freeMpf(red.r);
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

Mpf* mpf_atan(Mpf* x) {
  if (x->kind == MPF_NAN) return newSpecialMpf(nullptr, MPF_NAN);
  Mpf* one = newInt(1);
  Mpf* d = mul_mpf(x, x, nullptr);
  add_mpf_to(d, one);
  Mpf* inv = div_mpf(one, d, nullptr);
  Mpf* root = mpf_sqrt(inv);
  Mpf* r = mpf_acos(root);
  if (x->kind == MPF_NINF || mpf_sign(x) < 0) negate(r);
  for (Mpf* t : {one, d, inv, root}) freeMpf(t);
  return r;
}
