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
