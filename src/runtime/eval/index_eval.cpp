// Index evaluation: bounds checks, conversion to integer positions, single positions, offsets.
#include "runtime/eval/index_eval.h"
#include <cmath>
#include <cstdlib>
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/eval/opnodes.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/variables.h"
#include "frontend/tree.h"
#include "platform/imath.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/vector.h"

namespace {

// A number truncated toward zero to a position; values past the int range are clamped to
// its ends (NaN to the lower end), which no check accepts.
int truncPos(long double x) {
  if (std::isnan(x)) return INT32_MIN;
  if (x >= 2147483647.0L) return INT32_MAX;
  if (x <= -2147483648.0L) return INT32_MIN;
  return static_cast<int>(x);
}

// Whether a number truncates to a position that fits the int range.
bool fitsPos(long double x) { return x > -2147483649.0L && x < 2147483648.0L; }

// First and last positions of a range, each truncated: the elements change monotonically, so
// the two ends bound all of them.
void rangeEnds(Value* r, int* first, int* last) {
  *first = truncPos(r->rdata[0]);
  *last = truncPos(rangeEntry(r, r->len - 1));
}

// ---- bounded checks (references) ----

[[noreturn]] void outOfBound(PcNode* node, long double x, uint32_t bound) {
  error_index_bound(node, nullptr, static_cast<double>(std::trunc(x)), static_cast<int>(bound));
}

// A number as a position in 1..bound, truncated toward zero. It is tested before truncation,
// so that one past the int range is refused however long the value is, and the message
// names it as given.
int checkBounded(long double x, uint32_t bound, PcNode* node) {
  if (!(x >= 1.0L && x < 2147483648.0L && x < static_cast<long double>(bound) + 1.0L)) outOfBound(node, x, bound);
  return static_cast<int>(x);
}

// The ends of a range checked as positions; the larger is the range's largest position.
int checkedRangeEnds(Value* r, uint32_t bound, PcNode* node) {
  int first = checkBounded(r->rdata[0], bound, node);
  int last = checkBounded(rangeEntry(r, r->len - 1), bound, node);
  return first > last ? first : last;
}

// Positions read from a real, byte or converted value into a new integer matrix of its shape.
template <class Read>
Value* toPositions(Value* v, int* max, Read read) {
  Value* r = newIntMat(v->nrows, v->ncols);
  int32_t* out = intData(r);
  int m = 0;
  for (uint32_t k = 0; k < v->len; ++k) {
    out[k] = read(k);
    if (out[k] > m) m = out[k];
  }
  *max = m;
  return r;
}

// Big-integer and multiprecision indices go through doubles, so that a number beyond the int
// range is reported as it is rather than as a wrapped position.
template <class Real>
Value* viaDoubles(Value* v, int* max, Real real) {
  Value* d = convToDb(v);
  Value* r = real(d, max);
  releaseMat(d);
  return r;
}

Value* boundedReal(Value* v, uint32_t bound, int* max, PcNode* node) {
  return toPositions(v, max, [&](uint32_t k) { return checkBounded(v->rdata[k], bound, node); });
}

// ---- unbounded checks (assignment targets) ----

int checkPositive(long double x, PcNode* node) {
  if (!(x >= 1.0L) || !fitsPos(x)) error_index(node, nullptr, static_cast<double>(x));
  return static_cast<int>(x);
}

Value* positiveReal(Value* v, int* max, PcNode* node) {
  return toPositions(v, max, [&](uint32_t k) { return checkPositive(v->rdata[k], node); });
}

// ---- diagonal offsets ----

// An offset tested before truncation, as positions are, and named in full when refused.
int checkOffset(long double d, int maxOffset, PcNode* node) {
  if (!(d > -maxOffset - 1.0L && d < maxOffset + 1.0L))
    error_index_bound(node, nullptr, static_cast<double>(std::trunc(d)), maxOffset);
  return static_cast<int>(d);
}

uint64_t diagLen(int d, int maxOffset) { return uint64_t(maxOffset) + 1 - uint64_t(std::abs(d)); }

Value* offsetsOfReal(Value* v, int maxOffset, PcNode* node) {
  Value* r = newIntMat(v->nrows, v->ncols);
  for (uint32_t k = 0; k < v->len; ++k)
    intData(r)[k] = checkOffset(v->rdata[k], maxOffset, node);
  return r;
}

// First offset and total of an integer matrix of offsets already checked.
void offsetTotals(Value* offsets, int maxOffset, int* first, uint64_t* total) {
  uint64_t t = 0;
  for (uint32_t k = 0; k < offsets->len; ++k) t += diagLen(intData(offsets)[k], maxOffset);
  if (offsets->len == 1) *first = intData(offsets)[0];
  *total = t;
}

}  // namespace

Value* spawnBuiltin(Value* builtin, PcNode** items, uint32_t count, PcNode* node) {
  Bfunc* bf = bfOf(builtin);
  Vector* parms = newVector(count);
  // Each value is linked as it comes, so a later item cannot release an earlier one; an error
  // on the way takes the links back.
  try {
    for (uint32_t i = 0; i < count; ++i) addElement(parms, linkMat(items[i]->fn(items[i])));
  } catch (...) {
    for (uint32_t i = 0; i < parms->count; ++i) dropHold(static_cast<Value*>(elementAt(parms, i)));
    freeVector(parms, nullptr);
    throw;
  }
  Bfunc* spawned = bf->maintainer(BF_SPAWN, bf, parms);
  if (!spawned) {
    freeVector(parms, ucFreeMatrix);
    error_bf_spawn(node, bf);
  }
  return newBfMat(spawned);
}

Value* fastIndexValue(PcNode* indexNode) {
  return indexNode->opcode == OP_LITERAL ? indexNode->literal : getVarMat(indexNode->value);
}

Value* wholeDimIndex(uint32_t size, int* max) {
  *max = static_cast<int>(size);
  if (size == 0) return theEmptyMat();
  if (size == 1) return theTrueMat();
  return newRngMat(size, 1, 1.0, 1.0);
}

Value* chkIndxMat(Value* index, uint32_t bound, int* max, PcNode* node) {
  switch (index->l2type) {
    case L2_INT_MATRIX: {
      int m = 0;
      for (uint32_t k = 0; k < index->len; ++k) {
        int x = checkBounded(intData(index)[k], bound, node);
        if (x > m) m = x;
      }
      *max = m;
      return index;
    }
    case L2_RANGE: {
      *max = index->len == 0 ? 0 : checkedRangeEnds(index, bound, node);
      return index;
    }
    case L2_INT_SCALAR:
      *max = checkBounded(intData(index)[0], bound, node);
      return index;
    case L2_REAL_SCALAR:
      *max = checkBounded(index->rdata[0], bound, node);
      return index;
    case L2_REAL_MATRIX:
      return boundedReal(index, bound, max, node);
    case L2_BYTE_MATRIX:
      return toPositions(index, max,
                         [&](uint32_t k) { return checkBounded(byteData(index)[k], bound, node); });
    case L2_BIGINT:
    case L2_MPF:
      return viaDoubles(index, max,
                        [&](Value* d, int* m) { return boundedReal(d, bound, m, node); });
    case L2_RNG0:
      return wholeDimIndex(bound, max);
    case L2_NULL:
      *max = 0;
      return index;
    default:
      error_index(node, index, 0);
  }
}

Value* chkEvalIndxMat(PcNode* indexNode, uint32_t bound, int* max) {
  Value* v = indexNode->fn(indexNode);
  Value* r = chkIndxMat(v, bound, max, indexNode);
  if (r != v) releaseMat(v);
  return r;
}

Value* asgnIndxMat(Value* index, int* max, PcNode* node) {
  switch (index->l2type) {
    case L2_INT_MATRIX: {
      int m = 0;
      for (uint32_t k = 0; k < index->len; ++k) {
        int x = intData(index)[k];
        if (x < 1) error_index(node, nullptr, x);
        if (x > m) m = x;
      }
      *max = m;
      return index;
    }
    case L2_RANGE: {
      *max = 0;
      if (index->len == 0) return index;
      int first, last;
      rangeEnds(index, &first, &last);
      const long double lo = index->rdata[0], hi = rangeEntry(index, index->len - 1);
      if (first < 1 || last < 1 || !fitsPos(lo) || !fitsPos(hi))
        error_index_bound(node, index, static_cast<double>(std::trunc(first < 1 || !fitsPos(lo) ? lo : hi)), 0);
      *max = first > last ? first : last;
      return index;
    }
    case L2_INT_SCALAR: {
      int x = intData(index)[0];
      if (x < 1) error_index(node, nullptr, x);
      *max = x;
      return index;
    }
    case L2_REAL_SCALAR:
      *max = checkPositive(index->rdata[0], node);
      return index;
    case L2_REAL_MATRIX:
      return positiveReal(index, max, node);
    case L2_BYTE_MATRIX:
      return toPositions(index, max, [&](uint32_t k) {
        int x = byteData(index)[k];
        if (x < 1) error_index(node, nullptr, x);
        return x;
      });
    case L2_BIGINT:
    case L2_MPF:
      return viaDoubles(index, max, [&](Value* d, int* m) { return positiveReal(d, m, node); });
    case L2_RNG0:
      *max = 0;
      return index;
    case L2_NULL:
      *max = 0;
      return index;
    default:
      error_index(node, index, 0);
  }
}

namespace {

// The one position of a value, or 0 when its kind gives none; *number receives the number
// read, for the message of a position below 1 or past the int range.
int onePosition(Value* v, PcNode* node, double* number, bool* isMpf) {
  *isMpf = false;
  switch (v->l2type) {
    case L2_INT_SCALAR:
      *number = intData(v)[0];
      return intData(v)[0];
    case L2_REAL_SCALAR:
      *number = v->rdata[0];
      return fitsPos(v->rdata[0]) ? static_cast<int>(v->rdata[0]) : INT32_MIN;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      *number = v->len ? byteData(v)[0] : 0;
      return static_cast<int>(*number);
    case L2_BIGINT: {
      int k = 0;
      *number = bigint_to_double(static_cast<BigInt**>(v->xdata)[0]);
      return mp_int_to_int(static_cast<BigInt**>(v->xdata)[0], &k) == MP_OK ? k : INT32_MIN;
    }
    case L2_MPF: {
      *isMpf = true;
      double x = mpf_to_double(static_cast<Mpf**>(v->xdata)[0]);
      *number = x;
      return fitsPos(x) ? static_cast<int>(x) : INT32_MIN;
    }
    case L2_RNG0:
      *number = 1;
      return 1;
    default:
      error_index(node, v, 0);
  }
}

}  // namespace

int evalIndex(PcNode* indexNode) {
  Value* v = indexNode->fn(indexNode);
  double number;
  bool isMpf;
  int k = onePosition(v, indexNode, &number, &isMpf);
  releaseMat(v);
  if (k < 1 || !(number >= 1)) error_index(indexNode, nullptr, number);
  return k;
}

Value* chkEvalDiagIndxMat(PcNode* indexNode, int maxOffset, int* first, uint64_t* total) {
  Value* v = indexNode->fn(indexNode);
  Value* r = chkDiagIndxMat(v, maxOffset, first, total, indexNode);
  if (r != v) releaseMat(v);
  return r;
}

Value* chkDiagIndxMat(Value* v, int maxOffset, int* first, uint64_t* total, PcNode* indexNode) {
  Value* r = v;
  switch (v->l2type) {
    case L2_INT_SCALAR:
    case L2_REAL_SCALAR: {
      int d = checkOffset(v->l2type == L2_INT_SCALAR ? intData(v)[0] : v->rdata[0], maxOffset, indexNode);
      *first = d;
      *total = diagLen(d, maxOffset);
      return v;
    }
    case L2_INT_MATRIX:
      for (uint32_t k = 0; k < v->len; ++k) checkOffset(intData(v)[k], maxOffset, indexNode);
      offsetTotals(v, maxOffset, first, total);
      return v;
    case L2_RANGE: {
      int a = checkOffset(v->rdata[0], maxOffset, indexNode);
      checkOffset(rangeEntry(v, v->len - 1), maxOffset, indexNode);
      uint64_t t = 0;
      for (uint32_t k = 0; k < v->len; ++k) t += diagLen(truncPos(rangeEntry(v, k)), maxOffset);
      if (v->len == 1) *first = a;
      *total = t;
      return v;
    }
    case L2_REAL_MATRIX:
      r = offsetsOfReal(v, maxOffset, indexNode);
      break;
    case L2_BYTE_MATRIX:
      r = newIntMat(v->nrows, v->ncols);
      for (uint32_t k = 0; k < v->len; ++k)
        intData(r)[k] = checkOffset(byteData(v)[k], maxOffset, indexNode);
      break;
    case L2_BIGINT:
    case L2_MPF: {
      Value* d = convToDb(v);
      r = offsetsOfReal(d, maxOffset, indexNode);
      releaseMat(d);
      break;
    }
    case L2_RNG0: {
      uint64_t n = uint64_t(maxOffset) + 1;
      *first = maxOffset;
      *total = n * n;
      return newRngMat(static_cast<uint32_t>(2 * n - 1), 1, -static_cast<double>(maxOffset), 1.0);
    }
    default:
      error_index(indexNode, v, 0);
  }
  offsetTotals(r, maxOffset, first, total);
  return r;
}
