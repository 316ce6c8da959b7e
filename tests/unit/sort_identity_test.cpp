// The sort kernels give exactly what the plain quicksort gives, bit for bit (for doubles, on
// the numbers once the NaNs are set apart), on the arrays where a faster route could differ:
// ties, NaN, zeros of both signs, infinities, ordered and
// reversed runs, all-equal arrays, and lengths on both sides of the sizes where the
// partition's blocks (130), the radix sort (512) and the index sort's pairs (4096) take over.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include "kernels/sorting/sort_kernels.h"

namespace {

// The quicksort as first written: insertion up to 11 elements, median of three, two scans
// that cross, each range sorted in turn. Tests t gives the family's four questions.
template <class E, class Tests>
void plainQuicksort(E* a, int64_t lo, int64_t hi, const Tests& t) {
  // Both bounds are inclusive, so an empty range arrives as hi = lo - 1 and, like a single
  // element, is left as it is.
  if (hi <= lo) return;
  if (hi - lo <= 10) {
    for (int64_t k = lo + 1; k <= hi; ++k) {
      E x = a[k];
      int64_t j = k;
      // Equal finite values end the shift, so ties keep their order in these short ranges.
      while (j > lo && t.movesBefore(x, a[j - 1])) {
        a[j] = a[j - 1];
        --j;
      }
      a[j] = x;
    }
    return;
  }
  // The samples at lo, m and hi are put in order and the middle one becomes the pivot. With L = 3,
  // M = 1, H = 2 the first branch takes 2 as pivot and leaves 1, 2, 3 in the three places.
  const int64_t m = (lo + hi) / 2;
  E L = a[lo], M = a[m], H = a[hi], pivot;
  if (t.goesAfter(L, M)) {
    if (t.goesAfter(H, M)) {
      if (t.goesAfter(L, H)) {
        pivot = H;
        a[hi] = L;
      } else {
        pivot = L;
      }
      a[lo] = M;
      a[m] = pivot;
    } else {
      a[hi] = L;
      a[lo] = H;
      pivot = M;
    }
  } else if (t.goesAfter(M, H)) {
    if (t.goesAfter(L, H)) {
      pivot = L;
      a[lo] = H;
    } else {
      pivot = H;
    }
    a[hi] = M;
    a[m] = pivot;
  } else {
    pivot = M;
  }
  // The two ends already lie on their sides of the pivot, so the scans start one inside them. Both
  // scans stop on an element equal to the pivot and swap it, which splits an all-equal range near
  // its middle and decides where tied positions land.
  int64_t i = lo + 1, j = hi - 1;
  for (;;) {
    while (i < hi && t.before(a[i], pivot)) ++i;
    while (j > lo && t.after(a[j], pivot)) --j;
    if (j <= i) break;
    std::swap(a[i], a[j]);
    ++i;
    --j;
    // After a swap i and j may name the same element, which still has to be tested against the
    // pivot, so only crossed scans end here.
    if (j < i) break;
  }
  // Scans that meet have both stopped on an element neither before nor after the pivot; it is in
  // its final place and both calls leave it out. Otherwise j is i - 1 and the two ranges cover lo
  // to hi.
  if (i != j) {
    plainQuicksort(a, lo, j, t);
    plainQuicksort(a, i, hi, t);
  } else {
    plainQuicksort(a, lo, j - 1, t);
    plainQuicksort(a, j + 1, hi, t);
  }
}

// The families' tests, as differences for the doubles.
struct DoublesUp {
  // The difference of two equal infinities is NaN, so the negated tests answer true for them while
  // before and after answer false. The extra moves do not show, since equal infinities have the
  // same bits.
  bool goesAfter(double x, double y) const { return !(x - y <= 0); }
  bool before(double x, double p) const { return x - p < 0; }
  bool after(double x, double p) const { return x - p > 0; }
  bool movesBefore(double x, double y) const { return !(x - y >= 0); }
};
struct DoublesDown {
  // The same tests with the operands exchanged, which turns the order round.
  bool goesAfter(double x, double y) const { return !(y - x <= 0); }
  bool before(double x, double p) const { return p - x < 0; }
  bool after(double x, double p) const { return p - x > 0; }
  bool movesBefore(double x, double y) const { return !(y - x >= 0); }
};
// Integers are compared directly, because the difference of the largest and smallest int32_t would
// overflow.
template <class T, bool Up>
struct Integers {
  bool goesAfter(T x, T y) const { return Up ? x > y : x < y; }
  bool before(T x, T p) const { return Up ? x < p : x > p; }
  bool after(T x, T p) const { return Up ? x > p : x < p; }
  bool movesBefore(T x, T y) const { return Up ? x < y : x > y; }
};
// Index sorts: the tests read the values the positions name.
struct DoublesByIndex {
  // Here equal infinities must compare as a tie, unlike in the differences above: the sort moves
  // positions, and a needless exchange of two of them would be visible.
  const double* v;
  bool goesAfter(int32_t x, int32_t y) const { return !(v[y] >= v[x]); }
  bool before(int32_t x, int32_t p) const { return v[p] > v[x]; }
  bool after(int32_t x, int32_t p) const { return v[x] > v[p]; }
  bool movesBefore(int32_t x, int32_t y) const { return !(v[x] >= v[y]); }
};
template <class T>
struct IntegersByIndex {
  const T* v;
  bool goesAfter(int32_t x, int32_t y) const { return v[x] > v[y]; }
  bool before(int32_t x, int32_t p) const { return v[x] < v[p]; }
  bool after(int32_t x, int32_t p) const { return v[x] > v[p]; }
  bool movesBefore(int32_t x, int32_t y) const { return v[x] < v[y]; }
};

// The doubles' order: the NaNs apart in the order they came (after the numbers going up,
// before them going down), then the plain quicksort of the numbers alone.
template <class E, class Tests, class IsNan>
void doublesReference(E* a, int64_t lo, int64_t hi, const Tests& t, IsNan isNan, bool up) {
  if (hi <= lo) return;
  // Going up the predicate holds for numbers, going down for NaNs, so mid is where the second
  // group starts. For nan, 2, 1 going up this gives 2, 1, nan with mid - a = 2, and the quicksort
  // gets 0 to 1. If all are NaN it gets an empty range.
  E* mid = std::stable_partition(a + lo, a + hi + 1, [&](const E& e) { return up != isNan(e); });
  if (up) plainQuicksort(a, lo, (mid - a) - 1, t);
  else plainQuicksort(a, mid - a, hi, t);
}
bool isNanDouble(double x) { return x != x; }

// Comparing bytes tells 0.0 from -0.0 and lets a NaN match itself, neither of which == on doubles
// does.
template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
std::vector<int32_t> identity(const std::vector<T>& v) {
  std::vector<int32_t> idx(v.size());
  for (size_t k = 0; k < idx.size(); ++k) idx[k] = static_cast<int32_t>(k);
  return idx;
}

// The cast comes before the subtraction so that n = 0 gives -1, the empty range, and not a wrapped
// size_t.
int64_t last(size_t n) { return static_cast<int64_t>(n) - 1; }

const double kIdentityNaN = std::nan(""), kIdentityInf = INFINITY;

// An array of n doubles of one pattern; gen draws the random ones.
std::vector<double> doubles(const std::string& pattern, size_t n, std::mt19937_64& gen) {
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> v(n);
  for (size_t k = 0; k < n; ++k) {
    // One draw is made for each element whatever the pattern, and some patterns draw again through
    // u, so an array depends on those made before it from the same generator.
    const uint64_t r = gen();
    double& x = v[k];
    if (pattern == "distinct") x = u(gen);
    else if (pattern == "ties") x = static_cast<double>(r % 7);
    else if (pattern == "nan") x = r % 13 == 0 ? kIdentityNaN : static_cast<double>(r % 50);
    else if (pattern == "zeros") x = r % 3 == 0 ? 0.0 : r % 3 == 1 ? -0.0 : u(gen);
    else if (pattern == "minus zeros") x = r % 3 == 0 ? -0.0 : u(gen);
    else if (pattern == "infinities") x = r % 4 == 0 ? kIdentityInf : r % 4 == 1 ? -kIdentityInf : static_cast<double>(r % 5);
    else if (pattern == "sorted") x = static_cast<double>(k / 3);
    else if (pattern == "reversed") x = -static_cast<double>(k / 3);
    else if (pattern == "strictly reversed") x = -static_cast<double>(k);
    else if (pattern == "equal") x = 2.5;
    else if (pattern == "all nan") x = kIdentityNaN;
    else if (pattern == "mixed") {
      // The two NaNs differ in their sign bit, so a change in their order shows in sameBits. The
      // low bit of r chooses between this table and a random number, and r / 2 drops it; an odd r
      // % 10 would reach only the odd entries.
      const double pick[] = {kIdentityNaN, -kIdentityNaN, kIdentityInf, -kIdentityInf, 0.0, -0.0, 1.0, -1.0, 5e-324, -1e308};
      x = r % 2 ? pick[r / 2 % 10] : u(gen);
    }
  }
  return v;
}

const char* const kPatterns[] = {"distinct", "ties", "nan", "zeros", "minus zeros", "infinities",
                                 "sorted", "reversed", "strictly reversed", "equal", "all nan", "mixed"};
// 11 elements are the most the reference sorts by insertion, and 12 the fewest it partitions.
const size_t kLengths[] = {0, 1, 2, 3, 11, 12, 13, 129, 130, 131, 511, 512, 513, 4095, 4096, 4097, 20000};

TEST(SortIdentityTest, DoublesMatchThePlainQuicksort) {
  std::mt19937_64 gen(7);
  for (const char* pattern : kPatterns)
    for (size_t n : kLengths) {
      SCOPED_TRACE(std::string(pattern) + ", " + std::to_string(n) + " elements");
      const std::vector<double> v = doubles(pattern, n, gen);
      std::vector<double> want = v, got = v;
      doublesReference(want.data(), 0, last(n), DoublesUp{}, isNanDouble, true);
      quick_i_sort_d(got.data(), 0, last(n));
      EXPECT_TRUE(sameBits(got, want)) << "increasing";
      want = v;
      got = v;
      doublesReference(want.data(), 0, last(n), DoublesDown{}, isNanDouble, false);
      quick_d_sort_d(got.data(), 0, last(n));
      EXPECT_TRUE(sameBits(got, want)) << "decreasing";
      // Positions start in order and are sorted upwards by the values they name, with NaN
      // positions last in their first order. This shows how ties were moved even where the values
      // are identical.
      std::vector<int32_t> wantIdx = identity(v), gotIdx = identity(v);
      doublesReference(wantIdx.data(), 0, last(n), DoublesByIndex{v.data()}, [&](int32_t i) { return isNanDouble(v[i]); }, true);
      quick_d_indexsort(v.data(), gotIdx.data(), 0, last(n));
      EXPECT_EQ(gotIdx, wantIdx) << "index";
    }
}

// A range inside a longer array: only it moves, as the rows of a matrix are sorted.
TEST(SortIdentityTest, InnerRangesMatch) {
  std::mt19937_64 gen(11);
  const std::vector<double> v = doubles("mixed", 6000, gen);
  std::vector<double> want = v, got = v;
  // Both ranges in this test hold 5000 elements, above the 4096 threshold. The whole arrays are
  // compared afterwards, so a write outside the range fails too.
  doublesReference(want.data(), 100, 5099, DoublesUp{}, isNanDouble, true);
  quick_i_sort_d(got.data(), 100, 5099);
  EXPECT_TRUE(sameBits(got, want));
  std::vector<int32_t> wantIdx = identity(v), gotIdx = identity(v);
  doublesReference(wantIdx.data(), 7, 5006, DoublesByIndex{v.data()}, [&](int32_t i) { return isNanDouble(v[i]); }, true);
  quick_d_indexsort(v.data(), gotIdx.data(), 7, 5006);
  EXPECT_EQ(gotIdx, wantIdx);
}

template <class T>
std::vector<T> integers(const std::string& pattern, size_t n, std::mt19937_64& gen) {
  std::vector<T> v(n);
  for (size_t k = 0; k < n; ++k) {
    const uint64_t r = gen();
    // The values of the ordered patterns must fit a byte as well: at 20000 elements k / 300
    // reaches 66, so the reversed pattern runs from 200 down to 134 and the unsigned subtraction
    // does not wrap.
    if (pattern == "random") v[k] = static_cast<T>(r);
    else if (pattern == "ties") v[k] = static_cast<T>(r % 5 == 0 ? std::numeric_limits<T>::max() : r % 5 == 1 ? std::numeric_limits<T>::min() : T(r % 9));
    else if (pattern == "sorted") v[k] = static_cast<T>(k / 300);
    else if (pattern == "reversed") v[k] = static_cast<T>(200 - k / 300);
    else v[k] = T(3);
  }
  return v;
}

template <class T>
void checkIntegers(void (*up)(T*, int64_t, int64_t), void (*down)(T*, int64_t, int64_t),
                   void (*index)(const T*, int32_t*, int64_t, int64_t)) {
  std::mt19937_64 gen(3);
  for (const char* pattern : {"random", "ties", "sorted", "reversed", "equal"})
    for (size_t n : kLengths) {
      SCOPED_TRACE(std::string(pattern) + ", " + std::to_string(n) + " elements");
      const std::vector<T> v = integers<T>(pattern, n, gen);
      std::vector<T> want = v, got = v;
      // Integers have no NaN to set apart, so the quicksort runs on the whole range. Equal
      // integers are indistinguishable, so the two value checks prove only the order; the index
      // check below also pins where ties go.
      plainQuicksort(want.data(), 0, last(n), Integers<T, true>{});
      up(got.data(), 0, last(n));
      EXPECT_EQ(got, want) << "increasing";
      want = v;
      got = v;
      plainQuicksort(want.data(), 0, last(n), Integers<T, false>{});
      down(got.data(), 0, last(n));
      EXPECT_EQ(got, want) << "decreasing";
      std::vector<int32_t> wantIdx = identity(v), gotIdx = identity(v);
      plainQuicksort(wantIdx.data(), 0, last(n), IntegersByIndex<T>{v.data()});
      index(v.data(), gotIdx.data(), 0, last(n));
      EXPECT_EQ(gotIdx, wantIdx) << "index";
    }
}

TEST(SortIdentityTest, IntegersAndBytesMatchThePlainQuicksort) {
  // A byte has only 256 values, so the long random arrays of the second call are full of ties too.
  checkIntegers<int32_t>(quick_i_sort_i, quick_d_sort_i, quick_i_indexsort);
  checkIntegers<uint8_t>(quick_i_sort_b, quick_d_sort_b, quick_b_indexsort);
}

}  // namespace
