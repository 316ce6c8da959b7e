// Member calls of a loop run in doubles: the method and the receiver's fields, looked up as the
// run starts.
#include "runtime/compile/scalar_members.h"
#include <vector>
#include "runtime/compile/scalar_containers.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/variables.h"
#include "runtime/objects/objfields.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/objects.h"
#include "values/pools.h"

FuncRec* commonMethodOf(Xobject* object, int name) {
  ObjField* head = headObjField(object, name);
  if (!head) return nullptr;
  const CtVar* def = layerDef(head);
  if (def->kind != ACC_COMMON || def->dflt->l2type != L2_UFUNC) return nullptr;
  return static_cast<FuncRec*>(def->dflt->xdata);
}

namespace {

// The object the receiver variable holds, or null.
Value* receiverOf(const ScalarCall& c) {
  Value* m = getVar(c.index)->value;
  return m->l2type == L2_OBJECT ? m : nullptr;
}

// The common member function the call names; null for any other.
FuncRec* methodOf(const ScalarCall& c, Value* object) {
  return commonMethodOf(xobjectOf(object), static_cast<int>(c.node->operands[0]->value));
}

// The layer a method reads or writes for parent.f, as getParField and parFieldSlot find it,
// when it holds a real scalar; null otherwise.
ObjField* fieldLayer(Xobject* o, const ScalarField& f, const FuncRec* method) {
  ObjField* head = headObjField(o, f.symbol);
  if (!head || layerKind(head) != L2_REAL_SCALAR) return nullptr;
  const CtVar* def = layerDef(head);
  switch (def->kind) {
    case ACC_PUBLIC:
      return !f.written || def->domain == theCompleteMat() ? head : nullptr;
    case ACC_READONLY:
    case ACC_PRIVATE:
      return methodClass(method) == def->cls ? head : nullptr;
    default:
      return nullptr;
  }
}

bool writesReceiver(ScalarProgram* p, const FuncCode* code) {
  if (code->nout >= NOUT_WRITES_PARENT) return true;
  for (uint32_t i = 0; i < p->nfields; ++i)
    if (p->fields()[i].written) return true;
  return false;
}

// The method of the item's object, as the call site last found it for the object's class, else
// found now and kept; null where it does not run in doubles.
const ScalarItemMethod* findItemMethod(const ScalarCall& c, ScalarCallee* e, Value* object) {
  const Value* cls = xobjectOf(object)->xclass;
  // The first class met is the one most call sites meet every time.
  if (e->items[0].itemClass == cls) [[likely]] return &e->items[0];
  for (uint32_t k = 1; k < e->nitems; ++k)
    if (e->items[k].itemClass == cls) return &e->items[k];
  FuncRec* m = methodOf(c, object);
  ScalarProgram* p = m ? scalarMethodOf(m->code, c.nargs, c.nout) : nullptr;
  if (!p) return nullptr;
  uint32_t at = e->nitems < kScalarItemClasses ? e->nitems++ : e->nextItem++ % kScalarItemClasses;
  e->items[at] = {cls, m, p, writesReceiver(p, m->code)};
  return &e->items[at];
}

}  // namespace

Value* ownFieldScalar(Value** place) {
  Value* m = *place;
  if (!isShared(m)) return m;
  Value* own = newRealScalarMat(m->rdata[0]);
  *place = linkMat(own);
  ucReleaseMat(m);
  return own;
}

bool prepareMemberCall(const ScalarCall& c, ScalarCallee* e) {
  Value* object = receiverOf(c);
  FuncRec* method = object ? methodOf(c, object) : nullptr;
  ScalarProgram* p = method ? scalarMethodOf(method->code, c.nargs, c.nout) : nullptr;
  if (!p) return false;
  Xobject* o = xobjectOf(object);
  for (uint32_t i = 0; i < p->nfields; ++i)
    if (!fieldLayer(o, p->fields()[i], method)) return false;
  if (writesReceiver(p, method->code)) {
    Variable* v = getVar(c.index);
    if ((v->domain && v->domain != theCompleteMat()) || isShared(object)) return false;
    if (xclassOf(o->xclass)->validator != NO_INDEX) return false;
    for (uint32_t i = 0; i < p->nfields; ++i) {
      ObjField* layer = fieldLayer(o, p->fields()[i], method);
      if (p->fields()[i].written) layerNumberPlace(layer, true);
    }
  }
  e->code = method->code;
  e->receiver = object;
  e->nin = c.nargs;
  e->partial = false;
  e->fields = nullptr;
  return true;
}

bool placeMemberFields(const ScalarCall& c, ScalarCallee* e, double** at, uint32_t room, uint32_t* used) {
  ScalarProgram* p = scalarMethodOf(e->code, c.nargs, c.nout);
  if (p->nfields > room) return false;
  Value* object = receiverOf(c);
  for (uint32_t i = 0; i < p->nfields; ++i)
    at[i] = layerNumberPlace(headObjField(xobjectOf(object), p->fields()[i].symbol), p->fields()[i].written);
  e->fields = at;
  *used = p->nfields;
  return true;
}

bool prepareItemCall(const ScalarCall& c, Variable* v, double i, ScalarCallee* e, double** at, ScalarProgram** method) {
  Value* l = v->value;
  if (!(i >= 1 && i <= l->len)) return false;
  auto k = static_cast<uint32_t>(i);
  Value* object = listData(l)[k - 1];
  if (static_cast<double>(k) != i || object->l2type != L2_OBJECT) return false;
  Xobject* o = xobjectOf(object);
  const ScalarItemMethod* found = findItemMethod(c, e, object);
  if (!found) return false;
  ScalarProgram* p = found->program;
  FuncRec* m = found->method;
  ObjField* layers[kScalarMaxFields];
  for (uint32_t j = 0; j < p->nfields; ++j)
    if (!(layers[j] = fieldLayer(o, p->fields()[j], m))) return false;
  if (found->writes) {
    if ((v->domain && v->domain != theCompleteMat()) || xclassOf(o->xclass)->validator != NO_INDEX) return false;
    if (isShared(l) || isShared(object)) [[unlikely]] {
      if (heldByRunningMethod(object)) return false;
      if (isShared(l)) l = ownContainer(v);
      Value** slot = &listData(l)[k - 1];
      if (isShared(*slot)) {
        Value* shared = *slot;
        *slot = linkMat(cloneKeepingKind(shared));
        ucReleaseMat(shared);
      }
      object = *slot;
      o = xobjectOf(object);
      for (uint32_t j = 0; j < p->nfields; ++j) layers[j] = fieldLayer(o, p->fields()[j], m);
    }
  }
  for (uint32_t j = 0; j < p->nfields; ++j) at[j] = layerNumberPlace(layers[j], found->writes && p->fields()[j].written);
  *method = p;
  e->receiver = object;
  return true;
}

bool prepareParentCall(const ScalarCall& c, Value* receiver, double** at, ScalarProgram** method) {
  if (!receiver || receiver->l2type != L2_OBJECT) return false;
  FuncRec* m = methodOf(c, receiver);
  ScalarProgram* p = m ? scalarMethodOf(m->code, c.nargs, c.nout) : nullptr;
  // A method that changes its receiver has no calls: the caller, which has, could stop after it
  // and the general route would make the change again.
  if (!p || writesReceiver(p, m->code)) return false;
  Xobject* o = xobjectOf(receiver);
  for (uint32_t j = 0; j < p->nfields; ++j) {
    ObjField* layer = fieldLayer(o, p->fields()[j], m);
    if (!layer) return false;
    at[j] = layerNumberPlace(layer, false);
  }
  *method = p;
  return true;
}

bool memberWritesNeverRepeat(ScalarProgram* plan, const ScalarCallee* callees) {
  // A statement's operations lie together, in the order they run; a stop's index names it.
  std::vector<uint8_t> written(plan->nstops, 0);
  for (uint32_t i = 0; i < plan->nops; ++i) {
    const ScalarOp& o = plan->ops()[i];
    uint8_t code = scalarBaseCode(o.code);
    bool member = (code == SC_CALL || code == SC_CALLM) && plan->calls()[o.x].kind == kCallMember;
    if (!scalarMayStop(code)) continue;
    ScalarProgram* method = member ? scalarMethodOf(callees[o.x].code, plan->calls()[o.x].nargs, plan->calls()[o.x].nout) : nullptr;
    if (written[o.aux] && (!member || method->ncalls > 0)) return false;
    if (member && writesReceiver(method, callees[o.x].code)) written[o.aux] = 1;
  }
  return true;
}
