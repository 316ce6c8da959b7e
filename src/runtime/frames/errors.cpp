// Run-time error raisers whose messages read a node's operands or a function or class record.
#include "runtime/frames/errors.h"
#include "frontend/funccode.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/objects.h"
#include "values/vector.h"

namespace {
// Chooses and formats run-time error messages, then leaves through raiseAt, which does not return;
// leadingErrorMsg alone hands back a value. The small helpers turn a missing or unsuitable record
// into an empty name, null or 0, so a raiser can still report when its information is incomplete.
// Within a raiser the order of tests matters: each raiseAt ends the function, so later lines rely
// on what the earlier tests ruled out.
const char* fieldName(int field) {
  return field >= 0 && field < fieldCount() ? getFieldName(field) : "";
}

// The kind is tested before xdata is cast, because xdata holds other records for other kinds of
// value.
FuncRec* funcOf(Value* v) {
  return v && v->l2type == L2_UFUNC ? static_cast<FuncRec*>(v->xdata) : nullptr;
}

// A missing function or one without code counts as having 0 inputs, and error_nargs then prints 0
// as the expected number.
int inputCount(const FuncRec* f) { return f && f->code ? f->code->nin : 0; }

using ClassRecord = Xclass;

enum : int { ACCESS_PUBLIC = 0 };
}  // namespace

// The prefix is a temporary string that dies with this statement, so the value has to hold its own
// copy.
Value* leadingErrorMsg(PcNode* node) { return newStrMatCopy(errorPrefix(node).c_str()); }

// ---- assignment ----

void error_multi_asgn(PcNode* node, int code, Value* value) {
  if (code != 21) raiseAt(node, " in simimultaneous assignment, lhs is not a class member");
  // Must come before the last message, which reads value->len.
  if (!value || !isList(value)) raiseAt(node, " in simimultaneous assignment, rhs is not a list");
  // The targets are the operands of the node's first operand: three targets against a list of two
  // report 3 and 2 items.
  int lhs = node && node->noperands > 0 ? static_cast<int>(node->operands[0]->noperands) : 0;
  raiseAt(node, " lvalue has %d items, while rhs has %d items", lhs, static_cast<int>(value->len));
}

void error_hash_asgn(PcNode* node) {
  PcNode* target = node && node->noperands > 0 ? node->operands[0] : nullptr;
  raiseAt(node, " %s is not a hash table", errorOperandText(target, 0).c_str());
}

void error_obj_field_reset(PcNode* node, Value* object, int field) {
  const char* name = fieldName(field);
  ClassRecord* cls = nullptr;
  // Each step from object to class record is tested, so an incomplete object leaves cls null and
  // falls to the general message.
  if (object && object->l2type == L2_OBJECT && object->xdata) {
    Value* c = static_cast<Xobject*>(object->xdata)->xclass;
    if (c) cls = static_cast<ClassRecord*>(c->xdata);
  }
  // A dynamic field has no class slot; only its domain can refuse a value.
  if (!cls || !cls->index || field < 0 || static_cast<uint32_t>(field) >= cls->index->count)
    raiseAt(node, " reseting public field '%s', value out of domain", name);
  // cls->index maps a field number to its position in cls->fields. NO_INDEX marks a field this
  // class does not have, so it must be ruled out before elementAt.
  index_t slot = indexAt(cls->index, static_cast<uint32_t>(field));
  if (slot == NO_INDEX) raiseAt(node, " reseting public field '%s', value out of domain", name);
  const CtVar* head = static_cast<const CtVar*>(elementAt(cls->fields, static_cast<uint32_t>(slot)));
  if (head && head->kind != ACCESS_PUBLIC) raiseAt(node, " trying to reset non-public field '%s'", name);
  raiseAt(node, " reseting public field '%s', value out of domain", name);
}

// ---- classes and objects ----

void error_build_conditional(PcNode* node, int part, Value* value) {
  struct Texts { const char* notFunction; const char* invalid; const char* oneInput; };
  static const Texts kTexts[3] = {
      {"class field 'join' not a function", "invalid class field 'join'",
       "class field 'join' should have one input argument"},
      {"class field 'validator' not a function", "invalid class field 'validator'",
       "class field 'validate' should have one input argument"},
      {"class field 'withdraw' not a function", "invalid class field 'withdraw'",
       "class field 'withdraw' should have one input argument"},
  };
  // Parts up to 2 select the join texts, 3 the validator's, and anything above 3 the withdraw
  // texts, so the index stays within the table.
  const Texts& t = kTexts[part <= 2 ? 0 : part == 3 ? 1 : 2];
  FuncRec* f = funcOf(value);
  if (!f) raiseAt(node, "%s", t.notFunction);
  // A function that does have one input gets the general "invalid" text; one with two inputs, say,
  // is told that it should have one.
  if (inputCount(f) == 1) raiseAt(node, "%s", t.invalid);
  raiseAt(node, "%s", t.oneInput);
}

// ---- functions and calls ----

void error_nargs(PcNode* node, FuncRec* func, int count) {
  raiseAt(node, "calling function with %d arguments, should be %d", count, inputCount(func));
}

void error_uf_remake(PcNode* node, FuncRec* func) {
  // A function without a parameter Vector is reported as having 0 parameters; the number given is
  // the node's operand count.
  int params = func && func->params ? static_cast<int>(func->params->count) : 0;
  raiseAt(node, "function has %d parameters, %d given", params, node ? static_cast<int>(node->noperands) : 0);
}
