// Arbitrary-precision integers in the mp_int_* calling style, with GMP holding the digits.
#pragma once
#include <gmp.h>
#include <type_traits>

using mpz_rec = std::remove_extent_t<mpz_t>;  // one integer's record
using mp_int = mpz_rec*;
using mp_result = int;
using mp_small = long;
constexpr mp_result MP_OK = 0;

// A fresh integer with room for the given number of bits, holding 0.
inline mp_result mp_int_init_size(mp_int z, unsigned long bits) {
  mpz_init2(z, bits);
  return MP_OK;
}
inline void mp_int_clear(mp_int z) { mpz_clear(z); }
// c = a
inline mp_result mp_int_copy(mp_int a, mp_int c) {
  mpz_set(c, a);
  return MP_OK;
}
inline mp_result mp_int_set_value(mp_int z, mp_small value) {
  mpz_set_si(z, value);
  return MP_OK;
}

// ---- further operations in the same calling style (digits still GMP's) ----
using mp_size = unsigned int;
constexpr mp_result MP_RANGE = -3;  // a conversion whose result does not fit
constexpr mp_result MP_TRUNC = -5;  // text with no digit where one was needed
constexpr mp_result MP_UNDEF = -6;  // division by zero

inline mp_result mp_int_zero(mp_int z) {
  mpz_set_ui(z, 0);
  return MP_OK;
}
// c = -a
inline mp_result mp_int_neg(mp_int a, mp_int c) {
  mpz_neg(c, a);
  return MP_OK;
}
// c = |a|
inline mp_result mp_int_abs(mp_int a, mp_int c) {
  mpz_abs(c, a);
  return MP_OK;
}
inline mp_result mp_int_add(mp_int a, mp_int b, mp_int c) {
  mpz_add(c, a, b);
  return MP_OK;
}
inline mp_result mp_int_add_value(mp_int a, mp_small value, mp_int c) {
  if (value >= 0) mpz_add_ui(c, a, static_cast<unsigned long>(value));
  else mpz_sub_ui(c, a, 0ul - static_cast<unsigned long>(value));
  return MP_OK;
}
inline mp_result mp_int_sub_value(mp_int a, mp_small value, mp_int c) {
  if (value >= 0) mpz_sub_ui(c, a, static_cast<unsigned long>(value));
  else mpz_add_ui(c, a, 0ul - static_cast<unsigned long>(value));
  return MP_OK;
}
inline mp_result mp_int_sub(mp_int a, mp_int b, mp_int c) {
  mpz_sub(c, a, b);
  return MP_OK;
}
inline mp_result mp_int_mul(mp_int a, mp_int b, mp_int c) {
  mpz_mul(c, a, b);
  return MP_OK;
}
inline mp_result mp_int_mul_value(mp_int a, mp_small value, mp_int c) {
  mpz_mul_si(c, a, value);
  return MP_OK;
}
// c = a * 2^p2
inline mp_result mp_int_mul_pow2(mp_int a, mp_small p2, mp_int c) {
  mpz_mul_2exp(c, a, static_cast<mp_bitcnt_t>(p2));
  return MP_OK;
}
// q = a / 2^p2 truncated toward zero, r = the bits shifted out (sign of a); either may be null.
inline mp_result mp_int_div_pow2(mp_int a, mp_small p2, mp_int q, mp_int r) {
  if (r) mpz_tdiv_r_2exp(r, a, static_cast<mp_bitcnt_t>(p2));
  if (q) mpz_tdiv_q_2exp(q, a, static_cast<mp_bitcnt_t>(p2));
  return MP_OK;
}
// Greatest common divisor (never negative) and least common multiple (a / gcd) * b, whose
// sign is that of a * b. With both operands zero there is none: MP_UNDEF, c untouched.
inline mp_result mp_int_gcd(mp_int a, mp_int b, mp_int c) {
  if (!mpz_sgn(a) && !mpz_sgn(b)) return MP_UNDEF;
  mpz_gcd(c, a, b);
  return MP_OK;
}
inline mp_result mp_int_lcm(mp_int a, mp_int b, mp_int c) {
  if (!mpz_sgn(a) && !mpz_sgn(b)) return MP_UNDEF;
  mpz_t g;
  mpz_init(g);
  mpz_gcd(g, a, b);
  mpz_divexact(g, a, g);
  mpz_mul(c, g, b);
  mpz_clear(g);
  return MP_OK;
}
// Truncating division: q = a / b toward zero, r with the sign of a; either may be null. A
// zero b leaves both as they were and answers MP_UNDEF.
inline mp_result mp_int_div(mp_int a, mp_int b, mp_int q, mp_int r) {
  if (mpz_sgn(b) == 0) return MP_UNDEF;
  if (q && r) mpz_tdiv_qr(q, r, a, b);
  else if (q) mpz_tdiv_q(q, a, b);
  else if (r) mpz_tdiv_r(r, a, b);
  return MP_OK;
}
// c = a - m * trunc(a / m), plus m when that is negative (0 .. m - 1 for m > 0). A zero m
// leaves c as it was and answers MP_UNDEF.
inline mp_result mp_int_mod(mp_int a, mp_int m, mp_int c) {
  if (mpz_sgn(m) == 0) return MP_UNDEF;
  if (c == m) {
    mpz_t r;
    mpz_init(r);
    mpz_tdiv_r(r, a, m);
    if (mpz_sgn(r) < 0) mpz_add(r, r, m);
    mpz_swap(r, c);
    mpz_clear(r);
    return MP_OK;
  }
  mpz_tdiv_r(c, a, m);
  if (mpz_sgn(c) < 0) mpz_add(c, c, m);
  return MP_OK;
}
inline mp_result mp_int_div_value(mp_int a, mp_small value, mp_int q, mp_small* r) {
  if (value == 0) return MP_UNDEF;
  mpz_t d;
  mpz_init_set_si(d, value);
  mpz_t rem;
  mpz_init(rem);
  if (q) mpz_tdiv_qr(q, rem, a, d);
  else mpz_tdiv_r(rem, a, d);
  if (r) *r = mpz_get_si(rem);
  mpz_clear(rem);
  mpz_clear(d);
  return MP_OK;
}
inline int mp_int_compare(mp_int a, mp_int b) {
  int c = mpz_cmp(a, b);
  return (c > 0) - (c < 0);
}
inline int mp_int_compare_unsigned(mp_int a, mp_int b) {
  int c = mpz_cmpabs(a, b);
  return (c > 0) - (c < 0);
}
inline int mp_int_compare_zero(mp_int z) { return mpz_sgn(z); }
// Bits of |z|; 1 for zero, as the library counts.
inline mp_result mp_int_count_bits(mp_int z) {
  return static_cast<mp_result>(mpz_sizeinbase(z, 2));
}
// Zero bits below the lowest set bit of |z|; 0 for zero. Normal forms shift them out.
inline mp_result mp_int_trailing_zeros(mp_int z) {
  return mpz_sgn(z) == 0 ? 0 : static_cast<mp_result>(mpz_scan1(z, 0));
}
// The value as a 32-bit int; MP_RANGE (output untouched) when it does not fit.
inline mp_result mp_int_to_int(mp_int z, int* out) {
  if (!mpz_fits_sint_p(z)) return MP_RANGE;
  if (out) *out = static_cast<int>(mpz_get_si(z));
  return MP_OK;
}
// Characters needed for the text in the radix: sign, digits and the terminating NUL.
inline mp_result mp_int_string_len(mp_int z, mp_size radix) {
  return static_cast<mp_result>(mpz_sizeinbase(z, static_cast<int>(radix)) + 2);
}
// Writes the text in the radix (lower-case letters) into str of limit characters.
inline mp_result mp_int_to_string(mp_int z, mp_size radix, char* str, int limit) {
  if (limit < mp_int_string_len(z, radix)) return MP_TRUNC;
  mpz_get_str(str, static_cast<int>(radix), z);
  return MP_OK;
}
