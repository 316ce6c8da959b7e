// A non-negative GMP integer rounded once to the nearest double, ties to even.
#pragma once
#include <cmath>
#include <cstdint>
#include <gmp.h>

// +inf past the largest double.
inline double mpzNearestDouble(mpz_srcptr z) {
  const size_t bits = mpz_sizeinbase(z, 2);
  if (bits <= 53) return mpz_get_d(z);  // exact
  if (bits > 1024) return HUGE_VAL;
  // The leading 54 bits, the last of them the rounding bit, and whether any bit below is set.
  const mp_bitcnt_t shift = bits - 54;
  mpz_t top;
  mpz_init(top);
  mpz_tdiv_q_2exp(top, z, shift);
  uint64_t lead = mpz_get_ui(top);
  mpz_clear(top);
  const bool sticky = mpz_scan1(z, 0) < shift;
  uint64_t mantissa = lead >> 1;
  if ((lead & 1) && (sticky || (mantissa & 1))) ++mantissa;
  return std::ldexp(static_cast<double>(mantissa), static_cast<int>(shift + 1));
}
