// Arithmetic trees over real scalars computed in doubles, with no temporary records.
#include "runtime/eval/scalar_expr.h"
#include <array>
#include "kernels/elements/real_remainder.h"
#include "runtime/eval/opnodes.h"
#include "runtime/eval/scalar_field.h"
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/objects.h"

namespace {

// Each operation's routine is made for its operator and the kinds of its two operands
// (another operation, a variable, a literal, or a variable with a literal), so that leaves
// are read in place and every value travels in a register. The operations run in the tree's
// own order, so every double is the one the general route gives.
// x[c] and x[i] of one index, a literal or a variable, are read in the step itself (K_ELEMK,
// K_ELEMV); any other element read, and an entry T@k, goes through the general reader (K_ELEM).
enum Kind { K_STEP, K_VAR, K_CONST, K_VK, K_KV, K_ELEM, K_FIELD, K_ELEMK, K_ELEMV };
constexpr uint32_t kKinds = 9;
using Operand = ScalarStep::Operand;

inline double readVar(uint32_t slot) {
  const Value* v = getVarMat(slot);
  if (v->l2type != L2_REAL_SCALAR) [[unlikely]] {
    frameState().g_scalarMiss = true;
    return 0;
  }
  return v->rdata[0];
}

template <uint32_t OP>
inline double apply(double a, double b) {
  if constexpr (OP == 0) return a + b;
  else if constexpr (OP == 1) return a - b;
  else if constexpr (OP == 2) return a * b;
  else if constexpr (OP == 3) return a / b;
  else return realRemainder(a, b);
}

inline double applyOp(uint32_t op, double a, double b) {
  switch (op) {
    case 0: return apply<0>(a, b);
    case 1: return apply<1>(a, b);
    case 2: return apply<2>(a, b);
    case 3: return apply<3>(a, b);
    default: return apply<4>(a, b);
  }
}

// An entry T@k of a table held in a variable, under the text or real scalar a variable holds or
// a literal is, when it is a real scalar (the table's default for an absent key): read where it
// lies. False for anything else, which the general route reads and refuses as it does.
bool readTableEntry(const PcNode* entry, double* out) {
  Value* t = getVarMat(entry->operands[0]->value);
  const PcNode* keyNode = entry->operands[1];
  if (t->l2type != L2_HASH) return false;
  if (keyNode->opcode != OP_VAR && hasTextKeyCode(keyNode->literal))
    return readHashTextNumber(hashTableOf(t), keyNode->literal, keyNode->value, out);
  Value* k = keyNode->opcode == OP_VAR ? getVarMat(keyNode->value) : keyNode->literal;
  if (k->l2type != L2_STRING && k->l2type != L2_REAL_SCALAR) return false;
  return readHashEntryNumber(hashTableOf(t), k, out);
}

// An element or entry read inside a tree: an element's indices are trees of their own, which
// clear the miss flag as they start, so the flag of the enclosing tree is kept across the read.
[[gnu::noinline]] double readElement(const PcNode* ref) {
  bool missed = frameState().g_scalarMiss;
  double x = 0;
  bool ok = ref->opcode == OP_HASH_ENTRY ? readTableEntry(ref, &x)
            : ref->opcode == OP_GVAR    ? readGlobalNumber(static_cast<int>(ref->value), &x)
                                        : readRealElement(ref, &x);
  frameState().g_scalarMiss = missed || !ok;
  return x;
}

// Element x of the real matrix a variable holds, as readRealElement reads it.
// A member of a set, read as the general route reads S[i]: a walk over a set's members.
[[gnu::noinline]] double readSetMemberAt(const Value* a, double x) {
  double m = 0;
  if (a->l2type != L2_FINITE_SET || !readSetNumber(static_cast<const Xset*>(a->xdata), x, &m)) frameState().g_scalarMiss = true;
  return m;
}

inline double readElementAt(uint32_t slot, double x) {
  const Value* a = getVarMat(slot);
  size_t k;
  if ((a->l2type != L2_REAL_MATRIX && a->l2type != L2_REAL_SCALAR) || !positionIn(x, a->len, &k)) [[unlikely]]
    return readSetMemberAt(a, x);
  return a->rdata[k];
}

inline double readField(uint32_t slot, int field) {
  double x;
  if (!readScalarField(slot, field, &x)) [[unlikely]] {
    frameState().g_scalarMiss = true;
    return 0;
  }
  return x;
}

template <Kind K>
inline double read(Operand o) {
  if constexpr (K == K_STEP) {
    return o.step->run(o.step);
  } else if constexpr (K == K_CONST) {
    return o.k;
  } else if constexpr (K == K_VAR) {
    return readVar(o.slot);
  } else if constexpr (K == K_ELEM) {
    return readElement(o.node);
  } else if constexpr (K == K_FIELD) {
    return readField(o.f.slot, o.f.field);
  } else if constexpr (K == K_ELEMK) {
    return readElementAt(o.el.slot, o.el.k);
  } else if constexpr (K == K_ELEMV) {
    return readElementAt(o.el.slot, readVar(o.el.index));
  } else if constexpr (K == K_VK) {
    return applyOp(o.vk.op, readVar(o.vk.slot), o.vk.k);
  } else {
    return applyOp(o.vk.op, o.vk.k, readVar(o.vk.slot));
  }
}

// Reading has no side effects, so the right operand's step runs first when there is one:
// the left operand (where a loop's accumulator usually sits) then goes straight into the
// operation instead of waiting in memory across a call.
template <uint32_t OP, Kind A, Kind B>
double runStep(const ScalarStep* n) {
  double a, b;
  if constexpr (B == K_STEP) {
    b = read<B>(n->b);
    a = read<A>(n->a);
  } else {
    a = read<A>(n->a);
    b = read<B>(n->b);
  }
  return apply<OP>(a, b);
}

// The routine of each operation by operator (+ - * / %) and operand kinds.
using RunRow = std::array<ScalarStepRun, kKinds>;
template <uint32_t OP, Kind A>
constexpr RunRow runsWith() {
  return {runStep<OP, A, K_STEP>, runStep<OP, A, K_VAR>, runStep<OP, A, K_CONST>,
          runStep<OP, A, K_VK>, runStep<OP, A, K_KV>, runStep<OP, A, K_ELEM>,
          runStep<OP, A, K_FIELD>, runStep<OP, A, K_ELEMK>, runStep<OP, A, K_ELEMV>};
}
template <uint32_t OP>
constexpr std::array<RunRow, kKinds> runsFor() {
  return {runsWith<OP, K_STEP>(), runsWith<OP, K_VAR>(), runsWith<OP, K_CONST>(),
          runsWith<OP, K_VK>(), runsWith<OP, K_KV>(), runsWith<OP, K_ELEM>(),
          runsWith<OP, K_FIELD>(), runsWith<OP, K_ELEMK>(), runsWith<OP, K_ELEMV>()};
}
constexpr std::array<std::array<RunRow, kKinds>, 5> kStepRuns = {
    runsFor<0>(), runsFor<1>(), runsFor<2>(), runsFor<3>(), runsFor<4>()};

uint32_t opIndex(uint32_t opcode) {
  switch (opcode) {
    case OP_ADD: return 0;
    case OP_SUB: return 1;
    case OP_MUL: return 2;
    case OP_MOD: return 4;
    default: return 3;  // a tree holds only the five operations
  }
}

// A product puts its right operand in a one-item argument list.
const PcNode* unwrap(const PcNode* n) {
  while (n->opcode == OP_LIST) n = n->operands[0];
  return n;
}

bool isElementRead(uint32_t opcode) { return opcode == OP_REF || opcode == OP_REF2; }

uint32_t countOperations(const PcNode* n) {
  n = unwrap(n);
  if (n->opcode == OP_VAR || n->opcode == OP_LITERAL || isElementRead(n->opcode) || isVariableField(n) ||
      isVariableEntry(n) || n->opcode == OP_GVAR)
    return 0;
  if (n->opcode == OP_BF_CALL) return 1;  // a measure, read by a step of its own
  return 1 + countOperations(n->operands[0]) + countOperations(n->operands[1]);
}

// A measure inside a tree, asked after at each read, as the general route calls whatever the
// global holds then.
double readMeasure(const ScalarStep* s) {
  double x;
  if (!readMeasureCall(s->a.node, &x)) [[unlikely]] {
    frameState().g_scalarMiss = true;
    return 0;
  }
  return x;
}

Kind emitOperand(const PcNode* n, Operand* o, ScalarStep** next);

// The operation's step goes to *at; its operands' steps go to *next onwards.
void emitStep(const PcNode* n, ScalarStep* at, ScalarStep** next) {
  Operand a, b;
  Kind ka = emitOperand(n->operands[0], &a, next);
  Kind kb = emitOperand(n->operands[1], &b, next);
  *at = ScalarStep{kStepRuns[opIndex(n->opcode)][ka][kb], a, b};
}

Kind emitOperand(const PcNode* n, Operand* o, ScalarStep** next) {
  n = unwrap(n);
  if (n->opcode == OP_VAR) {
    o->slot = n->value;
    return K_VAR;
  }
  if (n->opcode == OP_LITERAL) {
    o->k = n->literal->rdata[0];
    return K_CONST;
  }
  if (isElementRead(n->opcode)) {
    if (isStepElementRead(n)) {
      const PcNode* index = unwrap(n->operands[1]);
      o->el.slot = n->operands[0]->value;
      if (index->opcode == OP_VAR) {
        o->el.index = index->value;
        return K_ELEMV;
      }
      o->el.k = index->literal->rdata[0];
      return K_ELEMK;
    }
    o->node = n;
    return K_ELEM;
  }
  if (isVariableEntry(n) || n->opcode == OP_GVAR) {
    o->node = n;
    return K_ELEM;
  }
  if (isVariableField(n)) {
    o->f.slot = n->operands[0]->value;
    o->f.field = static_cast<int32_t>(n->value);
    return K_FIELD;
  }
  if (n->opcode == OP_BF_CALL) {
    Operand a{}, b{};
    a.node = n;
    ScalarStep* at = (*next)++;
    *at = ScalarStep{readMeasure, a, b};
    o->step = at;
    return K_STEP;
  }
  const PcNode* l = unwrap(n->operands[0]);
  const PcNode* r = unwrap(n->operands[1]);
  if ((l->opcode == OP_VAR && r->opcode == OP_LITERAL) ||
      (l->opcode == OP_LITERAL && r->opcode == OP_VAR)) {
    bool varFirst = l->opcode == OP_VAR;
    o->vk.slot = (varFirst ? l : r)->value;
    o->vk.op = opIndex(n->opcode);
    o->vk.k = (varFirst ? r : l)->literal->rdata[0];
    return varFirst ? K_VK : K_KV;
  }
  ScalarStep* at = (*next)++;
  emitStep(n, at, next);
  o->step = at;
  return K_STEP;
}

}  // namespace

bool isStepElementRead(const PcNode* n) {
  if (n->opcode != OP_REF || n->noperands != 2 || n->operands[0]->opcode != OP_VAR) return false;
  const PcNode* index = unwrap(n->operands[1]);
  return index->opcode == OP_VAR || (index->opcode == OP_LITERAL && index->literal->l2type == L2_REAL_SCALAR);
}

// One block: its header (the node's owner frees it by its size), then the root's step, then the
// other steps.
const ScalarStep* compileScalarTree(const PcNode* root) {
  size_t bytes = sizeof(CompiledBlock) + m_size_mul(countOperations(root), sizeof(ScalarStep));
  char* block = static_cast<char*>(m_malloc(bytes));
  *reinterpret_cast<CompiledBlock*>(block) = CompiledBlock{bytes, kCompiledSteps, 0, nullptr};
  auto* first = reinterpret_cast<ScalarStep*>(block + sizeof(CompiledBlock));
  ScalarStep* next = first + 1;
  emitStep(root, first, &next);
  const_cast<PcNode*>(root)->scalarCode = block;
  return first;
}


bool realElementPosition(const PcNode* index, bool twoIndices, const Value* a, size_t* k) {
  if (!twoIndices) {
    double x;
    return evalScalarOperand(index, &x) && positionIn(x, a->len, k);
  }
  double i, j;
  size_t r, c;
  if (index->noperands != 2 || !evalScalarOperand(index->operands[0], &i) ||
      !evalScalarOperand(index->operands[1], &j) || !positionIn(i, a->nrows, &r) ||
      !positionIn(j, a->ncols, &c))
    return false;
  *k = r * a->ncols + c;
  return true;
}

bool readRealElement(const PcNode* ref, double* out) {
  const PcNode* object = ref->operands[0];
  if ((ref->opcode != OP_REF && ref->opcode != OP_REF2) || object->opcode != OP_VAR) return false;
  const Value* a = getVarMat(object->value);
  size_t k;
  if (a->l2type == L2_FINITE_SET) {
    double x;
    return ref->opcode == OP_REF && evalScalarOperand(ref->operands[1], &x) &&
           readSetNumber(static_cast<const Xset*>(a->xdata), x, out);
  }
  if ((a->l2type != L2_REAL_MATRIX && a->l2type != L2_REAL_SCALAR) ||
      !realElementPosition(ref->operands[1], ref->opcode == OP_REF2, a, &k))
    return false;
  *out = a->rdata[k];
  return true;
}

bool evalOtherScalarOperand(const PcNode* node, double* out) {
  switch (node->opcode) {
    case OP_HASH_ENTRY: return isVariableEntry(node) && readTableEntry(node, out);
    case OP_LIST: return node->noperands == 1 && evalScalarOperand(node->operands[0], out);
    case OP_REF: case OP_REF2: return readRealElement(node, out);
    case OP_LIST_LENGTH: return readListLength(node, out);
    case OP_FIELD:
      return isVariableField(node) && readScalarField(node->operands[0]->value, static_cast<int>(node->value), out);
    case OP_LIST_ENTRY: {
      // An item L#k of a list held in a variable, read where it lies (a walk reading the parts
      // of each pair h[i] it takes: e#1, e#2).
      Value* const* at = variableListItem(node);
      if (!at || (*at)->l2type != L2_REAL_SCALAR) return false;
      *out = (*at)->rdata[0];
      return true;
    }
    case OP_GVAR: return node->noperands == 0 && readGlobalNumber(static_cast<int>(node->value), out);
    case OP_PARAM: {
      // A state of the running automaton (or a parameter of the running function), read as the
      // general route reads it: its value as it stands.
      const Sfield* f = getParameter(static_cast<uint32_t>(node->value));
      if (!f || f->value->l2type != L2_REAL_SCALAR) return false;
      *out = f->value->rdata[0];
      return true;
    }
    // A call's result is a record the call makes (sum += a.output()): no routine of a tree.
    case OP_BF_CALL: case OP_MBF_CALL_0: case OP_MBF_CALL_1: case OP_MBF_CALL_2: case OP_MBF_CALL_3:
    case OP_MBF_CALL_N: case OP_MBF_CALL_NP:
      return false;
    default: return isScalarTreeRoutine(node->fn) && evalScalarTree(node, out);
  }
}

namespace {
// Measure m of an entry T@k of a table a variable holds, under a text or real scalar key (of a
// variable or a literal): the entry measured where it lies, as the general route measures what it
// reads (`#t.name` in a loop copied the text and called the builtin). False for anything else,
// which the general route reads and refuses as it does.
[[gnu::noinline]] bool readEntryMeasure(int m, const PcNode* entry, double* out) {
  if (entry->noperands != 2 || entry->operands[0]->opcode != OP_VAR) return false;
  Value* t = getVarMat(entry->operands[0]->value);
  const PcNode* keyNode = entry->operands[1];
  Value* k = keyNode->opcode == OP_VAR ? getVarMat(keyNode->value) : keyNode->literal;
  if (t->l2type != L2_HASH || !k || (k->l2type != L2_STRING && k->l2type != L2_REAL_SCALAR)) return false;
  const Value* v = isCodedTextLiteral(keyNode) ? peekHashText(hashTableOf(t), k, keyNode->value)
                                                : peekHashEntry(hashTableOf(t), k);
  if (!v) {  // a number held as its double: one element
    *out = 1;
    return true;
  }
  return measureOfValue(m, v, out);
}
}  // namespace

bool readMeasureCall(const PcNode* node, double* out) {
  // Only a builtin's call, or one in parentheses, can be one (an operand of another kind asks at each run).
  if (node->opcode != OP_BF_CALL && node->opcode != OP_LIST) return false;
  if (frameState().g_doublesOff) [[unlikely]] return false;
  while (node->opcode == OP_LIST && node->noperands == 1) node = node->operands[0];
  const Bfunc* b = calledBuiltin(node);
  int m = b ? measureOf(b) : -1;
  if (m < 0) return false;
  const PcNode* a = node->operands[0];
  if (a->opcode == OP_VAR) return measureOfValue(m, getVarMat(a->value), out);
  return a->opcode == OP_HASH_ENTRY && readEntryMeasure(m, a, out);
}

Value* getTreeScalarExpr(PcNode* node) {
  double x;
  if (evalScalarTree(node, &x)) return newRealScalarMat(x);
  switch (node->opcode) {
    case OP_ADD: return getTreeQSum(node);
    case OP_SUB: return getTreeQSub(node);
    // The operand-reusing product takes its right operand in a list; an update x.f *= e keeps
    // the operand as written, and the plain product as its routine.
    case OP_MUL: return node->operands[1]->opcode == OP_LIST ? getTreeQProd(node) : getTreeProduct(node);
    case OP_MOD: return getTreeMod(node);
    default: return getTreeSlash(node);
  }
}
