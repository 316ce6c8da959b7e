// User-function records: the call protocol shared by every way of calling, `this` as a value,
// parameter blocks and copies.
#include "runtime/frames/funcrec.h"
#include <vector>
#include "core/exits.h"
#include "core/output.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/routines.h"
#include "frontend/literals.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/setmember.h"
#include "values/vector.h"

// Supplies the pieces that callers of user functions put together: declared defaults linked into
// the slots of a frame not yet running, arguments evaluated into one value, and the running
// function copied as a value. Block items pass through two steps, first evaluated and checked,
// then stored in a field, so a failed check leaves the field untouched. Links are counted by hand
// throughout, so the order of linking and releasing matters.
void CalleeHold::releaseHeld(Value* v) { ucReleaseMat(v); }

// ---- the call protocol shared by every way of calling ----

Value* ctDefault(const FuncCode* c, uint32_t k) {
  return static_cast<CtVar*>(elementAt(c->ctvars, k))->dflt;
}

void fillDefaults(CallFrame* fr, const FuncCode* c, uint32_t from) {
  // The bound is inclusive because slot 0 is the result and inputs take slots 1 to nin: with nin 4
  // and from 3, slots 3 and 4 are filled; from 5 fills none.
  for (uint32_t k = from; k <= static_cast<uint32_t>(c->nin); ++k) linkSlot(fr, k, ctDefault(c, k));
}

Value* packArgList(PcNode* call) {
  uint32_t k = call->noperands;
  Value* list = newVListMat(k);
  for (uint32_t i = 0; i < k; ++i) {
    Value* a = call->operands[i]->fn(call->operands[i]);
    listData(list)[i] = linkMat(a);
    // Raised only once the entry is linked, so while the next argument is evaluated len covers
    // just the entries already written.
    list->len = i + 1;
  }
  list->ncols = list->len;
  list->nrows = 1;
  return list;
}

Value* argumentValue(PcNode* call) {
  if (call->noperands == 0) return theEmptyMat();
  if (call->noperands == 1) return call->operands[0]->fn(call->operands[0]);
  return packArgList(call);
}

// ---- `this` and the closure node ----

Value* copyThisFunc(PcNode* node) {
  // Null when the current frame runs no user function, as at the command line.
  FuncRec* f = getTopFuncRec();
  if (!f) error_undef_opr(node, nullptr, static_cast<int>(node->opcode));
  return copyUf(f);
}

BlockItem evalBlockItem(PcNode* item) {
  // One number packs field and access as field * 5 + access: 13 gives field 2, access 3.
  BlockItem b{static_cast<int>(item->value / 5), nullptr, nullptr};
  int access = static_cast<int>(item->value % 5);
  PcNode* e = item->operands[0];
  if (e->opcode == OP_IN) {
    b.value = e->operands[0]->fn(e->operands[0]);
    b.domain = e->operands[1]->fn(e->operands[1]);
  } else {
    b.value = e->fn(e);
    b.domain = theCompleteMat();
  }
  if (access == ACC_AUTO) {
    // This test must precede the cast below, which reads xdata as a FuncRec.
    if (b.value->l2type != L2_UFUNC) error_auto_no_uf(item, b.field);
    FuncCode* c = static_cast<FuncRec*>(b.value->xdata)->code;
    if (c->nin != 0) error_auto_nargs(item, b.field, 1, c->nin);
    if (outputCount(c) != 1) error_auto_nargs(item, b.field, 0, outputCount(c));
  } else if (access == ACC_COMMON && b.value->l2type != L2_UFUNC) {
    error_common_no_uf(item, b.field);
  }
  return b;
}

void storeBlockItem(Sfield* s, const BlockItem& item) {
  Value* oldValue = s->value;
  Value* oldDomain = s->domain;
  // The new links are taken before the old ones go, so storing the value a field already holds
  // cannot free it.
  s->value = linkMat(item.value);
  s->domain = linkMat(item.domain);
  ucReleaseMat(oldValue);
  ucReleaseMat(oldDomain);
}

Value* copyUf(FuncRec* f) {
  FuncRec* c = newBlockOf<FuncRec>();
  c->code = f->code;
  c->nparams = f->nparams;
  c->flag = 0;
  c->params = nullptr;
  // The code is shared, not copied, so the new record counts as one more holder.
  if (f->code) ++f->code->refs;
  if (f->params) {
    Vector* params = newVector(f->params->count);
    for (uint32_t i = 0; i < f->params->count; ++i) {
      Sfield* p = static_cast<Sfield*>(elementAt(f->params, i));
      // Each copy gets its own fields, so replacing a parameter through one leaves the other's
      // field as it was.
      addElement(params, newSfield(p->symbol, p->access, p->domain, p->value));
    }
    c->params = params;
  }
  return newUfMat(c);
}
