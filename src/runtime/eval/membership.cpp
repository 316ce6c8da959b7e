// The membership and subset operators: x (- S, x in S, a (= b, a =) b, a (< b, a >) b.
#include "runtime/eval/membership.h"
#include "runtime/arith/class_tables.h"
#include "runtime/eval/conditions.h"
#include "runtime/eval/opnodes.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/variables.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/setmember.h"

namespace {

Value* truth(int t) { return t ? theTrueMat() : theFalseMat(); }

// The numeric kinds whose product with x is tried only when the sizes fit.
bool isProductNumeric(const Value* m) { return m->l2type <= L2_SPARSE || isComplex(m); }

// S's membership by the product S * x, for the kinds of S that define no membership of their
// own (numbers, strings, lists, hash tables, conditional classes ...).
int memberByProduct(Value* x, Value* s, PcNode* node) {
  if (isProductNumeric(s) && isProductNumeric(x) && s->ncols != x->nrows) return 0;
  Value* p = getMatProduct(s, x, node);
  int t = getMatLogVal(p);
  releaseOperands(p, x, s);
  releaseMat(p);
  return t;
}

// By the membership rules of domains; the operands are released.
Value* domainMembership(Value* x, Value* s, PcNode* node) {
  int t = memberOfSet(x, s, node) != 0;
  releaseMat(x);
  releaseMat(s);
  return truth(t);
}

template <int (*Test)(Value*, Value*, PcNode*), bool Swap>
Value* subsetNode(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* b = evalCub(node, 1);
  int t = Swap ? Test(b, a, node) : Test(a, b, node);
  releaseMat(a);
  releaseMat(b);
  return truth(t);
}

}  // namespace

// Sets, intervals, classes and predicates answer by the membership rules of domains (every
// piece of an interval counts); the other kinds by the truth of the product S * x.
Value* checkTreeMemberShip(PcNode* node) {
  Value* x = evalCub(node, 0);
  Value* s = evalCub(node, 1);
  switch (s->l2type) {
    case L2_POINTER_SET: case L2_UFUNC: case L2_BFUNC: case L2_SET: case L2_INTERVAL:
    case L2_FINITE_SET: case L2_CLASS:
      return domainMembership(x, s, node);
    default:
      return truth(memberByProduct(x, s, node));
  }
}

Value* checkListEntry(PcNode* node) {
  // A number asked of a set a variable holds is looked up by its double, with no record made of
  // it: the test in a loop over a million numbers.
  const PcNode* set = node->operands[1];
  double k;
  if (set->opcode == OP_VAR && getVarMat(set->value)->l2type == L2_FINITE_SET &&
      evalScalarOperand(node->operands[0], &k))
    return truth(setHoldsNumber(xsetOf(getVarMat(set->value)), k));
  Value* x = evalCub(node, 0);
  Value* s = evalCub(node, 1);
  return domainMembership(x, s, node);
}

Value* checkSubset(PcNode* node) { return subsetNode<testMatSubset, false>(node); }
Value* checkSuperset(PcNode* node) { return subsetNode<testMatSubset, true>(node); }
Value* checkTSubset(PcNode* node) { return subsetNode<testMatTsubset, false>(node); }
Value* checkTSuperset(PcNode* node) { return subsetNode<testMatTsubset, true>(node); }
