// Reading one member of a container: list entries, object fields as classes see them, the
// fields of the running method's receiver, and hash entries.
#include "runtime/eval/memberaccess.h"
#include "core/symbols.h"
#include "runtime/frames/calls.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "runtime/objects/field_places.h"
#include "runtime/objects/member_funcs.h"
#include "runtime/objects/objfields.h"
#include "runtime/eval/index_eval.h"
#include "runtime/eval/scalar_expr.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "frontend/start_tables.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/element.h"
#include "values/hash.h"
#include "values/pools.h"
#include "values/vlfield.h"

namespace {

bool isListKind(const Value* m) { return m->l2type == L2_LIST || m->l2type == L2_VLIST; }

Value* callAuto(Value* fn, Value* receiver, PcNode* node) {
  if (fn->l2type != L2_UFUNC) return fn;
  CalleeHold hold(fn);
  return hold.done(callMbUfByMat(static_cast<FuncRec*>(fn->xdata), nullptr, receiver, node));
}

// A user function kept in a field is handed out as a copy of its own.
Value* copiedIfFunction(Value* v) { return v->l2type == L2_UFUNC ? cloneUfMat(v) : v; }

// A class field read through a layer, with the access code of its definition; private fields
// only under the given permission. Null for a private field refused.
Value* layerValue(ObjField* layer, Value* receiver, PcNode* node, bool privateAllowed) {
  const CtVar* def = layerDef(layer);
  switch (def->kind) {
    case ACC_COMMON: return cloneUfMat(def->dflt);
    case ACC_AUTO: return callAuto(def->dflt, receiver, node);
    case ACC_PRIVATE: return privateAllowed ? copiedIfFunction(layerRecord(layer)) : nullptr;
    default: return layerRecord(layer);
  }
}

Value* userFunctionParameter(Value* fv, int field, PcNode* node) {
  FuncRec* f = static_cast<FuncRec*>(fv->xdata);
  if (f && f->params)
    for (uint32_t i = 0; i < f->params->count; ++i) {
      Sfield* p = static_cast<Sfield*>(elementAt(f->params, i));
      if (p->symbol != field) continue;
      if (i >= f->nparams && p->access == ACC_AUTO) return callAuto(p->value, fv, node);
      return p->value;
    }
  error_dne(node, field);
}
}  // namespace

namespace {
// L#i of the list (or other value) `list` read, its position by the index expression.
[[gnu::noinline]] Value* listEntryByIndex(PcNode* node, Value* list) {
  int max;
  Value* index;
  {
    // The index expression may replace or release the list where it is held; a list so let
    // go of is a temporary of this read afterwards.
    HeldAcrossCall held(list);
    index = chkEvalIndxMat(node->operands[1], isListKind(list) ? list->len : 1, &max);
  }
  if (!isListKind(list)) {
    releaseMat(index);
    return list;
  }
  if (index->len == 1) {
    Value* item = listData(list)[max - 1];
    releaseMat(index);
    return keepPastRelease(item, list);
  }
  uint32_t n = index->len;
  bool vlist = list->l2type == L2_VLIST;
  Value* r;
  if (n == 0) {
    r = vlist ? newVListMat(1) : theEmptyMat();
  } else {
    r = vlist ? newVListMat(n + 1) : newListMat(n);
    auto at = get_index_fun[index->l2type];
    for (uint32_t k = 0; k < n; ++k) {
      listData(r)[k] = linkMat(listData(list)[at(index, k)]);
      r->len = k + 1;
    }
  }
  releaseMat(index);
  releaseMat(list);
  return r;
}
}  // namespace

Value* getListEntry(PcNode* node) {
  Value* list = evalNodeOrVariable(node->operands[0]);
  // A position read as a double, whole and inside the list, names its item without an index
  // record; the reading runs no code, so anything else is then read the general way.
  double x;
  if (isListKind(list) && evalScalarOperand(node->operands[1], &x) && x >= 1 && x <= list->len &&
      x == static_cast<double>(static_cast<uint32_t>(x)))
    return keepPastRelease(listData(list)[static_cast<uint32_t>(x) - 1], list);
  return listEntryByIndex(node, list);
}

namespace {
// getVariableListEntry past a position that is a variable or a literal: out of line, so that the
// read at such a position, the commonest, takes no frame of its own.
[[gnu::noinline]] Value* variableListEntryPastLeaf(PcNode* node) {
  if (Value* const* at = variableListItem(node)) return *at;
  return getListEntry(node);
}
}  // namespace

Value* getVariableListEntry(PcNode* node) {
  // The item at a whole position inside a list its variable holds is that item as it lies: the
  // list is no temporary to release, and reading the position runs no code, so anything else
  // is read the general way without a second effect.
  if (Value* const* at = variableListItemAtLeaf(node)) return *at;
  return variableListEntryPastLeaf(node);
}

Value* objectFieldLookup(Value* x, int field, PcNode* node) {
  Xobject* o = xobjectOf(x);
  if (const FieldPlace* p = fieldPlaceOf(o, field); p && p->plain) return p->place().record();
  if (ObjField* head = headObjField(o, field)) {
    Value* v = layerValue(head, x, node, false);
    if (!v) error_field_access(node, field);
    return v;
  }
  if (VLField* d = findDynField(o, field)) return d->value;
  Value* member = findObjField(o, startTables().FIELD_INDEX__FIELD);
  if (!member) member = findObjAcquiredField(x, startTables().FIELD_INDEX__FIELD);
  if (member == theDneMat()) return theDneMat();
  Value* name = newStrMatCopy(getFieldName(field));
  Value* r;
  {
    HeldAcrossCall heldMember(member);
    HeldAcrossCall heldName(name);
    r = callMemberFunc(member, name, x, node);
  }
  // A member that answers with the name it was given hands that string on as the result.
  if (r != name) releaseMat(name);
  return r;
}

Value* objectOperatorCall(Value* x, int field, Value* arg, PcNode* node) {
  Value* member = findObjField(xobjectOf(x), field);
  if (!member) member = findObjAcquiredField(x, field);
  if (!member || member == theDneMat()) return nullptr;
  HeldAcrossCall held(member);
  return callMemberFunc(member, arg, x, node);
}

Value* condClassFieldLookup(Value* cc, int field, PcNode* node) {
  if (field != startTables().FIELD_INDEX_DATABASE) return theDneMat();
  Value* receiver = getParent(nullptr);
  FuncRec* running = getTopFuncRec();
  if (!receiver || !running) return theDneMat();
  Xclass* c = xclassOf(cc);
  for (uint32_t part = 2; part <= 3; ++part) {
    Value* fn = classHeaderItem(c, part);
    if (fn && fn->l2type == L2_UFUNC && fn->xdata == running) return classHeaderItem(c, 0);
  }
  if (receiver->l2type == L2_OBJECT && validate_membership(receiver, cc, node)) return classHeaderItem(c, 0);
  return theDneMat();
}

Value* getForcedField(PcNode* node) {
  int field = static_cast<int>(node->value);
  PcNode* forcing = node->operands[0];
  PcNode* xNode = forcing->operands[0];
  Value* x = evalNode(xNode);
  if (x->l2type != L2_OBJECT) error_forcing_no_obj(node, x);
  Value* c;
  {
    HeldAcrossCall held(x);
    c = evalNode(forcing->operands[1]);
  }
  ObjField* layer = c->l2type == L2_CLASS ? findForcedObjField(xobjectOf(x), field, xclassOf(c)) : nullptr;
  if (!layer) error_dne(node, field);
  bool allowed = xNode->opcode == OP_PARENT && runningMethodOf(xclassOf(c));
  Value* v = layerValue(layer, x, node, allowed);
  if (!v) error_dne(node, field);
  return keepPastRelease(keepPastRelease(v, c), x);
}

Value* getParField(PcNode* node) {
  int field = static_cast<int>(node->value);
  Value* p = runningParent();
  if (!p) p = getParent(node);  // raises
  switch (p->l2type) {
    case L2_OBJECT: {
      Xobject* o = xobjectOf(p);
      if (ObjField* head = headObjField(o, field)) {
        const CtVar* def = layerDef(head);
        switch (def->kind) {
          case ACC_READONLY:
          case ACC_PRIVATE:
            if (!runningMethodOf(def->cls)) error_dne(node, field);
            return copiedIfFunction(layerRecord(head));
          case ACC_COMMON:
          case ACC_AUTO:
            return layerValue(head, p, node, false);
          default:
            return layerRecord(head);
        }
      }
      if (VLField* d = findDynField(o, field)) return d->value;
      error_dne(node, field);
    }
    case L2_CLASS:
      if (field == startTables().FIELD_INDEX_SUPER) {
        Value* base = classHeaderItem(xclassOf(p), 1);
        return base ? base : theNullMat();
      }
      error_dne(node, field);
    case L2_UFUNC:
      return userFunctionParameter(p, field, node);
    default:
      error_dne(node, field);
  }
}

Value* getHashEntry(PcNode* node) {
  Value* h = evalNode(node->operands[0]);
  Value* k;
  {
    // As for list entries: the key expression may let go of the table where it is held.
    HeldAcrossCall held(h);
    k = evalNode(node->operands[1]);
  }
  if (h->l2type == L2_HASH) {
    const PcNode* keyNode = node->operands[1];
    Value* v = isCodedTextLiteral(keyNode) ? findHashText(hashTableOf(h), k, keyNode->value)
                                           : findHashData(hashTableOf(h), k);
    releaseMat(k);
    return keepPastRelease(v, h);
  }
  if (h->l2type == L2_OBJECT && k->l2type == L2_STRING) {
    int field = rtFindFieldIndexByStr(strData(k));
    Xobject* o = xobjectOf(h);
    Value* v = nullptr;
    if (field != NO_INDEX) {
      if (ObjField* head = headObjField(o, field)) {
        v = layerValue(head, h, node, false);
        if (!v) error_dne(node, field);
      } else if (VLField* d = findDynField(o, field)) {
        v = d->value;
      }
    }
    if (v) {
      releaseMat(k);
      return keepPastRelease(v, h);
    }
  }
  error_undef_opr2(node, h, k, static_cast<int>(node->opcode));
}

Value* getDfltHashEntry(PcNode* node) {
  Value* h = evalNode(node->operands[0]);
  if (h->l2type != L2_HASH) error_undef_opr2(node, h, nullptr, static_cast<int>(node->opcode));
  return keepPastRelease(getDfltHashVal(hashTableOf(h)), h);
}
