// Multiprecision floats to and from ints, doubles and big integers.
#include <algorithm>
#include <cmath>
#include "values/mpfconv.h"
#include "values/bigint.h"
#include "values/mpfcore.h"

namespace {

int64_t bitsOf(mp_int z) { return mp_int_count_bits(z); }
Mpf* target(Mpf* dst) { return dst ? dst : allocMpf(); }

// The low 16 bits of z (non-negative), which are then shifted out.
uint64_t takeGroup(mp_int z, BigInt* scratch) {
  mp_int_div_pow2(z, 16, z, scratch);
  int g = 0;
  mp_int_to_int(scratch, &g);
  return static_cast<uint64_t>(g);
}

}  // namespace

Mpf* int_to_mpf(int k, Mpf* dst) {
  Mpf* x = target(dst);
  x->kind = MPF_FINITE;
  mp_int_set_value(x->mantissa, k);
  x->exponent = 0;
  mpf_normalize(x);
  return x;
}

// Exact: the fraction of frexp is taken 16 bits at a time.
Mpf* double_to_mpf(double d, Mpf* dst) {
  if (std::isnan(d)) return newSpecialMpf(dst, MPF_NAN);
  if (std::isinf(d)) return newSpecialMpf(dst, d > 0 ? MPF_PINF : MPF_NINF);
  Mpf* x = target(dst);
  int g;
  double f = std::frexp(std::fabs(d), &g);
  mp_int_zero(x->mantissa);
  while (f != 0.0) {
    f *= 65536.0;
    double whole = std::floor(f);
    mp_int_mul_pow2(x->mantissa, 16, x->mantissa);
    mp_int_add_value(x->mantissa, static_cast<mp_small>(whole), x->mantissa);
    f -= whole;
    g -= 16;
  }
  if (d < 0) mp_int_neg(x->mantissa, x->mantissa);
  x->kind = MPF_FINITE;
  x->exponent = g;
  mpf_normalize(x);
  return x;
}

// Rounded to nearest: the top 55 bits with a sticky bit for whatever lies below them make
// one integer that the conversion to double rounds correctly.
double mpf_to_double(Mpf* x) {
  switch (x->kind) {
    case MPF_PINF: return HUGE_VAL;
    case MPF_NINF: return -HUGE_VAL;
    case MPF_NAN: return NAN;
    default: break;
  }
  int sign = mp_int_compare_zero(x->mantissa);
  if (sign == 0) return 0.0;
  BigInt* t = allocBigInt();
  BigInt* low = allocBigInt();
  mp_int_abs(x->mantissa, t);
  int64_t e = x->exponent;
  int64_t b = bitsOf(t);
  bool sticky = false;
  if (b > 55) {
    mp_int_div_pow2(t, b - 55, t, low);
    sticky = mp_int_compare_zero(low) != 0;
    e += b - 55;
  }
  uint64_t u = 0;
  for (int i = 0; i < 4; ++i) u |= takeGroup(t, low) << (16 * i);
  freeBigInt(low);
  freeBigInt(t);
  if (sticky) u |= 1;
  double d = std::ldexp(static_cast<double>(u), static_cast<int>(std::clamp<int64_t>(e, -4000, 4000)));
  return sign < 0 ? -d : d;
}

int to_db_convertable(Mpf* x) {
  if (x->kind != MPF_FINITE) return 0;
  int64_t b = bitsOf(x->mantissa);
  int64_t top = b + x->exponent;
  return b <= 52 && top >= -1020 && top < 1024;
}

int mpf_to_big_int(Mpf* x, BigInt* z) {
  if (x->kind != MPF_FINITE) {
    mp_int_zero(z);
    return 0;
  }
  if (x->exponent >= 0) {
    refuseBigIntBits(uint64_t(bitsOf(x->mantissa)) + uint64_t(x->exponent));
    mp_int_mul_pow2(x->mantissa, x->exponent, z);
  } else {
    int64_t right = std::min<int64_t>(-int64_t(x->exponent), bitsOf(x->mantissa) + 1);
    mp_int_div_pow2(x->mantissa, right, z, nullptr);
  }
  return 1;
}

BigInt* double_to_bigint(double d, BigInt* z) {
  if (!z) z = allocBigInt();
  mp_int_zero(z);
  if (!std::isfinite(d)) return z;
  Mpf* x = double_to_mpf(d, allocMpf());
  mpf_to_big_int(x, z);
  freeMpf(x);
  return z;
}

Mpf* big_int_to_mpf(BigInt* z, Mpf* dst) {
  Mpf* x = target(dst);
  x->kind = MPF_FINITE;
  mp_int_copy(z, x->mantissa);
  x->exponent = 0;
  mpf_normalize(x);
  return x;
}
