// The radix sort the value kernels use on large arrays whose equal elements are all alike,
// where any correct order is the quicksort's own: a byte at a time from the lowest, through
// a buffer of the array's size.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include "core/exits.h"
#include "kernels/sorting/sort_buffer.h"
#include "values/memory.h"
#include "values/number_order.h"

// Unsigned keys in the order of the elements: the bits of a double with the sign bit set for
// a positive one and every bit flipped for a negative one (-0 comes just before +0, and a
// NaN beyond an infinity, but the callers leave those arrays to the quicksort); integers
// with the sign bit flipped; bytes as they are.
inline uint64_t radixKey(double x) { return numberOrderKey(x); }
inline uint32_t radixKey(int32_t x) { return static_cast<uint32_t>(x) ^ 0x80000000u; }
inline uint8_t radixKey(uint8_t x) { return x; }

// Sorts a[0 .. n-1], increasing when Up, else decreasing; false, with nothing moved, when
// the buffer cannot be had. Stopped by the interrupt, a holds every element.
template <bool Up, class T>
bool radixSort(T* a, uint32_t n) {
  using Key = decltype(radixKey(T{}));
  constexpr int kBytes = sizeof(Key);
  if constexpr (kBytes == 1) {
    // Bytes: their counts write the result.
    uint32_t counts[256] = {};
    for (uint32_t k = 0; k < n; ++k) ++counts[a[k]];
    T* at = a;
    for (int s = 0; s < 256; ++s) {
      const int v = Up ? s : 255 - s;
      std::memset(at, v, counts[v]);
      at += counts[v];
    }
    return true;
  } else {
    auto keyOf = [](T x) -> Key { return Up ? radixKey(x) : static_cast<Key>(~radixKey(x)); };
    uint32_t counts[kBytes][256] = {};
    for (uint32_t k = 0; k < n; ++k) {
      pollEvery(k);
      const Key key = keyOf(a[k]);
      for (int d = 0; d < kBytes; ++d) ++counts[d][(key >> (8 * d)) & 0xff];
    }
    const size_t bytes = static_cast<size_t>(n) * sizeof(T);
    if (!m_request_possible(bytes)) return false;
    SortBuffer<T> held(n);
    T* buffer = held.data();
    T* from = a;
    T* to = buffer;
    for (int d = 0; d < kBytes; ++d) {
      const int shift = 8 * d;
      // A byte every key shares moves nothing.
      if (counts[d][(keyOf(a[0]) >> shift) & 0xff] == n) continue;
      uint32_t next[256];
      uint32_t sum = 0;
      for (int v = 0; v < 256; ++v) {
        next[v] = sum;
        sum += counts[d][v];
      }
      for (uint32_t block = 0; block < n; block += kPollPeriod) {
        // Stopped while it writes a, the pass puts back the whole array it reads.
        if (interruptDue()) {
          if (to == a) std::memcpy(a, from, bytes);
          takeInterrupt();
        }
        const uint32_t end = block + std::min(n - block, kPollPeriod);
        for (uint32_t k = block; k < end; ++k) {
          const T x = from[k];
          to[next[(keyOf(x) >> shift) & 0xff]++] = x;
        }
      }
      std::swap(from, to);
    }
    if (from != a) std::memcpy(a, from, bytes);
    return true;
  }
}
