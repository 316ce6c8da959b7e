// Call sites of user functions: calls through globals, locals, `this` and named arguments.
#include "runtime/calls/ufcall.h"
#include "runtime/arith/class_tables.h"
#include "runtime/frames/bftable.h"
#include "runtime/frames/calls.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {
// A callee that is not a user function multiplies its arguments.
Value* callAsProduct(Value* callee, PcNode* call) {
  Value* args = argumentValue(call);
  // The shape checks cover only kinds up to L2_COMPLEX_MATRIX; any other callee goes straight to
  // the product table.
  if (callee->l2type <= L2_COMPLEX_MATRIX) {
    // One argument makes a matrix product: a 2x3 callee needs an argument of 3 rows. With two or
    // more, the callee must have length 1.
    if (call->noperands == 1 && callee->ncols != args->nrows)
      error_size_nomatch(call, callee, args, OPR_MPY);
    if (call->noperands >= 2 && callee->len != 1) error_size_nomatch(call, callee, args, OPR_MPY);
  }
  Value* r = mpyfun[oprCell(callee, args)](callee, args, call);
  // The product may hand back the argument record itself, which must then survive as the result.
  if (r != args) releaseMat(args);
  return r;
}

// A builtin value (a partially applied function among them) is called with its arguments
// in the builtin body form; the result outlives the released arguments.
Value* callBfValue(Value* callee, PcNode* call) {
  // Taken before the arguments are evaluated, since their code may assign to the variable the
  // callee was read from.
  CalleeHold hold(callee);
  Value* args = bfArgValue(call);
  Value* r = callBf(bfOf(callee), args, call);
  r->status += MAT_LINK;
  releaseMat(args);
  unlinkAsResult(r);
  return hold.done(r);
}

// K indexes the callee's entry table and is not always the argument count: 0 to 3 stand for
// themselves, 4 for four or more. The entry evaluates the arguments from the call node and raises
// any count error, as entry 3 does for a function of two inputs.
template <uint32_t K>
Value* callValue(Value* callee, PcNode* call) {
  if (callee->l2type == L2_BFUNC) return callBfValue(callee, call);
  if (callee->l2type != L2_UFUNC) return callAsProduct(callee, call);
  CalleeHold hold(callee);
  FuncRec* f = static_cast<FuncRec*>(callee->xdata);
  return hold.done(f->code->entry[K](f, call, nullptr));
}

// The callee is the function on top of the function stack, so no kind test is needed.
template <uint32_t K>
Value* selfCall(PcNode* call) {
  FuncRec* f = getTopFuncRec();
  if (!f) error_undef_opr(call, nullptr, static_cast<int>(call->opcode));
  return f->code->entry[K](f, call, nullptr);
}
}  // namespace

// The node's value is the index of the global; its operands are the arguments alone.
Value* doUFCall_0(PcNode* n) { return callValue<0>(getGv(static_cast<int>(n->value)), n); }
Value* doUFCall_1(PcNode* n) { return callValue<1>(getGv(static_cast<int>(n->value)), n); }
Value* doUFCall_2(PcNode* n) { return callValue<2>(getGv(static_cast<int>(n->value)), n); }
Value* doUFCall_3(PcNode* n) { return callValue<3>(getGv(static_cast<int>(n->value)), n); }
Value* doUFCall_N(PcNode* n) { return callValue<4>(getGv(static_cast<int>(n->value)), n); }

// Here the node's value is a slot of the current frame.
Value* evalFunc_0(PcNode* n) { return callValue<0>(getVarMat(n->value), n); }
Value* evalFunc_1(PcNode* n) { return callValue<1>(getVarMat(n->value), n); }
Value* evalFunc_2(PcNode* n) { return callValue<2>(getVarMat(n->value), n); }
Value* evalFunc_3(PcNode* n) { return callValue<3>(getVarMat(n->value), n); }
Value* evalFunc_N(PcNode* n) { return callValue<4>(getVarMat(n->value), n); }

Value* doSelfCall_0(PcNode* n) { return selfCall<0>(n); }
Value* doSelfCall_1(PcNode* n) { return selfCall<1>(n); }
Value* doSelfCall_2(PcNode* n) { return selfCall<2>(n); }
Value* doSelfCall_3(PcNode* n) { return selfCall<3>(n); }
Value* doSelfCall_N(PcNode* n) { return selfCall<4>(n); }

// Operand 0 is evaluated to get the callee, operand 1 carries the named arguments.
Value* doNpFCall(PcNode* node) {
  Value* callee = node->operands[0]->fn(node->operands[0]);
  if (callee->l2type == L2_UFUNC) {
    CalleeHold hold(callee);
    return hold.done(callUfByNp(static_cast<FuncRec*>(callee->xdata), node->operands[1], nullptr));
  }
  if (callee->l2type == L2_BFUNC) {
    Value* r = callBfbyNp(callee, node->operands[1], node);
    // Released only when the call did not return the callee itself.
    if (r != callee) releaseMat(callee);
    return r;
  }
  // Named arguments have no product form, so any other kind is an error here, unlike in callValue.
  error_undef_opr(node, callee, static_cast<int>(node->opcode));
}
