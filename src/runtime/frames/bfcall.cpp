// Calls of builtins: with a value (the stored forms of real matrices made plain for a body
// that does not read them), by a call node's arguments and by named arguments.
#include "runtime/frames/bfcall.h"
#include "runtime/frames/bfcall_errors.h"
#include "runtime/frames/builtin_descriptors.h"
#include "core/exits.h"
#include "runtime/frames/errors.h"
#include "frontend/globals.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/walk_depth.h"

namespace {
// Literal arguments, the usual ones of calls folded while parsing, are read in place.
Value* evalOperand(PcNode* op) { return op->opcode == OP_LITERAL ? op->literal : op->fn(op); }

// The result is linked across the release of the arguments, which may hold it.
Value* keepAcrossRelease(Value* result, Value* args) {
  result->status += MAT_LINK;
  releaseMat(args);
  unlinkAsResult(result);
  return result;
}

// A kept factor is a cache: a builtin that does not read it drops it, at no cost, and sees the
// plain real matrix the record is. A triangular or symmetric matrix stays what it is for the
// operators, so a builtin that does not read the structure gets a plain real copy.
bool dropsFactors(const Value* m, uint8_t takes) { return m->l2type == L2_PROCESSED && !(takes & BF_KEPT_FACTORS); }
bool copiesStructure(const Value* m, uint8_t takes) {
  return pfRole(m->l2type) == PfRole::Structured && !(takes & BF_STRUCTURE);
}

Value* plainForm(Value* m, uint8_t takes) {
  if (dropsFactors(m, takes)) makePlainReal(m);
  return copiesStructure(m, takes) ? cloneMatrix(m) : m;
}

bool madePlain(const Value* m, uint8_t takes) { return dropsFactors(m, takes) || copiesStructure(m, takes); }

bool meetsPlainForm(Value* args, uint8_t takes) {
  if (!isList(args)) return madePlain(args, takes);
  for (uint32_t k = 0; k < args->len; ++k)
    if (madePlain(listData(args)[k], takes)) return true;
  return false;
}

// The arguments (the one argument, or the items of the list of several) with each form of a
// real matrix the builtin does not read as it is made plain; a list that must change is a new
// one, since the caller's may be a user's own list.
Value* plainDenseForms(Value* args, uint8_t takes) {
  if (!isList(args)) return plainForm(args, takes);
  bool copies = false;
  for (uint32_t k = 0; k < args->len; ++k) {
    Value* item = listData(args)[k];
    if (dropsFactors(item, takes)) makePlainReal(item);
    copies |= copiesStructure(item, takes);
  }
  if (!copies) return args;
  Value* list = args->l2type == L2_VLIST ? newVListMat(args->len) : newListMat(args->len);
  for (uint32_t k = 0; k < args->len; ++k) {
    listData(list)[k] = linkMat(plainForm(listData(args)[k], takes));
    list->len = k + 1;
  }
  return list;
}

// The plain copies made for a call, each beside the argument it stands for.
struct PlainCopies {
  Value* args;   // the arguments as given
  Value* plain;  // as the body got them

  // The argument a plain copy stands for; null for any other value.
  Value* given(Value* m) const {
    if (!isList(args)) return plain != args && m == plain ? args : nullptr;
    if (plain == args) return nullptr;
    for (uint32_t k = 0; k < plain->len; ++k)
      if (m == listData(plain)[k] && m != listData(args)[k]) return listData(args)[k];
    return nullptr;
  }
  // A held copy in the slot gives way to the argument it stands for.
  void restore(Value** slot) const {
    if (Value* g = given(*slot)) {
      ucReleaseMat(*slot);
      *slot = linkMat(g);
    }
  }
};

// A body that hands back an argument as it is (itself, or held in the list, set or pointer it
// makes) hands back the form it was given, not the plain copy it saw.
Value* givenForms(Value* r, const PlainCopies& copies) {
  if (Value* g = copies.given(r)) return g;
  if (isList(r)) {
    for (uint32_t k = 0; k < r->len; ++k) copies.restore(&listData(r)[k]);
  } else if (r->l2type == L2_FINITE_SET) {
    // The argument equals its copy, so the member keeps its place in the set.
    Xset* set = xsetOf(r);
    for (uint32_t k = 0; k < hashEntryCount(set); ++k) {
      HashNode* n = hashEntryAt(set, k);
      if (n->key) copies.restore(&n->key);
    }
  } else if (r->l2type == L2_POINTER && r->xdata) {
    copies.restore(reinterpret_cast<Value**>(&r->xdata));
  }
  return r;
}
}  // namespace

namespace {
Value* runBody(Bfunc* f, Value* arg, PcNode* node) {
  if (f->takesDenseForms == BF_ALL_FORMS || !meetsPlainForm(arg, f->takesDenseForms))
    return f->body(arg, f->attrValues, node);
  Value* plain = plainDenseForms(arg, f->takesDenseForms);
  if (plain == arg) return f->body(arg, f->attrValues, node);
  const PlainCopies copies{arg, plain};
  // The items of a new list are held by it. A lone copy is held through the call, so that a
  // body that would change an unheld argument in place (a sort) makes a result of its own.
  if (isList(arg)) return keepAcrossRelease(givenForms(f->body(plain, f->attrValues, node), copies), plain);
  struct Held {  // an error in the body leaves the copy to the sweep
    Value* m;
    ~Held() {
      if (m) dropHold(m);
    }
  } held{linkMat(plain)};
  Value* r = givenForms(f->body(plain, f->attrValues, node), copies);
  held.m = nullptr;
  r->status += MAT_LINK;
  ucReleaseMat(plain);
  return unlinkAsResult(r);
}
}  // namespace

// A builtin whose library routine an interrupt came during stops the statement as it returns,
// its result left to the sweep.
Value* callBf(Bfunc* f, Value* arg, PcNode* node) {
  // A function value built of others (f + 1, -f, f .* g, f /\ S, a partial application) calls
  // them by recursion and may make no value on the way down, where the pools would check the
  // stack: a chain deeper than the stack holds is refused here, with the walks' error.
  if (nearStackEnd()) error_value_too_deep();
  BfCallSite site(f, arg, node);
  Value* r = runBody(f, arg, node);
  stopIfInterruptedInLibrary();
  return r;
}

namespace {
// A written call with more arguments than any form of the builtin takes: the first one past
// them is named, rather than dropped unread.
[[noreturn]] void refuseExtraArgs(Bfunc* f, Value* args, PcNode* node) {
  const BfListing* line = f->maintainer.listed;
  BfCallSite site(f, args, node);
  const int given = static_cast<int>(node->noperands);
  if (line->fewestArgs == line->mostArgs) error_bf_nargs(node, bfName(f), given, line->mostArgs);
  error_bf_nargs_range(node, bfName(f), given, line->fewestArgs, line->mostArgs);
}
}  // namespace

Value* bfArgValue(PcNode* call) {
  uint32_t n = call->noperands;
  if (n == 0) return theEmptyMat();
  if (n == 1) {
    PcNode* op = call->operands[0];
    return op->opcode == OP_OPERAND ? newVListMat(0) : evalOperand(op);
  }
  Value* list = newVListMat(n);
  for (uint32_t i = 0; i < n; ++i) {
    listData(list)[i] = linkMat(evalOperand(call->operands[i]));
    list->len = i + 1;
  }
  return list;
}

Value* doBFCall(PcNode* node) {
  // The global is read now: a global given another builtin since the call was compiled
  // calls that one, and one that holds no builtin any more cannot be called.
  Value* held = getGv(static_cast<int>(node->value));
  if (held->l2type != L2_BFUNC) error_undef_opr(node, held, static_cast<int>(OP_PARTIAL_CALL));
  Value* args = bfArgValue(node);
  Bfunc* f = bfOf(held);
  if (const BfListing* line = f->maintainer.listed; line && node->noperands > line->mostArgs)
    refuseExtraArgs(f, args, node);
  return keepAcrossRelease(callBf(f, args, node), args);
}

Value* callBfbyNp(Value* bf, PcNode* npArgs, PcNode* node) {
  if (!node) node = npArgs;
  Bfunc* f = bfOf(bf);
  uint32_t given = npArgs->noperands;
  if (given > f->ninputs)
    error_bf_nargs(node, bfName(f), static_cast<int>(given), static_cast<int>(f->ninputs));
  Value* list = newListMat(f->ninputs);
  uint32_t matched = 0, k = 0;
  for (Variable* in = f->inputs; in && k < f->ninputs; in = in->next, ++k) {
    Value* value = in->value;
    for (uint32_t i = 0; i < given; ++i) {
      PcNode* item = npArgs->operands[i];
      if (static_cast<int>(item->value) != in->symbol) continue;
      value = evalOperand(item->operands[0]);
      ++matched;
      break;
    }
    listData(list)[k] = linkMat(value);
    list->len = k + 1;
  }
  if (matched < given)
    error_bf_nargs(node, bfName(f), static_cast<int>(given), static_cast<int>(matched));
  return keepAcrossRelease(callBf(f, list, node), list);
}

