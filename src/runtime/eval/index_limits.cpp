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
bool isIndexedByPosition(const Matrix* m) { return m->l2type <= L2_PROCESSED || isComplex(m) || isBigKind(m); }

Matrix* countOf(double n, Matrix* v) {
  Matrix* r = newRealScalarMat(n);
  releaseMat(v);
  return r;
}

// The length of a list; a value that is no list counts as one entry, null as none.
Matrix* listLength(PcNode* node) {
  Matrix* v = evalCub(node, 0);
  if (isList(v)) return countOf(v->len, v);
  Matrix* r = v->l2type == L2_NULL ? theFalseMat() : theTrueMat();
  releaseMat(v);
  return r;
}

enum class Measure { Len, Rows, Cols };

// The last index "$" stands for in a matrix reference: the value's length, row count or
// column count; null has none, and the kinds that are not indexed this way are refused.
Matrix* lastIndex(PcNode* node, Measure m) {
  Matrix* v = evalCub(node, 0);
  if (v->l2type == L2_NULL) return theFalseMat();
  bool measured = isIndexedByPosition(v) || (m == Measure::Len && v->l2type == L2_STRING);
  if (!measured) error_index(node, v, 0);
  return countOf(m == Measure::Len ? v->len : m == Measure::Rows ? v->nrows : v->ncols, v);
}

// As the diagonal references themselves: square values of the kinds above, ranges excepted.
bool hasDiagonalOffsets(const Matrix* v) {
  return isIndexedByPosition(v) && v->l2type != L2_RANGE && v->nrows == v->ncols;
}

}  // namespace

Matrix* getListLength(PcNode* node) { return listLength(node); }
Matrix* getMaxLIndex(PcNode* node) { return listLength(node); }
Matrix* getMaxMIndex(PcNode* node) { return lastIndex(node, Measure::Len); }
Matrix* getMaxMIndexRow(PcNode* node) { return lastIndex(node, Measure::Rows); }
Matrix* getMaxMIndexCol(PcNode* node) { return lastIndex(node, Measure::Cols); }

Matrix* getMaxMIndexDiag(PcNode* node) {
  Matrix* v = evalCub(node, 0);
  if (!hasDiagonalOffsets(v)) error_index(node, v, 0);
  return countOf(static_cast<double>(v->nrows) - 1, v);
}
