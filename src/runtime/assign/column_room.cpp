// Room after each row of a matrix grown by whole columns in a counted loop: the body's proof
// and the room's making, filling and closing.
#include "runtime/assign/column_room.h"
#include <cstring>
#include "core/exits.h"
#include "core/opcodes.h"
#include "core/polled_copy.h"
#include "frontend/routines.h"
#include "frontend/tree.h"
#include "runtime/assign/growth.h"
#include "runtime/assign/idxstmt.h"
#include "runtime/frames/variables.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// ---- the body ----

bool isVarOf(const PcNode* n, uint32_t slot) { return n->opcode == OP_VAR && n->value == slot; }

// A group of one operand, (a), is that operand's value; the parser makes one of an operand of *.
const PcNode* ungrouped(const PcNode* n) {
  while ((n->opcode == OP_LIST || n->opcode == OP_SEQ) && n->noperands == 1 && n->fn == pcOprn[n->opcode])
    n = n->operands[0];
  return n;
}

// "$" of the grown variable's brackets: its row count, column count or length.
bool isLimitOf(const PcNode* n, uint32_t grown) {
  return (n->opcode == OP_MAX_INDEX || n->opcode == OP_MAX_INDEX_ROW || n->opcode == OP_MAX_INDEX_COL) &&
         n->noperands == 1 && isVarOf(n->operands[0], grown);
}

// A real or integer number whatever runs: a literal one, the loop's counter (stepped to a real
// number before each pass; no statement of the body stores into it), "$" of the target, and
// + - * of those. Operators on such operands run no code of the user's.
bool isNumber(const PcNode* n, uint32_t grown, uint32_t counter, bool inTarget) {
  n = ungrouped(n);
  switch (n->opcode) {
    case OP_LITERAL:
      return n->literal->l2type == L2_REAL_SCALAR || n->literal->l2type == L2_INT_SCALAR;
    case OP_VAR: case OP_COPY_VAR:  // the latter a counter read as a whole value
      return n->value == counter;
    case OP_MAX_INDEX: case OP_MAX_INDEX_ROW: case OP_MAX_INDEX_COL:
      return inTarget && isLimitOf(n, grown);
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_NEG:
      for (uint32_t k = 0; k < n->noperands; ++k)
        if (!isNumber(n->operands[k], grown, counter, inTarget)) return false;
      return n->noperands > 0;
    default:
      return false;
  }
}

// An operand that runs no code of the user's and reads no element of the grown variable:
// literals, other variables, matrix literals of such operands, and numbers as above. A matrix
// literal of functions only makes a function value; of objects, it is refused.
bool readsNothingOf(const PcNode* n, uint32_t grown, uint32_t counter, bool inTarget) {
  n = ungrouped(n);
  switch (n->opcode) {
    case OP_LITERAL:
      return true;
    case OP_VAR: case OP_COPY_VAR:
      return n->value != grown;
    case OP_MAT_ROWS: case OP_MAT_ROW:
      for (uint32_t k = 0; k < n->noperands; ++k)
        if (!readsNothingOf(n->operands[k], grown, counter, inTarget)) return false;
      return n->noperands > 0;
    default:
      return isNumber(n, grown, counter, inTarget);
  }
}

// x[:, j] = v or x[i, j] = v as a statement of its own, x a local variable: the slot of x, or
// kNoGrownSlot. A store of whole rows (x[i, :] = v) adds no column.
uint32_t columnStoreTarget(const PcNode* s) {
  if (s->opcode != OP_REF2_ASGN || s->fn != pcOprn[OP_REF2_ASGN] || s->noperands != 2) return kNoGrownSlot;
  const PcNode* target = s->operands[0];
  if (target->noperands != 2 || target->operands[0]->opcode != OP_VAR) return kNoGrownSlot;
  const PcNode* indices = target->operands[1];
  if (indices->noperands != 2) return kNoGrownSlot;
  const PcNode* cols = indices->operands[1];
  if (cols->opcode == OP_LITERAL && cols->literal == theRng0Mat()) return kNoGrownSlot;
  return target->operands[0]->value;
}

// ---- the element planes of the kinds that keep room ----

// A real, integer or byte matrix has one plane of elements, a complex one two (its parts).
struct Planes {
  char* at[2] = {nullptr, nullptr};
  uint32_t count = 0;
  uint32_t size = 0;  // bytes per element
};

// A scalar of the real, integer or complex kind (a value stored into elements) has planes of
// one element; a binary matrix, stored into bytes, has its bytes.
Planes planesOf(Value* m) {
  Planes p;
  switch (m->l2type) {
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      p.at[0] = static_cast<char*>(m->xdata);
      p.count = 1;
      p.size = 1;
      break;
    case L2_REAL_MATRIX: case L2_REAL_SCALAR:
      p.at[0] = reinterpret_cast<char*>(m->rdata);
      p.count = 1;
      p.size = sizeof(double);
      break;
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      p.at[0] = static_cast<char*>(m->xdata);
      p.count = 1;
      p.size = sizeof(int32_t);
      break;
    case L2_COMPLEX_MATRIX: case L2_COMPLEX_SCALAR:
      p.at[0] = reinterpret_cast<char*>(compParts(m)->re->rdata);
      p.at[1] = reinterpret_cast<char*>(compParts(m)->im->rdata);
      p.count = 2;
      p.size = sizeof(double);
      break;
    default:
      break;
  }
  return p;
}

// The element kinds of the matrices that keep room and of the values stored into them.
enum class RoomElem { kReal, kInt, kComplex, kByte, kNone };

RoomElem roomElemOf(unsigned kind) {
  switch (kind) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: return RoomElem::kReal;
    case L2_INT_SCALAR: case L2_INT_MATRIX: return RoomElem::kInt;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: return RoomElem::kComplex;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return RoomElem::kByte;
    default: return RoomElem::kNone;
  }
}

// A value that a room store takes into a matrix m, and how its elements go there, as the
// general stores put them without changing m's kind: a value of m's element kind as it is;
// real and integer numbers into real, integer, complex and byte matrices (a real number into
// an integer as dbl_to_int32 cuts it, into a complex one with a zero imaginary part, into a
// byte as dbl_to_byte cuts it; an integer into a byte by its low byte). A scalar gives one
// element for a whole column, and so do bytes of one into bytes.
class RoomValue {
 public:
  RoomValue(Value* m, Value* v) : to_(roomElemOf(m->l2type)), from_(roomElemOf(v->l2type)), len_(v->len) {
    const bool number = from_ == RoomElem::kReal || from_ == RoomElem::kInt;
    fits_ = from_ != RoomElem::kNone && (from_ == to_ || number);
    one_ = v->l2type == L2_REAL_SCALAR || v->l2type == L2_INT_SCALAR || v->l2type == L2_COMPLEX_SCALAR ||
           (from_ == RoomElem::kByte && len_ == 1);
    if (fits_) src_ = planesOf(v);
  }
  // Whether v fills a whole column of `rows` rows (one element per row, or one for all), and
  // whether it is one element for an element store.
  bool fillsColumn(uint32_t rows) const { return fits_ && (one_ || len_ == rows); }
  bool fillsElement() const { return fits_ && len_ == 1; }
  bool one() const { return one_; }
  // Element i of the value into plane `plane` of the matrix at `at`.
  void put(char* at, uint32_t plane, uint32_t i) const {
    switch (to_) {
      case RoomElem::kReal: {
        const double x = from_ == RoomElem::kReal ? realAt(0, i) : intAt(i);
        memcpy(at, &x, sizeof x);
        break;
      }
      case RoomElem::kInt: {
        const int32_t x = from_ == RoomElem::kInt ? intAt(i) : dbl_to_int32(realAt(0, i));
        memcpy(at, &x, sizeof x);
        break;
      }
      case RoomElem::kComplex: {
        double x = 0.0;  // the imaginary part of a real or integer number
        if (from_ == RoomElem::kComplex) x = realAt(plane, i);
        else if (plane == 0) x = from_ == RoomElem::kReal ? realAt(0, i) : intAt(i);
        memcpy(at, &x, sizeof x);
        break;
      }
      default: {
        uint8_t x;
        if (from_ == RoomElem::kByte) x = static_cast<uint8_t>(src_.at[0][i]);
        else if (from_ == RoomElem::kReal) x = dbl_to_byte(realAt(0, i));
        else x = static_cast<uint8_t>(intAt(i));
        *reinterpret_cast<uint8_t*>(at) = x;
        break;
      }
    }
  }

 private:
  double realAt(uint32_t plane, uint32_t i) const {
    double x;
    memcpy(&x, src_.at[plane] + size_t(i) * sizeof(double), sizeof x);
    return x;
  }
  int32_t intAt(uint32_t i) const {
    int32_t x;
    memcpy(&x, src_.at[0] + size_t(i) * sizeof(int32_t), sizeof x);
    return x;
  }

  RoomElem to_, from_;
  uint32_t len_;
  Planes src_;
  bool fits_ = false;
  bool one_ = false;
};

// A matrix whose planes may hold room: a real, integer, complex or byte matrix held by its
// variable alone, and a complex one's parts held by it alone.
bool mayKeepRoom(const Value* m) {
  if (isShared(m)) return false;
  if (m->l2type == L2_REAL_MATRIX || m->l2type == L2_INT_MATRIX || m->l2type == L2_BYTE_MATRIX) return true;
  if (m->l2type != L2_COMPLEX_MATRIX) return false;
  const CompParts* p = static_cast<const CompParts*>(m->xdata);
  return !isShared(p->re) && !isShared(p->im);
}

void setShape(Value* m, uint32_t rows, uint32_t cols) {
  m->nrows = rows;
  m->ncols = cols;
  m->len = rows * cols;
  if (m->l2type != L2_COMPLEX_MATRIX) return;
  for (Value* part : {compParts(m)->re, compParts(m)->im}) {
    part->nrows = rows;
    part->ncols = cols;
    part->len = rows * cols;
  }
}

// A new record of m's kind with room for rows x stride elements, shaped rows x cols.
Value* recordWithRoom(const Value* m, uint32_t rows, uint32_t cols, uint32_t stride) {
  const uint32_t total = rows * stride;
  Value* r;
  switch (m->l2type) {
    case L2_REAL_MATRIX:
      r = allocRealMat(total, 1, total);
      r->l1type = L1_RM;
      r->l2type = L2_REAL_MATRIX;
      break;
    case L2_INT_MATRIX:
      r = newIntMat(1, total);
      break;
    case L2_BYTE_MATRIX:
      r = newByteMat(1, total);
      break;
    default:
      r = allocCompMat(total, 1, total);
      for (Value* part : {compParts(r)->re, compParts(r)->im}) {
        part->l1type = L1_RM;
        part->l2type = L2_REAL_MATRIX;
      }
      break;
  }
  setShape(r, rows, cols);
  return r;
}

// A new record of m's kind and shape with room after each row, m's rows (`from` elements
// apart) copied into it, and its stride in *newStride; null where room is not worth it.
Value* widenedRecord(Value* m, uint32_t from, uint32_t* newStride) {
  const uint32_t rows = m->nrows, cols = m->ncols;
  // Twice the columns, where that still makes a record; room is never worth the memory the
  // system could not give, so a large request that would crowd it, and one that no record
  // could hold, take the general route, which answers them as it does.
  uint64_t stride = 2 * (uint64_t(cols) + 1);
  if (uint64_t(rows) * stride > UINT32_MAX) stride = UINT32_MAX / rows;
  if (stride <= cols) return nullptr;
  const Planes old = planesOf(m);
  const uint64_t bytes = uint64_t(rows) * stride * old.size * old.count;
  const uint64_t free = availableMemory();
  if (bytes >= (uint64_t{1} << 28) && free && bytes > free / 2) return nullptr;
  Value* r = recordWithRoom(m, rows, cols, static_cast<uint32_t>(stride));
  Planes to = planesOf(r);
  // Interrupted here, the new record is a temporary the sweep frees, and the variable still
  // holds the old one with its rows `from` apart.
  for (uint32_t k = 0; k < to.count; ++k)
    for (uint32_t i = 0; i < rows; ++i) {
      pollEvery(i);
      copyPolled(to.at[k] + size_t(i) * stride * to.size, old.at[k] + size_t(i) * from * old.size,
                 size_t(cols) * old.size);
    }
  *newStride = static_cast<uint32_t>(stride);
  return r;
}

}  // namespace

uint32_t columnGrownSlot(PcNode* const* statements, uint32_t n, uint32_t counter, uint32_t bound) {
  if (n == 0) return kNoGrownSlot;
  const uint32_t grown = columnStoreTarget(statements[0]);
  if (grown == kNoGrownSlot || grown == counter || grown == bound) return kNoGrownSlot;
  for (uint32_t i = 0; i < n; ++i) {
    const PcNode* s = statements[i];
    if (columnStoreTarget(s) != grown) return kNoGrownSlot;
    const PcNode* indices = s->operands[0]->operands[1];
    if (!readsNothingOf(s->operands[1], grown, counter, false) ||
        !readsNothingOf(indices->operands[0], grown, counter, true) ||
        !readsNothingOf(indices->operands[1], grown, counter, true))
      return kNoGrownSlot;
  }
  return grown;
}

bool ColumnRoom::take(Value* v, Value* rows, Value* cols, int row, int column) {
  if (off_) return false;
  Value* m = var_->value;
  if (var_->domain || cols->len != 1 || m->nrows < 2 || !mayKeepRoom(m) || (stride_ && m != room_))
    return false;
  const bool wholeColumn = rows->l2type == L2_RNG0;
  const RoomValue value(m, v);
  if (wholeColumn ? !value.fillsColumn(m->nrows)
                  : !value.fillsElement() || rows->len != 1 || row < 1 || static_cast<uint32_t>(row) > m->nrows)
    return false;
  if (!wholeColumn && stride_ && column >= 1 && static_cast<uint32_t>(column) <= m->ncols) {
    // An element of a column the loop has: where it lies now.
    Planes to = planesOf(m);
    for (uint32_t k = 0; k < to.count; ++k)
      value.put(to.at[k] + (size_t(row - 1) * stride_ + (column - 1)) * to.size, k, 0);
    return true;
  }
  if (static_cast<int64_t>(column) != int64_t{m->ncols} + 1) return false;
  if (!seen_) {
    seen_ = true;
    return false;
  }
  if (stride_ == 0 || m->ncols == stride_) {
    uint32_t stride = 0;
    Value* r = widenedRecord(m, stride_ ? stride_ : m->ncols, &stride);
    if (!r) {
      close();
      off_ = true;
      return false;
    }
    room_ = replaceInSlot(&var_->value, m, r);
    stride_ = stride;
    m = var_->value;
  }
  // The new column: v's element for each row, its one element for all, or zero but in the row
  // stored. The shape changes last, so an interrupt here leaves the value as it was.
  Planes to = planesOf(m);
  const size_t size = to.size;
  const bool one = !wholeColumn || value.one();
  for (uint32_t k = 0; k < to.count; ++k)
    for (uint32_t i = 0; i < m->nrows; ++i) {
      pollEvery(i);
      char* at = to.at[k] + (size_t(i) * stride_ + m->ncols) * size;
      if (!one) value.put(at, k, i);
      else if (wholeColumn || i == static_cast<uint32_t>(row - 1)) value.put(at, k, 0);
      else memset(at, 0, size);
    }
  setShape(m, m->nrows, m->ncols + 1);
  return true;
}

void ColumnRoom::giveUp() {
  if (stride_ == 0) return;
  close();
  off_ = true;
}

// The rows move down to be adjacent; no row moves onto one not yet moved. This runs while an
// error or interrupt unwinds as well, so it cannot stop: it moves no more than one store of a
// column would copy.
void ColumnRoom::close() {
  const uint32_t stride = stride_;
  if (stride == 0) return;
  stride_ = 0;
  Value* m = var_->value;
  if (m != room_) return;  // only the stores here replace the value; kept for safety's sake
  Planes p = planesOf(m);
  for (uint32_t k = 0; k < p.count; ++k)
    for (uint32_t i = 1; i < m->nrows; ++i)
      memmove(p.at[k] + size_t(i) * m->ncols * p.size, p.at[k] + size_t(i) * stride * p.size,
              size_t(m->ncols) * p.size);
}
