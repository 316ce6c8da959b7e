// Index evaluation: index expressions turned into checked 1-based positions.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "values/convert.h"
#include "values/matrix.h"
#include "values/pools.h"

struct PcNode;

// An index value is one of: an integer matrix, a range, an integer scalar, a real scalar
// (truncated toward zero), theTrueMat (position 1) or a null value (no position). Its k-th
// 0-based position is read with get_index_fun[l2type]. *max receives the largest 1-based
// position (0 for null). The result is the evaluated value itself or a new integer matrix;
// the caller hands it to releaseMat when done.

// Checks an evaluated value against 1..bound; the whole-dimension marker gives 1..bound.
// Does not release the value. Errors are raised with node.
Value* chkIndxMat(Value* index, uint32_t bound, int* max, PcNode* node);
// Evaluates the index node and checks it as chkIndxMat, releasing a value it converted.
Value* chkEvalIndxMat(PcNode* indexNode, uint32_t bound, int* max);
// The checks of assignment targets on an evaluated index: positions of at least 1 with no
// upper bound. The whole-dimension marker comes back as it is, for wholeDimIndex once the
// size is known. Does not release the value.
Value* asgnIndxMat(Value* index, int* max, PcNode* node);
// The index of a whole dimension of the given size: theTrueMat for 1, else the column range
// 1..size; the empty value with *max = 0 for a size of 0.
Value* wholeDimIndex(uint32_t size, int* max);
// One positive position from the index node.
int evalIndex(PcNode* indexNode);
// Diagonal offsets of an n x n matrix (maxOffset = n - 1): every offset in -maxOffset..maxOffset.
// *first receives the offset when there is one, *total the element count of the diagonals.
Value* chkEvalDiagIndxMat(PcNode* indexNode, int maxOffset, int* first, uint64_t* total);
// The same checks on an evaluated value, which is not released; errors are raised with node.
Value* chkDiagIndxMat(Value* offsets, int maxOffset, int* first, uint64_t* total, PcNode* node);
// The length of diagonal k of an n x n matrix, for a checked offset.
inline uint32_t diagLength(uint32_t n, int k) { return n - static_cast<uint32_t>(std::abs(k)); }
// Calls f(offset) for each offset of a checked offset index value (first: its one offset),
// in its order; reads and stores along diagonals share it.
template <class F>
inline void forEachOffset(Value* offsets, int first, F&& f) {
  if (offsets->len == 1) {
    f(first);
    return;
  }
  if (offsets->l2type == L2_INT_MATRIX) {
    for (uint32_t k = 0; k < offsets->len; ++k) f(static_cast<int>(intData(offsets)[k]));
  } else {  // a range, its ends checked
    for (uint32_t k = 0; k < offsets->len; ++k) f(static_cast<int>(rangeEntry(offsets, k)));
  }
}

// The index of a fast reference routine: a literal's number or the value of a local variable
// of the real-scalar domain, read where it is held without running the node.
Value* fastIndexValue(PcNode* indexNode);

// Spawns a configured copy of a builtin from the evaluated items (each put, linked, into a new
// parameter Vector in order) through its maintainer: the new builtin value, or the spawn error
// when the maintainer refuses them.
Value* spawnBuiltin(Value* builtin, PcNode** items, uint32_t count, PcNode* node);

// A link held on a value across evaluations that might release it where it is stored (an
// assignment inside an index expression, a function that writes a global). The link goes with
// the holder, also when an error unwinds; drop() takes it back and frees the value when it has
// meanwhile become an unlinked temporary.
class HeldValue {
 public:
  explicit HeldValue(Value* m) : m_(m) { m_->status += MAT_LINK; }
  ~HeldValue() {
    if (m_) dropHold(m_);
  }
  HeldValue(const HeldValue&) = delete;
  HeldValue& operator=(const HeldValue&) = delete;
  Value* get() const { return m_; }
  void drop() {
    Value* m = m_;
    m_ = nullptr;
    dropHold(m);
    releaseMat(m);
  }

 private:
  Value* m_;
};

// The 0-based first position and the step of a range of positions whose start and step are
// whole numbers, read without truncating each element; false for any other range.
inline bool wholeRangeSteps(const Value* range, int64_t* first, int64_t* step) {
  double start = range->rdata[0], s = range->rdata[1];
  if (!(std::fabs(start) < 2147483648.0 && std::fabs(s) < 2147483648.0 &&
        start == static_cast<double>(static_cast<int64_t>(start)) &&
        s == static_cast<double>(static_cast<int64_t>(s))))
    return false;
  *first = static_cast<int64_t>(start) - 1;
  *step = static_cast<int64_t>(s);
  return true;
}

// Calls visit(k, p) for the k-th position of a checked index value (k from 0), p being the
// 0-based position. Each kind of index has its own loop; a range's positions are computed from
// its start and step, and with a whole start and step without any truncation per element.
template <class Visit>
inline void forEachPosition(Value* index, Visit&& visit) {
  switch (index->l2type) {
    case L2_INT_MATRIX: {
      const int32_t* x = intData(index);
      for (uint32_t k = 0; k < index->len; ++k) visit(k, static_cast<uint32_t>(x[k] - 1));
      break;
    }
    case L2_RANGE: {
      int64_t p, s;
      if (wholeRangeSteps(index, &p, &s)) {
        for (uint32_t k = 0; k < index->len; ++k, p += s) visit(k, static_cast<uint32_t>(p));
      } else {
        for (uint32_t k = 0; k < index->len; ++k)
          visit(k, static_cast<uint32_t>(static_cast<int64_t>(rangeEntry(index, k)) - 1));
      }
      break;
    }
    case L2_INT_SCALAR:
      visit(0, static_cast<uint32_t>(intData(index)[0] - 1));
      break;
    case L2_REAL_SCALAR:
      visit(0, static_cast<uint32_t>(static_cast<int64_t>(index->rdata[0]) - 1));
      break;
    default:
      break;
  }
}
