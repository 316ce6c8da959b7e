// The numeric case of a pair of kinds of the last storage class (PF) that the operator kernels
// select by, from each kind's role (values/kinds.h).
#pragma once
#include <cstdint>
#include "values/kinds.h"
#include "values/matrix.h"

// Full storage: every element in rdata, read as a real matrix in place.
constexpr bool hasFullStorage(PfRole r) { return r == PfRole::Structured || r == PfRole::Processed; }

// The case of two numeric kinds of the last class, from their roles alone.
enum class NumPair : uint8_t {
  None,            // a side built elsewhere: the operator's own rules, else undefined
  RangeRange,      // two ranges
  Bytes,           // byte with byte or binary, binary with byte
  Binary,          // binary with binary
  BigIntegers,     // big integer with big integer or an integer kind: exact kernels
  RealMix,         // two of range, integer kinds, big integer, band, sparse, read as reals
  CopyFull,        // the left read as reals through a copy or in place, the right full storage
  FullCopy,        // the left full storage, the right read as reals
  FullFull,        // two full storages, but not a structured kind with itself
  SameStructured,  // a triangular or symmetric matrix with its own kind
  CompactCompact,  // band or sparse with band or sparse
};

constexpr NumPair numPair(unsigned left, unsigned right) {
  const PfRole a = pfRole(left), b = pfRole(right);
  auto numeric = [](PfRole r) { return r != PfRole::NotPf && r != PfRole::Elsewhere; };
  if (!numeric(a) || !numeric(b)) return NumPair::None;
  if (a == PfRole::Range && b == PfRole::Range) return NumPair::RangeRange;
  if (a == PfRole::Integers && b == PfRole::Integers)
    return left == L2_BINARY_MATRIX && right == L2_BINARY_MATRIX ? NumPair::Binary
                                                                  : NumPair::Bytes;
  if (hasFullStorage(a) && hasFullStorage(b))
    return left == right && a == PfRole::Structured ? NumPair::SameStructured : NumPair::FullFull;
  if (hasFullStorage(b)) return NumPair::CopyFull;
  if (hasFullStorage(a)) return NumPair::FullCopy;
  if (a == PfRole::Compact && b == PfRole::Compact) return NumPair::CompactCompact;
  const bool intLike = a == PfRole::Integers || a == PfRole::BigInteger;
  if ((a == PfRole::BigInteger && b == PfRole::Integers) || (intLike && b == PfRole::BigInteger))
    return NumPair::BigIntegers;
  return NumPair::RealMix;
}

inline NumPair numPair(const Value* a, const Value* b) { return numPair(a->l2type, b->l2type); }
