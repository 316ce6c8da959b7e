// Lengths and last indices (# and $), membership and subset operators.
#include "runtime/eval/index_limits.h"
#include "runtime/arith/class_tables.h"
#include "runtime/eval/conditions.h"
#include "runtime/eval/opnodes.h"
#include "runtime/frames/errors.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/setmember.h"

namespace {

Matrix* truth(int t) { return t ? theTrueMat() : theFalseMat(); }

// The plain numbers, the structured, band, sparse and factor-holding forms of a real matrix
// (the user sees only the real matrix), and complex values.
bool isIndexedByPosition(const Matrix* m) { return m->l2type <= L2_PROCESSED || isComplex(m); }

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

// The numeric kinds whose product with x is tried only when the sizes fit.
bool isProductNumeric(const Matrix* m) { return m->l2type <= L2_SPARSE || isComplex(m); }

// S's membership by the product S * x, for the kinds of S that define no membership of their
// own (numbers, strings, lists, hash tables, conditional classes ...).
int memberByProduct(Matrix* x, Matrix* s, PcNode* node) {
  if (isProductNumeric(s) && isProductNumeric(x) && s->ncols != x->nrows) return 0;
  Matrix* p = getMatProduct(s, x, node);
  int t = getMatLogVal(p);
  releaseOperands(p, x, s);
  releaseMat(p);
  return t;
}

template <int (*Test)(Matrix*, Matrix*, PcNode*), bool Swap>
Matrix* subsetNode(PcNode* node) {
  Matrix* a = evalCub(node, 0);
  Matrix* b = evalCub(node, 1);
  int t = Swap ? Test(b, a, node) : Test(a, b, node);
  releaseMat(a);
  releaseMat(b);
  return truth(t);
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

// Sets, intervals, classes and predicates answer by the membership rules of domains (every
// piece of an interval counts); the other kinds by the truth of the product S * x.
Matrix* checkTreeMemberShip(PcNode* node) {
  Matrix* x = evalCub(node, 0);
  Matrix* s = evalCub(node, 1);
  switch (s->l2type) {
    case L2_POINTER_SET: case L2_UFUNC: case L2_BFUNC: case L2_SET: case L2_INTERVAL:
    case L2_FINITE_SET: case L2_CLASS: {
      int t = memberOfSet(x, s, node) != 0;
      releaseMat(x);
      releaseMat(s);
      return truth(t);
    }
    default:
      return truth(memberByProduct(x, s, node));
  }
}

Matrix* checkListEntry(PcNode* node) {
  Matrix* x = evalCub(node, 0);
  Matrix* s = evalCub(node, 1);
  int t = memberOfSet(x, s, node) != 0;
  releaseMat(x);
  releaseMat(s);
  return truth(t);
}

Matrix* checkSubset(PcNode* node) { return subsetNode<testMatSubset, false>(node); }
Matrix* checkSuperset(PcNode* node) { return subsetNode<testMatSubset, true>(node); }
Matrix* checkTSubset(PcNode* node) { return subsetNode<testMatTsubset, false>(node); }
Matrix* checkTSuperset(PcNode* node) { return subsetNode<testMatTsubset, true>(node); }
