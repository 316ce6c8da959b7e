// The membership and subset operators: x (- S, x in S, a (= b, a =) b, a (< b, a >) b.
#include "runtime/eval/membership.h"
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

// By the membership rules of domains; the operands are released.
Matrix* domainMembership(Matrix* x, Matrix* s, PcNode* node) {
  int t = memberOfSet(x, s, node) != 0;
  releaseMat(x);
  releaseMat(s);
  return truth(t);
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

// Sets, intervals, classes and predicates answer by the membership rules of domains (every
// piece of an interval counts); the other kinds by the truth of the product S * x.
Matrix* checkTreeMemberShip(PcNode* node) {
  Matrix* x = evalCub(node, 0);
  Matrix* s = evalCub(node, 1);
  switch (s->l2type) {
    case L2_POINTER_SET: case L2_UFUNC: case L2_BFUNC: case L2_SET: case L2_INTERVAL:
    case L2_FINITE_SET: case L2_CLASS:
      return domainMembership(x, s, node);
    default:
      return truth(memberByProduct(x, s, node));
  }
}

Matrix* checkListEntry(PcNode* node) {
  Matrix* x = evalCub(node, 0);
  Matrix* s = evalCub(node, 1);
  return domainMembership(x, s, node);
}

Matrix* checkSubset(PcNode* node) { return subsetNode<testMatSubset, false>(node); }
Matrix* checkSuperset(PcNode* node) { return subsetNode<testMatSubset, true>(node); }
Matrix* checkTSubset(PcNode* node) { return subsetNode<testMatTsubset, false>(node); }
Matrix* checkTSuperset(PcNode* node) { return subsetNode<testMatTsubset, true>(node); }
