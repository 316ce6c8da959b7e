// Room after each row of a matrix grown by whole columns in a loop: the body's proof and the
// room's making, filling and closing.
#include "runtime/assign/column_room.h"
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include "core/exits.h"
#include "core/opcodes.h"
#include "core/polled_copy.h"
#include "frontend/globals.h"
#include "frontend/routines.h"
#include "frontend/tree.h"
#include "platform/finite_test.h"
#include "runtime/assign/assign.h"
#include "runtime/assign/growth.h"
#include "runtime/assign/idxstmt.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/variables.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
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

// nrows(x) or ncols(x) of the grown variable x, as an inner loop's bound: a builtin's call
// that reads only the matrix's shape, which the room keeps. The name may hold another function
// by the time the loop runs: ColumnRoom::readBounds asks again at each run.
int shapeMeasureOf(const Bfunc* f) {
  const int measure = f ? measureOf(f) : -1;
  return measure == 1 || measure == 2 ? measure : -1;
}
bool isShapeCallOf(const PcNode* n, uint32_t grown) {
  n = ungrouped(n);
  return shapeMeasureOf(calledBuiltin(n)) > 0 && isVarOf(n->operands[0], grown);
}

// Builtins of one number whose call runs no code of the user's and reads nothing but its
// number (the proof asks at each start of a loop: the body it accepts assigns no global, so the
// names hold the same builtins while it runs).
constexpr const char* kRoomNumberBuiltins[] = {"floor", "ceil", "fix", "round", "abs", "sqrt",
                                               "sign",  "sin",  "cos", "tan",   "exp", "ln"};
constexpr uint32_t kRoomNumberBuiltinCount = sizeof(kRoomNumberBuiltins) / sizeof(kRoomNumberBuiltins[0]);

// Whether a bound reads a shape (which the proof allows only of the grown matrix), itself or in
// its arithmetic.
bool readsShape(const PcNode* n) {
  n = ungrouped(n);
  if (n->opcode == OP_BF_CALL) return shapeMeasureOf(calledBuiltin(n)) > 0;
  if (n->opcode != OP_ADD && n->opcode != OP_SUB && n->opcode != OP_MUL && n->opcode != OP_NEG && n->opcode != OP_MOD)
    return false;
  for (uint32_t k = 0; k < n->noperands; ++k)
    if (readsShape(n->operands[k])) return true;
  return false;
}

// What a loop's body is checked against: the grown slot, the counting loop's counter and bound
// (kNoGrownSlot for a loop of a condition), and the variables the body reads as numbers or
// stores into, which the room checks before each pass (RoomGuards).
struct BodyProof {
  uint32_t grown;
  uint32_t counter;
  uint32_t bound;
  RoomGuards* guards;
  // An inner loop's bounds may read the grown matrix's shape, which the room keeps.
  bool shapes = false;

  // Another variable the body needs to hold a number at each pass; false where there are too
  // many to check.
  bool guard(uint32_t slot, bool stored) const {
    if (slot == grown || slot == counter || slot == bound) return false;
    for (uint32_t k = 0; k < guards->count; ++k)
      if (guards->slot[k] == slot) {
        guards->stored[k] = guards->stored[k] || stored;
        return true;
      }
    if (guards->count == kRoomGuards) return false;
    guards->slot[guards->count] = slot;
    guards->stored[guards->count++] = stored;
    return true;
  }
};

// A real or integer number at each pass: a literal one, the loop's counter (stepped to a real
// number before each pass; no statement of the body stores into it), another variable, which
// the room checks holds a number before each pass, "$" of the target, + - * % of those, and
// the builtins of a number above called with one. Operators and those builtins on such
// operands run no code of the user's; a value that is no real or integer number (the square
// root of -1), kept in a variable, closes the rows before the next pass.
bool isNumber(const PcNode* n, const BodyProof& proof, bool inTarget) {
  n = ungrouped(n);
  switch (n->opcode) {
    case OP_LITERAL:
      return n->literal->l2type == L2_REAL_SCALAR || n->literal->l2type == L2_INT_SCALAR;
    case OP_VAR: case OP_COPY_VAR:  // the latter a variable read as a whole value
      return n->value == proof.counter || proof.guard(n->value, false);
    case OP_MAX_INDEX: case OP_MAX_INDEX_ROW: case OP_MAX_INDEX_COL:
      return inTarget && isLimitOf(n, proof.grown);
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_NEG: case OP_MOD:
      for (uint32_t k = 0; k < n->noperands; ++k)
        if (!isNumber(n->operands[k], proof, inTarget)) return false;
      return n->noperands > 0;
    case OP_BF_CALL:
      if (proof.shapes && isShapeCallOf(n, proof.grown)) return true;
      // A shape inside such a call is left to the general read of a bound.
      return builtinNamed(n, kRoomNumberBuiltins, kRoomNumberBuiltinCount) >= 0 &&
             isNumber(n->operands[0], BodyProof{proof.grown, proof.counter, proof.bound, proof.guards}, inTarget);
    default:
      return false;
  }
}

// An operand that runs no code of the user's and reads no element of the grown variable:
// literals, other variables, matrix literals of such operands, and numbers as above. A matrix
// literal of functions only makes a function value; of objects, it is refused.
bool readsNothingOf(const PcNode* n, const BodyProof& proof, bool inTarget) {
  n = ungrouped(n);
  switch (n->opcode) {
    case OP_LITERAL:
      return true;
    case OP_VAR: case OP_COPY_VAR:
      return n->value != proof.grown;
    case OP_MAT_ROWS: case OP_MAT_ROW:
      for (uint32_t k = 0; k < n->noperands; ++k)
        if (!readsNothingOf(n->operands[k], proof, inTarget)) return false;
      return n->noperands > 0;
    default:
      return isNumber(n, proof, inTarget);
  }
}

// A loop's test over numbers: comparisons of numbers, and && and || of such tests.
bool isTestOfNumbers(const PcNode* n, const BodyProof& proof) {
  n = ungrouped(n);
  if (isComparison(n->opcode))
    return n->noperands == 2 && isNumber(n->operands[0], proof, false) && isNumber(n->operands[1], proof, false);
  if (n->opcode == OP_AND || n->opcode == OP_OR)
    return n->noperands == 2 && isTestOfNumbers(n->operands[0], proof) && isTestOfNumbers(n->operands[1], proof);
  return false;
}

// A statement that keeps a variable's count beside the stores: v = e, v += e, v -= e or v *= e
// of a number e into a variable other than the grown one and the loop's own, of no domain
// (the room checks that before each pass, with v holding a number, so that the value it drops
// is a number too).
bool isCountKept(const PcNode* s, const BodyProof& proof) {
  switch (s->opcode) {
    case OP_ASGN:
      // The last two with a domain test, which a variable of no domain passes at once.
      if (s->fn != pcOprn[OP_ASGN] && s->fn != doVarAsgnScalarExpr && s->fn != doVarAsgnVar &&
          s->fn != doVarAsgnChkDomain && s->fn != doVarAsgnScalarExpr_D)
        return false;
      break;
    case OP_ADD_ASGN: case OP_SUB_ASGN: case OP_MUL_ASGN: {
      // Or its routines for a variable the parser saw hold real numbers, which take the general
      // route for anything else.
      static constexpr VariantOprn kOfVariable[] = {VR_addAsgn_DD, VR_subAsgn_DD, VR_mulAsgn_DD};
      static constexpr VariantOprn kOfLiteral[] = {VR_addAsgn_DS, VR_subAsgn_DS, VR_mulAsgn_DS};
      const uint32_t k = s->opcode - OP_ADD_ASGN;
      if (s->fn != pcOprn[s->opcode] && s->fn != pcVariantOprn[kOfVariable[k]] && s->fn != pcVariantOprn[kOfLiteral[k]])
        return false;
      break;
    }
    default:
      return false;
  }
  return s->noperands == 1 && proof.guard(s->value, true) && isNumber(s->operands[0], proof, false);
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

// A statement of a body that keeps room: a column or element store into the grown variable
// whose operands read nothing of it, or a count kept beside the stores.
bool keepsRoomIn(const PcNode* s, const BodyProof& proof) {
  const uint32_t target = columnStoreTarget(s);
  if (target == kNoGrownSlot) return isCountKept(s, proof);
  if (target != proof.grown) return false;
  const PcNode* indices = s->operands[0]->operands[1];
  return readsNothingOf(s->operands[1], proof, false) && readsNothingOf(indices->operands[0], proof, true) &&
         readsNothingOf(indices->operands[1], proof, true);
}

// A group of plain statements that leads to `next`.
bool isPlainGroupBefore(const PcNode* n, const PcNode* next) {
  return isCommandList(n->opcode) && n->fn == pcOprn[n->opcode] && n->next == next;
}

// ---- the element planes of the kinds that keep room ----

// A real, integer or byte matrix has one plane of elements, a complex one two (its parts); a
// multiprecision or big-integer matrix one of pointers to its numbers, each its own record.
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
    case L2_MPF: case L2_BIGINT:
      p.at[0] = static_cast<char*>(m->xdata);
      p.count = 1;
      p.size = sizeof(void*);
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
enum class RoomElem { kReal, kInt, kComplex, kByte, kMpf, kBigInt, kNone };

bool heldByPointer(RoomElem e) { return e == RoomElem::kMpf || e == RoomElem::kBigInt; }

RoomElem roomElemOf(unsigned kind) {
  switch (kind) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: return RoomElem::kReal;
    case L2_INT_SCALAR: case L2_INT_MATRIX: return RoomElem::kInt;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: return RoomElem::kComplex;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return RoomElem::kByte;
    case L2_MPF: return RoomElem::kMpf;
    case L2_BIGINT: return RoomElem::kBigInt;
    default: return RoomElem::kNone;
  }
}

// A number of a multiprecision or big-integer matrix: a new zero one (as growth makes them), one
// given back, and one copied into another as the general stores copy them.
void* newRoomNumber(RoomElem e) {
  if (e == RoomElem::kMpf) return allocMpf();
  BigInt* z = allocBigInt();  // pool records keep their last value
  mp_int_zero(z);
  return z;
}
void giveRoomNumber(RoomElem e, void* x) {
  if (e == RoomElem::kMpf) freeMpf(static_cast<Mpf*>(x));
  else freeBigInt(static_cast<BigInt*>(x));
}
void copyRoomNumber(RoomElem e, void* from, void* to) {
  if (e == RoomElem::kMpf) copyMpfTo(static_cast<Mpf*>(from), static_cast<Mpf*>(to));
  else mp_int_copy(static_cast<BigInt*>(from), static_cast<BigInt*>(to));
}
void* pointerAt(const char* at) {
  void* x;
  memcpy(&x, at, sizeof x);
  return x;
}

// A value that a room store takes into a matrix m, and how its elements go there, as the
// general stores put them without changing m's kind: a value of m's element kind as it is;
// real and integer numbers into real, integer, complex and byte matrices (a real number into
// an integer as dbl_to_int32 cuts it, into a complex one with a zero imaginary part, into a
// byte as dbl_to_byte cuts it; an integer into a byte by its low byte); into a multiprecision
// or big-integer matrix, numbers of its kind copied, real and integer ones converted to it
// first. A scalar gives one element for a whole column, and so do bytes of one into bytes and
// one number into numbers.
class RoomValue {
 public:
  RoomValue(Value* m, Value* v)
      : to_(roomElemOf(m->l2type)), from_(roomElemOf(v->l2type)), v_(v), len_(v->len) {
    const bool number = from_ == RoomElem::kReal || from_ == RoomElem::kInt;
    fits_ = from_ != RoomElem::kNone && (from_ == to_ || number);
    one_ = v->l2type == L2_REAL_SCALAR || v->l2type == L2_INT_SCALAR || v->l2type == L2_COMPLEX_SCALAR ||
           ((from_ == RoomElem::kByte || heldByPointer(from_)) && len_ == 1);
    if (fits_ && !heldByPointer(to_)) src_ = planesOf(v);
  }
  // Once the store is certain: the value in the kind of a matrix of numbers, converted as the
  // general store converts it, so that a value it refuses is refused with the same error before
  // anything changes.
  void settle() {
    if (!heldByPointer(to_) || converted_) return;
    converted_.emplace(v_, from_ == to_, to_ == RoomElem::kMpf ? convToMpf : convToBigInt);
    src_ = planesOf(converted_->get());
  }
  // A new element that no store names: zero (a new zero number for numbers).
  void putZero(char* at, size_t size) const {
    if (!heldByPointer(to_)) {
      memset(at, 0, size);
      return;
    }
    void* x = newRoomNumber(to_);
    memcpy(at, &x, sizeof x);
  }
  // Whether v fills a whole column of `rows` rows (one element per row, or one for all), and
  // whether it is one element for an element store.
  bool fillsColumn(uint32_t rows) const { return fits_ && (one_ || len_ == rows); }
  bool fillsElement() const { return fits_ && len_ == 1; }
  bool one() const { return one_; }
  // Element i of the value into plane `plane` of the matrix at `at`.
  void put(char* at, uint32_t plane, uint32_t i) const {
    switch (to_) {
      case RoomElem::kMpf: case RoomElem::kBigInt: {
        // A slot of the room is null until its column is made.
        void* x = pointerAt(at);
        if (!x) {
          x = newRoomNumber(to_);
          memcpy(at, &x, sizeof x);
        }
        copyRoomNumber(to_, pointerAt(src_.at[0] + size_t(i) * sizeof(void*)), x);
        break;
      }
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
  Value* v_;
  uint32_t len_;
  Planes src_;
  std::optional<ConvertedValue> converted_;
  bool fits_ = false;
  bool one_ = false;
};

// A matrix whose planes may hold room: a real, integer, complex, byte, multiprecision or
// big-integer matrix held by its variable alone, and a complex one's parts held by it alone.
bool mayKeepRoom(const Value* m) {
  if (isShared(m)) return false;
  if (m->l2type == L2_REAL_MATRIX || m->l2type == L2_INT_MATRIX || m->l2type == L2_BYTE_MATRIX ||
      m->l2type == L2_MPF || m->l2type == L2_BIGINT)
    return true;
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
    // Null pointers in the room: a slot takes a number when its column is made.
    case L2_MPF:
      r = allocEmptyMpfMat(1, total);
      break;
    case L2_BIGINT:
      r = allocEmptyBigIntMat(1, total);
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
  // Numbers held by pointer move: while they do, the new record counts none of its own, so
  // that the sweep freeing it frees none of the old record's.
  const bool numbers = heldByPointer(roomElemOf(m->l2type));
  if (numbers) r->len = 0;
  // Interrupted here, the new record is a temporary the sweep frees, and the variable still
  // holds the old one with its rows `from` apart.
  for (uint32_t k = 0; k < to.count; ++k)
    for (uint32_t i = 0; i < rows; ++i) {
      pollEvery(i);
      copyPolled(to.at[k] + size_t(i) * stride * to.size, old.at[k] + size_t(i) * from * old.size,
                 size_t(cols) * old.size);
    }
  if (numbers) {
    m->len = 0;  // the old record keeps none of its numbers, so freeing it frees none
    setShape(r, rows, cols);
  }
  *newStride = static_cast<uint32_t>(stride);
  return r;
}

// The numbers made into the slots of a new column before the shape takes it in: an error or an
// interrupt on the way gives them back and leaves the slots null, as the room keeps them.
class NewRoomColumn {
 public:
  NewRoomColumn(Value* m, uint32_t stride) : m_(m), stride_(stride), kind_(roomElemOf(m->l2type)) {}
  ~NewRoomColumn() {
    if (done_ || !heldByPointer(kind_)) return;
    char* base = static_cast<char*>(m_->xdata);
    for (uint32_t i = 0; i < m_->nrows; ++i) {
      char* at = base + (size_t(i) * stride_ + m_->ncols) * sizeof(void*);
      if (void* x = pointerAt(at)) giveRoomNumber(kind_, x);
      memset(at, 0, sizeof(void*));
    }
  }
  NewRoomColumn(const NewRoomColumn&) = delete;
  NewRoomColumn& operator=(const NewRoomColumn&) = delete;
  void done() { done_ = true; }

 private:
  Value* m_;
  uint32_t stride_;
  RoomElem kind_;
  bool done_ = false;
};

}  // namespace

uint32_t columnGrownSlot(PcNode* const* statements, uint32_t n, uint32_t counter, uint32_t bound,
                         const PcNode* condition, RoomGuards* guards) {
  RoomGuards unused;
  const BodyProof first{kNoGrownSlot, counter, bound, guards ? guards : &unused};
  first.guards->count = 0;
  uint32_t grown = kNoGrownSlot;
  for (uint32_t i = 0; i < n && grown == kNoGrownSlot; ++i) grown = columnStoreTarget(statements[i]);
  if (grown == kNoGrownSlot || grown == counter || grown == bound) return kNoGrownSlot;
  const BodyProof proof{grown, counter, bound, first.guards};
  if (condition && !isTestOfNumbers(condition, proof)) return kNoGrownSlot;
  for (uint32_t i = 0; i < n; ++i)
    if (!keepsRoomIn(statements[i], proof)) return kNoGrownSlot;
  return grown;
}

uint32_t nestedColumnGrownSlot(PcNode* body, const PcNode* outer, uint32_t counter, uint32_t bound,
                               const PcNode* condition, RoomGuards* guards, NestedRoomLoop* loop) {
  *loop = NestedRoomLoop{};
  PcNode* prep = body;
  if (isCommandList(body->opcode)) {
    loop->before = body;
    prep = body->next;
    if (!prep || !isPlainGroupBefore(body, prep)) return kNoGrownSlot;
  }
  // A loop of unit steps, or of steps its range gives.
  const bool stepped = prep->opcode == OP_PREP_FOR_1B;
  if ((prep->opcode != OP_PREP_FOR_1A && !stepped) || prep->fn != pcOprn[prep->opcode] || prep->noperands != 2)
    return kNoGrownSlot;
  const PcNode* range = prep->operands[1];
  PcNode* head = prep->next;
  if (range->opcode != (stepped ? OP_RANGE_STEP : OP_RANGE) || range->noperands != (stepped ? 3u : 2u) || !head ||
      head->opcode != (stepped ? OP_FOR_1B : OP_FOR_1A) || head->noperands != 2 || !head->next)
    return kNoGrownSlot;
  if (head->next != outer) {
    loop->after = head->next;
    if (!isPlainGroupBefore(loop->after, outer)) return kNoGrownSlot;
  }
  const PcNode* inner = head->operands[1];
  if (!isPlainGroupBefore(inner, head)) return kNoGrownSlot;
  // The inner body as a loop of its own; the outer counter is a variable it reads as a number.
  const uint32_t grown =
      columnGrownSlot(inner->operands, inner->noperands, head->value, head->operands[0]->value, nullptr, guards);
  if (grown == kNoGrownSlot || grown == counter || grown == bound) return kNoGrownSlot;
  // The outer test, the inner bounds and the statements around the inner loop, read at each
  // outer pass, with the same guards: the inner counter, read there, is a variable like any other.
  const BodyProof proof{grown, counter, bound, guards};
  if (condition && !isTestOfNumbers(condition, proof)) return kNoGrownSlot;
  const BodyProof bounds{grown, counter, bound, guards, true};
  for (uint32_t k = 0; k < range->noperands; ++k)
    if (!isNumber(range->operands[k], bounds, false)) return kNoGrownSlot;
  for (const PcNode* group : {loop->before, loop->after})
    for (uint32_t i = 0; group && i < group->noperands; ++i)
      if (!keepsRoomIn(group->operands[i], proof)) return kNoGrownSlot;
  loop->prep = prep;
  loop->head = head;
  return grown;
}

namespace {
// The nodes of a body from its start to `head` or `exit`: groups of plain statements, tests'
// jumps (loops of a condition inside included) and plain jumps. False where another node comes, a path ends, or there are too many.
struct BranchingBody {
  PcNode* nodes[kRoomLookNodes];
  size_t count = 0;
};
bool gatherBranchingBody(PcNode* body, const PcNode* head, const PcNode* exit, BranchingBody* b) {
  // Each node gathered adds at most two to the nodes to visit.
  PcNode* todo[2 * kRoomLookNodes + 1];
  size_t pending = 0;
  todo[pending++] = body;
  while (pending) {
    PcNode* n = todo[--pending];
    if (n == head || n == exit) continue;
    if (!n) return false;
    if (std::find(b->nodes, b->nodes + b->count, n) != b->nodes + b->count) continue;
    if (b->count == kRoomLookNodes) return false;
    b->nodes[b->count++] = n;
    if ((n->opcode == OP_TGOTO || n->opcode == OP_FGOTO) && n->noperands == 2) {
      todo[pending++] = n->operands[1];
    } else if (n->opcode == OP_UGOTO) {
      if (n->fn != pcOprn[OP_UGOTO]) return false;
    } else if (!isCommandList(n->opcode) || n->fn != pcOprn[n->opcode]) {
      return false;
    }
    todo[pending++] = n->next;
  }
  return true;
}
}  // namespace

bool isPlainTestJump(const PcNode* n) {
  if (n->fn == pcOprn[n->opcode]) return true;
  for (const auto& side : pcCompareJumps)
    for (const auto& row : side)
      for (PcOprn f : row)
        if (f && n->fn == f) return true;
  return false;
}

uint32_t branchingColumnGrownSlot(PcNode* body, const PcNode* head, const PcNode* exit, uint32_t counter,
                                  uint32_t bound, const PcNode* condition, RoomGuards* guards) {
  BranchingBody b;
  if (!gatherBranchingBody(body, head, exit, &b)) return kNoGrownSlot;
  const PcNode* const* nodes = b.nodes;
  const size_t count = b.count;
  guards->count = 0;
  uint32_t grown = kNoGrownSlot;
  for (const PcNode* n : std::span(nodes, count))
    for (uint32_t i = 0; isCommandList(n->opcode) && i < n->noperands && grown == kNoGrownSlot; ++i)
      grown = columnStoreTarget(n->operands[i]);
  if (grown == kNoGrownSlot || grown == counter || grown == bound) return kNoGrownSlot;
  const BodyProof proof{grown, counter, bound, guards};
  if (condition && !isTestOfNumbers(condition, proof)) return kNoGrownSlot;
  for (const PcNode* n : std::span(nodes, count)) {
    if (isCommandList(n->opcode)) {
      for (uint32_t i = 0; i < n->noperands; ++i)
        if (!keepsRoomIn(n->operands[i], proof)) return kNoGrownSlot;
    } else if (n->opcode != OP_UGOTO && !isTestOfNumbers(n->operands[0], proof)) {
      return kNoGrownSlot;
    }
  }
  return grown;
}

namespace {
bool readRealRoomBound(const Value* m, const PcNode* b, double* x);

// A bound of an inner loop that nestedColumnGrownSlot accepted, as a number: one that reads no
// shape, where it lies; the shape of the grown matrix m while the name still holds the builtin
// that reads it (of a kind whose shape it reads as it stands); + - * of those and of real
// numbers, in doubles as the general arithmetic of real numbers gives them. False for anything
// else.
bool readRoomBound(const Value* m, const PcNode* b, double* x) {
  b = ungrouped(b);
  if (!readsShape(b)) return evalScalarOperand(b, x);
  switch (b->opcode) {
    case OP_BF_CALL: {
      const int measure = shapeMeasureOf(calledBuiltin(b));
      if (measure < 0 || roomElemOf(m->l2type) == RoomElem::kNone || m->l2type == L2_REAL_SCALAR ||
          m->l2type == L2_INT_SCALAR || m->l2type == L2_COMPLEX_SCALAR)
        return false;
      *x = measure == 1 ? m->nrows : m->ncols;
      return true;
    }
    case OP_ADD: case OP_SUB: case OP_MUL: {
      double a, c;
      if (b->noperands != 2 || !readRealRoomBound(m, b->operands[0], &a) || !readRealRoomBound(m, b->operands[1], &c))
        return false;
      *x = b->opcode == OP_ADD ? a + c : b->opcode == OP_SUB ? a - c : a * c;
      return true;
    }
    case OP_NEG:
      if (b->noperands != 1 || !readRealRoomBound(m, b->operands[0], x)) return false;
      *x = -*x;
      return true;
    default:
      return false;
  }
}

// An operand of arithmetic on a shape: a real number, a shape, or arithmetic of those (an
// integer would make the sum an integer, which the general route gives).
bool readRealRoomBound(const Value* m, const PcNode* b, double* x) {
  b = ungrouped(b);
  if (readsShape(b)) return readRoomBound(m, b, x);
  const Value* v = nullptr;
  if (b->opcode == OP_LITERAL) v = b->literal;
  else if (b->opcode == OP_VAR || b->opcode == OP_COPY_VAR) v = getVarMat(b->value);
  if (!v || v->l2type != L2_REAL_SCALAR) return false;
  *x = v->rdata[0];
  return true;
}
}  // namespace

bool ColumnRoom::readBounds(const PcNode* range, double* bounds) const {
  for (uint32_t k = 0; k < range->noperands; ++k)
    if (!readRoomBound(var_->value, range->operands[k], &bounds[k]) || vIsInf(bounds[k])) return false;
  return true;
}

bool ColumnRoom::take(Value* v, Value* rows, Value* cols, int row, int column) {
  if (off_ || held_) return false;
  Value* m = var_->value;
  if (var_->domain || cols->len != 1 || m->nrows < 2 || !mayKeepRoom(m) || (stride_ && m != room_))
    return false;
  const bool wholeColumn = rows->l2type == L2_RNG0;
  RoomValue value(m, v);
  if (wholeColumn ? !value.fillsColumn(m->nrows)
                  : !value.fillsElement() || rows->len != 1 || row < 1 || static_cast<uint32_t>(row) > m->nrows)
    return false;
  if (!wholeColumn && stride_ && column >= 1 && static_cast<uint32_t>(column) <= m->ncols) {
    // An element of a column the loop has: where it lies now.
    value.settle();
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
  value.settle();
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
  NewRoomColumn made(m, stride_);
  for (uint32_t k = 0; k < to.count; ++k)
    for (uint32_t i = 0; i < m->nrows; ++i) {
      pollEvery(i);
      char* at = to.at[k] + (size_t(i) * stride_ + m->ncols) * size;
      if (!one) value.put(at, k, i);
      else if (wholeColumn || i == static_cast<uint32_t>(row - 1)) value.put(at, k, 0);
      else value.putZero(at, size);
    }
  made.done();
  setShape(m, m->nrows, m->ncols + 1);
  return true;
}

void ColumnRoom::beforePass() {
  if (off_) return;
  held_ = false;
  for (uint32_t k = 0; k < guards_.count; ++k) {
    const Variable* v = getVar(guards_.slot[k]);
    const unsigned kind = v->value->l2type;
    if ((kind != L2_REAL_SCALAR && kind != L2_INT_SCALAR) || (guards_.stored[k] && v->domain)) {
      // Rows apart close for good; before they part, the pass makes no room, and the next
      // asks again (a variable the body gives its first value).
      if (stride_) {
        close();
        off_ = true;
      } else {
        held_ = true;
      }
      return;
    }
  }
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
  // Pointers to numbers left behind the rows would be a second hold on them: the slots past the
  // value are null, as a new record's are.
  if (heldByPointer(roomElemOf(m->l2type)))
    memset(p.at[0] + size_t(m->len) * p.size, 0, (size_t(m->nrows) * stride - m->len) * p.size);
}
