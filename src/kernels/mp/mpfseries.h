// Helpers shared by the multiprecision series and iterations.
#pragma once
#include <cstdint>
#include "core/exits.h"
#include "values/mpf.h"
#include "values/value_state.h"

namespace mpfseries {

// A computation ends short once Ctrl-C is due: its value is then wrong, and the loop over the
// elements that asked for it takes the interrupt before any result is kept. At high precision
// one element runs for a long time, and an exception from inside would strand its records. Each
// look is a poll, so that an interrupt a test raises at a counted poll may fall inside a series.
inline bool stopAsked() { return interruptDue(); }

// The precision raised to a number of bits for a scope, and put back however it ends.
struct WorkingBits {
  int saved = valueState().max_mantissa_nbits;
  explicit WorkingBits(int bits) { valueState().max_mantissa_nbits = bits; }
  ~WorkingBits() { valueState().max_mantissa_nbits = saved; }
};

}  // namespace mpfseries
