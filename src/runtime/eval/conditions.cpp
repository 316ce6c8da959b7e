// Comparison and logical nodes, the truth of a condition node, and the subset tests.
#include "runtime/eval/conditions.h"
#include "runtime/eval/compare.h"
#include "runtime/eval/opnodes.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/eval/scalar_leaf.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "core/opcodes.h"
#include "frontend/globals.h"
#include "frontend/routines.h"
#include "values/builtin_record.h"
#include "values/clone.h"
#include "values/equality.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/setmember.h"
#include "values/text_order.h"

namespace {

Value* truth(int t) { return t ? theTrueMat() : theFalseMat(); }

[[gnu::noinline]] int compareValues(PcNode* node);

// A side of a comparison read as a double: a tree over real scalars, or the integer of a measure
// of a variable (length(s)), which the kernels compare with a number exactly as its double.
// A call is no tree, so a measure is asked for straight away.
inline bool comparedNumber(const PcNode* n, double* x) {
  if (n->opcode == OP_BF_CALL) return readMeasureCall(n, x);
  return evalScalarOperand(n, x) || readMeasureCall(n, x);
}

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

namespace {
// A call standing as a condition, of a local or a global holding a user function with as many
// inputs as the call has arguments (1 to 3), runs the function's entry for conditions, which
// gives a truth singleton where the body runs in doubles; any other node runs its own routine,
// and so does every node on the route the route tests compare (g_doublesOff).
Value* conditionCallValue(PcNode* node) {
  const uint32_t op = node->opcode;
  Value* callee;
  if (op - OP_VAR_CALL_1 <= OP_VAR_CALL_3 - OP_VAR_CALL_1) callee = getVarMat(node->value);
  else if (op - OP_GV_CALL_1 <= OP_GV_CALL_3 - OP_GV_CALL_1) callee = getGv(static_cast<int>(node->value));
  else return node->fn(node);
  if (callee->l2type != L2_UFUNC || node->fn != pcOprn[op] || frameState().g_doublesOff) return node->fn(node);
  FuncRec* f = static_cast<FuncRec*>(callee->xdata);
  UfCallEntry e = f->code->conditionEntry;
  if (!e || node->noperands != static_cast<uint32_t>(f->code->nin)) return node->fn(node);
  CalleeHold hold(callee);
  return hold.done(e(f, node, nullptr));
}

// A condition node the way the tests that compare routes send it (g_doublesOff): each node
// by its own routine, every operand through the general readers.
int generalCondition(PcNode* node) {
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
    default: {
      // Mostly a call of a function value (keep(x), lt(a, b)): a truth singleton where its body
      // ran in doubles; a real-scalar result from its frame is kept by the idle frame above,
      // where the next such call takes it back instead of a new record. A real scalar, what
      // such calls give, is true where it is not 0 (NaN included), as the general truth reads it.
      Value* v = conditionCallValue(node);
      int t = v->l2type == L2_REAL_SCALAR ? v->rdata[0] != 0 : getMatLogVal(v);
      releaseTemp(v);
      return t;
    }
  }
}

// The compiled form of a condition: its &&, || and ! nodes and their comparisons as steps in
// one block, made at the condition's first run and kept in its root's scalarCode (a jump's
// condition is never an arithmetic operand, which is what that slot holds elsewhere). What a
// node's operands are is read once, so a comparison reads its leaves where they lie without
// walking the nodes to them: a text scanned character by character (s[j] >= "0"), a one-character
// text compared with literals (c == "("), a position against a measure (j <= length(s)).
// Every read is one the general route's readers make, so the truth is theirs; a comparison
// whose leaves give neither two numbers nor two texts evaluates its node as before.
// A membership x in S whose x is a variable and S a variable or global is a step of its own
// (CK_IN): the two read where they lie, no truth value made.
enum CondKind : uint8_t { CK_AND, CK_OR, CK_NOT, CK_CMP, CK_IN, CK_OTHER };
// A comparison's operand: a variable (a real scalar or a string, by what it holds), a literal
// number or text, an element x[i] of a variable (a real element or a character) by a variable,
// literal or other index, a measure (length(s) ...), any other node, or the item count #x of a
// variable (the test that ends a walk down a chain of pairs), read as a node when no list is there.
enum LeafShape : uint8_t {
  LS_VAR, LS_NUMBER, LS_TEXT, LS_ELEM_VAR, LS_ELEM_NUMBER, LS_ELEM_NODE, LS_MEASURE, LS_NODE, LS_LIST_LENGTH
};

struct CondLeaf {
  uint8_t shape;
  // LS_TEXT: the literal is one character, this byte (a character compared with it compares
  // as the two bytes do); LS_MEASURE: which measure.
  uint8_t byte, oneChar, measure;
  uint32_t slot;        // the variable, or the indexed variable, or the measured or counted one
  uint32_t indexSlot;   // LS_ELEM_VAR: the index's variable; LS_MEASURE: the builtin's global
  int32_t name;         // LS_MEASURE: the symbol of the builtin the global held
  double k;             // LS_NUMBER, LS_ELEM_NUMBER: the number
  const PcNode* node;   // the operand's node (the element's index node for LS_ELEM_NODE)
  const PcNode* whole;  // the operand's node itself
  Value* text;          // LS_TEXT: the literal
};

struct CondStep;
using CondRun = int (*)(const CondStep*);

struct CondStep {
  CondRun run;  // the step's routine, chosen by its kind, operator and leaves
  uint8_t kind;
  uint8_t mayNumber, mayText;  // CK_CMP: which pairs its leaves can give
  uint32_t opcode;
  uint32_t right;  // CK_AND, CK_OR: the right operand's step, counted from this one
  PcNode* node;
  CondLeaf a, b;
};

// x in S of a variable x and a variable or global S, read by the node's own routine.
bool plainMembership(const PcNode* n) {
  if (n->opcode != OP_IN || n->noperands != 2 || n->fn != pcOprn[OP_IN]) return false;
  const uint32_t d = n->operands[1]->opcode;
  return n->operands[0]->opcode == OP_VAR && (d == OP_VAR || d == OP_GVAR);
}

bool compiles(const PcNode* n) {
  if (isComparison(n->opcode)) return n->noperands == 2;
  if (plainMembership(n)) return true;
  if (n->opcode == OP_NOT) return n->noperands == 1;
  return (n->opcode == OP_AND || n->opcode == OP_OR) && n->noperands == 2;
}

uint32_t countSteps(const PcNode* n) {
  if (!compiles(n) || isComparison(n->opcode) || n->opcode == OP_IN) return 1;
  uint32_t k = 1;
  for (uint32_t i = 0; i < n->noperands; ++i) k += countSteps(n->operands[i]);
  return k;
}

CondLeaf leafOf(const PcNode* n) {
  CondLeaf l{};
  l.whole = n;
  l.node = n;
  l.shape = LS_NODE;
  if (n->opcode == OP_VAR) {
    l.shape = LS_VAR;
    l.slot = n->value;
  } else if (n->opcode == OP_LITERAL && n->literal->l2type == L2_REAL_SCALAR) {
    l.shape = LS_NUMBER;
    l.k = n->literal->rdata[0];
  } else if (n->opcode == OP_LITERAL && n->literal->l2type == L2_STRING) {
    l.shape = LS_TEXT;
    l.text = n->literal;
    const char* t = strData(n->literal);
    l.oneChar = n->literal->len == 1 && t[1] == 0;
    l.byte = static_cast<uint8_t>(t[0]);
  } else if (n->opcode == OP_REF && n->noperands == 2 && n->operands[0]->opcode == OP_VAR) {
    l.slot = n->operands[0]->value;
    const PcNode* index = n->operands[1];
    l.node = index;
    if (index->opcode == OP_VAR) {
      l.shape = LS_ELEM_VAR;
      l.indexSlot = index->value;
    } else if (index->opcode == OP_LITERAL && index->literal->l2type == L2_REAL_SCALAR) {
      l.shape = LS_ELEM_NUMBER;
      l.k = index->literal->rdata[0];
    } else {
      l.shape = LS_ELEM_NODE;
    }
  } else if (n->opcode == OP_LIST_LENGTH && n->noperands == 1 && n->operands[0]->opcode == OP_VAR) {
    l.shape = LS_LIST_LENGTH;
    l.slot = n->operands[0]->value;
  } else if (int m = measureCall(n); m >= 0) {
    // The global is asked again at each read; the builtin it holds now names the measure.
    while (n->opcode == OP_LIST) n = n->operands[0];
    l.shape = LS_MEASURE;
    l.measure = static_cast<uint8_t>(m);
    l.indexSlot = n->value;
    l.slot = n->operands[0]->value;
    l.name = bfOf(getGv(static_cast<int>(n->value)))->name;
  }
  return l;
}

// A measure leaf while its global holds the builtin it named; else as the general reader reads it.
inline bool leafMeasure(const CondLeaf& l, double* x) {
  Value* g = getGv(static_cast<int>(l.indexSlot));
  if (g->l2type != L2_BFUNC || bfOf(g)->name != l.name) [[unlikely]] return readMeasureCall(l.whole, x);
  return measureOfValue(l.measure, getVarMat(l.slot), x);
}

// Which leaves can be a number, which a text.
bool numberLeaf(const CondLeaf& l) { return l.shape != LS_TEXT; }
bool textLeafShape(const CondLeaf& l) {
  return l.shape == LS_VAR || l.shape == LS_TEXT || l.shape == LS_ELEM_VAR || l.shape == LS_ELEM_NUMBER ||
         l.shape == LS_ELEM_NODE;
}

bool isElementLeaf(const CondLeaf& l) { return l.shape >= LS_ELEM_VAR && l.shape <= LS_ELEM_NODE; }

CondStep* emitCondition(PcNode* n, CondStep* at) {
  CondStep* s = at++;
  *s = CondStep{};
  s->node = n;
  s->opcode = n->opcode;
  if (!compiles(n)) {
    s->kind = CK_OTHER;
    return at;
  }
  if (isComparison(n->opcode)) {
    s->kind = CK_CMP;
    s->a = leafOf(n->operands[0]);
    s->b = leafOf(n->operands[1]);
    s->mayNumber = numberLeaf(s->a) && numberLeaf(s->b);
    s->mayText = textLeafShape(s->a) && textLeafShape(s->b);
    return at;
  }
  if (n->opcode == OP_IN) {
    s->kind = CK_IN;
    s->a = leafOf(n->operands[0]);
    s->b = leafOf(n->operands[1]);
    s->b.shape = n->operands[1]->opcode == OP_GVAR ? LS_NODE : LS_VAR;
    s->b.slot = n->operands[1]->value;
    return at;
  }
  s->kind = n->opcode == OP_NOT ? CK_NOT : n->opcode == OP_AND ? CK_AND : CK_OR;
  at = emitCondition(n->operands[0], at);
  if (s->kind != CK_NOT) {
    s->right = static_cast<uint32_t>(at - s);
    at = emitCondition(n->operands[1], at);
  }
  return at;
}

void chooseRuns(CondStep* from, const CondStep* to);

// One block: its header (the node's owner frees it by its size), then the steps. Out of line:
// made once per condition, and in place it would have conditionValue save registers at every
// condition it reads.
[[gnu::noinline]] const CondStep* conditionCode(PcNode* root) {
  if (root->scalarCode)
    return reinterpret_cast<const CondStep*>(static_cast<const char*>(root->scalarCode) + sizeof(CompiledBlock));
  size_t bytes = sizeof(CompiledBlock) + m_size_mul(countSteps(root), sizeof(CondStep));
  char* block = static_cast<char*>(m_malloc(bytes));
  *reinterpret_cast<CompiledBlock*>(block) = CompiledBlock{bytes, kCompiledCondition, 0, nullptr};
  auto* first = reinterpret_cast<CondStep*>(block + sizeof(CompiledBlock));
  chooseRuns(first, emitCondition(root, first));
  root->scalarCode = block;
  return first;
}

// The position an element leaf's index names in a value of `bound` elements.
inline bool leafPosition(const CondLeaf& l, uint32_t bound, size_t* k) {
  double x;
  switch (l.shape) {
    case LS_ELEM_VAR: {
      const Value* v = getVarMat(l.indexSlot);
      if (v->l2type != L2_REAL_SCALAR) return false;
      x = v->rdata[0];
      break;
    }
    case LS_ELEM_NUMBER: x = l.k; break;
    default:
      if (!evalScalarOperand(l.node, &x)) return false;
  }
  return positionIn(x, bound, k);
}

// The leaf as a double, as comparedNumber reads its node.
inline bool leafNumber(const CondLeaf& l, double* x) {
  switch (l.shape) {
    case LS_VAR: {
      const Value* v = getVarMat(l.slot);
      if (v->l2type != L2_REAL_SCALAR) return false;
      *x = v->rdata[0];
      return true;
    }
    case LS_NUMBER: *x = l.k; return true;
    case LS_TEXT: return false;
    case LS_MEASURE: return leafMeasure(l, x);
    case LS_LIST_LENGTH: {
      const Value* v = getVarMat(l.slot);
      if (!isList(v)) return comparedNumber(l.whole, x);
      *x = static_cast<double>(v->len);
      return true;
    }
    case LS_ELEM_VAR: case LS_ELEM_NUMBER: case LS_ELEM_NODE: {
      const Value* a = getVarMat(l.slot);
      size_t k;
      if (a->l2type != L2_REAL_MATRIX && a->l2type != L2_REAL_SCALAR) return false;
      if (!leafPosition(l, a->len, &k)) return false;
      *x = a->rdata[k];
      return true;
    }
    default: return comparedNumber(l.whole, x);
  }
}

// The leaf as a string record, as textLeaf reads its node; null for anything else.
inline Value* leafText(const CondLeaf& l) {
  switch (l.shape) {
    case LS_VAR: {
      Value* v = getVarMat(l.slot);
      return v->l2type == L2_STRING ? v : nullptr;
    }
    case LS_TEXT: return l.text;
    case LS_ELEM_VAR: case LS_ELEM_NUMBER: case LS_ELEM_NODE: {
      Value* s = getVarMat(l.slot);
      size_t k;
      if (s->l2type != L2_STRING || !leafPosition(l, s->len, &k)) return nullptr;
      return theCharMat(strData(s)[k]);
    }
    default: return nullptr;
  }
}

// The texts of the leaves compared, or the node evaluated when they are not two texts.
int textsOrValues(const CondStep* s) {
  if (s->mayText) {
    Value* a = leafText(s->a);
    Value* b = a ? leafText(s->b) : nullptr;
    if (b) return compareTexts(s->opcode, a, b);
  }
  return compareValues(s->node);
}

inline int runStep(const CondStep* s) { return s->run(s); }

// The routines of a comparison, by its operator: leaves read as two numbers (then as two texts);
// a position against a measure; a character s[i] against a literal of one character, which
// compares as the two bytes in the order of the texts; and the node evaluated.
template <uint32_t Op>
struct CompareRuns {
  static int numbers(const CondStep* s) {
    double x, y;
    if (leafNumber(s->a, &x) && leafNumber(s->b, &y)) return compareScalars(Op, x, y);
    return textsOrValues(s);
  }
  static int texts(const CondStep* s) { return textsOrValues(s); }
  static int values(const CondStep* s) { return compareValues(s->node); }
  template <bool VarLeft>
  static int varMeasure(const CondStep* s) {
    const Value* v = getVarMat((VarLeft ? s->a : s->b).slot);
    double x, y;
    if (v->l2type == L2_REAL_SCALAR && leafMeasure(VarLeft ? s->b : s->a, &y)) {
      x = v->rdata[0];
      return VarLeft ? compareScalars(Op, x, y) : compareScalars(Op, y, x);
    }
    return numbers(s);
  }
  // A variable holding a text of one character against a literal of one: the two bytes.
  template <bool VarLeft>
  static int varByte(const CondStep* s) {
    Value* v = getVarMat((VarLeft ? s->a : s->b).slot);
    if (v->l2type != L2_STRING || v->len != 1) return textsOrValues(s);
    double c = static_cast<unsigned char>(strData(v)[0]);
    double b = (VarLeft ? s->b : s->a).byte;
    return VarLeft ? compareScalars(Op, c, b) : compareScalars(Op, b, c);
  }
  template <bool CharLeft>
  static int charByte(const CondStep* s) {
    const CondLeaf& e = CharLeft ? s->a : s->b;
    Value* v = getVarMat(e.slot);
    size_t k;
    if (v->l2type == L2_STRING && leafPosition(e, v->len, &k)) {
      double c = static_cast<unsigned char>(strData(v)[k]);
      double b = (CharLeft ? s->b : s->a).byte;
      return CharLeft ? compareScalars(Op, c, b) : compareScalars(Op, b, c);
    }
    return compareValues(s->node);
  }
};

struct CompareRunRow {
  CondRun numbers, texts, values, varMeasureLeft, varMeasureRight, charLeft, charRight, varByteLeft, varByteRight;
};
template <uint32_t Op>
constexpr CompareRunRow compareRunsOf() {
  using R = CompareRuns<Op>;
  return {R::numbers, R::texts, R::values, R::template varMeasure<true>, R::template varMeasure<false>,
          R::template charByte<true>, R::template charByte<false>, R::template varByte<true>,
          R::template varByte<false>};
}
// By the comparison opcodes from OP_EQ.
constexpr CompareRunRow kCompareRuns[kComparisonCount] = {
    compareRunsOf<OP_EQ>(), compareRunsOf<OP_EQ + 1>(), compareRunsOf<OP_EQ + 2>(),
    compareRunsOf<OP_EQ + 3>(), compareRunsOf<OP_EQ + 4>(), compareRunsOf<OP_EQ + 5>()};
static_assert(kComparisonCount == 6);

int andRun(const CondStep* s) { return runStep(s + 1) && runStep(s + s->right); }
int orRun(const CondStep* s) { return runStep(s + 1) || runStep(s + s->right); }
int notRun(const CondStep* s) { return !runStep(s + 1); }
int otherRun(const CondStep* s) { return generalCondition(s->node); }

// x in S as checkListEntry answers it, with nothing made or released: both operands are the
// records their variables hold (S a global's when its leaf is no variable). A number asked of
// a set a variable holds is looked up by its double, as there.
int memberRun(const CondStep* s) {
  Value* d = s->b.shape == LS_VAR ? getVarMat(s->b.slot) : getGv(static_cast<int>(s->b.slot));
  double k;
  if (d->l2type == L2_FINITE_SET && s->b.shape == LS_VAR && evalScalarOperand(s->a.whole, &k))
    return setHoldsNumber(xsetOf(d), k);
  return memberOfSet(getVarMat(s->a.slot), d, s->node) != 0;
}

bool oneCharText(const CondLeaf& l) { return l.shape == LS_TEXT && l.oneChar; }

CondRun compareRun(const CondStep* s) {
  const CompareRunRow& r = kCompareRuns[s->opcode - OP_EQ];
  if (isElementLeaf(s->a) && oneCharText(s->b)) return r.charLeft;
  if (isElementLeaf(s->b) && oneCharText(s->a)) return r.charRight;
  if (s->a.shape == LS_VAR && oneCharText(s->b)) return r.varByteLeft;
  if (s->b.shape == LS_VAR && oneCharText(s->a)) return r.varByteRight;
  if (s->a.shape == LS_VAR && s->b.shape == LS_MEASURE) return r.varMeasureLeft;
  if (s->b.shape == LS_VAR && s->a.shape == LS_MEASURE) return r.varMeasureRight;
  if (s->mayNumber) return r.numbers;
  return s->mayText ? r.texts : r.values;
}

void chooseRuns(CondStep* from, const CondStep* to) {
  for (CondStep* s = from; s != to; ++s) {
    switch (s->kind) {
      case CK_CMP: s->run = compareRun(s); break;
      case CK_AND: s->run = andRun; break;
      case CK_OR: s->run = orRun; break;
      case CK_NOT: s->run = notRun; break;
      case CK_IN: s->run = memberRun; break;
      default: s->run = otherRun; break;
    }
  }
}
}  // namespace

int conditionValue(PcNode* node) {
  if (frameState().g_doublesOff) [[unlikely]] return generalCondition(node);
  // A condition met before holds its steps, told by its block's kind (a condition that does not
  // compile may hold an arithmetic tree's there) without asking again whether it compiles.
  const auto* block = static_cast<const CompiledBlock*>(node->scalarCode);
  if (block && block->kind == kCompiledCondition) [[likely]]
    return runStep(reinterpret_cast<const CondStep*>(reinterpret_cast<const char*>(block) + sizeof(CompiledBlock)));
  if (!compiles(node)) return generalCondition(node);
  return runStep(conditionCode(node));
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
