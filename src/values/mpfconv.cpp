// Multiprecision floats to and from ints, doubles and big integers.
#include <algorithm>
#include <cmath>
#include "values/mpfconv.h"
#include "values/bigint.h"
#include "values/mpfcore.h"

namespace {

int64_t bitsOf(mp_int z) { return mp_int_count_bits(z); }
Mpf* target(Mpf* dst) { return dst ? dst : allocMpf(); }

static_assert(GMP_NUMB_BITS == 64, "the conversion to double reads the digits 64 bits at a time");

// The 64 bits of |z| from bit `from` up.
uint64_t bitsFrom(mpz_srcptr z, uint64_t from) {
  const mp_size_t i = mp_size_t(from / 64);
  const unsigned s = unsigned(from % 64);
  uint64_t v = mpz_getlimbn(z, i) >> s;
  if (s) v |= uint64_t(mpz_getlimbn(z, i + 1)) << (64 - s);
  return v;
}

// m 2^e rounded once to the nearest double, ties to the even one: the bits the double keeps at
// that size (53, fewer below 2^-1022) are cut from m and rounded by the first bit cut and
// whether any below it is set; infinite past the largest double.
double nearestDouble(mpz_srcptr m, int64_t e) {
  const int sign = mpz_sgn(m);
  if (sign == 0) return 0.0;
  const int64_t b = int64_t(mpz_sizeinbase(m, 2));
  const int64_t top = b + e;  // 2^(top - 1) <= |m 2^e| < 2^top
  const int64_t keep = std::min<int64_t>(53, top + 1074);
  const int64_t drop = b - keep;
  double r;
  if (top > 1024) {
    r = HUGE_VAL;
  } else if (drop <= 0) {
    r = std::ldexp(double(bitsFrom(m, 0)), int(e));  // exact
  } else if (drop > b) {
    r = 0.0;  // below half the least subnormal
  } else {
    uint64_t q = drop == b ? 0 : bitsFrom(m, uint64_t(drop));
    const bool half = bitsFrom(m, uint64_t(drop - 1)) & 1;
    // The lowest set bit of m is that of |m|.
    const bool sticky = drop >= 2 && int64_t(mpz_scan1(m, 0)) < drop - 1;
    if (half && (sticky || (q & 1))) ++q;
    r = std::ldexp(double(q), int(e + drop));  // exact, or infinite when rounded past the largest
  }
  return sign < 0 ? -r : r;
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

double mpf_to_double(Mpf* x) {
  switch (x->kind) {
    case MPF_PINF: return HUGE_VAL;
    case MPF_NINF: return -HUGE_VAL;
    case MPF_NAN: return NAN;
    default: break;
  }
  return nearestDouble(x->mantissa, x->exponent);
}

double bigint_to_double(BigInt* z) { return nearestDouble(z, 0); }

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
