// How each kind of the last storage class (PF) takes part in arithmetic, and the numeric case
// of a pair of such kinds that the operator kernels select by.
#pragma once
#include <cstdint>
#include "values/kinds.h"
#include "values/matrix.h"

enum class PfRole : uint8_t {
  NotPf,       // the kinds of the classes RS, RM, IS, IM
  Range,       // start and step: stays a range where the result is evenly spaced
  Integers,    // byte and binary matrices: read as integers, or as reals beside reals
  BigInteger,  // read as reals through a real copy; beside integer kinds, exact kernels of its own
  Compact,     // band and sparse: read as reals through a dense copy; with each other,
               // kernels of their own
  Structured,  // triangular and symmetric: full storage read as reals in place; with its own kind,
               // kernels that keep the structure
  Processed,   // full storage read as reals in place
  Elsewhere,   // built by kernels of its own: multiprecision, complex, lists, functions,
               // objects, arrays, strings, intervals and every later kind
};

inline constexpr auto kPfRoleByKind = kindTable<PfRole>({
    {L2_INT_MATRIX, PfRole::NotPf},
    {L2_RANGE, PfRole::Range},
    {L2_INT_SCALAR, PfRole::NotPf},
    {L2_REAL_MATRIX, PfRole::NotPf},
    {L2_REAL_SCALAR, PfRole::NotPf},
    {L2_BYTE_MATRIX, PfRole::Integers},
    {L2_BINARY_MATRIX, PfRole::Integers},
    {L2_UPPER, PfRole::Structured},
    {L2_LOWER, PfRole::Structured},
    {L2_SYMM, PfRole::Structured},
    {L2_BAND, PfRole::Compact},
    {L2_SPARSE, PfRole::Compact},
    {L2_PROCESSED, PfRole::Processed},
    {L2_BIGINT, PfRole::BigInteger},
    {L2_MPF, PfRole::Elsewhere},
    {L2_COMPLEX_SCALAR, PfRole::Elsewhere},
    {L2_COMPLEX_MATRIX, PfRole::Elsewhere},
    {L2_LIST, PfRole::Elsewhere},
    {L2_VLIST, PfRole::Elsewhere},
    {L2_UFUNC, PfRole::Elsewhere},
    {L2_BFUNC, PfRole::Elsewhere},
    {L2_OBJECT, PfRole::Elsewhere},
    {L2_RMDM, PfRole::Elsewhere},
    {L2_CMDM, PfRole::Elsewhere},
    {L2_STRING, PfRole::Elsewhere},
    {L2_INTERVAL, PfRole::Elsewhere},
    {L2_POINTER, PfRole::Elsewhere},
    {L2_FINITE_SET, PfRole::Elsewhere},
    {L2_RNG0, PfRole::Elsewhere},
    {L2_NULL, PfRole::Elsewhere},
    {L2_SET, PfRole::Elsewhere},
    {L2_CLASS, PfRole::Elsewhere},
    {L2_REGEXP, PfRole::Elsewhere},
    {L2_AUTOMATON, PfRole::Elsewhere},
    {L2_STACK, PfRole::Elsewhere},
    {L2_QUEUE, PfRole::Elsewhere},
    {L2_HASH, PfRole::Elsewhere},
    {L2_COND_CLASS, PfRole::Elsewhere},
    {L2_LOCAL_ADDR, PfRole::Elsewhere},
    {L2_DNE, PfRole::Elsewhere},
    {L2_POINTER_SET, PfRole::Elsewhere},
    {L2_FILE, PfRole::Elsewhere},
    {L2_GV, PfRole::Elsewhere},
    {L2_ODE_IVP, PfRole::Elsewhere},
});

constexpr PfRole pfRole(unsigned kind) {
  return kind < L2_KIND_COUNT ? kPfRoleByKind[kind] : PfRole::Elsewhere;
}

// Full storage: every element in rdata, read as a real matrix in place.
constexpr bool hasFullStorage(PfRole r) { return r == PfRole::Structured || r == PfRole::Processed; }

// The case of two numeric kinds of the last class, from their roles alone.
enum class NumPair : uint8_t {
  None,            // a side built elsewhere: the operator's cases by kind-pair code, if any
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

inline NumPair numPair(const Matrix* a, const Matrix* b) { return numPair(a->l2type, b->l2type); }
