// Positions of numbers ordered by value, stably, by a radix of their bits: how a set of many
// numbers finds its distinct members without looking each one up in a table.
#pragma once
#include <cstdint>
#include <cstring>

// An unsigned key in the order of the doubles: the bits with the sign bit set for a positive
// one and every bit flipped for a negative one (-0 comes just before +0, and a NaN beyond an
// infinity).
inline uint64_t numberOrderKey(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b ^ (static_cast<uint64_t>(static_cast<int64_t>(b) >> 63) | (uint64_t{1} << 63));
}

// The positions 0..n-1 of x into order[], ordered by value, positions of equal values (zeros
// of both signs alike) in increasing order: the first of each run of equal values is where
// that value first appears. x holds no NaN. The sort's two buffers come from the counted
// allocator, and the interrupt is polled as it goes.
void orderByNumber(const double* x, uint32_t n, uint32_t* order);

// Calls run(first, count) for each run of equal values of order (as orderByNumber left it),
// first indexing order.
template <class Run>
void forEachEqualRun(const double* x, const uint32_t* order, uint32_t n, Run run) {
  for (uint32_t r = 0; r < n;) {
    uint32_t e = r + 1;
    while (e < n && x[order[e]] == x[order[r]]) ++e;
    run(r, e - r);
    r = e;
  }
}
