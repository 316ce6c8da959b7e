// Brackets on objects: o[i] and o[i, j] run the object's "_sqbracket" and "_sqbracket2" members.
#include "runtime/eval/objindex.h"
#include "runtime/frames/errors.h"
#include "runtime/objects/member_funcs.h"
#include "runtime/objects/objfields.h"
#include "frontend/start_tables.h"
#include "frontend/tree.h"
#include "values/objects.h"
#include "values/pools.h"

namespace {

// An argument goes with the call unless the member answered with it.
void releaseArgument(Value* arg, Value* result) {
  if (arg != result) releaseMat(arg);
}
}  // namespace

// The member is looked up before the index expression runs, so an object without it raises the
// error with no effect from that expression.
Value* objectIndexRef(Value* object, PcNode* node) {
  Value* member = findObjField(xobjectOf(object), startTables().FIELD_INDEX__IND);
  if (!member) error_dne(node->operands[0], startTables().FIELD_INDEX__IND);
  Value* index = evalNode(node->operands[1]);
  Value* r;
  {
    // The holds last only for this block: the member's code may let go of either value, and the
    // index is released once they have ended.
    HeldAcrossCall heldMember(member);
    HeldAcrossCall heldIndex(index);
    r = callMemberFunc(member, index, object, node);
  }
  releaseArgument(index, r);
  return r;
}

Value* objectIndexRef2(Value* object, PcNode* node) {
  Value* member = findObjField(xobjectOf(object), startTables().FIELD_INDEX__IND2);
  if (!member) error_undef_opr(node, object, OP_REF2);
  PcNode* items = node->operands[1];
  Value* row = evalNode(items->operands[0]);
  Value* col;
  Value* r;
  {
    // Evaluating the column may run code that lets go of the row.
    HeldAcrossCall heldRow(row);
    col = evalNode(items->operands[1]);
    HeldAcrossCall heldMember(member);
    HeldAcrossCall heldCol(col);
    r = callMemberFunc2(member, row, col, object, node);
  }
  // A member that returns its first item gives r == row, so the row is kept and a distinct column
  // is released.
  releaseArgument(row, r);
  releaseArgument(col, r);
  return r;
}
