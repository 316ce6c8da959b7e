// The in-place sort kernels: each family is the common quicksort with its four tests.
#include "kernels/sorting/sort_kernels.h"
#include "kernels/sorting/quicksort.h"
#include <algorithm>
#include <cstring>
#include "kernels/sorting/value_order.h"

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
  static bool goesAfter(double x, double y) { return !(x - y <= 0); }
  // x - p < 0 is x < p for every pair of doubles (a difference of two unequal numbers is
  // never zero, and one of two equal infinities is NaN): the scans compare directly.
  static bool before(double x, double p) { return x < p; }
  static bool after(double x, double p) { return x > p; }
  static bool movesBefore(double x, double y) { return !(x - y >= 0); }
};
template <class K>
struct DoublesDescending : K {
  static bool goesAfter(double x, double y) { return !(y - x <= 0); }
  static bool before(double x, double p) { return p < x; }
  static bool after(double x, double p) { return p > x; }
  static bool movesBefore(double x, double y) { return !(y - x >= 0); }
};
struct DoublesByIndex : IndexKey<double> {
  static bool goesAfter(double x, double y) { return !(y >= x); }
  static bool before(double x, double p) { return p > x; }
  static bool after(double x, double p) { return x > p; }
  static bool movesBefore(double x, double y) { return !(x >= y); }
};
template <class T, class K>
struct Ascending : K {
  static bool goesAfter(T x, T y) { return x > y; }
  static bool before(T x, T p) { return x < p; }
  static bool after(T x, T p) { return x > p; }
  static bool movesBefore(T x, T y) { return x < y; }
};
template <class T, class K>
struct Descending : K {
  static bool goesAfter(T x, T y) { return x < y; }
  static bool before(T x, T p) { return x > p; }
  static bool after(T x, T p) { return x < p; }
  static bool movesBefore(T x, T y) { return x > y; }
};

template <class Cmp>
struct IndexByComparison {
  Matrix** v;
  Cmp c;
  Matrix* key(int32_t i) const { return v[i]; }
  bool goesAfter(Matrix* x, Matrix* y) { return c(x, y) > 0; }
  bool before(Matrix* x, Matrix* p) { return c(x, p) < 0; }
  bool after(Matrix* x, Matrix* p) { return c(x, p) > 0; }
  bool movesBefore(Matrix* x, Matrix* y) { return c(x, y) < 0; }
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
    const T x = a[k], y = a[k + 1];
    const bool same = sameBits(x, y);
    forward &= (Up ? x < y : x > y) || same;
    backward &= (Up ? x > y : x < y) || same;
  }
  if (!forward && backward) std::reverse(a + lo, a + hi + 1);
  return forward || backward;
}

template <bool Up, class T, class Ord>
void sortValues(T* a, int64_t lo, int64_t hi, Ord ord) {
  if (lo < 0 || hi < 0 || hi <= lo || inOrderAlready<Up>(a, lo, hi)) return;
  quickSortRange(a, lo, hi, ord);
}

// Index sorts keep the sort's own order among equal values, so only strictly monotone
// values, whose order is the one possible, are answered by the pass.
template <class T, class Ord>
void sortIndices(const T* v, int32_t* idx, int64_t lo, int64_t hi, Ord ord) {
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
  quickSortRange(idx, lo, hi, ord);
}

int numCompare(Matrix* x, Matrix* y) { return mat_num_compare(&x, &y); }
int strCompare(Matrix* x, Matrix* y) { return mat_str_compare(&x, &y); }
}  // namespace

void quick_i_sort_d(double* a, int64_t lo, int64_t hi) { sortValues<true>(a, lo, hi, DoublesAscending<SelfKey<double>>{}); }
void quick_d_sort_d(double* a, int64_t lo, int64_t hi) { sortValues<false>(a, lo, hi, DoublesDescending<SelfKey<double>>{}); }
void quick_i_sort_i(int32_t* a, int64_t lo, int64_t hi) { sortValues<true>(a, lo, hi, Ascending<int32_t, SelfKey<int32_t>>{}); }
void quick_d_sort_i(int32_t* a, int64_t lo, int64_t hi) { sortValues<false>(a, lo, hi, Descending<int32_t, SelfKey<int32_t>>{}); }
void quick_i_sort_b(uint8_t* a, int64_t lo, int64_t hi) { sortValues<true>(a, lo, hi, Ascending<uint8_t, SelfKey<uint8_t>>{}); }
void quick_d_sort_b(uint8_t* a, int64_t lo, int64_t hi) { sortValues<false>(a, lo, hi, Descending<uint8_t, SelfKey<uint8_t>>{}); }

void quick_d_indexsort(const double* v, int32_t* idx, int64_t lo, int64_t hi) {
  sortIndices(v, idx, lo, hi, DoublesByIndex{{v}});
}
void quick_i_indexsort(const int32_t* v, int32_t* idx, int64_t lo, int64_t hi) {
  sortIndices(v, idx, lo, hi, Ascending<int32_t, IndexKey<int32_t>>{{v}});
}
void quick_b_indexsort(const uint8_t* v, int32_t* idx, int64_t lo, int64_t hi) {
  sortIndices(v, idx, lo, hi, Ascending<uint8_t, IndexKey<uint8_t>>{{v}});
}
void quick_mn_indexsort(Matrix** v, int32_t* idx, int64_t lo, int64_t hi) {
  quickSortGuarded(idx, lo, hi, IndexByComparison<int (*)(Matrix*, Matrix*)>{v, numCompare});
}
void quick_ms_indexsort(Matrix** v, int32_t* idx, int64_t lo, int64_t hi) {
  quickSortGuarded(idx, lo, hi, IndexByComparison<int (*)(Matrix*, Matrix*)>{v, strCompare});
}
