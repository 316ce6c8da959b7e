// Operators on functions, objects, sets, hash tables and patterns: function algebra,
// application, operator members, membership, lookup and matching by *.
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid_kernels.h"
#include "runtime/frames/bfcall.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/library_hooks.h"
#include "runtime/frames/calls.h"
#include "runtime/frames/funcrec.h"
#include "frontend/start_tables.h"
#include "values/hash.h"
#include "values/regex.h"
#include "values/setmember.h"

using namespace arith;

ArithHooks arithHooks = {nullptr};

namespace {

// The object is the receiver whichever side it stood on.
Value* objectOperator(Value* obj, int fieldIndex, Value* x, PcNode* node, int code) {
  Value* r = arithHooks.callObjOperator ? arithHooks.callObjOperator(obj, fieldIndex, x, node) : nullptr;
  if (!r) error_undef_opr2(node, obj, x, code);
  return r;
}

}  // namespace

Value* sumOBJ_XX(Value* obj, Value* x, PcNode* node) {
  return objectOperator(obj, startTables().FIELD_INDEX__SUM, x, node, OPR_SUM);
}
Value* subOBJ_XX(Value* obj, Value* x, PcNode* node) {
  return objectOperator(obj, startTables().FIELD_INDEX__SUB, x, node, OPR_SUB);
}
Value* mpyOBJ_XX(Value* obj, Value* x, PcNode* node) {
  return objectOperator(obj, startTables().FIELD_INDEX__MUL, x, node, OPR_MPY);
}

namespace arith {

// f + y and f - y stand for f·x + y·x and f·x - y·x at the argument x.
Value* sumFN_XX(Value* f, Value* y, PcNode*) { return functionValueHooks.sum(f, y); }
Value* subFN_XX(Value* f, Value* y, PcNode*) { return functionValueHooks.difference(f, y); }
Value* subXX_FN(Value* y, Value* f, PcNode*) { return functionValueHooks.difference(y, f); }
Value* negFN(Value* f, PcNode*) { return functionValueHooks.negation(f); }

// A user function takes a list's items as its arguments, anything else as its one argument;
// a builtin takes the list as its argument list.
Value* applyFN(Value* f, Value* y, PcNode* node) {
  if (f->l2type == L2_BFUNC) return callBf(bfOf(f), y, node);
  CalleeHold hold(f);
  FuncRec* rec = static_cast<FuncRec*>(f->xdata);
  return hold.done(isList(y) ? callUfByList(rec, y, node) : callUfByMat(rec, y, node));
}

Value* memberOf(Value* set, Value* y, PcNode* node) {
  return memberOfSet(y, set, node) ? theTrueMat() : theFalseMat();
}
Value* universalMember(Value*, Value*, PcNode*) { return theTrueMat(); }

// The stored value itself, still linked, or the table's default.
Value* hashLookup(Value* table, Value* key, PcNode*) { return findHashData(hashTableOf(table), key); }

// The other kinds on the left (kindGroupOf's last group): the left operand's kind decides.
Value* mpyREST_XX(Value* x, Value* y, PcNode* node) {
  switch (x->l2type) {
    case L2_INTERVAL:
    case L2_FINITE_SET:
    case L2_CLASS:
    case L2_COND_CLASS:
    case L2_POINTER_SET: return memberOf(x, y, node);
    case L2_SET: return theTrueMat();
    case L2_HASH: return hashLookup(x, y, node);
    case L2_REGEXP:
      if (y->l2type == L2_STRING) return regexp_match_one(regexpOf(x), y->len ? strData(y) : "");
      break;
    default: break;
  }
  error_undef_opr2(node, x, y, OPR_MPY);
}

}  // namespace arith
