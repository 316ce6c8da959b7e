// The constructor builtins: filled numeric values, structured zero matrices, and lists and
// strings with room reserved.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "library/support/bfargs.h"
#include "library/support/dimargs.h"
#include "core/exits.h"
#include "core/polled_copy.h"
#include "runtime/frames/errors.h"
#include "library/math/elementary_bf.h"
#include "library/math/spfun_args.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/mpfconv.h"
#include "values/extract.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// A real matrix, a machine-number matrix of one fill, by element size.
template <class T>
void fillAll(T* p, uint32_t n, T v) {
  // Counting in elements of T makes each piece about kPollBytes bytes whatever the element size,
  // so an interrupt is noticed equally soon for byte, integer and real matrices.
  constexpr uint32_t piece = kPollBytes / sizeof(T);
  for (uint32_t k = 0; k < n; k += piece) {
    pollInterrupt();
    // The last piece is cut to what remains: n - k is taken first, so the end pointer stays within
    // p + n. With n = 0 the loop does not run at all.
    std::fill(p + k, p + std::min(n - k, piece) + k, v);
  }
}

// zeros and ones share everything but the fill and the refusal of sparse ones.
Value* filledMat(Value* x, PcNode* node, int fill, const char* refusal) {
  uint32_t r = 0, c = 0;
  char letter = 0;
  // A non-null result means the dimensions need the multi-dimensional constructor. That shape is
  // filled with doubles and returned before the kind letter is looked at.
  if (Vector* dims = extractMatDims(x, &r, &c, 1, node, &letter)) {
    Value* m = newRMDM_Mat(r, dims);
    fillAll(m->rdata, m->len, static_cast<double>(fill));
    return m;
  }
  switch (letter) {
    case 'D':
      if (r == 1 && c == 1) return newRealScalarMat(fill);
      // A range with step 0 reads as the fill at every position, so no r by c block of doubles has
      // to be written.
      return newRngMat(r, c, fill, 0);
    case 'Z': {
      Value* m = newIntMat(r, c);
      fillAll(intData(m), m->len, static_cast<int32_t>(fill));
      return m;
    }
    case 'B': {
      Value* m = newByteMat(r, c);
      fillAll(byteData(m), m->len, static_cast<uint8_t>(fill));
      return m;
    }
    case 'L': {
      // Pooled integers keep their old values, so each is set.
      Value* m = allocBigIntMat(r, c);
      BigInt** e = static_cast<BigInt**>(m->xdata);
      for (uint32_t k = 0, n = m->len; k < n; ++k) {
        pollEvery(k);
        mp_int_set_value(e[k], fill);
      }
      return m;
    }
    case 'M': {
      Value* m = allocMpfMat(r, c);
      // Only ones sets the elements here; for zeros they are returned as allocMpfMat made them,
      // unlike the pooled big integers above.
      if (fill != 0)
        for (uint32_t k = 0, n = m->len; k < n; ++k) {
          pollEvery(k);
          int_to_mpf(fill, static_cast<Mpf**>(m->xdata)[k]);
        }
      return m;
    }
    case 'S':
      // A zero sparse matrix is simply one with no stored entries. Sparse ones break out to the
      // refusal below, as do unknown letters.
      if (fill == 0) return newSparseMat(r, c, 0);
      break;
    default:
      break;
  }
  raiseAt(node, "%s", refusal);
}

// Order 1 gives a plain real scalar, so make is called only with n of at least 2, and the
// structured kinds never appear as 1 by 1 from here.
Value* structuredZeros(Value* x, PcNode* node, const char* name, Value* (*make)(uint32_t)) {
  int n = 0;
  if (extract_integer(x, &n) != 1 || n <= 0) error_bf_arg_domain(node, name);
  if (n == 1) return newRealScalarMat(0);
  return make(static_cast<uint32_t>(n));
}

// An integer argument, or the argument-number error.
int integerArg(Value* v, PcNode* node, const char* name, int k) {
  int i = 0;
  if (extract_integer(v, &i) != 1) error_bf_argk_domain(node, name, k);
  return i;
}

}  // namespace

Value* zeros_bf(Value* x, Vector*, PcNode* node) {
  return filledMat(x, node, 0, "calling zeros() with invalid arguments");
}

Value* ones_bf(Value* x, Vector*, PcNode* node) {
  return filledMat(x, node, 1, "calling ones() with invalid arguments");
}

Value* binary_bf(Value* x, Vector*, PcNode* node) {
  uint32_t r = 0, c = 0;
  char letter = 0;
  // The dimensions start at 0, so a shape left unset or with a zero side ends in the shared empty
  // value below.
  extractMatDims(x, &r, &c, 0, node, &letter);
  if (r == 0 || c == 0) return theEmptyMat();
  Value* m = newBinaryMat(r, c);
  fillPolled(byteData(m), 0, m->len);
  return m;
}

Value* symm_bf(Value* x, Vector*, PcNode* node) { return structuredZeros(x, node, "symm", newSymmMat); }
Value* upper_bf(Value* x, Vector*, PcNode* node) { return structuredZeros(x, node, "upper", newUpperMat); }
Value* lower_bf(Value* x, Vector*, PcNode* node) { return structuredZeros(x, node, "lower", newLowerMat); }

Value* band_bf(Value* x, Vector*, PcNode* node) {
  if (!bfArgIsList(x) || x->len != 3)
    error_bf_nargs(node, "band", ISEMPTY(x) ? 0 : static_cast<int>(bfArgCount(x)), 3);
  Value** items = listData(x);
  int n = integerArg(items[0], node, "band", 0);
  // Unlike symm, upper and lower, order 1 is refused here rather than turned into a scalar.
  if (n <= 1) error_bf_argk_domain(node, "band", 0);
  int l = integerArg(items[1], node, "band", 1);
  // An n by n matrix has at most n - 1 diagonals on either side of the main one: for n = 4, l and
  // u may each be 0 to 3. Both are known to be non-negative before the unsigned casts at the end.
  if (l < 0 || l > n - 1) error_bf_argk_domain(node, "band", 1);
  int u = integerArg(items[2], node, "band", 2);
  if (u < 0 || u > n - 1) error_bf_argk_domain(node, "band", 2);
  return newBandMat(static_cast<uint32_t>(n), static_cast<uint32_t>(l), static_cast<uint32_t>(u));
}

Value* newlist_bf(Value* x, Vector*, PcNode* node) {
  int n = 0;
  int cap = 0;
  // Two forms are taken: a pair gives the length and the capacity, a single integer n gives both.
  if (bfArgIsList(x) && x->len == 2) {
    if (extract_integer(listData(x)[0], &n) != 1 || extract_integer(listData(x)[1], &cap) != 1)
      error_bf_arg_domain(node, "newlist");
  } else if (extract_integer(x, &n) == 1) {
    cap = n;
  } else {
    error_bf_arg_domain(node, "newlist");
  }
  // With n not negative, cap >= n also proves cap not negative, so this one test covers both casts
  // below.
  if (n < 0 || cap < n) error_bf_arg_domain(node, "newlist");
  Value* list = newVListMat(static_cast<uint32_t>(cap));
  Value** items = listData(list);
  for (int k = 0; k < n; ++k) {
    pollEvery(static_cast<uint64_t>(k));
    // Each slot takes its own link on the shared empty value, so replacing one item later drops
    // only that link.
    items[k] = linkMat(theEmptyMat());
  }
  // Only the first n slots count as items. A length of 3 with capacity 10 leaves 7 slots of room,
  // which stay outside len.
  list->len = static_cast<uint32_t>(n);
  return list;
}

Value* newstring_bf(Value* x, Vector*, PcNode* node) {
  if (bfArgIsList(x) && x->len == 2) {
    Value* s = listData(x)[0];
    if (s->l2type != L2_STRING) error_bf_argk_domain(node, "newstring", 0);
    int cap = 0;
    // The sign is tested before the cast, since a negative cap would become a huge unsigned number
    // and pass the length test. For a string of 3 characters, 3 is the smallest capacity taken.
    if (extract_integer(listData(x)[1], &cap) != 1 || cap < 0 ||
        static_cast<uint32_t>(cap) < s->len)
      error_bf_argk_domain(node, "newstring", 1);
    // One byte more than the capacity is kept for the terminating zero; the cast comes first, so
    // even the largest int does not overflow.
    Value* m = newStrMat(static_cast<uint32_t>(cap) + 1);
    std::memcpy(strData(m), strData(s), s->len);
    strData(m)[s->len] = '\0';
    // The length is that of the text, not of the room reserved.
    m->len = s->len;
    return m;
  }
  int n = 0;
  if (bfArgIsList(x) || extract_integer(x, &n) != 1 || n < 0) error_bf_arg_domain(node, "newstring");
  Value* m = newStrMat(static_cast<uint32_t>(n) + 1);
  strData(m)[0] = '\0';
  m->len = 0;
  return m;
}
