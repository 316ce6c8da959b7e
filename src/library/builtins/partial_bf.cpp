// Partially applied functions: the "funcpartial" values and the body of a partially applied builtin.
#include "library/builtins/partial_bf.h"
#include <initializer_list>
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/bfcall.h"
#include "runtime/frames/calls.h"
#include "runtime/frames/errors.h"
#include "frontend/funccode.h"
#include "runtime/frames/builtin_runtime.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {
// The attribute names are the same for every partial value, so one list serves them all.
Vector* partialAttrNames() {
  static Vector* names = nullptr;
  if (!names) {
    names = newVector(3);
    for (const char* n : {"op1", "op2", "op3"}) addIndexVectorElement(names, findFieldIndexByStr(n));
  }
  return names;
}

uint32_t holeCount(Value* holes) { return ISEMPTY(holes) ? 0 : holes->len; }

// Hole positions come from the parser as integers; they are copied so that the value does
// not depend on the tree of the command that made it.
Value* copyHoles(Value* holes) {
  uint32_t n = holeCount(holes);
  if (n == 1) return newIntScalarMat(intData(holes)[0]);
  Value* m = newIntMat(n, 1);
  for (uint32_t i = 0; i < n; ++i) intData(m)[i] = intData(holes)[i];
  return m;
}

// Input p (0-based) of the called function: its name and default.
struct InputAt {
  int symbol;
  Value* dflt;
};

InputAt ufInputAt(Value* function, uint32_t p) {
  FuncCode* c = static_cast<FuncRec*>(function->xdata)->code;
  CtVar* v = static_cast<CtVar*>(elementAt(c->ctvars, p + 1));
  return {v->symbol, v->dflt ? v->dflt : theEmptyMat()};
}

InputAt bfInputAt(Value* function, uint32_t p) {
  Variable* in = bfOf(function)->inputs;
  for (uint32_t k = 0; in && k < p; ++k) in = in->next;
  if (!in) return {findSymbolIndex("x"), theEmptyMat()};
  return {in->symbol, in->value};
}

template <InputAt (*inputAt)(Value*, uint32_t)>
Value* newPartialMat(Value* function, Value* args, Value* holes, BfBody body) {
  Bfunc* f = newBfuncRecord();
  f->name = findSymbolIndex("funcpartial");
  f->is_volatile = 0;
  f->body = body;
  f->maintainer = nullptr;
  f->nparams = 0;
  f->attrNames = partialAttrNames();
  f->attrValues = newVector(3);
  Value* positions = copyHoles(holes);
  uint32_t n = holeCount(positions);
  f->ninputs = n;
  f->ownsInputs = 1;
  f->inputs = nullptr;
  Variable** tail = &f->inputs;
  for (uint32_t i = 0; i < n; ++i) {
    InputAt in = inputAt(function, static_cast<uint32_t>(intData(positions)[i]));
    *tail = newVar(in.symbol, in.dflt);
    tail = &(*tail)->next;
  }
  appendMatVecEntry(f->attrValues, function);
  appendMatVecEntry(f->attrValues, args);
  appendMatVecEntry(f->attrValues, positions);
  return newBfMat(f);
}

// Body of a partially applied builtin: fills the holes from x and calls the builtin's body
// with one item per declared input, as a named-argument call does.
Value* partial_bf_bf(Value* x, Vector* attrs, PcNode* node);
}  // namespace

Value* newUfPartialMat(Value* function, Value* args, Value* holes) {
  return newPartialMat<ufInputAt>(function, args, holes, partial_uf_bf);
}

Value* newBfPartialMat(Value* function, Value* args, Value* holes) {
  return newPartialMat<bfInputAt>(function, args, holes, partial_bf_bf);
}

namespace {
Value* partial_bf_bf(Value* x, Vector* attrs, PcNode* node) {
  Bfunc* target = bfOf(static_cast<Value*>(elementAt(attrs, 0)));
  Value* stored = static_cast<Value*>(elementAt(attrs, 1));
  Value* holes = static_cast<Value*>(elementAt(attrs, 2));
  uint32_t n = holeCount(holes);
  uint32_t nitems = stored->len;
  if (n != 1 && (!isList(x) || x->len != n))
    error_bf_nargs(node, "partial", ISEMPTY(x) ? 0 : static_cast<int>(x->len), static_cast<int>(n));
  // Positions were checked against the argument count when the value was made.
  Value* list = newListMat(nitems);
  for (uint32_t i = 0; i < nitems; ++i) listData(list)[i] = linkMat(listData(stored)[i]);
  list->len = nitems;
  for (uint32_t j = 0; j < n; ++j) {
    Value** slot = &listData(list)[intData(holes)[j]];
    Value* v = n == 1 ? x : listData(x)[j];
    ucReleaseMat(*slot);
    *slot = linkMat(v);
  }
  Value* r = callBf(target, list, node);
  r->status += MAT_LINK;
  releaseMat(list);
  unlinkAsResult(r);
  return r;
}
}  // namespace
