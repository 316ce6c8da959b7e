// The in-place sort kernels: each family is the common quicksort with its four tests, or a
// faster sort where the result is bound to be the same.
#include "kernels/sorting/sort_kernels.h"
#include "kernels/sorting/quicksort.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "kernels/sorting/radix_sort.h"
#include "kernels/sorting/sort_buffer.h"
#include "kernels/sorting/value_order.h"
#include "values/memory.h"

namespace {
// Keys are the elements themselves, or the values an index names.
template <class T>
struct SelfKey {
  T key(T x) const { return x; }
};
template <class T>
struct IndexKey {
  const T* v;
  T key(int32_t i) const { return v[i]; }
};

// Doubles by differences, so a NaN answers every median test and insertion test yes and
// stops both partition scans.
template <class K>
struct DoublesAscending : K {
  static constexpr bool kPlainTests = true;
  static bool goesAfter(double x, double y) { return !(x - y <= 0); }
  // x - p < 0 is x < p for every pair of doubles (a difference of two unequal numbers is
  // never zero, and one of two equal infinities is NaN): the scans compare directly.
  static bool before(double x, double p) { return x < p; }
  static bool after(double x, double p) { return x > p; }
  static bool movesBefore(double x, double y) { return !(x - y >= 0); }
};
template <class K>
struct DoublesDescending : K {
  static constexpr bool kPlainTests = true;
  static bool goesAfter(double x, double y) { return !(y - x <= 0); }
  static bool before(double x, double p) { return p < x; }
  static bool after(double x, double p) { return p > x; }
  static bool movesBefore(double x, double y) { return !(y - x >= 0); }
};
// A value carried beside its position, so that an index sort compares without reaching
// back into the values (on a large array, a cache miss for nearly every test).
template <class T>
struct Keyed {
  T v;
  int32_t i;
};
template <class T>
struct PairKey {
  T key(const Keyed<T>& e) const { return e.v; }
};

template <class K>
struct DoublesByIndex : K {
  static constexpr bool kPlainTests = true;
  static bool goesAfter(double x, double y) { return !(y >= x); }
  static bool before(double x, double p) { return p > x; }
  static bool after(double x, double p) { return x > p; }
  static bool movesBefore(double x, double y) { return !(x >= y); }
};
template <class T, class K>
struct Ascending : K {
  static constexpr bool kPlainTests = true;
  static bool goesAfter(T x, T y) { return x > y; }
  static bool before(T x, T p) { return x < p; }
  static bool after(T x, T p) { return x > p; }
  static bool movesBefore(T x, T y) { return x < y; }
};
template <class T, class K>
struct Descending : K {
  static constexpr bool kPlainTests = true;
  static bool goesAfter(T x, T y) { return x < y; }
  static bool before(T x, T p) { return x > p; }
  static bool after(T x, T p) { return x < p; }
  static bool movesBefore(T x, T y) { return x > y; }
};

template <class Cmp>
struct IndexByComparison {
  Value** v;
  Cmp c;
  Value* key(int32_t i) const { return v[i]; }
  bool goesAfter(Value* x, Value* y) { return c(x, y) > 0; }
  bool before(Value* x, Value* p) { return c(x, p) < 0; }
  bool after(Value* x, Value* p) { return c(x, p) > 0; }
  bool movesBefore(Value* x, Value* y) { return c(x, y) < 0; }
};

template <class T>
bool sameBits(T x, T y) {
  return std::memcmp(&x, &y, sizeof(T)) == 0;
}

// An array already in order, or in exactly the reverse order, is answered in one pass (and
// the pass gives up at the first pair out of order, early on unordered data). Neighbours
// may be equal only when their bits are (as the sort itself would leave them, since it can
// only exchange copies of one value); zeros of both signs or a NaN leave it to the sort.
template <bool Up, class T>
bool inOrderAlready(T* a, int64_t lo, int64_t hi) {
  bool forward = true, backward = true;
  for (int64_t k = lo; k < hi && (forward || backward); ++k) {
    pollEvery(uint64_t(k - lo));  // nothing has moved yet
    const T x = a[k], y = a[k + 1];
    const bool same = sameBits(x, y);
    forward &= (Up ? x < y : x > y) || same;
    backward &= (Up ? x > y : x < y) || same;
  }
  if (!forward && backward) std::reverse(a + lo, a + hi + 1);
  return forward || backward;
}

// Below this many elements the quicksort is as fast as anything.
constexpr int64_t kRadixMin = 512;

// Whether every two elements that compare equal are alike, so that any correct order is
// the one the quicksort leaves. Doubles: not when a NaN is there (its place follows from the
// quicksort's moves) or zeros of both signs (which it does not order).
template <class T>
bool equalsAlike(const T*, int64_t, int64_t) {
  return true;
}
template <>
bool equalsAlike(const double* a, int64_t lo, int64_t hi) {
  constexpr uint64_t kSign = uint64_t{1} << 63, kInf = uint64_t{0x7ff} << 52;
  bool nan = false, plusZero = false, minusZero = false;
  for (int64_t k = lo; k <= hi; ++k) {
    pollEvery(uint64_t(k - lo));
    uint64_t b;
    std::memcpy(&b, a + k, sizeof b);
    nan |= (b & ~kSign) > kInf;
    plusZero |= b == 0;
    minusZero |= b == kSign;
  }
  return !nan && !(plusZero && minusZero);
}

// A NaN answers no order test, so among the numbers it would stop the quicksort's scans and
// leave numbers out of order on either side of it. The NaNs go apart first, in the order they
// came: to the end of an ascending sort, to the start of a descending one (the one order read
// backwards), and the numbers are sorted alone. Returns the numbers' range through lo and hi.
template <bool Up, class E, class IsNan>
void setNansApart(E* a, int64_t& lo, int64_t& hi, IsNan isNan) {
  if (lo < 0 || hi <= lo) return;
  int64_t nans = 0;
  for (int64_t k = lo; k <= hi; k += kPollPeriod) {
    pollInterrupt();
    const int64_t end = std::min(hi, k + int64_t{kPollPeriod} - 1);
    for (int64_t j = k; j <= end; ++j) nans += isNan(a[j]);
  }
  if (nans == 0) return;
  if (Up) {
    std::stable_partition(a + lo, a + hi + 1, [&](const E& e) { return !isNan(e); });
    hi -= nans;
  } else {
    std::stable_partition(a + lo, a + hi + 1, [&](const E& e) { return isNan(e); });
    lo += nans;
  }
}

template <bool Up, class T, class Ord>
void sortValues(T* a, int64_t lo, int64_t hi, Ord ord) {
  if constexpr (std::is_same_v<T, double>) setNansApart<Up>(a, lo, hi, [](double v) { return v != v; });
  if (lo < 0 || hi < 0 || hi <= lo || inOrderAlready<Up>(a, lo, hi)) return;
  const int64_t n = hi - lo + 1;
  if (n >= kRadixMin && n <= int64_t{UINT32_MAX} && equalsAlike(a, lo, hi) &&
      radixSort<Up>(a + lo, static_cast<uint32_t>(n)))
    return;
  quickSortRange(a, lo, hi, ord);
}

// Large index sorts run the same quicksort over (value, position) pairs: the same tests on
// the same keys at the same places make the same moves, so the positions come out as they
// would in place.
constexpr int64_t kPairsMin = 4096;

// Index sorts keep the sort's own order among equal values, so only strictly monotone
// values, whose order is the one possible, are answered by the pass.
template <class T, class Ord, class PairOrd>
void sortIndices(const T* v, int32_t* idx, int64_t lo, int64_t hi, Ord ord, PairOrd pairOrd) {
  if constexpr (std::is_same_v<T, double>) setNansApart<true>(idx, lo, hi, [v](int32_t i) { return v[i] != v[i]; });
  if (lo < 0 || hi < 0 || hi <= lo) return;
  bool forward = true, backward = true;
  for (int64_t k = lo; k < hi && (forward || backward); ++k) {
    const T x = v[idx[k]], y = v[idx[k + 1]];
    forward &= x < y;
    backward &= x > y;
  }
  if (forward) return;
  if (backward) {
    std::reverse(idx + lo, idx + hi + 1);
    return;
  }
  const int64_t n = hi - lo + 1;
  const size_t bytes = static_cast<size_t>(n) * sizeof(Keyed<T>);
  if (n < kPairsMin || !m_request_possible(bytes)) {
    quickSortRange(idx, lo, hi, ord);
    return;
  }
  SortBuffer<Keyed<T>> held(static_cast<size_t>(n));
  Keyed<T>* pairs = held.data();
  for (int64_t k = 0; k < n; ++k) pairs[k] = {v[idx[lo + k]], idx[lo + k]};
  quickSortRange(pairs, 0, n - 1, pairOrd);
  for (int64_t k = 0; k < n; ++k) idx[lo + k] = pairs[k].i;
}

int numCompare(Value* x, Value* y) { return mat_num_compare(&x, &y); }
int strCompare(Value* x, Value* y) { return mat_str_compare(&x, &y); }
}  // namespace

void quick_i_sort_d(double* a, int64_t lo, int64_t hi) { sortValues<true>(a, lo, hi, DoublesAscending<SelfKey<double>>{}); }
void quick_d_sort_d(double* a, int64_t lo, int64_t hi) { sortValues<false>(a, lo, hi, DoublesDescending<SelfKey<double>>{}); }
void quick_i_sort_i(int32_t* a, int64_t lo, int64_t hi) { sortValues<true>(a, lo, hi, Ascending<int32_t, SelfKey<int32_t>>{}); }
void quick_d_sort_i(int32_t* a, int64_t lo, int64_t hi) { sortValues<false>(a, lo, hi, Descending<int32_t, SelfKey<int32_t>>{}); }
void quick_i_sort_b(uint8_t* a, int64_t lo, int64_t hi) { sortValues<true>(a, lo, hi, Ascending<uint8_t, SelfKey<uint8_t>>{}); }
void quick_d_sort_b(uint8_t* a, int64_t lo, int64_t hi) { sortValues<false>(a, lo, hi, Descending<uint8_t, SelfKey<uint8_t>>{}); }

void quick_d_indexsort(const double* v, int32_t* idx, int64_t lo, int64_t hi) {
  sortIndices(v, idx, lo, hi, DoublesByIndex<IndexKey<double>>{{v}}, DoublesByIndex<PairKey<double>>{});
}
void quick_i_indexsort(const int32_t* v, int32_t* idx, int64_t lo, int64_t hi) {
  sortIndices(v, idx, lo, hi, Ascending<int32_t, IndexKey<int32_t>>{{v}}, Ascending<int32_t, PairKey<int32_t>>{});
}
void quick_b_indexsort(const uint8_t* v, int32_t* idx, int64_t lo, int64_t hi) {
  sortIndices(v, idx, lo, hi, Ascending<uint8_t, IndexKey<uint8_t>>{{v}}, Ascending<uint8_t, PairKey<uint8_t>>{});
}
void quick_mn_indexsort(Value** v, int32_t* idx, int64_t lo, int64_t hi) {
  quickSortGuarded(idx, lo, hi, IndexByComparison<int (*)(Value*, Value*)>{v, numCompare});
}
void quick_ms_indexsort(Value** v, int32_t* idx, int64_t lo, int64_t hi) {
  quickSortGuarded(idx, lo, hi, IndexByComparison<int (*)(Value*, Value*)>{v, strCompare});
}

// Runs of kItemRun by insertion, then merged in passes between the items and a buffer. A pass
// stopped by the interrupt while it writes the items puts back the whole pass it reads from.
void stable_sort_items(Value** a, uint32_t n, int (*order)(const void*, const void*)) {
  constexpr uint32_t kItemRun = 16;
  for (uint32_t lo = 0; lo < n; lo += kItemRun) {
    pollEvery(lo);
    const uint32_t hi = std::min(n, lo + kItemRun);
    for (uint32_t k = lo + 1; k < hi; ++k) {
      Value* x = a[k];
      uint32_t j = k;
      for (; j > lo && order(&x, &a[j - 1]) < 0; --j) a[j] = a[j - 1];
      a[j] = x;
    }
  }
  if (n <= kItemRun) return;
  SortBuffer<Value*> held(n);
  Value** from = a;
  Value** to = held.data();
  try {
    for (uint64_t width = kItemRun; width < n; width *= 2) {
      for (uint64_t lo = 0; lo < n; lo += 2 * width) {
        const uint64_t mid = std::min<uint64_t>(lo + width, n), hi = std::min<uint64_t>(lo + 2 * width, n);
        uint64_t i = lo, j = mid, out = lo;
        while (i < mid && j < hi) {
          pollEvery(out);
          to[out++] = order(&from[j], &from[i]) < 0 ? from[j++] : from[i++];
        }
        std::memcpy(to + out, from + i, (mid - i) * sizeof(Value*));
        out += mid - i;
        std::memcpy(to + out, from + j, (hi - j) * sizeof(Value*));
      }
      std::swap(from, to);
    }
  } catch (...) {
    if (to == a) std::memcpy(a, from, size_t(n) * sizeof(Value*));
    throw;
  }
  if (from != a) std::memcpy(a, from, size_t(n) * sizeof(Value*));
}
