// Indexed-assignment statements: x[i] = v, x[i, j] = v, x[i; j] = v, x[\] = v and L#i = v.
#include "runtime/assign/idxstmt.h"
#include "runtime/assign/column_room.h"
#include "runtime/assign/growth.h"
#include "runtime/assign/lvalue.h"
#include "runtime/assign/store_family.h"
#include "runtime/assign/store_linear.h"
#include "runtime/assign/store_grid.h"
#include "runtime/assign/store_paired.h"
#include "runtime/eval/index_eval.h"
#include "runtime/eval/opnodes.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/eval/small_reals.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/variables.h"
#include "runtime/frames/errors.h"
#include "frontend/tree.h"
#include "kernels/linalg/band.h"
#include "kernels/linalg/sparse_store.h"
#include "platform/imath.h"
#include "values/bigint.h"
#include "values/convert.h"
#include "values/kinds.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/payload.h"

namespace {

// An index of an assignment target: evaluated, held while later evaluations run and checked
// for positions of at least 1; the whole-dimension marker is resolved against the size of the
// target's dimension once the target is read.
class TargetIndex {
 public:
  explicit TargetIndex(PcNode* n) : raw_(n->fn(n)) { index = asgnIndxMat(raw_.get(), &max, n); }
  TargetIndex(const TargetIndex&) = delete;
  TargetIndex& operator=(const TargetIndex&) = delete;
  void resolve(uint32_t size) {
    if (index->l2type == L2_RNG0) index = wholeDimIndex(size, &max);
  }
  void done() {
    if (index != raw_.get()) releaseMat(index);
    raw_.drop();
  }
  int max = 0;
  Value* index = nullptr;

 private:
  HeldValue raw_;
};

// The end of every indexed assignment: the value's hold ends, then the change is committed;
// the statement's result is the target as it now stands.
Value* finishAssignment(HeldValue& value, LvalueChange& change, PcNode* node) {
  value.drop();
  change.commit(node);
  return *change.slot;
}

// ---- diagonals ----

// The diagonal of an n x n element store: element i at offset i * (n + 1), receiving the one
// element of the value, or its element i.
template <class T, class Get>
void writeDiagonal(T* d, uint32_t n, bool broadcast, Get get) {
  for (uint32_t i = 0; i < n; ++i) d[size_t(i) * (n + 1)] = get(broadcast ? 0 : i);
}



// Real and integer targets: E the target's element type; keep says the value already has it.
template <class E>
void writeElemDiagonal(typename E::T* d, uint32_t n, Value* v, bool keep) {
  ConvertedValue c(v, keep, E::convert);
  const typename E::T* x = E::data(c.get());
  writeDiagonal(d, n, v->len == 1, [&](uint32_t i) { return x[i]; });
}

void writeRealDiagonal(double* d, uint32_t n, Value* v) {
  writeElemDiagonal<idxasgn::RealElems>(d, n, v, isRealKind(v));
}

// Byte and binary targets take each element's low 8 bits; reals, ranges and strings go through
// the byte conversion.
void writeByteDiagonal(uint8_t* d, uint32_t n, Value* v) {
  bool broadcast = v->len == 1;
  if (isIntKind(v)) {
    const int32_t* x = intData(v);
    writeDiagonal(d, n, broadcast, [&](uint32_t i) { return static_cast<uint8_t>(x[i]); });
    return;
  }
  ConvertedValue c(v, v->l2type == L2_BYTE_MATRIX || v->l2type == L2_BINARY_MATRIX, convToByteMat);
  const uint8_t* x = byteData(c.get());
  writeDiagonal(d, n, broadcast, [&](uint32_t i) { return x[i]; });
}

void writeBandDiagonal(Value* t, Value* v) {
  BandDescriptor* b = static_cast<BandDescriptor*>(t->xdata);
  if (b->lower > 0 || b->upper < 0) return;  // the band holds no main diagonal
  uint32_t n = t->ncols;
  ConvertedValue c(v, isRealKind(v), convToDb);
  const double* x = c.get()->rdata;
  double* row = t->rdata + size_t(b->upper) * n;
  for (uint32_t j = 0; j < n; ++j) row[j] = x[v->len == 1 ? 0 : j];
  bandReleaseFactor(t);
}

// Each store goes through the entry setter, which drops zeros and the held factor.
void writeSparseDiagonal(Value* t, Value* v) {
  ConvertedValue c(v, isRealKind(v), convToDb);
  if (v->len == 1) spm_diag_assign_s(t, c.get()->rdata[0], 0);
  else spm_diag_assign_m(t, c.get()->rdata, 0);
}

template <class E, void (*Copy)(E*, E*)>
void writeNumberDiagonal(Value* t, uint32_t n, Value* v, unsigned kind, Value* (*convert)(Value*)) {
  ConvertedValue c(v, v->l2type == kind, convert);
  E** from = static_cast<E**>(c.get()->xdata);
  E** to = static_cast<E**>(t->xdata);
  for (uint32_t i = 0; i < n; ++i) Copy(from[v->len == 1 ? 0 : i], to[size_t(i) * (n + 1)]);
}

void writeComplexDiagonal(Value* t, uint32_t n, Value* v) {
  ConvertedValue c(v, isComplex(v), convToCM);
  bool broadcast = v->len == 1;
  const double* re = compParts(c.get())->re->rdata;
  const double* im = compParts(c.get())->im->rdata;
  writeDiagonal(compParts(t)->re->rdata, n, broadcast, [&](uint32_t i) { return re[i]; });
  writeDiagonal(compParts(t)->im->rdata, n, broadcast, [&](uint32_t i) { return im[i]; });
}

void assignDiagonal(Value** slot, Value* t, Value* v, PcNode* node) {
  uint32_t n = t->nrows;
  if (isComplex(v) && !isComplex(t)) t = replaceInSlot(slot, t, convToCM(t));
  if (t->l2type == L2_RANGE) t = replaceInSlot(slot, t, convToDb(t));
  switch (t->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      writeElemDiagonal<idxasgn::IntElems>(intData(t), n, v, isIntKind(v));
      break;
    case L2_REAL_MATRIX: case L2_REAL_SCALAR:
      writeRealDiagonal(t->rdata, n, v);
      break;
    case L2_UPPER: case L2_LOWER: case L2_SYMM:
      writeRealDiagonal(t->rdata, n, v);
      reset_pm(t);  // a factorization of the old diagonal would solve the wrong system
      break;
    case L2_PROCESSED:
      writeRealDiagonal(t->rdata, n, v);
      makePlainReal(t);
      break;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      writeByteDiagonal(byteData(t), n, v);
      break;
    case L2_BAND:
      writeBandDiagonal(t, v);
      break;
    case L2_BIGINT:
      writeNumberDiagonal<BigInt, copyBigIntElement>(t, n, v, L2_BIGINT, convToBigInt);
      break;
    case L2_MPF:
      writeNumberDiagonal<Mpf, copyMpfElement>(t, n, v, L2_MPF, convToMpf);
      break;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      writeComplexDiagonal(t, n, v);
      break;
    case L2_SPARSE:
      writeSparseDiagonal(t, v);
      break;
    default:
      error_undef_opr(node, t, OP_DIAG_ASGN);
  }
}

// ---- list entries ----

void storeEntry(Value** entries, uint32_t p, Value* v) {
  Value* old = entries[p];
  entries[p] = linkMat(v);
  ucReleaseMat(old);
}

void assignEntries(Value* list, Value* index, int max, Value* v, PcNode* listNode) {
  Value** entries = listData(list);
  if (index->len == 1) {
    storeEntry(entries, static_cast<uint32_t>(max - 1), v);
    return;
  }
  if (v->l2type != L2_LIST && v->l2type != L2_VLIST) {
    forEachPosition(index, [&](uint32_t, uint32_t p) { storeEntry(entries, p, v); });
    return;
  }
  if (v->len != index->len) error_list_asgn_nomatch(listNode, list, index, v);
  Value** items = listData(v);
  forEachPosition(index, [&](uint32_t k, uint32_t p) { storeEntry(entries, p, items[k]); });
}

}  // namespace

// The value and the indices are evaluated first and held by a link; only then is the target's
// slot resolved and made unshared. An evaluation that replaces or frees the target (an
// assignment inside an index, a function that writes a global) has thus run before the target
// is read, and a value or index that is the target record itself makes it shared, so the change
// goes to a private copy while the kernel reads the old record.

namespace {
// x[i] = e and x[i, j] = e, where x is a variable without a domain holding a real matrix of its
// own, e reads as a double and the indices name a position inside: the element is written in
// place. Growth, other kinds, a shared matrix or a domain take the general route, which then
// evaluates everything itself (reading as doubles has no effects, and raises nothing).
Value* storedRealElement(PcNode* node, bool twoIndices) {
  PcNode* target = node->operands[0];
  PcNode* object = target->operands[0];
  if (object->opcode != OP_VAR) return nullptr;
  Variable* var = getVar(object->value);
  Value* t = var->value;
  double x;
  size_t k;
  if (t->l2type != L2_REAL_MATRIX || var->domain || isShared(t) ||
      !evalScalarOperand(node->operands[1], &x) ||
      !realElementPosition(target->operands[1], twoIndices, t, &k))
    return nullptr;
  t->rdata[k] = x;
  return t;
}
}  // namespace

Value* doRefAsgn(PcNode* node) {
  if (Value* t = storedRealElement(node, false)) return t;
  PcNode* target = node->operands[0];
  HeldValue value(evalCub(node, 1));
  TargetIndex idx(target->operands[1]);
  LvalueChange change(target->operands[0]);
  Value* t = *change.slot;
  Value* v = value.get();
  idx.resolve(t->len);
  if (idx.max > 0)
    refAsgnFun[oprCell(t, v)](t, idx.index, static_cast<uint32_t>(idx.max), v,
                                          change.slot, node);
  idx.done();
  return finishAssignment(value, change, node);
}

namespace {

// Two-index and paired statements differ only in their kernel table. A column store of a loop
// that keeps room (runtime/assign/column_room.h) is offered the evaluated value and indices
// first; what it declines is stored here, its rows adjacent again.
template <class Kernel>
Value* rowColumnAssignment(PcNode* node, const Kernel* table, ColumnRoom* room = nullptr) {
  PcNode* target = node->operands[0];
  PcNode* indices = target->operands[1];
  HeldValue value(evalCub(node, 1));
  TargetIndex rows(indices->operands[0]);
  TargetIndex cols(indices->operands[1]);
  if (room) {
    if (room->take(value.get(), rows.index, cols.index, rows.max, cols.max)) {
      cols.done();
      rows.done();
      value.drop();
      return nullptr;
    }
    room->giveUp();
  }
  LvalueChange change(target->operands[0]);
  Value* t = *change.slot;
  Value* v = value.get();
  rows.resolve(t->nrows);
  cols.resolve(t->ncols);
  if (rows.max > 0 && cols.max > 0)
    table[oprCell(t, v)](t, rows.index, cols.index, static_cast<uint32_t>(rows.max),
                                     static_cast<uint32_t>(cols.max), v, change.slot, node);
  cols.done();
  rows.done();
  return finishAssignment(value, change, node);
}

}  // namespace

Value* doRef2Asgn(PcNode* node) {
  if (Value* t = storedRealElement(node, true)) return t;
  return rowColumnAssignment(node, ref2AsgnFun);
}

void storeColumnWithRoom(PcNode* node, ColumnRoom& room) {
  // A real element inside the value keeps its quicker route while the rows lie adjacent.
  if (!room.keeping() && storedRealElement(node, true)) return;
  rowColumnAssignment(node, ref2AsgnFun, &room);
}

Value* doRefMAsgn(PcNode* node) { return rowColumnAssignment(node, refMAsgnFun); }

Value* doDiagAsgn(PcNode* node) {
  PcNode* target = node->operands[0];
  HeldValue value(evalCub(node, 1));
  LvalueChange change(target->operands[0]);
  Value* t = *change.slot;
  Value* v = value.get();
  if (t->l2type > L2_COMPLEX_MATRIX) error_undef_opr(node, t, OP_DIAG_ASGN);
  if (t->nrows != t->ncols) error_mat_no_square(target, t, 0);
  if (v->l2type > L2_COMPLEX_MATRIX) error_undef_opr2(node, t, v, 0);
  if (v->len != 1 && v->len != t->nrows) error_size_nomatch(node, t, v, 0);
  assignDiagonal(change.slot, t, v, node);
  return finishAssignment(value, change, node);
}

namespace {
// L#k = e of a list variable of no domain, k a whole position inside it, and e arithmetic over
// small real values (eval/small_reals.h) of the shape of the item there: where the list and the
// item are each held by one holder alone, the item takes the elements where it lies (a shared
// list is copied and a shared item replaced by the general store). The list, as the general
// store leaves it; null, with nothing changed, for anything else.
Value* storeSmallRealItem(PcNode* node) {
  PcNode* target = node->operands[0];
  const PcNode* rhs = node->operands[1];
  if (!maySmallRealStatement(node, rhs) || target->operands[0]->opcode != OP_VAR || frameState().g_doublesOff)
    return nullptr;
  const Value* list;
  Value* const* at = variableListItem(target, &list);
  SmallReal r;
  if (!at || isShared(list) || getVar(target->operands[0]->value)->domain) return nullptr;
  Value* item = *at;
  if (!evalSmallRealItem(node, rhs, &r, item)) return nullptr;
  // Written where the item lies already, or stored there.
  if (r.x != item->rdata && !storeSmallRealInto(item, r)) return nullptr;
  return const_cast<Value*>(list);
}
}  // namespace

Value* doListAsgn(PcNode* node) {
  if (Value* list = storeSmallRealItem(node)) return list;
  PcNode* target = node->operands[0];
  PcNode* indexNode = target->operands[1];
  HeldValue value(evalCub(node, 1));
  HeldValue raw(indexNode->fn(indexNode));
  LvalueChange change(target->operands[0]);
  Value* t = *change.slot;
  Value* v = value.get();
  int max = 0;
  Value* index;
  if (t->l2type == L2_LIST) {
    // A list keeps its length here.
    index = chkIndxMat(raw.get(), t->len, &max, indexNode);
  } else if (t->l2type == L2_VLIST) {
    index = raw.get()->l2type == L2_RNG0 ? wholeDimIndex(t->len, &max)
                                         : asgnIndxMat(raw.get(), &max, indexNode);
    if (static_cast<uint32_t>(max) > t->len) t = vlGetNewLen(change.slot, t, static_cast<uint32_t>(max));
  } else {
    error_list_asgn_index_nolist(node, t);
  }
  if (max > 0) assignEntries(t, index, max, v, target->operands[0]);
  if (index != raw.get()) releaseMat(index);
  raw.drop();
  return finishAssignment(value, change, node);
}
