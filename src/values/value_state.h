// The value layer's state: the allocation count, the multiprecision precision, the cached
// second normal deviate and the count of objects made.
#pragma once
#include <cstdint>

struct ValueState {
  // Running byte count of counted allocations (the shell command mem prints it).
  int64_t total_mem_allocated = 0;
  // The precision in bits of every later multiprecision operation.
  int max_mantissa_nbits = 128;
  // The second standard normal deviate of the C library generator's last polar pair, waiting
  // for the next draw (kernels/numeric/urand.cpp).
  int gaussCached = 0;
  double gaussSecond = 0.0;
  // The serial of the last object made (values/objects.h); none is ever 0.
  uint64_t objectSerial = 0;
};

extern ValueState g_valueState;
// constexpr so that a member's address stays a constant in static tables.
constexpr ValueState& valueState() { return g_valueState; }
