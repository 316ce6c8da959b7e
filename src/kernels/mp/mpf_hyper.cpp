// Multiprecision hyperbolic functions and their inverses, through exp and log computed with the
// bits their cancellations lose, then truncated once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "kernels/mp/mpffunc.h"
#include "kernels/mp/mpf_fixed.h"
#include "kernels/mp/mpfseries.h"

namespace {

Mpf* newInt(int k) { return int_to_mpf(k, allocMpf()); }

int64_t topBit(Mpf* x) { return int64_t(mp_int_count_bits(x->mantissa)) + x->exponent; }

// Below this the series' second term is under the last place: the value is x or 1, or lies
// just inside it.
bool tiny(Mpf* x) { return topBit(x) < -(valueState().max_mantissa_nbits / 2 + 40); }

// The bits a difference near zero of the size of x loses.
int64_t lostTo(Mpf* x) { return std::max<int64_t>(0, -topBit(x)) + 2; }

Mpf* withSignOf(Mpf* x, Mpf* r) {
  if (mpf_sign(x) < 0 || x->kind == MPF_NINF) mpf_negate(r);
  return r;
}

Mpf* justInsideOne() {
  Mpf* one = newInt(1);
  Mpf* r = mpfixed::justInside(one);
  freeMpf(one);
  return r;
}

enum class Hyperbolic { Sinh, Cosh, Tanh };

// f(|x|) for a finite x, |x| < 2^32, from E = e^|x| = Y 2^(k - W) and 1/E = (2^(2W) / Y) 2^(-k - W)
// at W = w + more + 8 bits, `more` the bits a difference near zero loses: with A = Y 2^(2k) and
// I = 2^(2W) / Y, sinh and cosh are (A -+ I) 2^(-k - 1 - W) and tanh (A - I) / (A + I). Once 1/E is
// below E's last place, sinh and cosh are E / 2.
Mpf* byExp(Mpf* x, Hyperbolic f, int64_t more) {
  Mpf* ax = mpf_abs(x, nullptr);
  int64_t top = topBit(ax);
  auto compute = [ax, top, f, more](int64_t w, mpz_ptr y, int64_t* e) {
    int64_t W = w + more + 8, k = 0;
    mpfixed::Z big, inv;
    if (!mpfixed::expOf(big, &k, ax, top, W)) return false;
    if (f != Hyperbolic::Tanh && k > W / 2 + 8) {
      mpz_swap(y, big);
      *e = k - 1 - W;
      return true;
    }
    mpz_setbit(inv, uint64_t(2 * W));
    mpz_tdiv_q(inv, inv, big);
    mpz_mul_2exp(big, big, uint64_t(2 * k));
    if (f == Hyperbolic::Cosh) mpz_add(y, big, inv);
    else mpz_sub(y, big, inv);
    *e = -k - 1 - W;
    if (f == Hyperbolic::Tanh) {
      mpz_add(big, big, inv);
      mpz_mul_2exp(y, y, uint64_t(W));
      mpz_tdiv_q(y, y, big);
      *e = -W;
    }
    return true;
  };
  Mpf* r = mpfixed::truncatedBy(compute);
  freeMpf(ax);
  return r;
}

// log(v) for a new record v, which is freed.
Mpf* logOf(Mpf* v) {
  Mpf* r = mpf_log(v);
  freeMpf(v);
  return r;
}

// log(2 a) for the a beyond half the precision, where sqrt(a^2 -+ 1) is a itself to the bits.
bool logOfDouble(Mpf* a, Mpf** r) {
  if (topBit(a) <= valueState().max_mantissa_nbits / 2 + 4) return false;
  *r = add_mpf_to(mpf_log(a), get_mpf_log2_cached());
  return true;
}

}  // namespace

Mpf* mpf_cosh(Mpf* x) {
  if (x->kind == MPF_NAN) return newSpecialMpf(nullptr, MPF_NAN);
  if (x->kind != MPF_FINITE) return newSpecialMpf(nullptr, MPF_PINF);
  if (mpf_sign(x) == 0 || tiny(x)) return newInt(1);
  if (topBit(x) > 32) return newSpecialMpf(nullptr, MPF_PINF);
  return byExp(x, Hyperbolic::Cosh, 0);
}

Mpf* mpf_sinh(Mpf* x) {
  if (x->kind != MPF_FINITE || mpf_sign(x) == 0 || tiny(x)) return copyMpf(x);
  if (topBit(x) > 32) return newSpecialMpf(nullptr, mpf_sign(x) > 0 ? MPF_PINF : MPF_NINF);
  return withSignOf(x, byExp(x, Hyperbolic::Sinh, lostTo(x)));
}

// 1 - 2 e^(-2|x|) lies just inside 1 once e^(-2|x|) is below the precision's last place.
Mpf* mpf_tanh(Mpf* x) {
  if (x->kind == MPF_NAN || (x->kind == MPF_FINITE && mpf_sign(x) == 0)) return copyMpf(x);
  if (x->kind != MPF_FINITE) return withSignOf(x, newInt(1));
  if (tiny(x)) return mpfixed::justInside(x);
  if (topBit(x) > 0 && std::fabs(mpf_to_double(x)) > (valueState().max_mantissa_nbits + 70) * 0.35)
    return withSignOf(x, justInsideOne());
  return withSignOf(x, byExp(x, Hyperbolic::Tanh, lostTo(x)));
}

// log(x + sqrt(x^2 - 1)) with x^2 - 1 = (x - 1)(x + 1), x - 1 exact: near 1 the value is about
// sqrt(2 (x - 1)), whose bits the sum loses.
Mpf* mpf_acosh(Mpf* x) {
  if (x->kind == MPF_PINF) return newSpecialMpf(nullptr, MPF_PINF);
  if (x->kind != MPF_FINITE || mpf_compare_int(x, 1) < 0) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_compare_int(x, 1) == 0) return allocMpf();
  Mpf* one = newInt(1);
  Mpf* d = sub_mpf(x, one, nullptr);
  int64_t more = lostTo(d) / 2 + 4;
  freeMpf(d);
  freeMpf(one);
  return mpfixed::truncatedAtBits([x, more] {
    mpfseries::WorkingBits bits(static_cast<int>(valueState().max_mantissa_nbits + more));
    Mpf* r;
    if (logOfDouble(x, &r)) return r;
    Mpf* one = newInt(1);
    Mpf* dx = sub_mpf(x, one, nullptr);
    Mpf* sx = add_mpf(x, one, nullptr);
    Mpf* root = mpf_sqrt(mul_mpf_by(dx, sx));
    r = logOf(add_mpf(x, root, nullptr));
    for (Mpf* t : {one, dx, sx, root}) freeMpf(t);
    return r;
  });
}

// Odd: taken on |x| as log(|x| + sqrt(x^2 + 1)), where the sum does not cancel but the logarithm
// near 1 loses the bits of |x| below 1.
Mpf* mpf_asinh(Mpf* x) {
  if (x->kind != MPF_FINITE || mpf_sign(x) == 0) return copyMpf(x);
  if (tiny(x)) return mpfixed::justInside(x);
  return withSignOf(x, mpfixed::truncatedAtBits([x, more = lostTo(x)] {
    mpfseries::WorkingBits bits(static_cast<int>(valueState().max_mantissa_nbits + more));
    Mpf* ax = mpf_abs(x, nullptr);
    Mpf* r;
    if (!logOfDouble(ax, &r)) {
      Mpf* s = mul_mpf(ax, ax, nullptr);
      Mpf* one = newInt(1);
      add_mpf_to(s, one);
      Mpf* root = mpf_sqrt(s);
      r = logOf(add_mpf(ax, root, nullptr));
      for (Mpf* t : {s, one, root}) freeMpf(t);
    }
    freeMpf(ax);
    return r;
  }));
}

// log((1 + x) / (1 - x)) / 2, 1 - x exact; just beyond a tiny x.
Mpf* mpf_atanh(Mpf* x) {
  if (x->kind == MPF_FINITE && mpf_sign(x) == 0) return allocMpf();
  if (x->kind != MPF_FINITE || mpf_compare_int(x, 1) > 0 || mpf_compare_int(x, -1) < 0)
    return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_compare_int(x, 1) == 0) return newSpecialMpf(nullptr, MPF_PINF);
  if (mpf_compare_int(x, -1) == 0) return newSpecialMpf(nullptr, MPF_NINF);
  if (tiny(x)) return copyMpf(x);
  return mpfixed::truncatedAtBits([x, more = lostTo(x)] {
    mpfseries::WorkingBits bits(static_cast<int>(valueState().max_mantissa_nbits + more));
    Mpf* one = newInt(1);
    Mpf* num = add_mpf(one, x, nullptr);
    Mpf* den = sub_mpf(one, x, nullptr);
    Mpf* r = logOf(div_mpf_by(num, den));
    div_mpf_by_int(r, 2);
    freeMpf(den);
    freeMpf(one);
    return r;
  });
}
