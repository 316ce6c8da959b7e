// Member calls whose receiver is an object or a class, the forced form x::C.f(args), and calls
// with named arguments.
#include "runtime/calls/object_member_calls.h"
#include "runtime/arith/class_tables.h"
#include "runtime/assign/lvalue.h"
#include "runtime/frames/calls.h"
#include "runtime/frames/errors.h"
#include "runtime/compile/call_entries.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "runtime/objects/objfields.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "frontend/start_tables.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

// A member that holds no function, "called": its product with the arguments.
Value* productCall(Value* value, Value* args, PcNode* node) {
  Value* r = getMatProduct(value, args, node);
  if (r != args) releaseMat(args);
  return r;
}

Value* pseudoCall(Value* value, PcNode* args, PcNode* node) {
  return productCall(value, argumentValue(args), node);
}

// The named items' values, in item order.
Value* namedArgumentValues(PcNode* np) {
  if (np->noperands == 0) return theEmptyMat();
  Value* list = newListMat(np->noperands);
  for (uint32_t k = 0; k < np->noperands; ++k) {
    PcNode* item = np->operands[k];
    PcNode* v = item->noperands ? item->operands[0] : item;
    listData(list)[k] = linkMat(evalNode(v));
    list->len = k + 1;
  }
  return list;
}

// Receivers that name a place: a method that changes its receiver works on that place.
bool namesPlace(const PcNode* n) {
  switch (n->opcode) {
    case OP_VAR: case OP_GVAR: case OP_PARAM: case OP_DEREF: case OP_PARENT: case OP_FIELD:
    case OP_PAR_FIELD: case OP_LIST_ENTRY: case OP_HASH_ENTRY: case OP_DFLT_HASH_ENTRY:
      return true;
    default:
      return false;
  }
}

bool writesParent(const FuncRec* f) { return f->code->nout >= NOUT_WRITES_PARENT; }

// The slot of a receiver held by a local variable without a domain and by nothing else: its
// own place, which needs no copy before the change and no domain test after it. Null for any
// other receiver.
Value** ownedLocalPlace(const PcNode* recvNode) {
  if (recvNode->opcode != OP_VAR) return nullptr;
  Variable* v = getVar(recvNode->value);
  if ((v->domain && v->domain != theCompleteMat()) || isShared(v->value)) return nullptr;
  return &v->value;
}

// Runs a member function with the receiver as parent; one that writes its parent runs on the
// unshared value of the place holding the receiver, whose domains are re-tested afterwards.
template <class Run>
Value* runMember(Value* fn, Value* recv, PcNode* recvNode, PcNode* node, Run run) {
  FuncRec* f = static_cast<FuncRec*>(fn->xdata);
  CalleeHold hold(fn);
  if (!writesParent(f) || !recvNode || !namesPlace(recvNode)) {
    // The arguments may let go of the receiver where it is held.
    HeldAcrossCall heldReceiver(recv);
    return hold.done(run(f, recv));
  }
  if (Value** own = ownedLocalPlace(recvNode)) {
    Value* r;
    {
      // The method may replace the receiver where it is held; it goes on with its own record.
      ChangedReceiverHold heldReceiver(*own);
      r = run(f, *own);
      // The result may be a field's record, which goes with a receiver let go of meanwhile.
      r->status += MAT_LINK;
    }
    return hold.done(dropHoldKeepTemp(r));
  }
  Value* r;
  {
    LvalueChange change(recvNode);
    // The method may replace the receiver where it is held; it goes on with its own record.
    ChangedReceiverHold heldReceiver(*change.slot);
    r = run(f, *change.slot);
    r->status += MAT_LINK;
    try {
      change.commit(node);
    } catch (...) {
      dropHold(r);
      throw;
    }
  }
  return hold.done(dropHoldKeepTemp(r));
}

Value* runWithArgs(Value* fn, Value* recv, PcNode* recvNode, PcNode* node, PcNode* args, int k) {
  FuncRec* f = static_cast<FuncRec*>(fn->xdata);
  if (k > 0 && f->code->nin == 0) error_nargs(node, f, static_cast<int>(args->noperands));
  return runMember(fn, recv, recvNode, node, [args, node](FuncRec* r, Value* parent) {
    // The list stands for the call while the method takes its arguments; nested calls put
    // back what they found.
    auto& fs = frameState();
    PcNode* const outerArgs = fs.memberArgs;
    PcNode* const outerCall = fs.memberCall;
    fs.memberArgs = args;
    fs.memberCall = node;
    struct Restore {
      PcNode* args;
      PcNode* call;
      ~Restore() {
        frameState().memberArgs = args;
        frameState().memberCall = call;
      }
    } restore{outerArgs, outerCall};
    return callUfEntry(r, args, parent);
  });
}

PcNode* receiverNode(PcNode* node) {
  PcNode* fieldNode = node->noperands ? node->operands[0] : nullptr;
  return fieldNode && fieldNode->noperands ? fieldNode->operands[0] : nullptr;
}

// The member an object answers for field: a function to run, or a value to be "called"
// (*plain set). Steps of the lookup shared by every argument count.
Value* objectMember(PcNode* node, Value* recv, int field, PcNode* args, int k, bool* plain) {
  Xobject* o = xobjectOf(recv);
  index_t slot = findClassFieldIndex(field, xclassOf(o->xclass));
  *plain = false;
  if (slot == NO_INDEX) {
    Value* m = k == 0 || !args ? findObjAcquiredField(recv, field) : findObjVlField(recv, args, field);
    if (m == theDneMat()) error_dne(node, field);
    *plain = m->l2type != L2_UFUNC;
    return m;
  }
  ObjField* head = objectSlotHead(o, static_cast<uint32_t>(slot));
  const CtVar* def = layerDef(head);
  switch (def->kind) {
    case ACC_COMMON:
      return def->dflt;
    case ACC_AUTO:
      if (k != 0) error_mbuf_misuse(node, field);
      return def->dflt;
    case ACC_PRIVATE: {
      PcNode* r = receiverNode(node);
      if (!r || r->opcode != OP_PARENT) error_mbuf_misuse(node, field);
      break;
    }
    default:
      break;
  }
  *plain = layerKind(head) != L2_UFUNC;
  return layerRecord(head);
}

bool validCountCode(int k) { return (k >= 0 && k <= 3) || k == 7; }

// The value outlives the release of temporaries it may belong to.
Value* keepAcross(Value* value, Value* a, Value* b) {
  if (value->status >= MAT_SINGLETON) {
    releaseMat(a);
    releaseMat(b);
    return value;
  }
  value->status += MAT_LINK;
  releaseMat(a);
  releaseMat(b);
  return dropHoldKeepTemp(value);
}
}  // namespace

Value* objectMemberCall(PcNode* node, Value* recv, int field, PcNode* args, int k) {
  bool plain;
  Value* m = objectMember(node, recv, field, args, k, &plain);
  if (plain) {
    HeldAcrossCall heldReceiver(recv);
    HeldAcrossCall heldMember(m);
    return pseudoCall(m, args, node);
  }
  return runWithArgs(m, recv, receiverNode(node), node, args, k);
}

Value* classNewCall(PcNode* node, Value* cls, PcNode* args, int) {
  Value* ctor = classHeaderItem(xclassOf(cls), 0);
  if (!ctor || ctor->l2type != L2_UFUNC) error_dne(node, startTables().FIELD_INDEX_NEW);
  CalleeHold hold(ctor);
  return hold.done(callUfEntry(static_cast<FuncRec*>(ctor->xdata), args, cls));
}

Value* forcedMemberCall(PcNode* node, PcNode* forcing, int field, PcNode* args, int k) {
  PcNode* objNode = forcing->operands[0];
  Value* x = evalNode(objNode);
  if (x->l2type != L2_OBJECT) error_forcing_no_obj(node, x);
  Value* c = evalNode(forcing->operands[1]);
  if (c->l2type != L2_CLASS || !validCountCode(k)) error_dne(node, field);
  ObjField* layer = findForcedObjField(xobjectOf(x), field, xclassOf(c));
  if (!layer) error_dne(node, field);
  Value* fn;
  const CtVar* def = layerDef(layer);
  switch (def->kind) {
    case ACC_COMMON: fn = def->dflt; break;
    case ACC_AUTO:
      if (k != 0) error_mbuf_misuse(node, field);
      fn = def->dflt;
      break;
    case ACC_PRIVATE: error_mbuf_misuse(node, field);
    default: fn = layerRecord(layer); break;
  }
  Value* r = fn->l2type == L2_UFUNC ? runWithArgs(fn, x, objNode, node, args, k) : pseudoCall(fn, args, node);
  return keepAcross(r, x, c);
}

Value* doMBFcall_Np(PcNode* node) {
  PcNode* fieldNode = node->operands[0];
  PcNode* np = node->operands[1];
  int field = static_cast<int>(fieldNode->value);
  PcNode* recvNode = fieldNode->operands[0];
  Value* recv = evalNode(recvNode);
  Value* r;
  if (recv->l2type == L2_CLASS) {
    if (field != startTables().FIELD_INDEX_NEW) error_dne(node, field);
    Value* ctor = classHeaderItem(xclassOf(recv), 0);
    CalleeHold hold(ctor);
    r = hold.done(callUfByNp(static_cast<FuncRec*>(ctor->xdata), np, recv));
  } else if (recv->l2type == L2_OBJECT) {
    bool plain;
    Value* m = objectMember(node, recv, field, nullptr, 0, &plain);
    if (plain) {
      r = productCall(m, namedArgumentValues(np), node);
    } else {
      r = runMember(m, recv, recvNode, node,
                    [np](FuncRec* f, Value* parent) { return callUfByNp(f, np, parent); });
    }
  } else {
    error_undef_opr(node, recv, static_cast<int>(node->opcode));
  }
  return keepAcross(r, recv, theNullMat());
}
