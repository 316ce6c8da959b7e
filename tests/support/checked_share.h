// The checked build (address and undefined-behaviour sanitizers) runs the library several times
// slower than the plain one. Tables of generated rows whose worth is the results they compare
// (random programs, reference points, precisions) run a share of their rows there and every row
// in the plain build: the plain build keeps the coverage of results, the checked build that of
// memory over the same code, and the suite's processor time stays within what CI affords.
#pragma once
#include <cstddef>
#include <vector>

#ifdef VELMO_CHECKED_BLOCKS
inline constexpr int kCheckedShare = 4;
#else
inline constexpr int kCheckedShare = 1;
#endif

// How many of n generated rows this build runs (at least one).
constexpr int checkedRows(int n) { return n / kCheckedShare > 0 ? n / kCheckedShare : 1; }

// Whether this build runs row `row` of a table that one of several cases walks: each case
// (offset) takes another share, so that across the cases every row still runs somewhere.
constexpr bool checkedTakes(size_t row, size_t offset) { return (row + offset) % kCheckedShare == 0; }

// A case's offset for checkedTakes, from its name.
inline size_t checkedOffset(const char* name) {
  size_t sum = 0;
  for (const char* c = name; *c; ++c) sum += static_cast<unsigned char>(*c);
  return sum;
}

// The rows of a table this build runs: every kCheckedShare-th, the first and the last among them
// (a table's ends are its extremes).
template <class T>
std::vector<T> checkedSample(const std::vector<T>& rows) {
  if (kCheckedShare == 1 || rows.size() <= 2) return rows;
  std::vector<T> kept;
  for (size_t i = 0; i + 1 < rows.size(); i += kCheckedShare) kept.push_back(rows[i]);
  kept.push_back(rows.back());
  return kept;
}
