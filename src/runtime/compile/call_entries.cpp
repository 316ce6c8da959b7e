// The call entries of user functions, chosen by input count and shape: they bind the arguments
// and take the fast paths of real-scalar arguments and bodies; the function-literal node.
#include "runtime/compile/call_entries.h"
#include "runtime/compile/call_entry_steps.h"
#include <vector>
#include "core/exits.h"
#include "core/opcodes.h"
#include "runtime/compile/scalar_body.h"
#include "runtime/compile/scalar_program.h"
#include "runtime/eval/conditions.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/dispatch.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/routines.h"
#include "frontend/literals.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/pools.h"
#include "values/setmember.h"
#include "values/vector.h"

namespace {

// One argument for several inputs: a list spreads over them.
Value* callUf_1_xxx(FuncRec* f, PcNode* call, Value* parent) {
  FuncCode* c = f->code;
  Value* a = call->operands[0]->fn(call->operands[0]);
  if (isList(a)) {
    if (a->len > static_cast<uint32_t>(c->nin)) error_nargs(call, f, static_cast<int>(a->len));
    CallFrame* fr = takeCallFrame(c, true, call);
    for (uint32_t i = 0; i < a->len; ++i) linkSlot(fr, i + 1, listData(a)[i]);
    fillDefaults(fr, c, a->len + 1);
    releaseMat(a);
    return runCallFrame(f, fr, parent, true);
  }
  CallFrame* fr = takeCallFrame(c, true, call);
  linkSlot(fr, 1, a);
  fillDefaults(fr, c, 2);
  return runCallFrame(f, fr, parent, true);
}

// Several arguments for one input: they become one value list.
Value* callUf_7_1xx(FuncRec* f, PcNode* call, Value* parent) {
  Value* list = packArgList(call);
  CallFrame* fr = takeCallFrame(f->code, true, call);
  linkSlot(fr, 1, list);
  return runCallFrame(f, fr, parent, true);
}

template <int K>
struct EntryFamily {
  static constexpr UfCallEntry table[4] = {callUfK<K, false, false>, callUfK<K, false, true>,
                                           callUfK<K, true, false>, callUfK<K, true, true>};
};

const UfCallEntry* const callUf_0_0 = EntryFamily<0>::table;
const UfCallEntry* const callUf_1_1 = EntryFamily<1>::table;
const UfCallEntry* const callUf_2_2 = EntryFamily<2>::table;
const UfCallEntry* const callUf_3_3 = EntryFamily<3>::table;
const UfCallEntry* const callUf_7_7 = EntryFamily<7>::table;

int variantIndex(const FuncCode* c) {
  int out = outputCount(c);
  return (slotCount(c) > 16 ? 1 : 0) + (out != 0 ? 2 : 0);
}

// The index of an element read, out of the argument list it stands in.
const PcNode* unwrapped(const PcNode* n) {
  while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
  return n;
}

// Whether an arithmetic tree over real scalars reads slot k; anything else counts as reading.
bool readsSlot(const PcNode* n, uint32_t k) {
  switch (n->opcode) {
    case OP_VAR: return n->value == k;
    case OP_LITERAL: return false;
    case OP_REF:
      return !isStepElementRead(n) || n->operands[0]->value == k || readsSlot(unwrapped(n->operands[1]), k);
    case OP_LIST: return n->noperands != 1 || readsSlot(n->operands[0], k);
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_MOD: case OP_DIV:
      return n->noperands != 2 || readsSlot(n->operands[0], k) || readsSlot(n->operands[1], k);
    default: return true;
  }
}

// Whether an arithmetic tree over real scalars reads nothing but inputs 1 to nin and their
// elements.
bool readsOnlyInputs(const PcNode* n, uint32_t nin) {
  switch (n->opcode) {
    case OP_VAR: return n->value >= 1 && n->value <= nin;
    case OP_LITERAL: return true;
    case OP_REF:
      return isStepElementRead(n) && readsOnlyInputs(n->operands[0], nin) &&
             readsOnlyInputs(unwrapped(n->operands[1]), nin);
    case OP_LIST: return n->noperands == 1 && readsOnlyInputs(n->operands[0], nin);
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_MOD: case OP_DIV:
      return n->noperands == 2 && readsOnlyInputs(n->operands[0], nin) &&
             readsOnlyInputs(n->operands[1], nin);
    default: return false;
  }
}

// Whether a node is an input (1 to nin) read as it stands or a real literal.
bool isInputOrRealLiteral(const PcNode* n, uint32_t nin) {
  if (n->opcode == OP_LITERAL) return n->literal && n->literal->l2type == L2_REAL_SCALAR;
  return n->opcode == OP_VAR && n->noperands == 0 && n->value >= 1 && n->value <= nin &&
         (n->fn == pcOprn[OP_VAR] || n->fn == getTreeVariable);
}

// Whether a tree is one comparison of two inputs or real literals, by its general routine.
bool comparesInputs(const PcNode* n, uint32_t nin) {
  return isComparison(n->opcode) && n->noperands == 2 && n->fn == pcOprn[n->opcode] &&
         isInputOrRealLiteral(n->operands[0], nin) && isInputOrRealLiteral(n->operands[1], nin);
}

// Whether the result slot has no domain to test what is stored there.
bool outputTakesAnything(const FuncCode* c) {
  if (!c->ctvars || c->ctvars->count == 0) return false;
  const Value* d = static_cast<const CtVar*>(elementAt(c->ctvars, 0))->domain;
  return !d || d == theCompleteMat();
}

// Raises the argument-count error for the node's argument count.
Value* callUfError(FuncRec* f, PcNode* call, Value*) {
  error_nargs(call, f, static_cast<int>(call->noperands));
}

}  // namespace

void setFuncExe(FuncCode* c) {
  PcNode* code = c->code;
  c->single = code && code->fn == pcOprn[OP_CMDLIST_1] && !code->next && code->noperands == 1
                  ? code->operands[0] : nullptr;
  PcNode* s = c->single;
  c->scalarResult = s && s->opcode == OP_ASGN && s->value == 0 && outputCount(c) == 1 &&
                    s->fn == pcVariantOprn[VR_doVarAsgnScalarExpr] && !readsSlot(s->operands[0], 0);
  c->scalarInline = c->scalarResult && c->nin >= 1 && c->nin <= 3 &&
                    readsOnlyInputs(s->operands[0], static_cast<uint32_t>(c->nin));
  c->scalarCompare = s && s->opcode == OP_ASGN && s->value == 0 && s->noperands == 1 && outputCount(c) == 1 &&
                     s->fn == pcOprn[OP_ASGN] && c->nin >= 1 && c->nin <= 3 &&
                     comparesInputs(s->operands[0], static_cast<uint32_t>(c->nin)) && outputTakesAnything(c);
  c->scalarBody = isScalarBody(c);  // for the loops that call it; calls here prefer the inline form
  int v = variantIndex(c);
  c->conditionEntry = c->nin >= 1 && c->nin <= 3 && v == 2 ? kConditionEntries[c->nin - 1] : nullptr;
  UfCallEntry* e = c->entry;
  switch (c->nin) {
    case 0:
      e[0] = callUf_0_0[v];
      e[1] = e[2] = e[3] = e[4] = callUfError;
      break;
    case 1:
      e[0] = callUf_7_7[v];
      e[1] = callUf_1_1[v];
      e[2] = e[3] = e[4] = callUf_7_1xx;
      break;
    case 2:
      e[0] = callUf_7_7[v];
      e[1] = callUf_1_xxx;
      e[2] = callUf_2_2[v];
      e[3] = e[4] = callUfError;
      break;
    case 3:
      e[0] = callUf_7_7[v];
      e[1] = callUf_1_xxx;
      e[2] = callUf_7_7[v];
      e[3] = callUf_3_3[v];
      e[4] = callUfError;
      break;
    default:
      e[0] = callUf_7_7[v];
      e[1] = callUf_1_xxx;
      e[2] = e[3] = e[4] = callUf_7_7[v];
  }
}

Value* callUfEntry(FuncRec* f, PcNode* call, Value* parent) {
  uint32_t k = call->noperands < 4 ? call->noperands : 4;
  return f->code->entry[k](f, call, parent);
}

// ---- the function literal ----

namespace {
// Declared defaults and domains of outputs after the first: slots nin+1 on.
void fillOutputDeclarations(FuncCode* c, PcNode* outputs) {
  if (!outputs || outputs->noperands < 2) return;
  for (uint32_t k = 0; k < outputs->noperands; ++k) {
    PcNode* d = outputs->operands[k];
    Value* dflt = d->operands[0]->fn(d->operands[0]);
    Value* domain = d->operands[1]->fn(d->operands[1]);
    if (!ISEMPTY(dflt) && !memberNow(dflt, domain, d)) error_domain_check(d, dflt, 0);
    updateCtVar(static_cast<CtVar*>(elementAt(c->ctvars, static_cast<uint32_t>(c->nin) + 1 + k)),
                dflt, domain);
    releaseMat(dflt);
    releaseMat(domain);
  }
}

void setOneParameter(PcNode* node, FuncRec* f, Sfield* s, PcNode* item) {
  BlockItem b = evalBlockItem(item);
  if (b.domain != theCompleteMat() && !memberOfSet(b.value, b.domain, node)) error_uf_parm_domain(node, f);
  storeBlockItem(s, b);
}
}  // namespace

Value* setFuncParms(PcNode* node) {
  PcNode* lit = node->operands[3];
  Value* fv = lit->literal;
  if (isShared(fv)) {
    // An earlier value of this literal is still held: it keeps its own parameters.
    Value* c = copyUf(static_cast<FuncRec*>(fv->xdata));
    lit->literal = linkMat(c);
    ucReleaseMat(fv);
    fv = c;
  }
  FuncRec* f = static_cast<FuncRec*>(fv->xdata);
  FuncCode* c = f->code;
  setCtVarVector(c->ctvars, node->operands[1], node->operands[2]);
  fillOutputDeclarations(c, node->operands[1]);
  setFuncExe(c);
  PcNode* block = node->operands[0];
  if (f->params && block && block->opcode == OP_STRUCT) {
    uint32_t k = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (uint32_t i = 0; i < block->noperands; ++i) {
        PcNode* item = block->operands[i];
        bool isPublic = item->value % 5 == ACC_PUBLIC;
        if (isPublic != (pass == 0) || k >= f->params->count) continue;
        setOneParameter(node, f, static_cast<Sfield*>(elementAt(f->params, k++)), item);
      }
  }
  return fv;
}
