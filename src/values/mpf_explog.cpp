// Multiprecision exponential, logarithms, powers and square root, and the cached log 2.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "values/mpffunc.h"
#include "values/mpfseries.h"

namespace {

Mpf* mpf_log2_cached = nullptr;
int mpf_log2_ndigits = 0;

Mpf* newInt(int k) { return int_to_mpf(k, allocMpf()); }

bool isWhole(Mpf* x) { return x->kind == MPF_FINITE && (x->exponent >= 0 || mpf_sign(x) == 0); }

// 2^K - 1 <= |x| < 2^K for a finite non-zero x.
int64_t topBit(Mpf* x) { return int64_t(mp_int_count_bits(x->mantissa)) + x->exponent; }

// x's mantissa with the exponent that puts it in [1, 2).
Mpf* mantissaPart(Mpf* x) {
  Mpf* m = copyMpf(x);
  m->exponent = 1 - mp_int_count_bits(x->mantissa);
  return m;
}

// sum over k >= 1 of 1 / (k 2^k), with guard bits so that the sum of the truncated terms is
// still right to the precision.
void computeLog2() {
  int bits = valueState().max_mantissa_nbits;
  Mpf* sum = allocMpf();
  {
    mpfseries::GuardBits guard;
    Mpf* term = allocMpf();
    for (int k = 1; k <= guard.bits(); ++k) {
      mp_int_set_value(term->mantissa, 1);
      term->exponent = -k;
      term->kind = MPF_FINITE;
      add_mpf_to(sum, div_mpf_by_int(term, k));
    }
    freeMpf(term);
  }
  mpf_normalize(sum);
  if (mpf_log2_cached) freeMpf(mpf_log2_cached);
  mpf_log2_cached = sum;
  mpf_log2_ndigits = bits;
}

// Whole k as an int, or false when it does not fit; a huge x is refused by its top bit
// before any integer of its size is made.
bool wholeToInt(Mpf* x, int* k) {
  if (x->kind != MPF_FINITE || (mpf_sign(x) != 0 && topBit(x) > 32)) return false;
  BigInt* z = allocBigInt();
  mpf_to_big_int(x, z);
  bool fits = mp_int_to_int(z, k) == MP_OK;
  freeBigInt(z);
  return fits;
}

// 2^n for a whole n that may lie far outside the exponent range.
Mpf* powerOfTwo(Mpf* n) {
  int k = 0;
  if (!wholeToInt(n, &k)) return mpf_sign(n) > 0 ? newSpecialMpf(nullptr, MPF_PINF) : allocMpf();
  Mpf* r = newInt(1);
  r->exponent = k;
  mpf_normalize(r);
  return r;
}

}  // namespace

Mpf* get_mpf_log2_cached() {
  // Terms added at a lower precision were truncated there, so a larger precision starts over.
  if (!mpf_log2_cached || mpf_log2_ndigits < valueState().max_mantissa_nbits) computeLog2();
  return mpf_log2_cached;
}

Mpf* mpf_exp_series(Mpf* y) {
  Mpf* sum = newInt(1);
  Mpf* term = copyMpf(y);
  for (int k = 2; !mpfseries::belowPrecision(term) && !mpfseries::stopAsked(); ++k) {
    add_mpf_to(sum, term);
    mul_mpf_by(term, y);
    div_mpf_by_int(term, k);
  }
  freeMpf(term);
  return sum;
}

namespace {

Mpf* expAtPrecision(Mpf* x) {
  if (x->kind == MPF_NINF) return allocMpf();
  Mpf* t = div_mpf(x, get_mpf_log2_cached(), nullptr);
  if (isWhole(t)) {
    Mpf* r = powerOfTwo(t);
    freeMpf(t);
    return r;
  }
  Mpf* n = mpf_fix(t, nullptr);
  int k = 0;
  if (!wholeToInt(n, &k) || k == INT32_MAX || k == INT32_MIN) {
    // Far beyond the exponent range either way.
    Mpf* r = mpf_sign(t) > 0 ? newSpecialMpf(nullptr, MPF_PINF) : allocMpf();
    freeMpf(n);
    freeMpf(t);
    return r;
  }
  Mpf* f = sub_mpf(t, n, nullptr);
  Mpf* half = allocMpf();
  mp_int_set_value(half->mantissa, 1);
  half->exponent = -1;
  if (mpf_abs_compare(f, half) >= 0) {
    int step = mpf_sign(t) > 0 ? 1 : -1;
    k += step;
    Mpf* one = newInt(step);
    sub_mpf_from(f, one);
    freeMpf(one);
  }
  freeMpf(half);
  mul_mpf_by(f, get_mpf_log2_cached());
  if (f->kind == MPF_FINITE && mpf_sign(f) != 0) f->exponent -= 8;
  Mpf* s = mpf_exp_series(f);
  for (int i = 0; i < 8; ++i) mul_mpf_by(s, s);
  if (s->kind == MPF_FINITE && mpf_sign(s) != 0) {
    s->exponent = static_cast<int32_t>(std::clamp<int64_t>(int64_t(s->exponent) + k, INT32_MIN, INT32_MAX));
    mpf_normalize(s);
  }
  freeMpf(f);
  freeMpf(n);
  freeMpf(t);
  return s;
}

}  // namespace

// The eight squarings multiply the series' rounding error by 256, and t = x / log 2 carries
// the error of log 2 times n: guard bits keep the result good to the precision.
Mpf* mpf_exp(Mpf* x) {
  if (x->kind == MPF_PINF || x->kind == MPF_NAN) return newSpecialMpf(nullptr, x->kind);
  if (x->kind == MPF_NINF) return allocMpf();
  Mpf* r;
  {
    mpfseries::GuardBits guard;
    r = expAtPrecision(x);
  }
  mpf_normalize(r);
  return r;
}

Mpf* mpf_log_series(Mpf* x) {
  Mpf* one = newInt(1);
  Mpf* num = sub_mpf(x, one, nullptr);
  Mpf* den = add_mpf(x, one, nullptr);
  Mpf* t = div_mpf(num, den, nullptr);
  Mpf* t2 = mul_mpf(t, t, nullptr);
  Mpf* sum = copyMpf(t);
  Mpf* p = copyMpf(t);
  Mpf* term = allocMpf();
  for (int j = 3;; j += 2) {
    mul_mpf_by(p, t2);
    if (mpfseries::belowPrecision(p) || mpfseries::stopAsked()) break;
    add_mpf_to(sum, div_mpf_by_int(copyMpfTo(p, term), j));
  }
  mul_mpf_by_int(sum, 2);
  for (Mpf* r : {one, num, den, t, t2, p, term}) freeMpf(r);
  return sum;
}

Mpf* mpf_log(Mpf* x) {
  if (x->kind == MPF_PINF) return newSpecialMpf(nullptr, MPF_PINF);
  if (x->kind != MPF_FINITE || mpf_sign(x) < 0) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) return newSpecialMpf(nullptr, MPF_NINF);
  // The series' terms each round, and (k - 1) log 2 carries the error of log 2 times k: guard
  // bits keep the result good to the precision.
  Mpf* r;
  {
    mpfseries::GuardBits guard;
    int64_t k = topBit(x);
    if (k >= -1 && k <= 1) {
      r = mpf_log_series(x);
    } else {
      Mpf* m = mantissaPart(x);
      r = mpf_log_series(m);
      Mpf* scaled = mul_mpf_by_int(copyMpf(get_mpf_log2_cached()), static_cast<int>(k - 1));
      add_mpf_to(r, scaled);
      freeMpf(scaled);
      freeMpf(m);
    }
  }
  mpf_normalize(r);
  return r;
}

Mpf* mpf_log10(Mpf* x) {
  Mpf* r = mpf_log(x);
  if (r->kind != MPF_FINITE) return r;
  Mpf* ten = newInt(10);
  Mpf* ln10 = mpf_log(ten);
  div_mpf_by(r, ln10);
  freeMpf(ln10);
  freeMpf(ten);
  return r;
}

Mpf* mpf_log2(Mpf* x) {
  if (x->kind == MPF_PINF) return newSpecialMpf(nullptr, MPF_PINF);
  if (x->kind != MPF_FINITE || mpf_sign(x) < 0) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) return newSpecialMpf(nullptr, MPF_NINF);
  int64_t k = topBit(x);
  Mpf* ln2 = get_mpf_log2_cached();
  if (k >= -1 && k <= 1) return div_mpf_by(mpf_log_series(x), ln2);
  Mpf* m = mantissaPart(x);
  Mpf* r = div_mpf_by(mpf_log_series(m), ln2);
  Mpf* whole = newInt(static_cast<int>(k - 1));
  add_mpf_to(r, whole);
  freeMpf(whole);
  freeMpf(m);
  return r;
}

Mpf* mpf_pow_int(Mpf* x, Mpf* dst, int k) {
  if (x->kind != MPF_FINITE) return newSpecialMpf(dst, MPF_NAN);
  if (k == 0) return mpf_sign(x) == 0 ? newSpecialMpf(dst, MPF_NAN) : int_to_mpf(1, dst);
  unsigned n = k < 0 ? 0u - static_cast<unsigned>(k) : static_cast<unsigned>(k);
  Mpf* base = copyMpf(x);  // dst may be x itself
  Mpf* r = int_to_mpf(1, dst);
  while (n > 0) {
    if (n & 1) mul_mpf_by(r, base);
    n >>= 1;
    if (n > 0) mul_mpf_by(base, base);
  }
  freeMpf(base);
  return r;
}

Mpf* mpf_pow_signed_int(Mpf* x, int k) {
  Mpf* r = mpf_pow_int(x, nullptr, k);
  if (k < 0 && r->kind != MPF_NAN) {
    Mpf* one = newInt(1);
    div_mpf(one, r, r);
    freeMpf(one);
  }
  return r;
}

Mpf* mpf_pow(Mpf* x, Mpf* y) {
  if (y->kind == MPF_NAN) return newSpecialMpf(nullptr, MPF_NAN);
  // The operators' power answers as the real one: a finite x to the power 0 is 1, 0^0 too.
  if (x->kind == MPF_FINITE && y->kind == MPF_FINITE && mpf_sign(y) == 0) return newInt(1);
  int k = 0;
  if (isWhole(y) && wholeToInt(y, &k)) return mpf_pow_signed_int(x, k);
  bool whole = isWhole(y);
  // Zero to any other finite exponent: 0 above 0, infinite below, as for reals.
  if (x->kind == MPF_FINITE && y->kind == MPF_FINITE && mpf_sign(x) == 0)
    return mpf_sign(y) > 0 ? allocMpf() : newSpecialMpf(nullptr, MPF_PINF);
  if (x->kind != MPF_FINITE || (!whole && mpf_sign(x) <= 0)) return newSpecialMpf(nullptr, MPF_NAN);
  Mpf* ax = mpf_abs(x, nullptr);
  Mpf* l = mpf_log(ax);
  mul_mpf_by(l, y);
  Mpf* r = mpf_exp(l);
  // A negative base to a whole power: odd only when the normal form keeps exponent 0.
  if (mpf_sign(x) < 0 && y->exponent == 0) {
    if (r->kind == MPF_FINITE) mp_int_neg(r->mantissa, r->mantissa);
    else if (r->kind == MPF_PINF) r->kind = MPF_NINF;
  }
  freeMpf(l);
  freeMpf(ax);
  return r;
}

Mpf* mpf_sqrt(Mpf* x) {
  if (x->kind == MPF_PINF) return newSpecialMpf(nullptr, MPF_PINF);
  if (x->kind != MPF_FINITE || mpf_sign(x) < 0) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) return allocMpf();
  int64_t k = topBit(x);
  int64_t parity = ((k % 2) + 2) % 2;
  Mpf* xs = copyMpf(x);  // 1/2 <= xs < 2
  xs->exponent = static_cast<int32_t>(parity - mp_int_count_bits(x->mantissa));
  Mpf* r = double_to_mpf(std::sqrt(mpf_to_double(xs)), nullptr);
  Mpf* prev = allocMpf();
  Mpf* q = allocMpf();
  for (int i = 0; i < mpfseries::newtonRounds(); ++i) {
    copyMpfTo(r, prev);
    add_mpf(prev, div_mpf(xs, prev, q), r);
    div_mpf_by_int(r, 2);
    if (mpf_equal(r, prev)) break;
  }
  r->exponent = static_cast<int32_t>(int64_t(r->exponent) + (k - parity) / 2);
  mpf_normalize(r);
  freeMpf(q);
  freeMpf(prev);
  freeMpf(xs);
  return r;
}
