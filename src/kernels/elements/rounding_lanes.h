// Whole numbers of arrays of doubles (floor, ceil, trunc, round half to even) in vector loops
// free of calls and branches, on the widest set the vector math path allows; the results are
// the C library's floor, ceil, modf's whole part and nearbyint, bit for bit.
#pragma once
#include <cstddef>
#include <cstdint>

enum class RoundTo : uint8_t { Floor, Ceil, Trunc, Even, Count };

// out[k] = the whole number x[k] rounds to; out may be x. A new result: the interrupt is
// polled between stretches.
void roundLanes(RoundTo to, const double* x, double* out, size_t n);

// Each instruction set's loop, in the order of RoundTo.
using RoundLoop = void (*)(const double* x, double* out, size_t n);
extern const RoundLoop kRoundSse2[];
extern const RoundLoop kRoundAvx2[];

// The loop over whole vectors of L lanes, the last few elements through a padded one: op maps
// a vector of L doubles in place.
template <size_t L, class Op>
inline void roundByVectors(const double* x, double* out, size_t n, Op op) {
  size_t k = 0;
  for (; k + L <= n; k += L) op(x + k, out + k);
  if (k == n) return;
  double pad[L] = {};
  for (size_t j = 0; k + j < n; ++j) pad[j] = x[k + j];
  op(pad, pad);
  for (size_t j = 0; k + j < n; ++j) out[k + j] = pad[j];
}
