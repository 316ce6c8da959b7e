// Arithmetic trees over real scalars computed in doubles, with no temporary records.
#pragma once
#include "runtime/eval/scalar_leaf.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/tree.h"
#include "values/kinds.h"
#include "values/matrix.h"
#include "values/objects.h"

// The tree's value when every variable it reads holds a real scalar: +, -, *, / and % over
// variables, real-scalar literals, elements and fields holding real scalars (x[i], x.f), each operation the one its kernel would do, in the
// same order, so the double is the one the general route gives. False when some variable
// holds anything else; the caller then takes the general route.
// The tree runs as small routines, one per operation (scalar_expr.cpp); the root's comes
// first in the node's compiled block, so that callers reach it without a call of their own.
struct ScalarStep;
using ScalarStepRun = double (*)(const ScalarStep*);
struct ScalarStep {
  ScalarStepRun run;
  union Operand {
    const ScalarStep* step;
    uint32_t slot;
    double k;
    const PcNode* node;  // an element read: x[i] or x[i, j]
    // An operation of a variable with a literal (either order), read in its parent's
    // routine: the commonest leaf of loop arithmetic (i*0.5) costs no call of its own.
    struct {
      uint32_t slot;
      uint32_t op;
      double k;
    } vk;
    // A field x.f of an object held in a variable.
    struct {
      uint32_t slot;
      int32_t field;
    } f;
    // An element x[c] of a literal position, or x[i] of a variable's.
    struct {
      uint32_t slot;
      uint32_t index;
      double k;
    } el;
  } a, b;
};
const ScalarStep* compileScalarTree(const PcNode* root);
// x[c] of a real literal c or x[i] of a variable i, x a variable: an element read a compiled
// expression makes in its own step, which misses (another kind, a position outside) rather than
// fails; any other is read by the general reader.
bool isStepElementRead(const PcNode* n);

inline bool evalScalarTree(const PcNode* node, double* out) {
  if (frameState().g_doublesOff) [[unlikely]] return false;
  const ScalarStep* root = node->scalarCode
                               ? reinterpret_cast<const ScalarStep*>(
                                     static_cast<const char*>(node->scalarCode) + sizeof(CompiledBlock))
                               : compileScalarTree(node);
  frameState().g_scalarMiss = false;
  double x = root->run(root);
  if (frameState().g_scalarMiss) return false;
  *out = x;
  return true;
}

// An element of a real matrix held in a variable, x[i] or x[i, j], whose indices are read as
// doubles (as below) and name a position inside it: the element, read in place. False for
// anything else (another kind, an index outside, a "$"): the general route then reads it, and
// raises what it raises. Indices are truncated toward zero, as the general route does. A member
// S[i] of a set held in a variable is read too when it is a real number and i a whole position.
bool readRealElement(const PcNode* ref, double* out);
// The 0-based position in a that the index node of x[i] (or the index list of x[i, j]) names,
// its indices read as doubles; false as above.
bool realElementPosition(const PcNode* index, bool twoIndices, const Value* a, size_t* k);

// The length #L of a list held in a variable (node an OP_LIST_LENGTH): the count the general
// route makes a record of (#L > 0 in a loop's condition, 1:#L a walk's bounds). False where
// the operand is no variable or holds no list.
inline bool readListLength(const PcNode* node, double* out) {
  const PcNode* x = node->operands[0];
  if (x->opcode != OP_VAR) return false;
  const Value* v = getVarMat(x->value);
  if (!isList(v)) return false;
  *out = static_cast<double>(v->len);
  return true;
}

// An operand of any node read as a double without evaluating it: a variable holding a real
// scalar, a real-scalar literal, an element or field as above, an entry T@k holding a real
// scalar of a table in a variable, the length #L of a list held in a variable and its item L#k
// at a whole position inside it holding a real scalar, a state of the
// running automaton or a parameter of the running function holding a real scalar, or a tree as
// above. False for anything else.
bool evalOtherScalarOperand(const PcNode* node, double* out);
// A state of the running automaton, read where its frame keeps it: the read of every step of
// one that counts (k = k + step). A parameter of a function goes to the reader above.
inline bool readRunningStateOperand(const PcNode* node, double* out) {
  const CallFrame* top = persistent().top;
  const auto k = static_cast<uint32_t>(node->value);
  if (!top->xproc || k >= top->nstates) return evalOtherScalarOperand(node, out);
  const Value* v = static_cast<const Sfield*>(top->states[k])->value;
  if (v->l2type != L2_REAL_SCALAR) return false;
  *out = v->rdata[0];
  return true;
}
inline bool evalScalarOperand(const PcNode* node, double* out) {
  if (frameState().g_doublesOff) [[unlikely]] return false;
  if (node->scalarCode) return evalScalarTree(node, out);  // a tree that ran before
  if (node->opcode == OP_VAR || node->opcode == OP_LITERAL) return readScalarLeaf(node, out);
  if (node->opcode == OP_PARAM) return readRunningStateOperand(node, out);
  return evalOtherScalarOperand(node, out);
}

// A character s[i] of a string held in a variable, its index read as a double naming a position
// inside it: the immortal record of that character, which the general route's read gives. Null
// for anything else. Inline: conditions that scan a text read one per comparison.
inline Value* readCharElement(const PcNode* ref) {
  if (ref->opcode != OP_REF || ref->noperands != 2 || ref->operands[0]->opcode != OP_VAR) return nullptr;
  Value* s = getVarMat(ref->operands[0]->value);
  double x;
  size_t k;
  if (s->l2type != L2_STRING || !evalScalarOperand(ref->operands[1], &x) || !positionIn(x, s->len, &k)) return nullptr;
  return theCharMat(strData(s)[k]);
}

// The place of item p of list v, p a whole position from 1 to the length; null else.
inline Value* const* listItemAt(const Value* v, double p) {
  if (!(p >= 1 && p < 4294967296.0)) return nullptr;
  // A whole position from 1 to the length: the truncated one converted back is p.
  const uint32_t at = static_cast<uint32_t>(p);
  if (at > v->len || static_cast<double>(at) != p) return nullptr;
  return static_cast<Value* const*>(v->xdata) + (at - 1);
}

// The place of the item L#k (an OP_LIST_ENTRY node) of a list held in a variable, at a whole
// position inside it read as a double, and the list in *list when asked; null for anything else.
// Inline, a position held in a variable read in place: a small-vector statement reads several.
inline Value* const* variableListItem(const PcNode* entry, const Value** list = nullptr) {
  const PcNode* x = entry->operands[0];
  if (x->opcode != OP_VAR) return nullptr;
  const Value* v = getVarMat(x->value);
  const PcNode* k = entry->operands[1];
  double p;
  // A variable or a literal (p#2, the rest a walk hands on) is read as it stands.
  const bool leaf = k->opcode == OP_VAR || k->opcode == OP_LITERAL;
  if (!isList(v) || !(leaf ? !frameState().g_doublesOff && readScalarLeaf(k, &p) : evalScalarOperand(k, &p)))
    return nullptr;
  Value* const* at = listItemAt(v, p);
  if (at && list) *list = v;
  return at;
}

// The same for a position that is a variable or a literal alone, which calls nothing: null for
// any other position too. For a read that goes on out of line where this one misses.
inline Value* const* variableListItemAtLeaf(const PcNode* entry) {
  const PcNode* x = entry->operands[0];
  const PcNode* k = entry->operands[1];
  if (x->opcode != OP_VAR || (k->opcode != OP_VAR && k->opcode != OP_LITERAL)) return nullptr;
  const Value* v = getVarMat(x->value);
  double p;
  if (!isList(v) || frameState().g_doublesOff || !readScalarLeaf(k, &p)) return nullptr;
  return listItemAt(v, p);
}

// A call of length, nrows or ncols of a variable (measureCall) read as the double that
// arithmetic with a real number makes of its value: only where that is how the general route
// reads it. False when the global holds another builtin now or the variable a kind whose
// record the builtin does not read as it stands.
bool readMeasureCall(const PcNode* node, double* out);
// The measure m of such a call (0 length, 1 nrows, 2 ncols) of a value, as readMeasureCall reads
// it: of the kinds whose record length, nrows and ncols read as it stands. The length is the
// builtin's 32-bit integer, made a real number as arithmetic with a real number makes it.
inline bool measureOfValue(int m, const Value* v, double* out) {
  switch (v->l2type) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: case L2_INT_SCALAR: case L2_INT_MATRIX: case L2_STRING: break;
    default: return false;
  }
  if (m == 0) *out = static_cast<double>(static_cast<int32_t>(v->len));
  else *out = static_cast<double>(m == 1 ? v->nrows : v->ncols);
  return true;
}

// Routine of the root of such a tree: the double in a new real scalar, else the node's
// general operator routine.
Value* getTreeScalarExpr(PcNode* node);
