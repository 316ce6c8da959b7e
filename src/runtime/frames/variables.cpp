// Variables: slot lists of frames, slot reads and stores, parameters and local addresses.
#include "runtime/frames/variables.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/payload.h"
#include "values/pools.h"


namespace {
constexpr int kAnonymous = 0x7fffffff;

Variable* makeVariable(int symbol, Value* value) {
  Variable* v = newBlockOf<Variable>();
  v->symbol = symbol;
  v->value = linkMat(value);
  v->domain = nullptr;
  v->next = nullptr;
  return v;
}

// Every slot from `from` up to the capacity gets an anonymous variable holding the empty value.
void fillSlots(VarList* list, uint32_t from) {
  for (uint32_t i = from; i < list->capacity; ++i) list->slots[i] = makeVariable(kAnonymous, theEmptyMat());
}
}  // namespace

CtVar* getCtVar_ct(uint32_t k) {
  FuncRec* f = persistent().top->func;
  if (!f || !f->code || !f->code->ctvars || k >= f->code->ctvars->count) return nullptr;
  return static_cast<CtVar*>(elementAt(f->code->ctvars, k));
}

const char* getVarName(uint32_t k) {
  if (CtVar* v = getCtVar_ct(k)) return getSymbolName(v->symbol);
  if (persistent().top->func) return "";
  if (k >= persistent().top->vars->capacity) return "";
  int symbol = getVar(k)->symbol;
  return symbol == kAnonymous ? "" : getSymbolName(symbol);
}

Value* updVar(uint32_t k, Value* value) { return updateVariable(getVar(k), value); }

void quickUpdVar(uint32_t k, Value* value) { getVar(k)->value = linkMat(value); }

Value* updateVariable(Variable* v, Value* value) { return storeInVariable(v, value); }

Value* getTreeVariable(PcNode* node) { return getVarMat(node->value); }

Value* copyTreeVariable(PcNode* node) {
  Value* v = getVarMat(node->value);
  // The loop steps a real-scalar counter in place only while nothing else links it, and
  // every other in-place writer checks the same, so the value itself serves as the copy.
  if (v->l2type == L2_REAL_SCALAR) return v;
  return cloneMatrix(v);
}

Sfield* getParameter(uint32_t k) {
  CallFrame* top = persistent().top;
  if (top->xproc) return k < top->nstates ? static_cast<Sfield*>(top->states[k]) : nullptr;
  Vector* params = top->func ? top->func->params : nullptr;
  if (!params || k >= params->count) return nullptr;
  return static_cast<Sfield*>(elementAt(params, k));
}

Value* getTreeParameter(PcNode* node) {
  Sfield* f = getParameter(node->value);
  // A body reads only parameters that its definition declared, so none is missing at run time.
  return f ? f->value : theEmptyMat();
}

// A new address block of the variable; its status word is filled in by takeVarAddr.
static LocalAddr* newVarAddr(Variable* v) {
  LocalAddr* a = newBlockOf<LocalAddr>();
  a->var = v;
  a->frameStatus = nullptr;
  return a;
}

Value* takeVarAddr(PcNode* node) {
  LocalAddr* a = newVarAddr(getVar(node->value));
  if (!persistent().top->addrstatus) {
    persistent().top->addrstatus = newStatus_p();
    *persistent().top->addrstatus = 3;
  } else {
    *persistent().top->addrstatus += 2;
  }
  a->frameStatus = persistent().top->addrstatus;
  return newBareOf(L2_LOCAL_ADDR, a);
}

Value* derefVarAddr(PcNode* node) {
  PcNode* operand = node->operands[0];
  Value* p = operand->fn(operand);
  if (p->l2type == L2_POINTER) return static_cast<Value*>(p->xdata);
  if (p->l2type == L2_LOCAL_ADDR) {
    LocalAddr* a = static_cast<LocalAddr*>(p->xdata);
    if (a && a->var && (!a->frameStatus || (*a->frameStatus & 1))) return a->var->value;
  }
  error_undef_opr(node, p, static_cast<int>(node->opcode));
}

VarList* newVarList(uint32_t n) {
  VarList* list = newVector(n);
  fillSlots(list, 0);
  list->count = 0;
  return list;
}

static void addToVarList(VarList* list, int symbol, Value* value, Value* domain) {
  if (list->count == list->capacity) growVarList(list, list->capacity ? list->capacity * 2 : 16);
  Variable* v = static_cast<Variable*>(list->slots[list->count]);
  v->symbol = symbol;
  // The slot held the empty value, which needs no release.
  v->value = linkMat(value);
  if (domain) v->domain = linkMat(domain);
  ++list->count;
}

void growVarList(VarList* list, uint32_t n) {
  uint32_t old = list->capacity;
  if (n <= old) return;
  extendVectorBuffer(list, n, old);
  fillSlots(list, old);
  // The frame over the list keeps its slots beside it. A list grows only as its frame is about
  // to run or runs, so that frame stands on the stack.
  auto& fs = persistent();
  for (uint32_t d = 0; d < fs.fvcap; ++d)
    if (fs.funcvec[d]->vars == list) fs.funcvec[d]->slots = list->slots;
  if (fs.top && list == fs.top->vars) refreshTopVarVec();
}

void forgetNamedSlots(VarList* list, uint32_t keep) {
  for (uint32_t i = keep; i < list->count; ++i) {
    auto* v = static_cast<Variable*>(list->slots[i]);
    Value* value = v->value;
    Value* domain = v->domain;
    v->symbol = kAnonymous;
    v->value = linkMat(theEmptyMat());
    v->domain = nullptr;
    ucReleaseMat(value);
    if (domain) ucReleaseMat(domain);
  }
  if (list->count > keep) list->count = keep;
}

void addVar(int symbol, Value* domain) {
  addToVarList(persistent().top->vars, symbol, theEmptyMat(), domain);
  refreshTopVarVec();
}

Variable* newVar(int symbol, Value* value) { return makeVariable(symbol, value); }

void freeVar(Variable* v) {
  ucReleaseMat(v->value);
  if (v->domain) ucReleaseMat(v->domain);
  recycleBlockOf(v);
}
