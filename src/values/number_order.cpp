// Positions of numbers ordered by value, stably, by a radix of their bits.
#include "values/number_order.h"
#include <utility>
#include "core/exits.h"

namespace {

constexpr int kDigitBits = 11;
constexpr int kDigits = (64 + kDigitBits - 1) / kDigitBits;
constexpr uint32_t kRadix = 1u << kDigitBits;

uint32_t digitOf(uint64_t key, int d) { return static_cast<uint32_t>(key >> (d * kDigitBits)) & (kRadix - 1); }

}  // namespace

KeyedPosition* orderByKey(KeyedPosition* a, KeyedPosition* b, uint32_t n) {
  KeyedPosition* from = a;
  KeyedPosition* to = b;
  static_assert(kDigits * kRadix * sizeof(uint32_t) <= 64 * 1024, "counts on the stack");
  uint32_t counts[kDigits][kRadix] = {};
  for (uint32_t k = 0; k < n; ++k) {
    pollEvery(k);
    const uint64_t key = from[k].key;
    for (int d = 0; d < kDigits; ++d) ++counts[d][digitOf(key, d)];
  }
  // Least significant digit first; each pass keeps the order of equal digits, so equal keys
  // keep their positions' order. A digit every key shares moves nothing.
  for (int d = 0; d < kDigits && n > 0; ++d) {
    if (counts[d][digitOf(from[0].key, d)] == n) continue;
    uint32_t next[kRadix];
    uint32_t sum = 0;
    for (uint32_t v = 0; v < kRadix; ++v) {
      next[v] = sum;
      sum += counts[d][v];
    }
    for (uint32_t k = 0; k < n; ++k) {
      pollEvery(k);
      to[next[digitOf(from[k].key, d)]++] = from[k];
    }
    std::swap(from, to);
  }
  return from;
}
