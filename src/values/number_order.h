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

// The key a set's members are told apart by: zeros of both signs alike. Two numbers other than
// a NaN have the same key exactly when they are equal.
inline uint64_t memberKey(double x) { return numberOrderKey(x == 0 ? 0.0 : x); }

// A key and the position it came from. Packed: the two buffers of a sort of millions are fresh
// memory, whose pages the system clears, and twelve bytes an entry make a quarter fewer of them.
struct [[gnu::packed]] KeyedPosition {
  uint64_t key;
  uint32_t at;
};
static_assert(sizeof(KeyedPosition) == 12);

// Orders the n keyed positions of a by key, stably (positions of equal keys keep their order
// in a), using b as much again of room; returns the one of a and b that holds them in order.
// The interrupt is polled as it goes.
KeyedPosition* orderByKey(KeyedPosition* a, KeyedPosition* b, uint32_t n);

// Calls run(first, count) for each run of equal keys of the n keyed positions s (as orderByKey
// left them), first indexing s: the keys are read in order, with no reading of the numbers
// where they lie.
template <class Run>
void forEachEqualRun(const KeyedPosition* s, uint32_t n, Run run) {
  for (uint32_t r = 0; r < n;) {
    uint32_t e = r + 1;
    while (e < n && s[e].key == s[r].key) ++e;
    run(r, e - r);
    r = e;
  }
}
