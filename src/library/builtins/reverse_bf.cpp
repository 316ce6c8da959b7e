// Reversal of values (whole, within rows, or of the rows) and finite sets made from the
// elements, items or characters of a value.
#include <algorithm>
#include "library/support/bfargs.h"
#include "library/builtins/collection_bf.h"
#include "kernels/elements/streamed_copy.h"
#include "kernels/sorting/sort_buffer.h"
#include "kernels/sorting/sort_kernels.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/counted_array.h"
#include "values/hash.h"
#include "values/number_order.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

enum class Rev { All, InRows, Rows };

// Storage position that element k of the result takes its value from.
template <Rev R>
uint64_t sourceOf(const Value* x, uint64_t k) {
  if constexpr (R == Rev::All) return x->len - 1 - k;
  const uint64_t r = k / x->ncols, c = k % x->ncols;
  if constexpr (R == Rev::InRows) return r * x->ncols + (x->ncols - 1 - c);
  else return (x->nrows - 1 - r) * x->ncols + c;
}

// The result row by row: a row of the result is a row of x in the other order, the row of
// x at the other end, or both, which are plain loops with no division per element.
template <Rev R, class T>
void permute(const Value* x, const T* src, T* dst) {
  const uint64_t rows = R == Rev::All ? 1 : x->nrows, cols = R == Rev::All ? x->len : x->ncols;
  for (uint64_t r = 0; r < rows; ++r) {
    const T* from = src + (R == Rev::Rows ? rows - 1 - r : r) * cols;
    T* to = dst + r * cols;
    if constexpr (R == Rev::Rows) {
      copyIntoResult(to, from, cols * sizeof(T), rows * cols * sizeof(T));
    } else {
      for (uint64_t c = 0; c < cols; ++c) to[c] = from[cols - 1 - c];
    }
  }
}

// How many elements the reversal turns round: all, those of a row, or the rows.
template <Rev R>
uint32_t spanOf(const Value* x) {
  return R == Rev::All ? x->len : R == Rev::InRows ? x->ncols : x->nrows;
}

template <Rev R>
Value* reversed(Value* x, PcNode* node, const char* name) {
  switch (x->l2type) {
    case L2_INT_SCALAR: case L2_REAL_SCALAR: case L2_COMPLEX_SCALAR: return x;
    case L2_INT_MATRIX: case L2_REAL_MATRIX: case L2_PROCESSED: case L2_COMPLEX_MATRIX: case L2_RANGE:
      if (spanOf<R>(x) <= 1) return x;
      break;
    case L2_LIST: case L2_VLIST:
      if (R == Rev::All) break;
      [[fallthrough]];
    default: error_bf_arg_domain(node, name);
  }
  switch (x->l2type) {
    case L2_INT_MATRIX: {
      Value* r = newIntMat(x->nrows, x->ncols);
      permute<R>(x, intData(x), intData(r));
      return r;
    }
    case L2_REAL_MATRIX: case L2_PROCESSED: {
      Value* r = allocRealMat(x->len, x->nrows, x->ncols);
      permute<R>(x, x->rdata, r->rdata);
      return r;
    }
    case L2_COMPLEX_MATRIX: {
      Value* r = allocCompMat(x->len, x->nrows, x->ncols);
      permute<R>(x, compParts(x)->re->rdata, compParts(r)->re->rdata);
      permute<R>(x, compParts(x)->im->rdata, compParts(r)->im->rdata);
      return r;
    }
    case L2_RANGE: {
      // Only a reversal of every element keeps the elements evenly spaced; reversing within
      // the rows or the rows of a range of several rows and columns needs the elements.
      if (spanOf<R>(x) == x->len) {
        double step = x->rdata[1];
        return newRngMat(x->nrows, x->ncols, x->rdata[0] + (spanOf<R>(x) - 1.0) * step, -step);
      }
      Value* r = allocRealMat(x->len, x->nrows, x->ncols);
      for (uint64_t k = 0; k < x->len; ++k)
        r->rdata[k] = static_cast<double>(rangeEntry(x, sourceOf<R>(x, k)));
      return r;
    }
    default: {  // lists
      if (x->len == 0) return theEmptyMat();
      Value* r = newListMat(x->len);
      for (uint32_t k = 0; k < x->len; ++k) listData(r)[k] = linkMat(listData(x)[x->len - 1 - k]);
      r->len = x->len;
      return r;
    }
  }
}

// The distinct numbers among n doubles as a set counts them (NaNs one, zeros of both signs
// one), from a sorted copy: a set of many numbers is then made at its size at once, instead of
// growing and moving its chains step by step.
uint32_t distinctNumbers(const double* x, uint32_t n) {
  SortBuffer<double> held(n);
  double* c = held.data();
  for (uint32_t k = 0; k < n; ++k) c[k] = x[k] == 0 ? 0.0 : x[k];
  quick_i_sort_d(c, 0, int64_t(n) - 1);
  uint32_t d = n ? 1 : 0;
  for (uint32_t k = 1; k < n; ++k) d += !(c[k] == c[k - 1] || (c[k] != c[k] && c[k - 1] != c[k - 1]));
  return d;
}

// From this many elements a real matrix's set is sized first.
constexpr uint32_t kSizedSetMin = 4096;

// Whether each number of x is above the one before, or each below (so none is a NaN, and no
// two are equal).
bool monotone(const double* x, uint32_t n) {
  if (n < 2) return n == 0 || x[0] == x[0];
  uint32_t k = 1;
  if (x[1] > x[0]) {
    while (k < n && x[k] > x[k - 1]) ++k;
  } else {
    while (k < n && x[k] < x[k - 1]) ++k;
  }
  return k == n;
}

// The set of the distinct numbers of x (none a NaN) in the order each first appears: the
// positions ordered by value tell the first of each (every one, when the numbers rise or fall,
// as a range's do), which are then appended with no lookup, where putting each number in turn
// would look every one of them up.
Value* setOfNumbers(const double* x, uint32_t n) {
  CountedArray<uint8_t> first(n);
  uint32_t d = 0;
  if (monotone(x, n)) {
    std::fill_n(first.data(), n, uint8_t{1});
    d = n;
  } else {
    CountedArray<KeyedPosition> keyed(n), room(n);
    for (uint32_t k = 0; k < n; ++k) keyed.data()[k] = {memberKey(x[k]), k};
    const KeyedPosition* s = orderByKey(keyed.data(), room.data(), n);
    std::fill_n(first.data(), n, uint8_t{0});
    forEachEqualRun(s, n, [&](uint32_t f, uint32_t) { first.data()[s[f].at] = 1, ++d; });
  }
  Xset* set = newHashTable(d);
  Value* result = newSetMat(set);
  appendNewSetNumbers(set, x, first.data(), n);
  return result;
}

bool holdsNaN(const double* x, uint32_t n) {
  for (uint32_t k = 0; k < n; ++k)
    if (x[k] != x[k]) return true;
  return false;
}

// The set of the real numbers of x, sized first; a NaN is a member once however many there are.
Value* setOfReals(const double* x, uint32_t n) {
  if (!holdsNaN(x, n)) return setOfNumbers(x, n);
  Xset* set = newHashTable(distinctNumbers(x, n));
  Value* result = newSetMat(set);
  for (uint32_t k = 0; k < n; ++k) {
    // The chains of members a few ahead are fetched meanwhile: in a table larger than the
    // caches, each member's lookup would wait on memory twice otherwise.
    if (k + 16 < n) prefetchNumberChain(set, x[k + 16], false);
    if (k + 8 < n) prefetchNumberChain(set, x[k + 8], true);
    addSetNumber(set, x[k]);
  }
  return result;
}

// Adds a new member, which the set alone holds afterwards.
void addNew(Xset* set, Value* member) {
  addSetMember(set, member);
  releaseMat(member);
}

}  // namespace

Value* reverse_bf(Value* x, Vector*, PcNode* node) { return reversed<Rev::All>(x, node, "reverse"); }
Value* rowreverse_bf(Value* x, Vector*, PcNode* node) { return reversed<Rev::InRows>(x, node, "rowreverse"); }
Value* columnreverse_bf(Value* x, Vector*, PcNode* node) { return reversed<Rev::Rows>(x, node, "columnreverse"); }

Value* to_set_bf(Value* x, Vector*, PcNode*) {
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: case L2_RANGE: case L2_REAL_MATRIX: case L2_PROCESSED:
    case L2_REAL_SCALAR: case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: case L2_LIST:
    case L2_VLIST: case L2_STRING:
      break;
    default:
      return x;
  }
  if (x->len >= kSizedSetMin) {
    if (x->l2type == L2_REAL_MATRIX || x->l2type == L2_PROCESSED) return setOfReals(x->rdata, x->len);
    if (x->l2type == L2_RANGE) {
      // A range's numbers, as its elements read them, then as a matrix's.
      CountedArray<double> numbers(x->len);
      for (uint32_t k = 0; k < x->len; ++k) numbers.data()[k] = static_cast<double>(rangeEntry(x, k));
      return setOfReals(numbers.data(), x->len);
    }
  }
  Xset* set = newXSet();
  Value* result = newSetMat(set);
  for (uint32_t k = 0; k < x->len; ++k) {
    switch (x->l2type) {
      case L2_INT_MATRIX: case L2_INT_SCALAR: addNew(set, newIntScalarMat(intData(x)[k])); break;
      case L2_RANGE: addSetNumber(set, static_cast<double>(rangeEntry(x, k))); break;
      case L2_REAL_MATRIX: case L2_PROCESSED: case L2_REAL_SCALAR: addSetNumber(set, x->rdata[k]); break;
      case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
        addNew(set, newCompScalarMat(compParts(x)->re->rdata[k], compParts(x)->im->rdata[k]));
        break;
      case L2_STRING: {
        char one[2] = {strData(x)[k], 0};
        addNew(set, newStrMatCopy(one));
        break;
      }
      default: addSetMember(set, listData(x)[k]); break;
    }
  }
  return result;
}
