// Class and conditional-class values: running a definition builds the class record.
#include "runtime/eval/classvals.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/objects/objfields.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "frontend/start_tables.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {

// A field item is a list node with the access, value and domain operands.
bool isFieldItem(const PcNode* n) { return n && n->noperands == 3; }
// The access code sits in the operand node itself, so it is read without evaluating anything.
int accessOf(const PcNode* item) { return static_cast<int>(item->operands[0]->value); }

// Common and auto functions are methods, and so is a private field written as a function.
bool isMethodField(const PcNode* item, int access) {
  // The test looks at the node's opcode, not at the evaluated value: a private field set from a
  // variable that happens to hold a function is not counted as a method.
  return access == ACC_COMMON || access == ACC_AUTO ||
         (access == ACC_PRIVATE && item->operands[1]->opcode == OP_FUNC_CLOSURE);
}

void inheritBase(Xclass* c, Value* base, PcNode* node) {
  if (base->l2type == L2_CLASS) {
    inherit(c, xclassOf(base), node);
    return;
  }
  if (base->l2type == L2_LIST || base->l2type == L2_VLIST) {
    // The whole list is checked before anything is inherited, so a list such as (A, 3) raises its
    // error while c is still untouched by A. An empty list passes both loops and inherits nothing.
    for (uint32_t i = 0; i < base->len; ++i)
      if (listData(base)[i]->l2type != L2_CLASS) error_super_not_class(node);
    for (uint32_t i = 0; i < base->len; ++i) inherit(c, xclassOf(listData(base)[i]), node);
    return;
  }
  // An empty base means no superclass; anything else that is neither a class nor a list of classes
  // is an error.
  if (!ISEMPTY(base)) error_super_not_class(node);
}

void checkFieldValue(PcNode* node, int field, int access, Value* v) {
  if (access == ACC_AUTO) {
    // The cast below relies on this error not returning, since only a function value has a FuncRec
    // behind xdata.
    if (v->l2type != L2_UFUNC) error_auto_no_uf(node, field);
    FuncCode* code = static_cast<FuncRec*>(v->xdata)->code;
    // An auto function takes no inputs and gives exactly one output. The third argument tells the
    // two errors apart: 1 for inputs, 0 for outputs, so a function of two inputs reports (1, 2).
    if (code->nin != 0) error_auto_nargs(node, field, 1, code->nin);
    if (outputCount(code) != 1) error_auto_nargs(node, field, 0, outputCount(code));
  } else if (access == ACC_COMMON && v->l2type != L2_UFUNC) {
    error_common_no_uf(node, field);
  }
}

// A function already owned by another class gets its own record for this one.
Value* ownFunction(Value* v, Xclass* c, bool method) {
  FuncRec* f = static_cast<FuncRec*>(v->xdata);
  Xclass* owner = methodClass(f);
  // Marking a shared record would take the method away from the class that already owns it. A
  // record with no owner, or already owned by c, is used as it stands.
  if (isShared(v) && owner && owner != c) {
    Value* copy = copyUf(f);
    static_cast<FuncRec*>(copy->xdata)->flag = f->flag;
    v = copy;
    // f must follow the copy, or markMethod below would mark the other class's record.
    f = static_cast<FuncRec*>(v->xdata);
  }
  if (method) markMethod(f, c);
  return v;
}

void addHeader(Xclass* c, Value* v) { appendMatVecEntry(c->header, v); }
}  // namespace

Value* buildClass(PcNode* node) {
  PcNode* fields = node->operands[1];
  Value* cls = newBareOf(L2_CLASS, newXclass(4, fields->noperands, node->value));
  Xclass* c = xclassOf(cls);

  // Evaluation runs constructor, base, title, then fields, which is not the operand order; the
  // header receives its entries in that same sequence.
  Value* ctor = evalNode(node->operands[2]);
  if (ctor->l2type != L2_UFUNC) error_class_constructor_not_uf(node);
  addHeader(c, ctor);
  releaseMat(ctor);

  Value* base = evalNode(node->operands[0]);
  addHeader(c, base);
  // inheritBase still reads base after this release, so it depends on the header entry keeping the
  // record alive.
  releaseMat(base);
  inheritBase(c, base, node);

  Value* title = evalNode(node->operands[3]);
  if (title->l2type != L2_STRING) error_class_title(node);
  addHeader(c, title);
  releaseMat(title);

  for (uint32_t k = 0; k < fields->noperands; ++k) {
    PcNode* item = fields->operands[k];
    int field = static_cast<int>(item->value);
    int access = accessOf(item);
    Value* v = evalNode(item->operands[1]);
    Value* domain = evalNode(item->operands[2]);
    checkFieldValue(node, field, access, v);
    if (domain != theCompleteMat() && !memberOfSet(v, domain, node)) error_domain(node, field);
    // Only function values go through ownFunction; stored differs from v just when a copy was
    // made, and that copy then needs its own release below.
    Value* stored = v->l2type == L2_UFUNC ? ownFunction(v, c, isMethodField(item, access)) : v;
    addClassField(field, c, makeClassField(field, access, c, stored, domain));
    if (stored != v) releaseMat(stored);
    releaseMat(v);
    releaseMat(domain);
  }
  // The lookup waits until inherited and own fields are all in c; done earlier, it could miss a
  // field added later.
  c->validator = findClassFieldIndex(startTables().FIELD_INDEX_VALIDATE, c);
  return cls;
}

Value* buildConditional(PcNode* node) {
  PcNode* fields = node->operands[5];
  Value* cls = newBareOf(L2_COND_CLASS, newXclass(5, fields->noperands, 5));
  Xclass* c = xclassOf(cls);
  for (uint32_t k = 0; k < 2; ++k) {
    Value* v = evalNode(node->operands[k]);
    addHeader(c, v);
    releaseMat(v);
  }
  for (uint32_t part = 2; part <= 4; ++part) {
    PcNode* item = node->operands[part];
    // A part is either a field item, whose value is operand 1, or the bare expression itself.
    Value* v = evalNode(isFieldItem(item) ? item->operands[1] : item);
    if (ISEMPTY(v)) {
      // The placeholder holds the position of an absent part, so with part 3 empty, part 4 still
      // comes fifth among the entries added here.
      addHeader(c, theNullMat());
      continue;
    }
    // A part that is present must be a function of exactly one input; the error carries its
    // operand number, 2 to 4.
    if (v->l2type != L2_UFUNC || static_cast<FuncRec*>(v->xdata)->code->nin != 1)
      error_build_conditional(node, static_cast<int>(part), v);
    markMethod(static_cast<FuncRec*>(v->xdata), c);
    addHeader(c, v);
    releaseMat(v);
  }
  for (uint32_t k = 0; k < fields->noperands; ++k) {
    PcNode* item = fields->operands[k];
    int field = static_cast<int>(item->value);
    Value* v = evalNode(item->operands[1]);
    Value* domain = evalNode(item->operands[2]);
    if (domain != theCompleteMat() && !memberOfSet(v, domain, item)) error_domain(item, field);
    // Unlike in buildClass, every function value is marked as a method, whatever the field's
    // access.
    if (v->l2type == L2_UFUNC) markMethod(static_cast<FuncRec*>(v->xdata), c);
    addElement(c->fields, makeClassField(field, accessOf(item), c, v, domain));
    releaseMat(v);
    releaseMat(domain);
  }
  return cls;
}
