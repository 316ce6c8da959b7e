// Element-by-element comparison of numeric values of any storage: doubles (every readable kind),
// big integers and multiprecision floats, compared exactly with one another.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct Mpf;

namespace numcmp {

// Result of comparing two elements: -1, 0, 1, or unordered when either is NaN.
constexpr int kUnordered = 2;

enum class Rel { EQ, LT, LE };

// True when the pair satisfies the relation; an unordered pair satisfies none.
inline bool relHolds(Rel r, int c) {
  switch (r) {
    case Rel::EQ: return c == 0;
    case Rel::LT: return c == -1;
    default: return c == -1 || c == 0;
  }
}
// True when the pair satisfies the converse test (!=, >=, >); an unordered pair fails only
// equality, so a NaN element never makes an order test over many elements fail.
inline bool relFails(Rel r, int c) {
  switch (r) {
    case Rel::EQ: return c != 0;
    case Rel::LT: return c == 0 || c == 1;
    default: return c == 1;
  }
}

// A value whose elements compare as numbers: the kinds read through the element tables,
// big integers and multiprecision floats.
bool isNumeric(const Value* m);

// The relation over all element pairs of two numeric values: one element against one is a
// single test; one element against many must hold with each of them; two values of many
// elements must have the same shape and hold pairwise. A shape mismatch gives 0 and sets
// *mismatch when given.
int compareAll(Rel r, Value* a, Value* b, bool* mismatch = nullptr);

// The 1-based position, along the rows, of the first element of the numeric value d equal to
// the number x (a one-element numeric value that is not complex; a NaN finds the first NaN),
// exactly whatever the two storages; 0 when there is none.
uint64_t firstEqualPosition(Value* d, Value* x);

}  // namespace numcmp
