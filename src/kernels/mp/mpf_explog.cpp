// Multiprecision exponential, logarithms, powers and square root, and the cached log 2.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "kernels/mp/mpffunc.h"
#include "kernels/mp/mpf_fixed.h"
#include "kernels/mp/mpfseries.h"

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

}  // namespace

// log 2 truncated to the precision; a computation cut short leaves nothing kept.
Mpf* get_mpf_log2_cached() {
  int bits = valueState().max_mantissa_nbits;
  if (mpf_log2_cached && mpf_log2_ndigits >= bits) return mpf_log2_cached;
  mpfixed::Z v;
  Mpf* r = allocMpf();
  if (mpfixed::ln2Fixed(v, bits + 64)) {
    mpz_swap(r->mantissa, v);
    r->exponent = -(bits + 64);
    mpf_normalize(r);
    mpf_log2_ndigits = bits;
  } else {
    mpf_log2_ndigits = 0;
  }
  if (mpf_log2_cached) freeMpf(mpf_log2_cached);
  mpf_log2_cached = r;
  return r;
}

// x = k log 2 + f with |f| <= log(2) / 2, and exp f by the bit-burst of its series.
Mpf* mpf_exp(Mpf* x) {
  if (x->kind == MPF_PINF || x->kind == MPF_NAN) return newSpecialMpf(nullptr, x->kind);
  if (x->kind == MPF_NINF) return allocMpf();
  int sign = mpf_sign(x);
  if (sign == 0) return newInt(1);
  const int64_t n = valueState().max_mantissa_nbits;
  int64_t top = topBit(x);
  // Far beyond the exponent range either way.
  if (top > 32) return sign > 0 ? newSpecialMpf(nullptr, MPF_PINF) : allocMpf();
  // Within the last place of 1: just above it truncates to 1, just below to the number before.
  if (top < -(n + 2)) {
    Mpf* one = newInt(1);
    if (sign > 0) return one;
    Mpf* r = mpfixed::justInside(one);
    freeMpf(one);
    return r;
  }
  auto compute = [x, top](int64_t w, mpz_ptr y, int64_t* e) {
    int64_t wide = w + std::max<int64_t>(top, 0) + 8;
    mpfixed::Z xs, l2, k, f;
    mpfixed::toFixed(x, wide, xs);
    if (!mpfixed::ln2Fixed(l2, wide)) return false;
    // k = round(x / log 2), f = x - k log 2
    mpfixed::reduceFixed(k, f, xs, l2, uint64_t(wide - w));
    if (!mpfixed::expFixed(y, f, w)) return false;
    *e = int64_t(mpz_get_si(k)) - w;
    return true;
  };
  return mpfixed::truncatedBy(compute);
}

Mpf* mpf_log(Mpf* x) {
  if (x->kind == MPF_PINF) return newSpecialMpf(nullptr, MPF_PINF);
  if (x->kind != MPF_FINITE || mpf_sign(x) < 0) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) return newSpecialMpf(nullptr, MPF_NINF);
  if (mpf_compare_int(x, 1) == 0) return allocMpf();
  const int64_t n = valueState().max_mantissa_nbits;
  Mpf* one = newInt(1);
  Mpf* d = sub_mpf(x, one, nullptr);
  int64_t top = topBit(d);
  freeMpf(one);
  // Near 1, log(1 + d) = d - d^2/2 + ... lies just inside d when d > 0; when d < 0 it lies just
  // beyond, and d, exact there, is its truncation.
  if (top < -(n / 2 + 40)) {
    Mpf* r = mpf_sign(d) > 0 ? mpfixed::justInside(d) : copyMpf(d);
    freeMpf(d);
    return r;
  }
  freeMpf(d);
  // The result is about as small as d: bits below the point for its places.
  int64_t extra = std::max<int64_t>(0, -top) + 2;
  auto compute = [x, extra](int64_t w, mpz_ptr y, int64_t* e) {
    if (!mpfixed::logFixed(y, x, w + extra)) return false;
    *e = -(w + extra);
    return true;
  };
  return mpfixed::truncatedBy(compute);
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

// (k - 1) + log(m) / log 2 for x = m 2^(k - 1), m in [1, 2), so that powers of two come out
// whole; near 1 the quotient of the logarithms directly.
Mpf* mpf_log2(Mpf* x) {
  if (x->kind == MPF_PINF) return newSpecialMpf(nullptr, MPF_PINF);
  if (x->kind != MPF_FINITE || mpf_sign(x) < 0) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) return newSpecialMpf(nullptr, MPF_NINF);
  int64_t k = topBit(x);
  Mpf* r;
  {
    mpfseries::GuardBits guard;
    if (k >= -1 && k <= 1) {
      r = div_mpf_by(mpf_log(x), get_mpf_log2_cached());
    } else {
      Mpf* m = mantissaPart(x);
      r = div_mpf_by(mpf_log(m), get_mpf_log2_cached());
      Mpf* whole = newInt(static_cast<int>(k - 1));
      add_mpf_to(r, whole);
      freeMpf(whole);
      freeMpf(m);
    }
  }
  mpf_normalize(r);
  return r;
}

namespace {

// exp(y log x) for a finite x > 0 and a finite y: both at the precision that leaves y log x good
// to the result's bits, however large it is, then truncated once.
Mpf* powerByLogs(Mpf* x, Mpf* y) {
  if (mpf_compare_int(x, 1) == 0) return newInt(1);
  // y log x in doubles, the exponents apart so that no huge x overflows them; beyond the
  // exponent range the result is infinite or zero.
  long ex = 0;
  double mx = mpz_get_d_2exp(&ex, x->mantissa);
  double z = (std::log(mx) + (double(ex) + x->exponent) * std::log(2.0)) * mpf_to_double(y);
  if (z > 0.75e9) return newSpecialMpf(nullptr, MPF_PINF);
  if (z < -0.75e9) return allocMpf();
  int64_t zb = std::max(0, std::ilogb(std::max(std::fabs(z), 1.0)) + 2);
  bool overflow = false;
  auto compute = [x, y, zb, &overflow](int64_t w, mpz_ptr out, int64_t* e) {
    Mpf* r;
    {
      mpfseries::WorkingBits bits(static_cast<int>(w + zb + 16));
      Mpf* l = mpf_log(x);
      mul_mpf_by(l, y);
      r = mpf_exp(l);
      freeMpf(l);
    }
    // A zero is an underflow or a computation cut short, zero either way.
    overflow = r->kind == MPF_PINF;
    bool ok = r->kind == MPF_FINITE && mpf_sign(r) != 0;
    if (ok) {
      // w + 16 bits of it: the error of y log x, 2^-(w + 12) of it, is 16 units of them.
      int64_t shift = w + 16 - int64_t(mp_int_count_bits(r->mantissa));
      if (shift >= 0) mpz_mul_2exp(out, r->mantissa, uint64_t(shift));
      else mpz_tdiv_q_2exp(out, r->mantissa, uint64_t(-shift));
      *e = int64_t(r->exponent) - shift;
    }
    freeMpf(r);
    return ok;
  };
  Mpf* r = mpfixed::truncatedBy(compute);
  if (overflow) newSpecialMpf(r, MPF_PINF);
  return r;
}

}  // namespace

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
  Mpf* r = powerByLogs(ax, y);
  // A negative base to a whole power: odd only when the normal form keeps exponent 0.
  if (mpf_sign(x) < 0 && y->exponent == 0) {
    if (r->kind == MPF_FINITE) mp_int_neg(r->mantissa, r->mantissa);
    else if (r->kind == MPF_PINF) r->kind = MPF_NINF;
  }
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
