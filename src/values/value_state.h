// The value layer's state in a session: the multiprecision precision, the cached second normal
// deviate, a failed request of the sparse library, the depth of the walk into a value and the
// records handed out under a try. A
// fresh record is a fresh session's; the counts of what exists are persistent()'s.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Value;

struct ValueState {
  // The precision in bits of every later multiprecision operation.
  int max_mantissa_nbits = 128;
  // The second standard normal deviate of the C library generator's last polar pair, waiting
  // for the next draw (kernels/numeric/urand.cpp).
  int gaussCached = 0;
  double gaussSecond = 0.0;
  // The request of the sparse library that failed since the last check, in bytes; 0 when none
  // did (kernels/linalg/cs_alloc.cpp).
  uint64_t csFailedBytes = 0;
  // How many containers the walks into values (codes, comparisons, copies, display) are inside
  // now (values/walk_depth.h); back to 0 when no walk runs, an error's unwinding included.
  uint32_t walkDepth = 0;
  // The records handed out while try statements protect their bodies (values/pools.h), and
  // where each open try's part of them starts, outermost first; past `tryLogRoom` entries the
  // log keeps only those still temporaries.
  std::vector<Value*> tryHandOuts;
  std::vector<size_t> tryMarks;
  size_t tryLogRoom = 0;
  // An allocation error whose message could not be made for want of memory, and its request's
  // bytes, told once the command has ended (values/memory.h).
  bool untoldAllocFailure = false;
  uint64_t untoldAllocBytes = 0;
};

extern ValueState g_valueState;
// constexpr so that a member's address stays a constant in static tables.
constexpr ValueState& valueState() { return g_valueState; }
