// Helpers shared by the multiprecision series and iterations.
#pragma once
#include <cstdint>
#include "core/exits.h"
#include "values/mpf.h"
#include "values/value_state.h"

namespace mpfseries {

// A term is negligible when it is zero or below 2^-precision in magnitude.
inline bool belowPrecision(Mpf* t) {
  if (t->kind != MPF_FINITE) return false;
  if (mp_int_compare_zero(t->mantissa) == 0) return true;
  return int64_t(mp_int_count_bits(t->mantissa)) + t->exponent + valueState().max_mantissa_nbits <= 0;
}

// A series ends short once Ctrl-C is pending: its value is then wrong, and the loop over the
// elements that asked for it takes the interrupt before any result is kept. At high precision
// one element runs for seconds, and an exception from inside would strand its records. Each
// look is a poll, so that an interrupt a test raises at a counted poll may fall inside a series.
inline bool stopAsked() { return interruptDue(); }

// Newton rounds from a double start: each doubles the good bits, so precisions beyond what
// a dozen rounds reach get more.
inline int newtonRounds() {
  int rounds = 12;
  for (int64_t good = int64_t(50) << 12; good < valueState().max_mantissa_nbits; good *= 2) ++rounds;
  return rounds;
}

// The cached constants are computed with guard bits and kept at the precision; the guard
// holds for the scope of the computation and is dropped however it ends.
struct GuardBits {
  static constexpr int kGuard = 32;
  int saved = valueState().max_mantissa_nbits;
  GuardBits() { valueState().max_mantissa_nbits = saved + kGuard; }
  ~GuardBits() { valueState().max_mantissa_nbits = saved; }
  int bits() const { return valueState().max_mantissa_nbits; }
};

}  // namespace mpfseries
