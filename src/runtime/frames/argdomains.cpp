// Declared domains and defaults of function arguments: the head nodes of bodies and f(*k).
#include "runtime/frames/argdomains.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/pools.h"
#include "values/setmember.h"
#include "values/vector.h"

namespace {
// The slot's domain becomes the declared one, so assignments inside the body keep to it.
void setSlotDomain(Variable* v, Value* domain) {
  if (domain == theCompleteMat()) return;
  Value* old = v->domain;
  v->domain = linkMat(domain);
  if (old) ucReleaseMat(old);
}

// The refusal belongs to the call that gave the argument, when a node made the frame: its
// line and text, read with the caller's frame current, since the text names its variables.
[[noreturn]] void refuseArgument(PcNode* node, Value* value, int k) {
  auto& p = persistent();
  PcNode* site = p.top->site;
  if (!site || p.g_stackDepth == 0) error_domain_check(node, value, k);
  if (site == frameState().memberArgs) site = frameState().memberCall;
  CallFrame* callee = p.top;
  p.top = p.funcvec[p.g_stackDepth - 1];
  refreshTopVarVec();
  std::string message = argOutOfDomainMessage(site, value, k);
  p.top = callee;
  refreshTopVarVec();
  raiseWhole("%s", message.c_str());
}

void checkInputs(PcNode* node, uint32_t nin) {
  for (uint32_t i = 1; i <= nin; ++i) {
    CtVar* cv = getCtVar_ct(i);
    Variable* v = getVar(i);
    if (cv->domain != theCompleteMat() && !memberOfSet(v->value, cv->domain, node))
      refuseArgument(node, v->value, static_cast<int>(i));
    setSlotDomain(v, cv->domain);
  }
}

void initOutput(uint32_t slot) {
  CtVar* cv = getCtVar_ct(slot);
  updVar(slot, cv->dflt);
  setSlotDomain(getVar(slot), cv->domain);
}

void initOutputs(uint32_t k) {
  if (k == 1) return initOutput(0);
  uint32_t first = static_cast<uint32_t>(getTopFuncRec()->code->nin) + 1;
  for (uint32_t i = 0; i < k; ++i) initOutput(first + i);
}
}  // namespace

Value* checkInputDomain_1(PcNode* node) { checkInputs(node, 1); return theEmptyMat(); }
Value* checkInputDomain_2(PcNode* node) { checkInputs(node, 2); return theEmptyMat(); }
Value* checkInputDomain_3(PcNode* node) { checkInputs(node, 3); return theEmptyMat(); }
Value* checkInputDomain_N(PcNode* node) {
  checkInputs(node, static_cast<uint32_t>(getTopFuncRec()->code->nin));
  return theEmptyMat();
}

Value* checkOutputDomain_1(PcNode*) { initOutputs(1); return theEmptyMat(); }
Value* checkOutputDomain_2(PcNode*) { initOutputs(2); return theEmptyMat(); }
Value* checkOutputDomain_3(PcNode*) { initOutputs(3); return theEmptyMat(); }
Value* checkOutputDomain_N(PcNode* node) { initOutputs(node->value); return theEmptyMat(); }

Value* setDefaultReturnValue(PcNode*) {
  FuncCode* c = getTopFuncRec()->code;
  int k = outputCount(c);
  if (k == 1) {
    updVar(0, getCtVar_ct(0)->dflt);
  } else {
    for (int i = 0; i < k; ++i) {
      uint32_t slot = static_cast<uint32_t>(c->nin + 1 + i);
      updVar(slot, getCtVar_ct(slot)->dflt);
    }
  }
  return theEmptyMat();
}

namespace {
// The argument number of f(*k) with k read when the call runs: a real or integer scalar holding
// a whole number from 0 up; any other value names no argument and gives none.
uint32_t argNumberOf(PcNode* node) {
  Value* v = node->fn(node);
  double x = -1;
  if (v->l2type == L2_REAL_SCALAR) x = v->rdata[0];
  else if (v->l2type == L2_INT_SCALAR) x = intData(v)[0];
  releaseMat(v);
  if (!(x >= 0 && x < NO_VALUE) || x != static_cast<double>(static_cast<uint32_t>(x))) return NO_VALUE;
  return static_cast<uint32_t>(x);
}
}  // namespace

Value* getDfltArgVal(PcNode* node) {
  uint32_t k = node->noperands > 1 ? argNumberOf(node->operands[1]) : node->value;
  Value* fv = node->operands[0]->fn(node->operands[0]);
  Value* dflt = nullptr;
  if (k == NO_VALUE) {
    // A value that is no argument number has no default, as one past the inputs has none.
  } else if (fv->l2type == L2_UFUNC) {
    FuncCode* c = static_cast<FuncRec*>(fv->xdata)->code;
    if (k < slotCount(c)) dflt = ctDefault(c, k);
  } else if (fv->l2type == L2_BFUNC && k >= 1) {
    Bfunc* bf = bfOf(fv);
    if (k <= bf->ninputs) {
      Variable* in = bf->inputs;
      for (uint32_t i = 1; i < k && in; ++i) in = in->next;
      if (in) dflt = in->value;
    }
  }
  if (!dflt) error_undef_opr(node, fv, static_cast<int>(node->opcode));
  // The default outlives a temporary function value that held it.
  linkMat(dflt);
  releaseMat(fv);
  return unlinkAsResult(dflt);
}
