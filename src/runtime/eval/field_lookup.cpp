// The fields of every kind of value: the node x.f, and the field by index that it and the sorts
// by field read (parameters of user functions, attributes of builtins, object and
// conditional-class fields through their layers, the states of automata, then the automatic
// fields).
#include "runtime/eval/field_lookup.h"
#include "runtime/eval/memberaccess.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/calls.h"
#include "runtime/frames/funcrec.h"
#include "core/errors.h"
#include "frontend/tree.h"
#include "values/pools.h"
#include "frontend/literals.h"
#include "frontend/start_tables.h"
#include "values/objects.h"

FieldLookupHooks fieldLookupHooks;

namespace {
// A parameter field of a user function; an auto field runs its function with the function
// value as receiver.
Value* userFunctionField(Value* v, int field, PcNode* node) {
  FuncRec* f = static_cast<FuncRec*>(v->xdata);
  if (!f || !f->params) return theDneMat();
  for (uint32_t i = 0; i < f->params->count; ++i) {
    Sfield* p = static_cast<Sfield*>(elementAt(f->params, i));
    if (p->symbol != field) continue;
    if (i >= f->nparams && p->access == ACC_AUTO && p->value->l2type == L2_UFUNC)
      return callMbUfByMat(static_cast<FuncRec*>(p->value->xdata), nullptr, v, node);
    return p->value;
  }
  return theDneMat();
}

Value* builtinField(Value* v, int field) {
  Value* a = bfAttrValue(bfOf(v), field);
  return a ? a : theDneMat();
}

Value* hooked(Value* (*hook)(Value*, int, PcNode*), Value* v, int field, PcNode* node) {
  return hook ? hook(v, field, node) : theDneMat();
}
}  // namespace

Value* getMatField(Value* v, int field, PcNode* node) {
  Value* own = theDneMat();
  switch (v->l2type) {
    case L2_UFUNC: own = userFunctionField(v, field, node); break;
    case L2_BFUNC: own = builtinField(v, field); break;
    case L2_OBJECT: return objectFieldLookup(v, field, node);
    case L2_COND_CLASS: own = condClassFieldLookup(v, field, node); break;
    case L2_AUTOMATON: own = hooked(fieldLookupHooks.automatonField, v, field, node); break;
    default: break;
  }
  // What the kind does not hold itself may be one of the automatic fields of its kind.
  if (own != theDneMat() || field < 0 || field >= startTables().N_AUTO_FIELDS) return own;
  return hooked(fieldLookupHooks.autoField, v, field, node);
}

Value* getStructField(PcNode* node) {
  PcNode* xNode = node->operands[0];
  Value* x = xNode->fn(xNode);
  int field = static_cast<int>(node->value);
  Value* r = getMatField(x, field, node);
  if (r == theDneMat()) {
    releaseMat(x);
    error_dne(node, field);
  }
  // A field of a temporary outlives it.
  return keepPastRelease(r, x);
}
