// Kind predicates, 32-bit wrapping integer arithmetic, and kind-indexed tables checked at build.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include "values/matrix.h"

// ---- kind predicates, by kind tag and by value ----

constexpr bool isList(unsigned k) { return k == L2_LIST || k == L2_VLIST; }
constexpr bool isString(unsigned k) { return k == L2_STRING; }
constexpr bool isComplex(unsigned k) { return k == L2_COMPLEX_SCALAR || k == L2_COMPLEX_MATRIX; }
constexpr bool isFunction(unsigned k) { return k == L2_UFUNC || k == L2_BFUNC; }
// The kinds of the integer classes IS and IM.
constexpr bool isIntKind(unsigned k) { return k == L2_INT_MATRIX || k == L2_INT_SCALAR; }
// The kinds of the real classes RS and RM.
constexpr bool isRealKind(unsigned k) { return k == L2_REAL_MATRIX || k == L2_REAL_SCALAR; }
constexpr bool isByteKind(unsigned k) { return k == L2_BYTE_MATRIX || k == L2_BINARY_MATRIX; }
constexpr bool isBigKind(unsigned k) { return k == L2_BIGINT || k == L2_MPF; }
// Triangular, symmetric and processed matrices keep every element in rdata, as a real matrix.
constexpr bool isFullStorage(unsigned k) {
  return k == L2_UPPER || k == L2_LOWER || k == L2_SYMM || k == L2_PROCESSED;
}
// Numbers held as machine integers, doubles or bytes, structured or not (kinds 0 to 12).
constexpr bool isMachineNumber(unsigned k) { return k <= L2_PROCESSED; }

inline bool isList(const Matrix* m) { return isList(m->l2type); }
inline bool isString(const Matrix* m) { return isString(m->l2type); }
inline bool isComplex(const Matrix* m) { return isComplex(m->l2type); }
inline bool isFunction(const Matrix* m) { return isFunction(m->l2type); }
inline bool isIntKind(const Matrix* m) { return isIntKind(m->l2type); }
inline bool isRealKind(const Matrix* m) { return isRealKind(m->l2type); }
inline bool isByteKind(const Matrix* m) { return isByteKind(m->l2type); }
inline bool isBigKind(const Matrix* m) { return isBigKind(m->l2type); }
inline bool isFullStorage(const Matrix* m) { return isFullStorage(m->l2type); }
inline bool isMachineNumber(const Matrix* m) { return isMachineNumber(m->l2type); }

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
