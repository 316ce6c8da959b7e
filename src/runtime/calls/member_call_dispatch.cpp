// Member calls x.f(args): receivers that are user functions, builtins, objects, classes, the
// forced form x::C.f(args), and every other value through its built-in methods.
#include "runtime/calls/member_call_dispatch.h"
#include "runtime/arith/class_tables.h"
#include "runtime/automata/automaton.h"
#include "runtime/calls/object_member_calls.h"
#include "runtime/frames/bfcall.h"
#include "runtime/frames/calls.h"
#include "runtime/frames/bftable.h"
#include "runtime/frames/builtin_descriptors.h"
#include "core/errors.h"
#include "core/exits.h"
#include "core/opcodes.h"
#include "runtime/frames/errors.h"
#include "runtime/compile/call_entries.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/funcrec.h"
#include "runtime/calls/builtin_method_call.h"
#include "runtime/frames/library_hooks.h"
#include "runtime/frames/variables.h"
#include "frontend/literals.h"
#include "frontend/start_tables.h"
#include "frontend/tree.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/stackqueue.h"
#include "values/vector.h"

namespace {

// A field that does not hold a function, "called": its product with the evaluated arguments
// (the empty value for none).
Value* doPseudoFuncCall(Value* value, PcNode* args, PcNode* node) {
  // A function on the left of a product is applied to the right operand.
  if (value->l2type == L2_UFUNC) {
    CalleeHold hold(value);
    return hold.done(callUfEntry(static_cast<FuncRec*>(value->xdata), args, nullptr));
  }
  if (value->l2type == L2_BFUNC) {
    CalleeHold hold(value);
    Value* a = bfArgValue(args);
    // The result may be an item of the argument list: it outlives the list.
    return hold.done(keepPastRelease(callBf(bfOf(value), a, node), a));
  }
  Value* a = argumentValue(args);
  Value* r = getMatProduct(value, a, node);
  if (r != a) releaseMat(a);
  return r;
}

// A parameter of a user function, as a member call sees it: a private one is never found,
// and an auto one only without arguments.
Value* userFunctionMember(PcNode* node, Value* fv, int field, PcNode* args) {
  FuncRec* f = static_cast<FuncRec*>(fv->xdata);
  Sfield* found = nullptr;
  if (f->params)
    for (uint32_t i = 0; i < f->params->count && !found; ++i) {
      Sfield* p = static_cast<Sfield*>(elementAt(f->params, i));
      if (p->symbol == field && p->access != ACC_PRIVATE) found = p;
    }
  bool withArgs = args->noperands > 0;
  if (!found || (withArgs && found->access == ACC_AUTO)) error_dne(node, field);
  bool runs = found->access == ACC_COMMON || found->access == ACC_AUTO;
  if (runs && found->value->l2type == L2_UFUNC) {
    Value* member = found->value;
    CalleeHold hold(member);
    return hold.done(callUfEntry(static_cast<FuncRec*>(member->xdata), args, fv));
  }
  return doPseudoFuncCall(found->value, args, node);
}

Value* builtinMember(PcNode* node, Value* bv, int field, PcNode* args) {
  Value* a = bfAttrValue(bfOf(bv), field);
  if (!a) error_dne(node, field);
  return doPseudoFuncCall(a, args, node);
}

// a.run() and a.output() of an automaton, its step and what the step put on port 1, taken here
// rather than through the method table, which finds the same routines: the run holds the
// receiver and takes an interrupt a library routine noted in it afterwards, as a method's call
// holds and takes them. The tests that compare routes turn it off (g_doublesOff), so that the
// method table's route is the one they hold it against.
bool isAutomatonStep(const Value* recv, int field, const PcNode* args) {
  return recv->l2type == L2_AUTOMATON && args->noperands == 0 && !frameState().g_doublesOff &&
         (field == startTables().FIELD_INDEX_RUN || field == startTables().FIELD_INDEX_OUTPUT);
}

// Taking an item off the port runs no code and notes no interrupt, so the output holds nothing.
inline Value* automatonOutput(Value* a) { return queOutput(procFrameOf(a)->xproc->port1->output); }

inline Value* automatonRun(Value* a) {
  struct Hold {
    Value* a;
    ~Hold() { dropHoldKeepTemp(a); }
  } hold{linkMat(a)};
  stepHeldAutoMaton(a);
  stopIfInterruptedInLibrary();
  return theEmptyMat();
}

Value* automatonStep(Value* a, int field) {
  return field == startTables().FIELD_INDEX_RUN ? automatonRun(a) : automatonOutput(a);
}

template <int K>
Value* memberCall(PcNode* node) {
  PcNode* fieldNode = node->operands[0];
  PcNode* args = node->operands[1];
  int field = static_cast<int>(fieldNode->value);
  PcNode* recvNode = fieldNode->operands[0];
  if (recvNode->opcode == OP_DCOLON)
    return forcedMemberCall(node, recvNode, field, args, K);
  Value* recv = evalNodeOrVariable(recvNode);
  Value* result;
  switch (recv->l2type) {
    case L2_OBJECT:
      result = objectMemberCall(node, recv, field, args, K);
      break;
    case L2_CLASS:
      if (field != startTables().FIELD_INDEX_NEW) error_dne(node, field);
      result = classNewCall(node, recv, args, K);
      break;
    case L2_UFUNC:
      result = userFunctionMember(node, recv, field, args);
      break;
    case L2_BFUNC:
      result = builtinMember(node, recv, field, args);
      break;
    case L2_AUTOMATON:
      if (isAutomatonStep(recv, field, args)) {
        result = automatonStep(recv, field);
        break;
      }
      [[fallthrough]];
    default: {
      MethodCall c{node, recvNode, recv, args, field};
      result = libraryHooks.builtinMethod(c);
      break;
    }
  }
  return keepPastRelease(result, recv);
}

}  // namespace

Value* doMBFcall_0(PcNode* node) { return memberCall<0>(node); }
Value* doMBFcall_1(PcNode* node) { return memberCall<1>(node); }
Value* doMBFcall_2(PcNode* node) { return memberCall<2>(node); }
Value* doMBFcall_3(PcNode* node) { return memberCall<3>(node); }
Value* doMBFcall_N(PcNode* node) { return memberCall<7>(node); }  // 7: the count code of 4 or more

// x.run() and x.output() of a variable x, whose routines the parser stores for these names: the
// receiver is read where it lies and, an automaton, stepped or its port 1 taken at once, as
// memberCall's shortcut does (its value is no temporary, so nothing is kept past a release);
// any other receiver, or the routes forced general, go the general way, which finds a class's
// method of the name as at every call.
Value* doVarRunCall(PcNode* node) {
  Value* recv = getVarMat(node->operands[0]->operands[0]->value);
  if (recv->l2type != L2_AUTOMATON || frameState().g_doublesOff) [[unlikely]] return memberCall<0>(node);
  return automatonRun(recv);
}
Value* doVarOutputCall(PcNode* node) {
  Value* recv = getVarMat(node->operands[0]->operands[0]->value);
  if (recv->l2type != L2_AUTOMATON || frameState().g_doublesOff) [[unlikely]] return memberCall<0>(node);
  return automatonOutput(recv);
}
