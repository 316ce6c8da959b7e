// The one quicksort behind every sort kernel: insertion below 12 elements, a median-of-three
// pivot and a two-sided partition, each step asking the family's four tests.
#pragma once
#include <cstdint>
#include <utility>

// Ord supplies, for the keys of two elements (Ord::key of an element):
//   goesAfter(x, y)    the median-of-three test
//   before(x, p)       the left scan keeps going
//   after(x, p)        the right scan keeps going
//   movesBefore(x, y)  the insertion step moves x left past y
// A test may throw (a comparison calling back into the language): every element of the
// range is then still in it exactly once.
template <class E, class Ord>
void quickSortRange(E* a, int64_t lo, int64_t hi, Ord& ord) {
  while (hi - lo > 10) {
    const int64_t m = lo + (hi - lo) / 2;
    E L = a[lo], M = a[m], H = a[hi];
    E pivot;
    // Every test of a branch is asked before anything moves.
    if (ord.goesAfter(ord.key(L), ord.key(M))) {
      if (ord.goesAfter(ord.key(H), ord.key(M))) {
        if (ord.goesAfter(ord.key(L), ord.key(H))) {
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
    } else if (ord.goesAfter(ord.key(M), ord.key(H))) {
      if (ord.goesAfter(ord.key(L), ord.key(H))) {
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
    const auto p = ord.key(pivot);
    int64_t i = lo + 1, j = hi - 1;
    for (;;) {
      while (i < hi && ord.before(ord.key(a[i]), p)) ++i;
      while (j > lo && ord.after(ord.key(a[j]), p)) --j;
      if (j <= i) break;
      std::swap(a[i], a[j]);
      ++i;
      --j;
      if (j < i) break;
    }
    int64_t leftHi = j, rightLo = i;
    if (i == j) {  // the element there is in its place
      leftHi = j - 1;
      rightLo = j + 1;
    }
    // The smaller side is sorted by recursion, the larger by the loop, so the depth stays
    // logarithmic; each side's own moves are unchanged.
    if (leftHi - lo < hi - rightLo) {
      quickSortRange(a, lo, leftHi, ord);
      lo = rightLo;
    } else {
      quickSortRange(a, rightLo, hi, ord);
      hi = leftHi;
    }
  }
  for (int64_t k = lo + 1; k <= hi; ++k) {
    E x = a[k];
    int64_t j = k;
    try {
      while (j > lo && ord.movesBefore(ord.key(x), ord.key(a[j - 1]))) {
        a[j] = a[j - 1];
        --j;
      }
    } catch (...) {
      a[j] = x;  // the held element goes back into the hole
      throw;
    }
    a[j] = x;
  }
}

// The range [lo, hi] when it holds two elements or more; any other range, or a negative
// end, is left as it is.
template <class E, class Ord>
void quickSortGuarded(E* a, int64_t lo, int64_t hi, Ord ord) {
  if (lo < 0 || hi < 0 || hi <= lo) return;
  quickSortRange(a, lo, hi, ord);
}
