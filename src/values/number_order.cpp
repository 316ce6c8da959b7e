// Positions of numbers ordered by value, stably, by a radix of their bits.
#include "values/number_order.h"
#include <utility>
#include "core/exits.h"
#include "values/counted_array.h"

namespace {

// Packed: the two buffers of a sort of millions are fresh memory, whose pages the system
// clears, and twelve bytes an entry make a quarter fewer of them.
struct [[gnu::packed]] KeyedPosition {
  uint64_t key;
  uint32_t at;
};
static_assert(sizeof(KeyedPosition) == 12);

constexpr int kDigitBits = 11;
constexpr int kDigits = (64 + kDigitBits - 1) / kDigitBits;
constexpr uint32_t kRadix = 1u << kDigitBits;

uint32_t digitOf(uint64_t key, int d) { return static_cast<uint32_t>(key >> (d * kDigitBits)) & (kRadix - 1); }

}  // namespace

void orderByNumber(const double* x, uint32_t n, uint32_t* order) {
  CountedArray<KeyedPosition> a(n), b(n);
  KeyedPosition* from = a.data();
  KeyedPosition* to = b.data();
  static_assert(kDigits * kRadix * sizeof(uint32_t) <= 64 * 1024, "counts on the stack");
  uint32_t counts[kDigits][kRadix] = {};
  for (uint32_t k = 0; k < n; ++k) {
    pollEvery(k);
    const uint64_t key = numberOrderKey(x[k] == 0 ? 0.0 : x[k]);  // -0 sorts as +0
    from[k] = {key, k};
    for (int d = 0; d < kDigits; ++d) ++counts[d][digitOf(key, d)];
  }
  // Least significant digit first; each pass keeps the order of equal digits, so equal values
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
  for (uint32_t k = 0; k < n; ++k) order[k] = from[k].at;
}
