// L-value resolution with copy-on-write, the re-test of domains after a change, and rollback.
#include "runtime/assign/lvalue.h"
#include <vector>
#include "runtime/frames/frame_state.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/eval/index_eval.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/objects/objfields.h"
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/objects.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/setmember.h"
#include "values/vector.h"
#include "values/vlfield.h"

namespace {

// Follows the l-value node to the variable, global, parameter or parent it starts from and
// returns the address of the slot holding the target (one link). Every shared value on the way
// is replaced in its slot by a private copy. When a domain lies on the path *flag becomes 1
// and, at depth 0, *rollback receives a linked record of the target's previous value.
// The parent slot is returned as it is. Errors are raised before anything changes.
Value** uniquelize(PcNode* node, int* flag, int32_t depth, Value** rollback);

// The variable an address refers to while the frame it was taken in is alive, else null.
Variable* liveAddressTarget(Value* addr) {
  LocalAddr* a = static_cast<LocalAddr*>(addr->xdata);
  if (!a || !a->var) return nullptr;
  if (a->frameStatus && !(*a->frameStatus & 1)) return nullptr;
  return a->var;
}

// Receivers held by running methods that change them, innermost last; nested calls are few.

// Shared beyond the holds of running methods on it.
bool sharedBeyondHolds(const Value* m) {
  if (!isShared(m)) return false;
  uint32_t holds = 0;
  for (const Value* h : frameState().heldReceivers) holds += h == m ? MAT_LINK : 0;
  return m->status - holds > 3;
}

bool hasDomain(const Value* domain) { return domain && domain != theCompleteMat(); }

// Public static fields of a user function come first in its parameter list.
uint32_t publicStaticCount(const FuncRec* f) {
  if (!f->params) return 0;
  return f->nparams < f->params->count ? f->nparams : f->params->count;
}

Sfield* publicStaticField(FuncRec* f, uint32_t field) {
  for (uint32_t i = 0; i < publicStaticCount(f); ++i) {
    Sfield* s = static_cast<Sfield*>(elementAt(f->params, i));
    if (static_cast<uint32_t>(s->symbol) == field) return s;
  }
  return nullptr;
}

// Whether an object's class field or dynamic field still holds a value of its domain.
bool objectFieldInDomain(Value* object, int field, PcNode* node) {
  Xobject* o = xobjectOf(object);
  if (ObjField* head = headObjField(o, field)) {
    Value* domain = layerDef(head)->domain;
    return !hasDomain(domain) || memberOfSet(layerRecord(head), domain, node);
  }
  if (VLField* d = findDynField(o, field))
    return !hasDomain(d->domain) || memberOfSet(d->value, d->domain, node);
  return true;
}

// The slot of field `field` of the value in the base slot.
Value** fieldSlot(PcNode* node, PcNode* baseNode, Value* base, int* flag) {
  uint32_t field = node->value;
  switch (base->l2type) {
    case L2_BFUNC: {
      // A change in place would bypass the maintainer, which alone may reset an attribute.
      Bfunc* f = static_cast<Bfunc*>(base->xdata);
      if (f->attrNames)
        for (uint32_t i = 0; i < f->attrNames->count; ++i)
          if (static_cast<uint32_t>(indexAt(f->attrNames, i)) == field)
            error_bf_set(baseNode, f, static_cast<int>(field));
      error_invalid_lvalue(baseNode);
    }
    case L2_UFUNC: {
      Sfield* s = publicStaticField(static_cast<FuncRec*>(base->xdata), field);
      if (!s) error_field_asgn_dne(baseNode, base, static_cast<int>(field));
      if (hasDomain(s->domain)) *flag = 1;
      return &s->value;
    }
    case L2_OBJECT: {
      // Changed in place from outside: a public class field or a dynamic field; the running
      // method's own object (baseNode is the field node then) also reaches the readonly and
      // private fields its class declares.
      Xobject* o = xobjectOf(base);
      int f = static_cast<int>(field);
      if (ObjField* head = headObjField(o, f)) {
        const CtVar* def = layerDef(head);
        int access = def->kind;
        bool own = baseNode == node && (access == ACC_READONLY || access == ACC_PRIVATE) && runningMethodOf(def->cls);
        if (access != ACC_PUBLIC && !own) error_obj_field_reset(baseNode, base, f);
        if (hasDomain(def->domain)) *flag = 1;
        // Changed where it lies: a number the layer keeps becomes its record first.
        return layerRecordPlace(head);
      }
      if (VLField* d = findDynField(o, f)) {
        if (hasDomain(d->domain)) *flag = 1;
        return &d->value;
      }
      error_field_asgn_dne(baseNode, base, f);
    }
    default:
      error_field_asgn_dne(baseNode, base, static_cast<int>(field));
  }
}

// x::C.f inside a longer target: the layer of x that class C declares, when it is public.
Value** forcedFieldSlot(PcNode* node, int* flag, int32_t depth) {
  PcNode* forcing = node->operands[0];
  Value* x = *uniquelize(forcing->operands[0], flag, depth + 1, nullptr);
  Value* c = forcing->operands[1]->fn(forcing->operands[1]);
  if (x->l2type != L2_OBJECT || c->l2type != L2_CLASS)
    error_forced_field_asgn(forcing->operands[0], x, c, nullptr, nullptr, 117);
  ObjField* layer = findForcedObjField(xobjectOf(x), static_cast<int>(node->value), xclassOf(c));
  if (!layer) error_forced_field_asgn(forcing->operands[0], x, c, nullptr, nullptr, 101);
  const CtVar* def = layerDef(layer);
  if (def->kind != ACC_PUBLIC) error_forced_field_asgn(forcing->operands[0], x, c, nullptr, nullptr, 102);
  if (hasDomain(def->domain)) *flag = 1;
  return layerRecordPlace(layer);
}

// The start and the steps of the path; the tail of uniquelize makes the slot's value unshared.
Value** resolveSlot(PcNode* node, int* flag, int32_t depth) {
  switch (node->opcode) {
    case OP_VAR: {
      Variable* v = getVar(node->value);
      if (hasDomain(v->domain)) *flag = 1;
      return &v->value;
    }
    case OP_DEREF: {
      Value* p = evalNode(node->operands[0]);
      if (p->l2type == L2_POINTER) return reinterpret_cast<Value**>(&p->xdata);
      if (p->l2type != L2_LOCAL_ADDR) error_ptr_asgn_non_pointer(node);
      Variable* v = liveAddressTarget(p);
      if (!v) error_ptr_asgn_pointer_gone(node);
      if (hasDomain(v->domain)) *flag = 1;
      return &v->value;
    }
    case OP_GVAR: {
      VLField* g = getGlobalVariable(static_cast<int>(node->value));
      if (hasDomain(g->domain)) *flag = 1;
      return &g->value;
    }
    case OP_PARAM: {
      Sfield* s = getParameter(node->value);
      if (!s) error_invalid_lvalue(node);
      return &s->value;
    }
    case OP_LIST_ENTRY: {
      PcNode* baseNode = node->operands[0];
      Value** base = uniquelize(baseNode, flag, depth + 1, nullptr);
      Value* b = *base;
      int k = evalIndex(node->operands[1]);
      if (isList(b)) {
        if (static_cast<uint32_t>(k) > b->len) error_list_asgn_index_out_bound(baseNode, b, k);
        return &listData(b)[k - 1];
      }
      // Any other value is a list of one entry: itself.
      if (k != 1) error_list_asgn_index_nolist(baseNode, b);
      return base;
    }
    case OP_FIELD: {
      PcNode* baseNode = node->operands[0];
      if (baseNode->opcode == OP_DCOLON) return forcedFieldSlot(node, flag, depth);
      Value** base = uniquelize(baseNode, flag, depth + 1, nullptr);
      return fieldSlot(node, baseNode, *base, flag);
    }
    case OP_PAR_FIELD: {
      Value* p = getParent(nullptr);
      if (!p || p->l2type != L2_OBJECT)
        error_invalid_lvalue(node->noperands ? node->operands[0] : node);
      return fieldSlot(node, node, p, flag);
    }
    case OP_HASH_ENTRY:
    case OP_DFLT_HASH_ENTRY: {
      PcNode* baseNode = node->operands[0];
      Value** base = uniquelize(baseNode, flag, depth + 1, nullptr);
      Value* b = *base;
      if (b->l2type != L2_HASH) error_hash_asgn_index_nohash(baseNode, b);
      if (node->opcode == OP_DFLT_HASH_ENTRY) return findDfltHashDataAddr(hashTableOf(b));
      Value* key = evalNode(node->operands[1]);
      Value** slot = findHashDataAddr(hashTableOf(b), key);
      releaseMat(key);
      return slot;
    }
    default:
      error_invalid_lvalue(node);
  }
}

Value** uniquelize(PcNode* node, int* flag, int32_t depth, Value** rollback) {
  // The receiver of a member call was made unshared by the call that entered the method.
  if (node->opcode == OP_PARENT) return getParentP(node);
  Value** slot = resolveSlot(node, flag, depth);
  Value* q = *slot;
  bool keep = depth == 0 && *flag && rollback;
  if (sharedBeyondHolds(q)) {
    // Whether a value is shared must not change what the store does, so the copy keeps the
    // kind: a symmetric matrix still mirrors the store.
    *slot = linkMat(cloneKeepingKind(q));
    // The slot's link on the old value passes to the rollback copy, or is dropped: another
    // holder remains, so nothing is freed here.
    if (keep) *rollback = q;
    else ucReleaseMat(q);
  } else if (keep) {
    *rollback = linkMat(cloneKeepingKind(q));
  }
  return slot;
}

// Re-tests every domain on the l-value's path: 1 when all hold their values, else 0.
int justify(PcNode* node) {
  PcNode* n = node;
  for (;;) {
    switch (n->opcode) {
      case OP_VAR: {
        Variable* v = getVar(n->value);
        return !v->domain || memberOfSet(v->value, v->domain, n) != 0;
      }
      case OP_DEREF: {
        Value* p = evalNode(n->operands[0]);
        if (p->l2type != L2_LOCAL_ADDR) return 1;
        Variable* v = liveAddressTarget(p);
        return !v || !v->domain || memberOfSet(v->value, v->domain, n) != 0;
      }
      case OP_GVAR: {
        // A guarded setting must not be moved out of its domain by an in-place change.
        VLField* g = getGlobalVariable(static_cast<int>(n->value));
        return !hasDomain(g->domain) || memberOfSet(g->value, g->domain, n) != 0;
      }
      case OP_LIST_ENTRY:
      case OP_HASH_ENTRY:
      case OP_DFLT_HASH_ENTRY:
      case OP_DCOLON:
        n = n->operands[0];
        break;
      case OP_FIELD: {
        PcNode* baseNode = n->operands[0];
        if (baseNode->opcode != OP_DCOLON) {
          Value* b = evalNode(baseNode);
          if (b->l2type == L2_OBJECT && !objectFieldInDomain(b, static_cast<int>(n->value), n)) return 0;
          if (b->l2type == L2_UFUNC) {
            FuncRec* f = static_cast<FuncRec*>(b->xdata);
            for (uint32_t i = 0; i < publicStaticCount(f); ++i) {
              Sfield* s = static_cast<Sfield*>(elementAt(f->params, i));
              if (static_cast<uint32_t>(s->symbol) == n->value && hasDomain(s->domain) &&
                  !memberOfSet(s->value, s->domain, n))
                return 0;
            }
          }
        }
        n = baseNode;
        break;
      }
      default:
        // Parameters, the parent and its fields end the walk.
        return 1;
    }
  }
}

}  // namespace

ChangedReceiverHold::ChangedReceiverHold(Value* receiver) {
  frameState().heldReceivers.push_back(linkMat(receiver));
}

ChangedReceiverHold::~ChangedReceiverHold() {
  Value* r = frameState().heldReceivers.back();
  frameState().heldReceivers.pop_back();
  // Frees the record when its place let go of it during the call.
  ucReleaseMat(r);
}

LvalueChange::LvalueChange(PcNode* lvalue) : lvalue_(lvalue) {
  slot = uniquelize(lvalue, &flag_, 0, &rollback_);
}

LvalueChange::~LvalueChange() {
  if (rollback_) ucReleaseMat(rollback_);
}

void LvalueChange::commit(PcNode* statement) {
  if (!flag_) return;
  if (!justify(lvalue_)) {
    if (!rollback_) error_asgn_justify(statement);
    Value* changed = *slot;
    *slot = rollback_;  // the rollback copy's link passes to the slot
    rollback_ = nullptr;
    ucReleaseMat(changed);
    error_asgn_justify(statement);
  }
  if (rollback_) ucReleaseMat(rollback_);
  rollback_ = nullptr;
}
