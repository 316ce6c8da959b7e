// The one quicksort behind every sort kernel: insertion below 12 elements, a median-of-three
// pivot and a two-sided partition, each step asking the family's four tests.
#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include "core/exits.h"

// Ord supplies, for the keys of two elements (Ord::key of an element):
//   goesAfter(x, y)    the median-of-three test
//   before(x, p)       the left scan keeps going
//   after(x, p)        the right scan keeps going
//   movesBefore(x, y)  the insertion step moves x left past y
// A test may throw (a comparison calling back into the language): every element of the
// range is then still in it exactly once.
// An Ord whose tests are plain comparisons of keys, free of effects, says so with
//   static constexpr bool kPlainTests = true;
// and its partitions then ask their scan tests a block at a time (below).

template <class Ord, class = void>
struct HasPlainTests : std::false_type {};
template <class Ord>
struct HasPlainTests<Ord, std::void_t<decltype(Ord::kPlainTests)>> : std::bool_constant<Ord::kPlainTests> {};

// The partition's exchanges with the scan tests asked a block at a time, without a branch
// on their answers: on random keys the scans mispredict nearly every stop. The k-th element
// of [lo+1, hi-1] that stops the left scan is exchanged with the k-th that stops the right
// scan, as the scans themselves pair them, as long as the blocks still being tested lie
// apart; the pairs exchanged here are the scans' first ones. Returns the last pair exchanged
// (lo and hi for none), from which the scans go on as if they had made these exchanges.
template <class E, class Ord, class P>
std::pair<int64_t, int64_t> blockExchanges(E* a, int64_t lo, int64_t hi, Ord& ord, const P& p) {
  constexpr int kBlock = 64;
  uint8_t leftStops[kBlock], rightStops[kBlock];
  int leftCount = 0, leftNext = 0, rightCount = 0, rightNext = 0;
  int64_t leftBase = 0, rightBase = 0;
  int64_t i = lo + 1, j = hi - 1;  // the positions no test has seen
  int64_t lastLeft = lo, lastRight = hi;
  for (;;) {
    const int64_t unseen = j - i + 1;
    const bool needLeft = leftNext == leftCount, needRight = rightNext == rightCount;
    if (unseen < (needLeft + needRight) * kBlock) break;
    if (needLeft) {
      leftCount = leftNext = 0;
      leftBase = i;
      for (int k = 0; k < kBlock; ++k) {
        leftStops[leftCount] = static_cast<uint8_t>(k);
        leftCount += !ord.before(ord.key(a[i + k]), p);
      }
      i += kBlock;
    }
    if (needRight) {
      rightCount = rightNext = 0;
      rightBase = j;
      for (int k = 0; k < kBlock; ++k) {
        rightStops[rightCount] = static_cast<uint8_t>(k);
        rightCount += !ord.after(ord.key(a[j - k]), p);
      }
      j -= kBlock;
    }
    const int pairs = std::min(leftCount - leftNext, rightCount - rightNext);
    for (int k = 0; k < pairs; ++k) {
      lastLeft = leftBase + leftStops[leftNext + k];
      lastRight = rightBase - rightStops[rightNext + k];
      std::swap(a[lastLeft], a[lastRight]);
    }
    leftNext += pairs;
    rightNext += pairs;
  }
  return {lastLeft, lastRight};
}

template <class E, class Ord>
void quickSortRange(E* a, int64_t lo, int64_t hi, Ord& ord) {
  while (hi - lo > 10) {
    // Every element is in the range here; a partition this long takes a while.
    if (hi - lo >= kPollPeriod) pollInterrupt();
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
    if constexpr (HasPlainTests<Ord>::value) {
      const auto [left, right] = blockExchanges(a, lo, hi, ord, p);
      i = left + 1;
      j = right - 1;
    }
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
