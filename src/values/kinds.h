// Kind predicates, 32-bit wrapping integer arithmetic, and kind-indexed tables checked at build.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include "values/matrix.h"

// ---- facts of each kind, from the kind list ----

// How the operator tables treat a kind as a value of the last storage class (PF).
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

// How multiprecision arithmetic reads a kind.
enum class MpRead : uint8_t { MP_NO, MP_NUM, MP_JOIN };

struct KindFacts {
  L1Type storageClass;
  PfRole role;
  MpRead mp;
  bool squaresByProduct;
};

namespace kind_list_detail {
using enum MpRead;
constexpr bool SQ_PRODUCT = true, SQ_POWER = false;
inline constexpr KindFacts kFacts[] = {
#define KIND(symbol, number, cls, printed, family, role, mp, square, note) \
  {L1_##cls, PfRole::role, mp, square},
#include "values/kind_list.h"
#undef KIND
};
// The list runs in tag order without gaps.
consteval bool tagsInOrder() {
  unsigned next = 0;
#define KIND(symbol, number, ...) if (number != next++) return false;
#include "values/kind_list.h"
#undef KIND
  return true;
}
static_assert(tagsInOrder() && std::size(kFacts) == L2_KIND_COUNT, "the kind list runs 0, 1, 2 ...");
}  // namespace kind_list_detail

constexpr const KindFacts& kindFacts(unsigned k) { return kind_list_detail::kFacts[k]; }
// Kind tags past the list (unchecked tags read from a record) count as kinds of their own.
constexpr PfRole pfRole(unsigned k) { return k < L2_KIND_COUNT ? kindFacts(k).role : PfRole::Elsewhere; }
constexpr L1Type storageClassOf(unsigned k) { return k < L2_KIND_COUNT ? kindFacts(k).storageClass : L1_PF; }
// Converted to multiprecision floats; joining big integers exactly.
constexpr bool readsAsMpf(unsigned k) { return k < L2_KIND_COUNT && kindFacts(k).mp != MpRead::MP_NO; }
constexpr bool joinsBigIntegers(unsigned k) { return k < L2_KIND_COUNT && kindFacts(k).mp == MpRead::MP_JOIN; }
// A square matrix of the kind squares by its matrix product with itself.
constexpr bool kindSquaresByProduct(unsigned k) { return k < L2_KIND_COUNT && kindFacts(k).squaresByProduct; }
// The kinds that the last-class operator kernels hand to the cells of other kinds: every kind
// built elsewhere but multiprecision, which has an operator table of its own.
constexpr bool isArithOtherKind(unsigned k) { return pfRole(k) == PfRole::Elsewhere && k != L2_MPF; }

// ---- kind predicates, by kind tag and by value ----

constexpr bool isList(unsigned k) { return k == L2_LIST || k == L2_VLIST; }
constexpr bool isString(unsigned k) { return k == L2_STRING; }
constexpr bool isComplex(unsigned k) { return k == L2_COMPLEX_SCALAR || k == L2_COMPLEX_MATRIX; }
constexpr bool isFunction(unsigned k) { return k == L2_UFUNC || k == L2_BFUNC; }
// The kinds of the integer classes IS and IM.
constexpr bool isIntKind(unsigned k) { return storageClassOf(k) == L1_IS || storageClassOf(k) == L1_IM; }
// The kinds of the real classes RS and RM.
constexpr bool isRealKind(unsigned k) { return storageClassOf(k) == L1_RS || storageClassOf(k) == L1_RM; }
constexpr bool isByteKind(unsigned k) { return pfRole(k) == PfRole::Integers; }
constexpr bool isBigKind(unsigned k) { return k == L2_BIGINT || k == L2_MPF; }
// Triangular, symmetric and processed matrices keep every element in rdata, as a real matrix.
constexpr bool isFullStorage(unsigned k) {
  return pfRole(k) == PfRole::Structured || pfRole(k) == PfRole::Processed;
}
// Numbers held as machine integers, doubles or bytes, structured or not (kinds 0 to 12).
constexpr bool isMachineNumber(unsigned k) {
  return pfRole(k) != PfRole::Elsewhere && pfRole(k) != PfRole::BigInteger;
}

inline bool isList(const Value* m) { return isList(m->l2type); }
inline bool isString(const Value* m) { return isString(m->l2type); }
inline bool isComplex(const Value* m) { return isComplex(m->l2type); }
inline bool isFunction(const Value* m) { return isFunction(m->l2type); }
inline bool isIntKind(const Value* m) { return isIntKind(m->l2type); }
// One row or one column (a single element too): the shape the vector forms of norms take.
inline bool isVector(const Value* m) { return m->nrows == 1 || m->ncols == 1; }
inline bool isRealKind(const Value* m) { return isRealKind(m->l2type); }
inline bool isByteKind(const Value* m) { return isByteKind(m->l2type); }
inline bool isBigKind(const Value* m) { return isBigKind(m->l2type); }
inline bool isFullStorage(const Value* m) { return isFullStorage(m->l2type); }
inline bool isMachineNumber(const Value* m) { return isMachineNumber(m->l2type); }

// ---- 32-bit integer arithmetic ----
// Integers wrap modulo 2^32; the arithmetic is done unsigned so overflow is never undefined.

constexpr int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t wrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// -(-2147483648) is itself.
constexpr int32_t wrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
// acc + x·v, wrapping once at the end as each step would.
constexpr int32_t wrapMulAdd(int32_t acc, int32_t x, int32_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(acc) +
                              static_cast<uint32_t>(x) * static_cast<uint32_t>(v));
}
// Truncating quotient by a nonzero divisor; the one quotient int32 cannot hold wraps back to
// the dividend.
constexpr int32_t wrapDiv(int32_t a, int32_t b) { return b == -1 ? wrapNeg(a) : a / b; }

// ---- kind-indexed tables ----

template <class T>
struct KindEntry {
  L2Type kind;
  T entry;
};

// The table of kinds 0 .. Count-1 from {kind, entry} pairs. A kind missing, listed twice or
// out of range stops the build, so a new kind cannot be forgotten in a table.
template <class T, size_t Count = L2_KIND_COUNT, size_t N>
consteval std::array<T, Count> kindTable(const KindEntry<T> (&pairs)[N]) {
  static_assert(N == Count, "a kind table lists every kind exactly once");
  std::array<T, Count> table{};
  bool seen[Count] = {};
  for (const KindEntry<T>& p : pairs) {
    if (p.kind >= Count || seen[p.kind]) throw "kind listed twice or out of range";
    seen[p.kind] = true;
    table[p.kind] = p.entry;
  }
  return table;
}

// A table over every byte value, for lookups by an unchecked kind tag: the listed kinds take
// their entries, every other value the fallback. A kind listed twice stops the build.
template <class T, size_t N>
consteval std::array<T, 256> kindTableOr(T fallback, const KindEntry<T> (&pairs)[N]) {
  std::array<T, 256> table{};
  table.fill(fallback);
  bool seen[L2_KIND_COUNT] = {};
  for (const KindEntry<T>& p : pairs) {
    if (p.kind >= L2_KIND_COUNT || seen[p.kind]) throw "kind listed twice or out of range";
    seen[p.kind] = true;
    table[p.kind] = p.entry;
  }
  return table;
}

// A class-indexed table written with a cell too few gets an empty last cell without a word
// from the compiler; a static_assert over this stops the build instead.
template <class F, size_t N>
consteval bool everyCellFilled(const F (&table)[N]) {
  for (F f : table)
    if (!f) return false;
  return true;
}
