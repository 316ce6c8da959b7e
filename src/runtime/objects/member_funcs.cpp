// The operator and accessor members of objects, called with values already computed.
#include "runtime/objects/member_funcs.h"
#include "runtime/arith/class_tables.h"
#include "runtime/frames/dispatch.h"
#include "runtime/frames/funcrec.h"
#include "values/construct.h"
#include "values/pools.h"

// Runs a member's user function on computed values: the callee is held, a frame taken, and the
// arguments linked from slot 1 on before runCallFrame gets the parent; the result leaves through
// the hold.
Value* callMemberFunc(Value* fn, Value* arg, Value* parent, PcNode* node) {
  if (fn->l2type != L2_UFUNC) return getMatProduct(fn, arg, node);
  CalleeHold hold(fn);
  FuncRec* f = static_cast<FuncRec*>(fn->xdata);
  CallFrame* fr = takeCallFrame(f->code, true, node);
  if (slotCount(f->code) > 1) linkSlot(fr, 1, arg);
  return hold.done(runCallFrame(f, fr, parent, true));
}

Value* callMemberFunc2(Value* fn, Value* a, Value* b, Value* parent, PcNode*) {
  if (fn->l2type != L2_UFUNC) return theEmptyMat();
  CalleeHold hold(fn);
  FuncRec* f = static_cast<FuncRec*>(fn->xdata);
  CallFrame* fr = takeCallFrame(f->code, true);
  uint32_t n = slotCount(f->code);
  // Arguments without a slot are dropped: with n = 2, a goes into slot 1 and b is ignored.
  if (n > 1) linkSlot(fr, 1, a);
  if (n > 2) linkSlot(fr, 2, b);
  return hold.done(runCallFrame(f, fr, parent, true));
}
