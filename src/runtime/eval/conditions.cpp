// Comparison and logical nodes, the truth of a condition node, and the subset tests.
#include "runtime/eval/conditions.h"
#include "runtime/eval/compare.h"
#include "runtime/eval/opnodes.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/eval/scalar_leaf.h"
#include "runtime/frames/errors.h"
#include "core/opcodes.h"
#include "values/clone.h"
#include "values/equality.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/objects.h"
#include "values/setmember.h"
#include "values/text_order.h"

namespace {

Value* truth(int t) { return t ? theTrueMat() : theFalseMat(); }

[[gnu::noinline]] int compareValues(PcNode* node);

// A side of a comparison read as a double: a tree over real scalars, or the integer of a measure
// of a variable (length(s)), which the kernels compare with a number exactly as its double.
inline bool comparedNumber(const PcNode* n, double* x) { return evalScalarOperand(n, x) || readMeasureCall(n, x); }

// The comparison of a comparison node's operands, evaluated left first; two real scalars
// compare with no records made, anything else through the kernels, its operands released after.
inline int compareOperands(PcNode* node) {
  double x, y;
  if (comparedNumber(node->operands[0], &x) && comparedNumber(node->operands[1], &y))
    return compareScalars(node->opcode, x, y);
  return compareValues(node);
}

// A variable or literal operand holding a string, read where it stands, or a character s[i] of a
// string a variable holds at a position read as a double inside it: the immortal record of
// that character, which the general route's read gives; null for anything else.
inline Value* textLeaf(const PcNode* n) {
  if (n->opcode == OP_REF) return readCharElement(n);
  Value* v = n->opcode == OP_VAR ? getVarMat(n->value) : n->opcode == OP_LITERAL ? n->literal : nullptr;
  return v && v->l2type == L2_STRING ? v : nullptr;
}

// Two strings in the order of the tables' string cells, the sign read by the operator as it
// reads a comparison of numbers with zero.
inline int compareTexts(uint32_t opcode, Value* a, Value* b) {
  return compareScalars(opcode, textOrderSign(strData(a), strData(b)), 0);
}

// Strings held in variables or written as literals are compared where they lie: 0 or 1, or -1
// when the operands are anything else.
inline int compareTextLeaves(PcNode* node) {
  Value* a = textLeaf(node->operands[0]);
  Value* b = a ? textLeaf(node->operands[1]) : nullptr;
  if (!b || frameState().g_doublesOff) return -1;
  return compareTexts(node->opcode, a, b);
}

int compareValues(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* b = evalRightOperand(node, a);
  int t;
  if (isString(a) && isString(b) && !frameState().g_doublesOff) {
    t = compareTexts(node->opcode, a, b);
    releaseMat(a);
    releaseMat(b);
    return t;
  }
  switch (node->opcode) {
    case OP_EQ: t = equfun[oprCell(a, b)](a, b) != 0; break;
    case OP_NE: t = equfun[oprCell(a, b)](a, b) == 0; break;
    case OP_LT: t = lesfun[oprCell(a, b)](a, b, node) != 0; break;
    case OP_GT: t = lesfun[oprCell(b, a)](b, a, node) != 0; break;
    case OP_LE: t = leqfun[oprCell(a, b)](a, b, node) != 0; break;
    default: t = leqfun[oprCell(b, a)](b, a, node) != 0; break;  // OP_GE
  }
  releaseMat(a);
  releaseMat(b);
  return t;
}

// The truth of a value the caller owns, which is released.
int truthOf(Value* v) {
  int t = getMatLogVal(v);
  releaseMat(v);
  return t;
}

int truthOfOperand(PcNode* node, uint32_t k) { return truthOf(evalCub(node, k)); }

bool isUniversal(const Value* m) { return m->l2type == L2_SET; }

Xclass* classOf(Value* m) { return static_cast<Xclass*>(m->xdata); }

// Every piece of a lies within one piece of b. The pieces of an interval are sorted and
// disjoint, so a piece that fits in the union fits in a single piece.
int intervalWithin(Value* a, Value* b) {
  const IntervalPiece* pa = intervalPieces(a);
  const IntervalPiece* pb = intervalPieces(b);
  for (uint32_t i = 0; i < a->nrows; ++i) {
    bool fits = false;
    for (uint32_t j = 0; j < b->nrows && !fits; ++j) {
      const IntervalPiece& p = pa[i];
      const IntervalPiece& q = pb[j];
      bool low = p.lo > q.lo || (p.lo == q.lo && q.loClosed >= p.loClosed);
      bool high = q.hi > p.hi || (p.hi == q.hi && q.hiClosed >= p.hiClosed);
      fits = low && high;
    }
    if (!fits) return 0;
  }
  return 1;
}

bool sameIntervals(Value* a, Value* b) {
  if (a->nrows != b->nrows) return false;
  for (uint32_t k = 0; k < a->len; ++k)
    if (a->rdata[k] != b->rdata[k]) return false;
  return true;
}

// Every member of the finite set is a number lying in the interval.
int setWithinInterval(Value* set, Value* itv, PcNode* node) {
  Xset* s = xsetOf(set);
  for (uint32_t i = 0; i < hashEntryCount(s); ++i)
    if (!memberOfSet(setMemberAt(s, i), itv, node)) return 0;
  return 1;
}

// A finite set against a kind that no rule relates it to: only the empty set is decided.
int emptyOrUndecided(Value* set, PcNode* node) {
  if (is_empty_set(xsetOf(set))) return 1;
  error_failure(node);
}

}  // namespace

Value* testPcEqual(PcNode* node) { return truth(compareOperands(node)); }
Value* testPcNotequal(PcNode* node) { return truth(compareOperands(node)); }
Value* testPcLess(PcNode* node) { return truth(compareOperands(node)); }
Value* testPcGreater(PcNode* node) { return truth(compareOperands(node)); }
Value* testPcLequal(PcNode* node) { return truth(compareOperands(node)); }
Value* testPcGequal(PcNode* node) { return truth(compareOperands(node)); }

Value* testPcNot(PcNode* node) { return truth(!truthOfOperand(node, 0)); }

Value* testPcAnd(PcNode* node) {
  if (!truthOfOperand(node, 0)) return theFalseMat();
  return truth(truthOfOperand(node, 1));
}

Value* testPcOr(PcNode* node) {
  if (truthOfOperand(node, 0)) return theTrueMat();
  return truth(truthOfOperand(node, 1));
}

// The operands of the logical operators are conditions themselves, so a comparison inside
// them never builds a truth value either.
static int getPcLogVal(PcNode* node) { return conditionHolds(node); }

int conditionValue(PcNode* node) {
  switch (node->opcode) {
    case OP_NOT: return !getPcLogVal(node->operands[0]);
    case OP_OR: return getPcLogVal(node->operands[0]) || getPcLogVal(node->operands[1]);
    case OP_AND: return getPcLogVal(node->operands[0]) && getPcLogVal(node->operands[1]);
    case OP_EQ: case OP_GT: case OP_LT: case OP_NE: case OP_GE: case OP_LE: {
      // Strings first: the callers (conditionHolds, the compare jumps) have tried two
      // leaves holding real scalars already.
      int t = compareTextLeaves(node);
      return t >= 0 ? t : compareOperands(node);
    }
    case OP_MEMBER: {
      // In a condition, x (- S asks whether S holds x (the rules of x in S), not whether
      // the product of S and x is true.
      Value* x = evalCub(node, 0);
      Value* s = evalCub(node, 1);
      int r = memberOfSet(x, s, node);
      releaseMat(x);
      releaseMat(s);
      return r;
    }
    default:
      return truthOf(node->fn(node));
  }
}

int testMatSubset(Value* a, Value* b, PcNode* node) {
  if (isUniversal(b) || a == b) return 1;
  switch (a->l2type) {
    case L2_FINITE_SET:
      if (b->l2type == L2_FINITE_SET) return sub_set(xsetOf(a), xsetOf(b));
      if (b->l2type == L2_INTERVAL) return setWithinInterval(a, b, node);
      return emptyOrUndecided(a, node);
    case L2_CLASS:
      if (b->l2type != L2_CLASS) return 0;
      return a->xdata == b->xdata || isDerivedType(classOf(a), classOf(b));
    case L2_INTERVAL:
      if (b->l2type == L2_INTERVAL) return intervalWithin(a, b);
      break;
    default:
      break;
  }
  error_failure(node);
}

int testMatTsubset(Value* a, Value* b, PcNode* node) {
  if (isUniversal(b)) return a != b;
  switch (a->l2type) {
    case L2_FINITE_SET:
      if (b->l2type == L2_FINITE_SET) return true_sub_set(xsetOf(a), xsetOf(b));
      if (b->l2type == L2_INTERVAL) return setWithinInterval(a, b, node);
      return emptyOrUndecided(a, node);
    case L2_CLASS:
      if (b->l2type != L2_CLASS) return 0;
      return a->xdata != b->xdata && isDerivedType(classOf(a), classOf(b));
    case L2_INTERVAL:
      if (b->l2type == L2_INTERVAL) return !sameIntervals(a, b) && intervalWithin(a, b);
      break;
    default:
      break;
  }
  error_failure(node);
}
