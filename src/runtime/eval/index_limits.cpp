// Lengths and last indices: # of a list, and what $ stands for in the brackets of a reference.
#include "runtime/eval/index_limits.h"
#include "runtime/eval/opnodes.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/kinds.h"

namespace {

// The plain numbers, the structured, band, sparse and factor-holding forms of a real matrix
// (the user sees only the real matrix), complex values, and big-integer and multiprecision
// matrices, which their brackets index by position as well.
bool isIndexedByPosition(const Value* m) { return m->l2type <= L2_PROCESSED || isComplex(m) || isBigKind(m); }

Value* countOf(double n, Value* v) {
  Value* r = newRealScalarMat(n);
  releaseMat(v);
  return r;
}

// The length of a list; a value that is no list counts as one entry, null as none.
Value* listLength(PcNode* node) {
  Value* v = evalCub(node, 0);
  if (isList(v)) return countOf(v->len, v);
  Value* r = v->l2type == L2_NULL ? theFalseMat() : theTrueMat();
  releaseMat(v);
  return r;
}

enum class Measure { Len, Rows, Cols };

// The last index "$" stands for in a matrix reference: the value's length, row count or
// column count; null has none, and the kinds that are not indexed this way are refused.
Value* lastIndex(PcNode* node, Measure m) {
  Value* v = evalCub(node, 0);
  if (v->l2type == L2_NULL) return theFalseMat();
  bool measured = isIndexedByPosition(v) || (m == Measure::Len && v->l2type == L2_STRING);
  if (!measured) error_index(node, v, 0);
  return countOf(m == Measure::Len ? v->len : m == Measure::Rows ? v->nrows : v->ncols, v);
}

// As the diagonal references themselves: square values of the kinds above, ranges excepted.
bool hasDiagonalOffsets(const Value* v) {
  return isIndexedByPosition(v) && v->l2type != L2_RANGE && v->nrows == v->ncols;
}

}  // namespace

Value* getListLength(PcNode* node) { return listLength(node); }
Value* getMaxLIndex(PcNode* node) { return listLength(node); }
Value* getMaxMIndex(PcNode* node) { return lastIndex(node, Measure::Len); }
Value* getMaxMIndexRow(PcNode* node) { return lastIndex(node, Measure::Rows); }
Value* getMaxMIndexCol(PcNode* node) { return lastIndex(node, Measure::Cols); }

Value* getMaxMIndexDiag(PcNode* node) {
  Value* v = evalCub(node, 0);
  if (!hasDiagonalOffsets(v)) error_index(node, v, 0);
  return countOf(static_cast<double>(v->nrows) - 1, v);
}
