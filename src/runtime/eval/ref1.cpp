// One-index reference A[i] of numeric, string, set, hash, builtin, function and object values.
#include "runtime/eval/ref1.h"
#include "core/polled_copy.h"
#include <cmath>
#include "kernels/elements/strided_copy.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/eval/index_eval.h"
#include "runtime/eval/objindex.h"
#include "runtime/eval/ref2.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/variables.h"
#include "frontend/tree.h"
#include "values/extract.h"
#include "values/hash.h"
#include "values/pools.h"
#include "values/vector.h"

Value* elementValue(Value* a, size_t p) {
  switch (a->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      return newIntScalarMat(intData(a)[p]);
    case L2_RANGE:
      return newRealScalarMat(static_cast<double>(rangeEntry(a, p)));
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED:
      return newRealScalarMat(a->rdata[p]);
    case L2_BYTE_MATRIX:
      return newByteScalarMat(byteData(a)[p]);
    case L2_BINARY_MATRIX:
      return newBinaryScalarMat(byteData(a)[p]);
    case L2_BAND: case L2_SPARSE:
      return newRealScalarMat(mat_entry_fun[a->l2type](a, p));
    case L2_BIGINT: {
      Value* r = allocBigIntMat(1, 1);
      mp_int_copy(static_cast<BigInt**>(a->xdata)[p], static_cast<BigInt**>(r->xdata)[0]);
      return r;
    }
    case L2_MPF: {
      Value* r = allocMpfMat(1, 1);
      copyMpfTo(static_cast<Mpf**>(a->xdata)[p], static_cast<Mpf**>(r->xdata)[0]);
      return r;
    }
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return newCompScalarMat(compParts(a)->re->rdata[p], compParts(a)->im->rdata[p]);
    default: {  // a string
      if (!frameState().g_doublesOff) return theCharMat(strData(a)[p]);
      Value* r = newStrMat(2);
      strData(r)[0] = strData(a)[p];
      return r;
    }
  }
}

namespace {

// Shape of a one-index result of n > 1 elements: the index's shape, except that a vector index
// follows the indexed value when that is a row or a column.
void shapeOfResult(Value* a, Value* index, uint32_t n, uint32_t* rows, uint32_t* cols) {
  bool vectorIndex = index->nrows == 1 || index->ncols == 1;
  if (vectorIndex && a->nrows == 1) {
    *rows = 1;
    *cols = n;
  } else if (vectorIndex && a->ncols == 1) {
    *rows = n;
    *cols = 1;
  } else {
    *rows = index->nrows;
    *cols = index->ncols;
  }
}

Value* gatherByIndex(Value* a, Value* index, int max) {
  uint32_t n = index->len;
  if (n == 1) return elementValue(a, static_cast<size_t>(max) - 1);
  uint32_t rows, cols;
  // Band and sparse values give a column whatever the shapes.
  if (a->l2type == L2_BAND || a->l2type == L2_SPARSE) {
    rows = n;
    cols = 1;
  } else {
    shapeOfResult(a, index, n, &rows, &cols);
  }
  // A slice of a real matrix, x[a:s:b] of whole a and s: its positions, checked at both ends,
  // are a stride through the elements, copied as such rather than one visit each.
  int64_t first, step;
  if (isDenseReal(a) && index->l2type == L2_RANGE && wholeRangeSteps(index, &first, &step)) {
    Value* r = allocRealMat(n, rows, cols);
    copyStrided(r->rdata, a->rdata + first, step, n);
    return r;
  }
  // A run of consecutive characters, s[a:b], is one copy.
  if (a->l2type == L2_STRING && index->l2type == L2_RANGE && wholeRangeSteps(index, &first, &step) &&
      step == 1) {
    if (n == UINT32_MAX) allocFailed(uint64_t(n) + 1);
    Value* r = newStrMat(n + 1);
    copyPolled(strData(r), strData(a) + first, n);
    return r;
  }
  return gatherElements(a, rows, cols, n, [&](auto&& put) { forEachPosition(index, put); });
}

// The position that a set or table index names: an integer scalar, a whole real scalar, or a
// one-element byte, binary, big-integer or whole multiprecision value, in 1..count.
uint32_t orderedPosition(Value* iv, uint32_t count, PcNode* node) {
  int p = 0;
  if (!extract_integer(iv, &p)) error_index(node, iv, 0);
  if (p < 1 || static_cast<uint32_t>(p) > count) error_index_bound(node, iv, p, static_cast<int>(count));
  return static_cast<uint32_t>(p - 1);
}

Value* setMember(HeldValue& held, PcNode* node) {
  Value* a = held.get();
  PcNode* indexNode = node->operands[1];
  Value* iv = indexNode->fn(indexNode);
  Xset* set = xsetOf(a);
  Value* member = entryKey(hashEntryAt(set, orderedPosition(iv, hashEntryCount(set), node)));
  releaseMat(iv);
  // Detached from a temporary set before the set goes, then handed on as the set held it.
  linkMat(member);
  held.drop();
  return unlinkAsResult(member);
}

Value* hashEntryPair(HeldValue& held, PcNode* node) {
  Value* a = held.get();
  PcNode* indexNode = node->operands[1];
  Value* iv = indexNode->fn(indexNode);
  HashTable* table = hashTableOf(a);
  HashNode* entry = hashEntryAt(table, orderedPosition(iv, hashEntryCount(table), node));
  Value* pair = makeBiMatVec(entryKey(entry), entryValue(entry));
  releaseMat(iv);
  held.drop();
  return pair;
}

bool servedByFastRef(unsigned kind) {
  switch (kind) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: case L2_REAL_MATRIX: case L2_REAL_SCALAR:
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED: case L2_BIGINT: case L2_MPF:
    case L2_STRING:
      return true;
    default:
      return false;
  }
}

}  // namespace

Value* getMatRef(PcNode* node) {
  // The variable's kind picks the one quick read that can give its element.
  const PcNode* object = node->operands[0];
  if (object->opcode == OP_VAR && getVarMat(object->value)->l2type == L2_STRING) {
    if (Value* c = readCharElement(node)) return c;
  } else {
    double x;
    if (readRealElement(node, &x)) return newRealScalarMat(x);
  }
  PcNode* valueNode = node->operands[0];
  Value* a = valueNode->fn(valueNode);
  // The index expression may replace or release the value where it is held.
  HeldValue held(a);
  if (isGatherKind(a->l2type)) {
    int max = 0;
    Value* index = chkEvalIndxMat(node->operands[1], a->len, &max);
    Value* r = max == 0 ? theEmptyMat() : gatherByIndex(a, index, max);
    held.drop();
    releaseMat(index);
    return r;
  }
  switch (a->l2type) {
    case L2_FINITE_SET:
      return setMember(held, node);
    case L2_HASH:
      return hashEntryPair(held, node);
    case L2_BFUNC:
      // A builtin of one parameter spawns a copy configured by the index; the builtin value
      // itself is left to the temporary sweep.
      if (bfOf(a)->nparams == 1 && bfOf(a)->maintainer) return spawnBuiltin(a, &node->operands[1], 1, node);
      error_undef_opr(node, a, OP_REF);
    case L2_UFUNC: {
      // A function of one parameter is re-made with the index as its value.
      FuncRec* f = static_cast<FuncRec*>(a->xdata);
      if (f->nparams != 1 || !f->params) error_undef_opr(node, a, OP_REF);
      Value* r = remakeUf(a, &node->operands[1], 1, node);
      held.drop();
      return r;
    }
    case L2_OBJECT:
      // The object is left to the temporary sweep: the member may answer with it.
      return objectIndexRef(a, node);
    default:
      // Lists are read with L#i.
      error_undef_opr(node, a, OP_REF);
  }
}

Value* getMatRef_v_vrs(PcNode* node) {
  Value* a = getVarMat(node->operands[0]->value);
  Value* iv = fastIndexValue(node->operands[1]);
  if (!servedByFastRef(a->l2type) || iv->l2type != L2_REAL_SCALAR) return getMatRef(node);
  double x = iv->rdata[0];
  // Positions are truncated toward zero, as on the general path.
  if (!(x >= 1.0 && x < static_cast<double>(a->len) + 1.0))
    error_index_bound(node, iv, std::trunc(x), static_cast<int>(a->len));
  size_t p = static_cast<size_t>(x) - 1;
  // A character of a string, the commonest read of a text loop, is its singleton.
  if (a->l2type == L2_STRING && !frameState().g_doublesOff) return theCharMat(strData(a)[p]);
  return elementValue(a, p);
}
