// Assignment to a variable as a whole: plain and declared assignment, multiple assignment,
// assignment through a pointer and to a parameter of the running function or automaton.
#include "runtime/assign/assign.h"
#include <vector>
#include "runtime/assign/lvalue.h"
#include "core/output.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/eval/small_reals.h"
#include "runtime/frames/errors.h"
#include "core/exits.h"
#include "core/opcodes.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "runtime/objects/objfields.h"
#include "frontend/globals.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/objects.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/setmember.h"
#include "values/vlfield.h"

namespace {

// One link held on a value for the length of a statement, so that the assignments it makes
// cannot free the value while it is still read; dropping the link frees a temporary.
struct Held {
  explicit Held(Value* v) : value(linkMat(v)) {}
  ~Held() { ucReleaseMat(value); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  Value* value;
};

// The wait of a multiple assignment for the outputs of its call's frame (OutputsWait), and the
// links on the outputs handed to it, let go of as the statement ends, as the list the outputs
// would have made lets go of them.
class WaitForOutputs {
 public:
  WaitForOutputs(PcNode* call, uint32_t n) : outer_(frameState().outputsWait) {
    wait_.call = call;
    wait_.count = n;
    wait_.depth = 0;
    wait_.handed = false;
    frameState().outputsWait = &wait_;
  }
  ~WaitForOutputs() {
    frameState().outputsWait = outer_;
    if (wait_.handed)
      for (uint32_t i = 0; i < wait_.count; ++i) ucReleaseMat(wait_.values[i]);
  }
  WaitForOutputs(const WaitForOutputs&) = delete;
  WaitForOutputs& operator=(const WaitForOutputs&) = delete;
  // After the call: whether its frame handed its outputs; the outer wait is back either way.
  bool handed() {
    frameState().outputsWait = outer_;
    return wait_.handed;
  }
  Value* value(uint32_t i) const { return wait_.values[i]; }

 private:
  OutputsWait* outer_;
  OutputsWait wait_;
};

bool isMember(Value* value, Value* domain, PcNode* node) {
  return !domain || memberOfSet(value, domain, node) != 0;
}

// ---- declarations: where the value and the domain come from ----

enum class From { Compiled, Evaluated };

// The default (or the domain) as the front end recorded it when it could evaluate it, else
// the operand of the "in" node evaluated now.
Value* declared(From from, Value* compiled, PcNode* operand) {
  return from == From::Compiled && compiled ? compiled : evalNode(operand);
}

template <From ValueFrom, From Domain>
Value* initVarDomain(PcNode* node) {
  PcNode* in = node->operands[0];
  CtVar* ct = getCtVar_ct(node->value);
  Value* v = declared(ValueFrom, ct ? ct->dflt : nullptr, in->operands[0]);
  Value* d = declared(Domain, ct ? ct->domain : nullptr, in->operands[1]);
  // A pair known when the statement was compiled was tested then.
  bool tested = ValueFrom == From::Compiled && Domain == From::Compiled && ct;
  if (!tested && !memberOfSet(v, d, node)) error_asgn_justify(node);
  Variable* var = getVar(node->value);
  Value* old = var->domain;
  var->domain = linkMat(d);
  if (old) ucReleaseMat(old);
  return updateVariable(var, v);
}

// ---- multiple assignment ----

// Kinds whose elements or items spread over the targets.
bool splits(const Value* r) {
  switch (r->l2type) {
    case L2_LIST: case L2_VLIST: case L2_REAL_SCALAR: case L2_REAL_MATRIX: case L2_INT_SCALAR:
    case L2_INT_MATRIX: case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: case L2_STRING:
    case L2_MPF: case L2_BIGINT:
      return true;
    default:
      return false;
  }
}

// " lvalue has %d items, while rhs has %d items", for every kind that splits.
[[noreturn]] void itemCountMismatch(PcNode* node, uint32_t targets, uint32_t items) {
  Value* prefix = leadingErrorMsg(node);
  saveErrorMesg("%s lvalue has %d items, while rhs has %d items", strData(prefix),
                static_cast<int>(targets), static_cast<int>(items));
  releaseMat(prefix);
  xAbort(nullptr);
}

// Item k of the right side: element k in storage order as a new one-element value, a complex
// element as a complex scalar, or the list's item itself.
Value* itemAt(Value* r, uint32_t k) {
  if (isComplex(r))
    return newCompScalarMat(compParts(r)->re->rdata[k], compParts(r)->im->rdata[k]);
  return getMatVecComponent(r, static_cast<int>(k));
}

Variable* targetVariable(PcNode* item) {
  if (item->opcode != OP_VAR) error_invalid_lvalue(item);
  return getVar(item->value);
}

}  // namespace

// ---- plain assignment ----

namespace {
// Whether the variable alone holds a pair of real numbers that nothing else holds, as the last
// e = h[i] made, and has no domain: the pair may take the next entry where it lies.
bool refillablePair(const Variable* var) {
  Value* pair = var->value;
  if (pair->l2type != L2_VLIST || isShared(pair) || pair->len != 2 || pair->ncols != 2 ||
      pair->cap != 2 * sizeof(Value*) || var->domain)
    return false;
  Value* const* items = listData(pair);
  for (int j = 0; j < 2; ++j)
    if (items[j]->l2type != L2_REAL_SCALAR || isShared(items[j])) return false;
  return true;
}
}  // namespace

bool refillTablePair(Variable* var, Value* t, double x) {
  if (!refillablePair(var)) return false;
  Value** items = listData(var->value);
  uint32_t k;
  if (t->l2type != L2_HASH || !wholeIn(x, hashEntryCount(hashTableOf(t)), &k)) return false;
  const HashNode* n = hashEntryAt(hashTableOf(t), k - 1);
  double key = std::bit_cast<double>(n->number), value = n->real;
  if (n->key) {
    if (n->key->l2type != L2_REAL_SCALAR) return false;
    key = n->key->rdata[0];
  }
  if (n->value) {
    if (n->value->l2type != L2_REAL_SCALAR) return false;
    value = n->value->rdata[0];
  }
  items[0]->rdata[0] = key;
  items[1]->rdata[0] = value;
  return true;
}

namespace {
// e = h[i] of a table held in a variable, where e alone holds a pair of real numbers that
// nothing else holds, such as the last such read made (a walk over the entries by position):
// the pair takes the entry's key and value where they lie (refillTablePair), with no record
// made or freed. False, with nothing changed, for anything else.
bool refillPair(PcNode* node) {
  PcNode* ref = node->operands[0];
  if (ref->noperands != 2 || ref->operands[0]->opcode != OP_VAR || frameState().g_doublesOff) return false;
  Variable* var = getVar(node->value);
  Value* t = getVarMat(ref->operands[0]->value);
  double x;
  return refillablePair(var) && t->l2type == L2_HASH && evalScalarOperand(ref->operands[1], &x) &&
         refillTablePair(var, t, x);
}
}  // namespace

namespace {
Value* storeDouble(Variable* var, double x);

// x = e of arithmetic over small real values (eval/small_reals.h): a real matrix of the value's
// shape that x alone holds takes the elements where it lies, as a real scalar takes a number
// (storeDouble); else x takes the record the general route would make. Null, with nothing
// changed or evaluated, for anything else.
Value* storeSmallReal(PcNode* node) {
  const PcNode* rhs = node->operands[0];
  SmallReal r;
  if (!maySmallRealStatement(node, rhs) || frameState().g_doublesOff) return nullptr;
  Variable* var = getVar(node->value);
  Value* m = var->value;
  if (!evalSmallRealOf(node, rhs, &r, m->l2type == L2_REAL_MATRIX && !isShared(m) ? m : nullptr)) return nullptr;
  if (r.x == m->rdata) return m;  // written where the elements lie
  if (r.len == 1) return storeDouble(var, r.x[0]);
  if (storeSmallRealInto(var->value, r)) return var->value;
  return storeInVariable(var, newSmallRealValue(r));
}
}  // namespace

Value* doVarAsgn(PcNode* node) {
  // x = L#i of a list in a variable, the item at a whole position inside it (each pass of a loop
  // over a list of automata or records): the item itself, as its node's routine would give it.
  if (PcNode* e = node->operands[0]; e->opcode == OP_LIST_ENTRY) {
    if (Value* const* at = variableListItem(e)) return storeInVariable(getVar(node->value), *at);
  }
  if (node->operands[0]->opcode == OP_REF && refillPair(node)) return getVarMat(node->value);
  if (Value* v = storeSmallReal(node)) return v;
  Value* v = evalNode(node->operands[0]);
  return storeInVariable(getVar(node->value), v);
}

// x = y for a plain variable y: its value, read where it lies.
Value* doVarAsgnVar(PcNode* node) {
  return storeInVariable(getVar(node->value), getVarMat(node->operands[0]->value));
}

namespace {
// A slot that holds no real scalar of its own takes the one its frame kept from its last call
// (an output handed to the caller leaves the slot empty for the next call), else a new one.
Value* storeDouble(Variable* var, double x) {
  Value* m = var->value;
  if (m->l2type != L2_REAL_SCALAR || isShared(m)) {
    Value* k = takeKeptScalar(persistent().top);
    if (!k) return updateVariable(var, newRealScalarMat(x));
    k->rdata[0] = x;
    k->status = MAT_TEMP;
    return updateVariable(var, k);
  }
  m->rdata[0] = x;
  return m;
}
}  // namespace

Value* doVarAsgnScalarExpr(PcNode* node) {
  double x;
  if (!evalScalarTree(node->operands[0], &x)) return doVarAsgn(node);
  return storeDouble(getVar(node->value), x);
}

Value* doVarAsgnScalarExpr_D(PcNode* node) {
  double x;
  if (!evalScalarTree(node->operands[0], &x)) return doVarAsgnChkDomain(node);
  return storeDouble(getVar(node->value), x);
}

Value* doVarAsgnChkDomain(PcNode* node) {
  Value* v = evalNode(node->operands[0]);
  Variable* var = getVar(node->value);
  if (!isMember(v, var->domain, node)) error_asgn_justify(node);
  return updateVariable(var, v);
}

using enum From;
Value* initVarDomain_CC(PcNode* node) { return initVarDomain<Compiled, Compiled>(node); }
Value* initVarDomain_CV(PcNode* node) { return initVarDomain<Compiled, Evaluated>(node); }
Value* initVarDomain_VC(PcNode* node) { return initVarDomain<Evaluated, Compiled>(node); }
Value* initVarDomain_VV(PcNode* node) { return initVarDomain<Evaluated, Evaluated>(node); }

// ---- multiple assignment ----

namespace {
// [a, b] = f(...) of plain variables, given the outputs of f's frame: assigned in order as the
// items of the list they would have made; a failing domain leaves the earlier ones assigned.
void assignHanded(PcNode* node, const WaitForOutputs& outputs) {
  PcNode* targets = node->operands[0];
  for (uint32_t i = 0; i < targets->noperands; ++i) {
    PcNode* item = targets->operands[i];
    Variable* var = targetVariable(item);
    Value* c = outputs.value(i);
    if (!isMember(c, var->domain, item)) error_asgn_justify(node);
    updateVariable(var, c);
  }
}
}  // namespace

Value* doMultiVarAsgn(PcNode* node) {
  PcNode* targets = node->operands[0];
  uint32_t n = targets->noperands;
  Value* first;
  if (targets->value == NO_VALUE && n <= kHandedOutputs && !frameState().g_doublesOff) {
    // The outputs of a user function's frame come without their list; anything else as it is.
    WaitForOutputs outputs(node->operands[1], n);
    first = evalNode(node->operands[1]);
    if (outputs.handed()) {
      releaseMat(first);
      assignHanded(node, outputs);
      return theEmptyMat();
    }
  } else {
    first = evalNode(node->operands[1]);
  }
  // Held across the loop: the right side may be the value of one of the targets.
  Held r(first);
  if (!splits(r.value)) error_multi_asgn(node, 21, r.value);
  if (r.value->len != n) itemCountMismatch(node, n, r.value->len);
  if (targets->value == NO_VALUE) {
    // Items assigned in order; a failing domain leaves the earlier ones assigned.
    for (uint32_t i = 0; i < n; ++i) {
      PcNode* item = targets->operands[i];
      Variable* var = targetVariable(item);
      Value* c = itemAt(r.value, i);
      if (!isMember(c, var->domain, item)) error_asgn_justify(node);
      updateVariable(var, c);
    }
    return theEmptyMat();
  }
  // Fields of one object (a variable's, or the running method's): the object is made unshared
  // first, and its fields set together.
  PcNode* objectNode = targets->operands[0]->operands[0];
  LvalueChange change(objectNode);
  Value* object = *change.slot;
  if (object->l2type != L2_OBJECT) error_multi_asgn(node, 0, object);
  std::vector<int> fields(n);
  std::vector<Value*> values(n);
  for (uint32_t i = 0; i < n; ++i) {
    fields[i] = static_cast<int>(targets->operands[i]->value);
    values[i] = itemAt(r.value, i);
  }
  if (!resetObjFieldsTogether(object, fields.data(), values.data(), n, objectNode->opcode == OP_PARENT, node))
    error_asgn_justify(node);
  change.commit(node);
  return theEmptyMat();
}

Value* doOutputsAsgn(PcNode* node) {
  OutputsWait* w = frameState().outputsWait;
  PcNode* list = node->operands[0];
  if (!w || w->depth != getStackDepth() || list->noperands != w->count) return doVarAsgn(node);
  // Each output linked as the list would link it; the frame's end then lets go of its slots.
  // An output read as a plain variable is its slot's value, taken without the routine's call.
  for (uint32_t k = 0; k < list->noperands; ++k) {
    PcNode* out = list->operands[k];
    w->values[k] = linkMat(evalNodeOrVariable(out));
  }
  w->depth = 0;
  w->handed = true;
  return theEmptyMat();
}

Value* doMultiVarAsgn_rhs_list(PcNode* node) {
  PcNode* targets = node->operands[0];
  PcNode* items = node->operands[1];
  // Each item is evaluated after the targets before it were assigned.
  for (uint32_t i = 0; i < targets->noperands && i < items->noperands; ++i) {
    PcNode* item = targets->operands[i];
    Value* v = evalNode(items->operands[i]);
    Variable* var = targetVariable(item);
    if (!isMember(v, var->domain, item)) {
      releaseMat(v);
      error_asgn_justify(node);
    }
    updateVariable(var, v);
  }
  return theEmptyMat();
}

// ---- pointers ----

Value* doPtrAsgn(PcNode* node) {
  Value* v = evalNode(node->operands[1]);
  PcNode* pointerNode = node->operands[0]->operands[0];
  LvalueChange change(pointerNode);
  Value* t = *change.slot;
  if (t->l2type == L2_POINTER) {
    // The pointee is replaced where it lies, for every holder of the pointer. Every holder
    // shares the one record, so a rollback copy is that record: a target the domains on the
    // way refuse is taken back here, and the old one put back.
    Value* old = static_cast<Value*>(t->xdata);
    t->xdata = linkMat(v);
    try {
      change.commit(node);
    } catch (...) {
      t->xdata = old;
      dropHoldKeepTemp(v);
      throw;
    }
    if (old) ucReleaseMat(old);
    return v;
  } else if (t->l2type == L2_LOCAL_ADDR) {
    LocalAddr* a = static_cast<LocalAddr*>(t->xdata);
    bool alive = a && a->var && (!a->frameStatus || (*a->frameStatus & 1));
    if (!alive) error_ptr_asgn_pointer_gone(pointerNode);
    if (!isMember(v, a->var->domain, node)) error_asgn_justify(node);
    updateVariable(a->var, v);
  } else if (pointerNode->opcode == OP_VAR || pointerNode->opcode == OP_GVAR) {
    // A variable that holds no pointer becomes a new pointer to the value.
    Value* p = newPfMat();
    p->l2type = L2_POINTER;
    p->xdata = linkMat(v);
    bool global = pointerNode->opcode == OP_GVAR;
    Value* domain = global ? getGlobalVariable(static_cast<int>(pointerNode->value))->domain
                            : getVar(pointerNode->value)->domain;
    if (!isMember(p, domain, node)) {
      releaseMat(p);
      error_asgn_justify(node);
    }
    if (global) updGv(static_cast<int>(pointerNode->value), p);
    else updVar(pointerNode->value, p);
  } else {
    error_ptr_asgn_non_pointer(pointerNode);
  }
  change.commit(node);
  return v;
}

// ---- parameters ----

Value* doParmAsgn(PcNode* node) {
  PcNode* param = node->operands[0];
  Value* v = evalNode(node->operands[1]);
  Sfield* s = getParameter(param->value);
  if (!s || s->access != 4) error_invalid_lvalue(param);
  if (!isMember(v, s->domain, node)) {
    // A value outside the parameter's domain is refused aloud, as for every other field.
    if (persistent().top->xproc) error_proc_field_domain(node, nullptr, s->symbol);
    error_uf_field_domain(node, nullptr, s->symbol);
  }
  Value* old = s->value;
  s->value = linkMat(v);
  ucReleaseMat(old);
  return v;
}

// Regular-expression literals are compiled by the front end; these opcodes never run.
Value* doRegExpCompile(PcNode* node) {
  PcNode* text = node->noperands ? node->operands[0] : nullptr;
  if (text && text->opcode == OP_LITERAL && text->literal->l2type == L2_STRING)
    xMesg("%s", strData(text->literal));
  xAbort("Reg compile: error to be corrected ...");
}
