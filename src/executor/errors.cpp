// Run-time error raisers: the one prefix builder and every raiser's message.
#include "executor/errors.h"
#include <cstdarg>
#include <cstdio>
#include <string>
#include "builtins/bfunc.h"
#include "console/console.h"
#include "executor/exits.h"
#include "executor/funcrec.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/printtree.h"
#include "frontend/scopes.h"
#include "frontend/symbols.h"
#include "frontend/tree.h"
#include "platform/finite_test.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {
// Renders a node as source-like text. pcnode2str hands back a string value that has to be released
// here, so the characters are copied into a std::string first; releasing before the copy would
// leave strData pointing at freed storage. A null node gives an empty string.
std::string nodeText(PcNode* node) {
  if (!node) return std::string();
  Matrix* text = pcnode2str(node);
  std::string s = strData(text);
  releaseMat(text);
  return s;
}

// Text of operand k, or an empty string when there is nothing to quote: no node, a literal, or k
// at or past noperands. The literal test comes before the operand fields are read. With two
// operands, k = 1 is the last that yields text. Raisers that use this then show empty quotes
// instead of failing.
std::string operandText(PcNode* node, uint32_t k) {
  if (!node || node->opcode == OP_LITERAL || k >= node->noperands) return std::string();
  return nodeText(node->operands[k]);
}

// The one prefix builder; the whole text is kept, however long.
std::string prefixText(PcNode* node) {
  // The null test has to come first, since everything below reads the node's file and line.
  if (!node) return "Error: ";
  std::string text = nodeText(node);
  const char* fmt;
  int n;
  if (node->file && node->file->l2type == L2_STRING) {
    fmt = "Error %s %ld \"%s\": ";
    n = snprintf(nullptr, 0, fmt, strData(node->file), static_cast<long>(node->line), text.c_str());
  } else {
    fmt = "Error %ld \"%s\": ";
    n = snprintf(nullptr, 0, fmt, static_cast<long>(node->line), text.c_str());
  }
  // The count from snprintf leaves out the terminator. A negative count, which signals an encoding
  // failure, becomes an empty string instead of a huge size.
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  // This test must stay the same as the one that chose fmt: the two formats take different
  // arguments, so a mismatch would read the line number as a string pointer. The size + 1 leaves
  // room for the terminator, which lands on the string's own closing null.
  if (node->file && node->file->l2type == L2_STRING)
    snprintf(out.data(), out.size() + 1, fmt, strData(node->file), static_cast<long>(node->line), text.c_str());
  else
    snprintf(out.data(), out.size() + 1, fmt, static_cast<long>(node->line), text.c_str());
  return out;
}

// Formats into a string of whatever length the arguments need. The caller owns ap and pairs its
// va_start with va_end; after this call ap is used up and may only be ended.
std::string vformat(const char* fmt, va_list ap) {
  // Measuring consumes a va_list, so the first pass works on a copy and leaves ap intact for the
  // second pass.
  va_list copy;
  va_copy(copy, ap);
  int n = vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
  // Skipped when the text is empty or could not be formatted; s is then already the right result,
  // an empty string.
  if (n > 0) vsnprintf(s.data(), s.size() + 1, fmt, ap);
  return s;
}

// The message is the prefix followed by the formatted text.
[[noreturn]] __attribute__((format(printf, 2, 3))) void abortWith(PcNode* node, const char* fmt, ...) {
  // Common exit of nearly all raisers: the body is formatted first, the node's prefix is put in
  // front, and the joined message is saved before control leaves through xAbort. The format
  // attribute counts node as argument 1, so fmt is 2 and the checked values start at 3.
  va_list ap;
  va_start(ap, fmt);
  std::string body = vformat(fmt, ap);
  va_end(ap);
  std::string prefix = prefixText(node);
  // Both parts go in as arguments, not as the format. An expression text holding a percent sign is
  // therefore printed as it stands and not taken for a conversion.
  saveErrorMesg("%s%s", prefix.c_str(), body.c_str());
  xAbort(nullptr);
}

// A message whose prefix does not lead.
[[noreturn]] __attribute__((format(printf, 1, 2))) void raiseWhole(const char* fmt, ...) {
  // Same path as abortWith without the node: the caller supplies the complete text, including any
  // "Error: " it wants. As there is no node argument, the format attribute uses positions 1 and 2.
  va_list ap;
  va_start(ap, fmt);
  std::string text = vformat(fmt, ap);
  va_end(ap);
  saveErrorMesg("%s", text.c_str());
  xAbort(nullptr);
}

// Reads l2type directly, so v must not be null; callers that may hold a null test it first.
const char* kindName(Matrix* v) { return getdatatypestr(v->l2type); }

// Guards the name table: valid field numbers run from 0 to fieldCount() - 1, and any other number
// gives an empty name, so a bad field number cannot cause a second failure while a message is
// being built.
const char* fieldName(int field) {
  return field >= 0 && field < fieldCount() ? getFieldName(field) : "";
}

// A real scalar, an integer scalar, or a byte or binary matrix of one element.
bool isScalarLike(const Matrix* v) {
  // A null gives false. The length test matters for byte and binary matrices only: one element
  // counts as a scalar, two do not. The two scalar kinds pass without a look at len.
  return v && (v->l2type == L2_REAL_SCALAR || v->l2type == L2_INT_SCALAR ||
               ((v->l2type == L2_BYTE_MATRIX || v->l2type == L2_BINARY_MATRIX) && v->len == 1));
}

// Needs a non-null value; error_multi_asgn tests for null before calling it.
bool isList(const Matrix* v) { return v->l2type == L2_LIST || v->l2type == L2_VLIST; }

// The kind is checked before the cast, because xdata holds a FuncRec only when the value is a user
// function. Null and other kinds give null.
FuncRec* funcOf(Matrix* v) {
  return v && v->l2type == L2_UFUNC ? static_cast<FuncRec*>(v->xdata) : nullptr;
}

// Zero stands both for a function without inputs and for a missing function or code record.
int inputCount(const FuncRec* f) { return f && f->code ? f->code->nin : 0; }

// Guards the symbol table in the way fieldName guards the field table: a null record or a number
// outside 0 to symbolCount() - 1 gives an empty name.
const char* builtinName(const Bfunc* bf) {
  return bf && bf->name >= 0 && bf->name < symbolCount() ? getSymbolName(bf->name) : "";
}

// Accepts a null record, which the file raisers rely on: they quote the name even when there is no
// file record.
const char* fileName(const FileRec* f) {
  return f && f->name && f->name->l2type == L2_STRING ? strData(f->name) : "";
}

// The class record of an object, in the order the class layer lays it out.
struct ClassRecord {
  // error_obj_field_reset casts a class value's xdata to this struct, so the order and types of
  // the members must change together with the class layer's own layout, or the lookup there reads
  // the wrong vectors.
  Vector* header;
  Vector* fields;  // per slot a chain of CtVar definitions, the class's own first
  Vector* index;   // field index -> slot, NO_INDEX where the class has none
  int validator;
};

// Compared with the kind of a CtVar definition; any value other than 0 is reported as non-public.
enum : int { ACCESS_PUBLIC = 0 };

// One part of a range (start, end or step) and its two messages: the kind when it is not a
// number, the value when it is not finite (or zero, for a step).
struct RangePart {
  // typeFormat must hold exactly one %s, for the kind name, and valueFormat exactly one %g, for
  // the number. They reach snprintf through variables, so the format attribute on abortWith does
  // not check them.
  Matrix* value;
  const char* typeFormat;
  const char* valueFormat;
  bool zeroIsBad;
};

// The range raisers check the parts in order; the last bad part names the message. In the
// program that counts only the infinities as not finite, a NaN part is not reported.
bool rangePartMessage(PcNode* node, const RangePart& p, std::string* out) {
  // Checks one part and returns true with the message in out when it is bad. For a good part it
  // returns false and leaves out untouched, which is what lets raiseRange keep the message of an
  // earlier part.
  double x = 0;
  // Only the short body goes through this fixed buffer, where snprintf cuts off any excess. The
  // prefix, which can be long, is joined as a string afterwards and stays whole.
  char buf[512];
  std::string prefix = prefixText(node);
  // extract_RS both tests the kind and fetches the number, so x is meaningful only in the branches
  // below. A step of 0 with zeroIsBad set gives "invalid range step value 0"; a start of 0 passes,
  // as its flag is clear.
  if (!extract_RS(p.value, &x)) {
    snprintf(buf, sizeof buf, p.typeFormat, kindName(p.value));
  } else if (vIsInf(x) || (p.zeroIsBad && x == 0)) {
    snprintf(buf, sizeof buf, p.valueFormat, x);
  } else {
    return false;
  }
  *out = prefix + buf;
  return true;
}

// Needs n of at least 1, because parts[n - 1] is used as the fallback.
[[noreturn]] void raiseRange(PcNode* node, const RangePart* parts, int n) {
  std::string message;
  // The result is ignored on purpose: each bad part overwrites message, so the last one wins. With
  // an infinite start and a string as the end, the message is about the type of the end.
  for (int i = 0; i < n; ++i) rangePartMessage(node, parts[i], &message);
  // Empty means that no part was bad, since a stored message holds at least the prefix.
  if (message.empty()) {
    // Nothing is wrong with the parts one by one: the last part names the failure.
    double x = 0;
    // This extraction succeeds, because a part that failed it would have produced a message in the
    // loop above. A NaN arrives here and is printed as the value of the last part.
    extract_RS(parts[n - 1].value, &x);
    char buf[512];
    snprintf(buf, sizeof buf, parts[n - 1].valueFormat, x);
    message = prefixText(node) + buf;
  }
  saveErrorMesg("%s", message.c_str());
  xAbort(nullptr);
}

// Shared by error_colon1 and error_colon2, so that both ranges describe a bad start in the same
// words.
const RangePart startPart(Matrix* v) {
  return {v, "invalid range starting value type %s, scalar expected", "invalid range starting value %g", false};
}
}  // namespace

// newStrMatCopy is used because the std::string is a temporary that dies at the end of this
// statement; the returned value needs characters of its own.
Matrix* leadingErrorMsg(PcNode* node) { return newStrMatCopy(prefixText(node).c_str()); }

// ---- operators and values ----

void error_undef_opr(PcNode* node, Matrix* value, int code) {
  // Chooses a template that mimics the source syntax of the operation, with the operand's kind in
  // place of the operand. A null value is allowed and gets a placeholder kind.
  const char* kind = value ? kindName(value) : "data of type ???";
  // The cases need no break, since abortWith does not return. A new case that could return would
  // fall into the next one.
  switch (code) {
    case OP_PRE_INC: abortWith(node, "++(%s) undefined", kind);
    case OP_PRE_DEC: abortWith(node, "--(%s) undefined", kind);
    case OP_DEREF: abortWith(node, ", dereferencing non-pointer");
    // All these indexing forms share one message, so for them code does not say which form failed.
    case OP_REF: case OP_REF2: case OP_REF3: case OP_REFMD: case OP_REFM: case OP_MAT_ENTRY1:
    case OP_MAT_ENTRY2: case OP_MAT_ENTRY_ROWS: case OP_MAT_ENTRY_COLS: case OP_DIAG:
    case OP_DIAGM:
      abortWith(node, "(%s)[] undefined", kind);
    case OP_NEG: abortWith(node, "-(%s) undefined", kind);
    case OP_MBF_CALL_NP: case OP_NP_CALL: abortWith(node, "(%s){} undefined", kind);
    case OP_PARTIAL_CALL: abortWith(node, "(%s)() undefined", kind);
    case OP_TRANSPOSE: abortWith(node, "(%s)' undefined", kind);
    case OP_DFLT_ARG: abortWith(node, "(%s)(*) 'function default arg value' undefined", kind);
    case OP_PROC_RECV: abortWith(node, "(%s).get undefined", kind);
    case OP_PROC_SEND: abortWith(node, "(%s).put undefined", kind);
    case OP_UPD_STATE: abortWith(node, "(%s) 'automaton state update' undefined", kind);
    default: {
      // The prefix stands inside this message.
      std::string prefix = prefixText(node);
      raiseWhole("undefined operation between %s and %s", prefix.c_str(), kind);
    }
  }
}

// The two operands are ignored; the message is drawn from the node, or from code when there is no
// node.
void error_undef_opr2(PcNode* node, Matrix*, Matrix*, int code) {
  // Builtins reach the kernels without a node; their operation code names the operator then.
  int opcode = node ? static_cast<int>(node->opcode) : code;
  switch (opcode) {
    case OP_REF: case OP_REF2:
      // The operand can be quoted only with a node. Without one the case breaks out to the general
      // message at the end, as do the field and hash cases.
      if (node) abortWith(node, "\"%s\" not a matrix", operandText(node, 0).c_str());
      break;
    case OP_FIELD:
      if (node) abortWith(node, "\"%s\" not a structure", operandText(node, 0).c_str());
      break;
    case OP_HASH_ENTRY:
      if (node) abortWith(node, "\"%s\" not a hash table", operandText(node, 0).c_str());
      break;
    default:
      break;
  }
  // Reached by ordinary operators and by the node-less cases above. abortWith accepts the null
  // node and opens with the plain "Error: ".
  abortWith(node, "'%s' cannot be evaluated", opr2str(opcode));
}

void error_size_nomatch(PcNode* node, Matrix*, Matrix*, int) { abortWith(node, " sizes don't match"); }

// Quotes the first operand's source text, not its value. A literal node or a null node leaves the
// quotes empty.
void error_mat_no_square(PcNode* node, Matrix*, int) {
  abortWith(node, ", '%s' not a square matrix", operandText(node, 0).c_str());
}

void error_divide_by_zero(PcNode* node) { abortWith(node, "divide by zero"); }

// target is a kind code from the same set as l2type, so both names come from getdatatypestr.
void error_convert(PcNode* node, Matrix* value, unsigned target) {
  abortWith(node, "failed to convert %s to %s", kindName(value), getdatatypestr(target));
}

void error_fail_conv_to_string(PcNode* node, Matrix* value) {
  abortWith(node, "cannot convert %s to string", kindName(value));
}

void error_zero_string_character(PcNode* node) { abortWith(node, "setting a string character to zero"); }

void error_type(PcNode* node) { abortWith(node, "connecting non-automaton(s)"); }

void error_failure(PcNode* node) {
  abortWith(node, "unable to determine if subset relation between the two arguments is true");
}

// The casts to int are needed because %d reads an int from the variable arguments, whatever type
// ncols has.
void error_mat_building(PcNode* node, Matrix* block, int expected) {
  abortWith(node, "building matrix using block with %d columns, while %d expected",
        static_cast<int>(block->ncols), expected);
}

void error_mat_building_row(PcNode* node, Matrix* block, int expected) {
  abortWith(node, "building matrix using block with %d rows, while %d expected",
        static_cast<int>(block->nrows), expected);
}

void error_mat_element_type(PcNode* node, Matrix* value) {
  abortWith(node, "%s cannot be used to build matrix", kindName(value));
}

// ---- assignment ----

void error_multi_asgn(PcNode* node, int code, Matrix* value) {
  // The tests go from the general to the specific: first the left side, where only code 21 passes,
  // then the kind of the right side, and the counts last.
  if (code != 21) abortWith(node, " in simimultaneous assignment, lhs is not a class member");
  // Must precede the last message, which reads value->len and makes sense only for a list.
  if (!value || !isList(value)) abortWith(node, " in simimultaneous assignment, rhs is not a list");
  // The targets are the operands of the node's first operand. Three targets and a list of two give
  // "lvalue has 3 items, while rhs has 2 items". Without a node or operands the count shown is 0.
  int lhs = node && node->noperands > 0 ? static_cast<int>(node->operands[0]->noperands) : 0;
  abortWith(node, " lvalue has %d items, while rhs has %d items", lhs, static_cast<int>(value->len));
}

void error_asgn_justify(PcNode* node) { abortWith(node, "assignment justification failed"); }
void error_ptr_asgn_pointer_gone(PcNode* node) { abortWith(node, "pointer pointing to nowhere"); }
void error_ptr_asgn_non_pointer(PcNode* node) { abortWith(node, "non-pointer used as a pointer"); }

void error_forced_field_asgn(PcNode* node, Matrix* value, Matrix*, Matrix*, Matrix*, int code) {
  // Code 117 covers both sides of 'as', and value decides which: if it is an object the left side
  // is in order, so the right side is named. Code 101 reports membership, and any other code ends
  // as a permission failure.
  if (code == 117) {
    if (value && value->l2type == L2_OBJECT) abortWith(node, "right of 'as' is not a class");
    abortWith(node, "left of 'as' is not an object");
  }
  if (code == 101) abortWith(node, "left of 'as' is not a member of the right");
  abortWith(node, "resetting member attribute failed -- no permission");
}

void error_field_asgn(PcNode* node, Matrix*, int field) {
  abortWith(node, "assigning field '%s' of non-object ", fieldName(field));
}

// The expression appears twice, once in the prefix and once as the thing that lacks the field.
void error_field_asgn_dne(PcNode* node, Matrix*, int field) {
  abortWith(node, "assigning field '%s' which %s doesn't possess", fieldName(field), nodeText(node).c_str());
}

// Both counts are element counts: a value of 3 items with an index of 2 gives "assigning 3 items
// to 2 array entries".
void error_list_asgn_nomatch(PcNode* node, Matrix*, Matrix* index, Matrix* value) {
  abortWith(node, "assigning %d items to %d array entries", static_cast<int>(value->len),
        static_cast<int>(index->len));
}

void error_hash_asgn(PcNode* node) {
  // Goes down two levels: operand 0 of the assignment is the indexed target, and operand 0 of that
  // target is the table to quote. operandText accepts the null target that results when there is
  // no node or no operand.
  PcNode* target = node && node->noperands > 0 ? node->operands[0] : nullptr;
  abortWith(node, " %s is not a hash table", operandText(target, 0).c_str());
}

void error_list_asgn_index_out_bound(PcNode* node, Matrix*, int k) {
  abortWith(node, "array index %d out of bound", k);
}

void error_list_asgn_index_nolist(PcNode* node, Matrix* value) {
  abortWith(node, "data is a %s but used as a list", kindName(value));
}

void error_hash_asgn_index_nohash(PcNode* node, Matrix* value) {
  abortWith(node, "data is a %s but used as a hash table", kindName(value));
}

void error_sparse_reshape(PcNode* node, Matrix* sparse, int row) {
  // A row that already exists means the change failed for lack of a column. With nrows 4, row 3
  // reports columns and row 4 reports rows. The sign is tested before the cast, because -1 as
  // unsigned would be a huge number.
  if (row >= 0 && static_cast<uint32_t>(row) < sparse->nrows) abortWith(node, "cannot add columns to sparse matrix");
  abortWith(node, "cannot add rows to sparse matrix");
}

void error_invalid_lvalue(PcNode* node) { abortWith(node, "invalid lvalue"); }

void error_ref3asgn(PcNode* node, Matrix*, Matrix* target) {
  // The target decides who is at fault: if it is already a numeric matrix, the assigned value must
  // be the problem; otherwise the target is. The <= test relies on the kind codes up to
  // L2_COMPLEX_MATRIX all being numeric kinds, so a kind inserted below it changes this choice.
  unsigned k = target->l2type;
  if (k <= L2_COMPLEX_MATRIX || k == L2_RMDM || k == L2_CMDM) abortWith(node, "assigned value is not numerical");
  abortWith(node, "data is not multi-dimensional matrix");
}

// The value and target keep their order here; only target is looked at.
void error_refMasgn(PcNode* node, Matrix* value, Matrix* target) { error_ref3asgn(node, value, target); }

// The size raisers from here on share one text; the separate entry points tell the failing checks
// apart in the code only, not in the message.
void error_ref3asgn_size_nomatch(PcNode* node) { abortWith(node, "sizes don't match"); }
void error_ref3asgn_index3_not_one(PcNode* node) { abortWith(node, "sizes don't match"); }
void error_ref3asgn_indextail_not_one(PcNode* node) { abortWith(node, "sizes don't match"); }
void error_refasgn_size_nomatch(PcNode* node) { abortWith(node, "sizes don't match"); }
void error_refasgn2_size_nomatch(PcNode* node) { abortWith(node, "sizes don't match"); }
void error_refasgnm_size_nomatch(PcNode* node) { abortWith(node, "sizes don't match"); }

void error_obj_asgn_key_not_str(PcNode* node) { abortWith(node, "key not a string"); }

void error_obj_asgn_key_dne(PcNode* node, Matrix*, const char* key) {
  abortWith(node, "attribute '%s' doesn't exist", key);
}

void error_uf_field_domain(PcNode* node, Matrix*, int field) {
  abortWith(node, "value assigned to field '%s' out of domain", fieldName(field));
}

void error_proc_field_domain(PcNode* node, Matrix*, int field) {
  abortWith(node, "value assigned to field '%s' out of domain", fieldName(field));
}

void error_gvar_assign(PcNode* node, const char* name, int flag) {
  // This test must come first, as the line after it leaves in all remaining cases.
  if (flag) abortWith(node, "assignment to global variable \"%s\": reseting domain not allowed", name);
  abortWith(node, "assignment to global variable \"%s\": value out of domain", name);
}

void error_obj_field_reset(PcNode* node, Matrix* object, int field) {
  const char* name = fieldName(field);
  // Finds out why the reset failed by looking the field up in the object's class. cls stays null
  // if the value is not an object or has no class, and the message then falls back to the domain
  // one.
  ClassRecord* cls = nullptr;
  if (object && object->l2type == L2_OBJECT && object->xdata) {
    Matrix* c = static_cast<Xobject*>(object->xdata)->xclass;
    if (c) cls = static_cast<ClassRecord*>(c->xdata);
  }
  // Bounds check for the indexAt call below. Without a usable index entry nothing is known of the
  // field's access, so the failure is put down to the value.
  if (!cls || !cls->index || field < 0 || static_cast<uint32_t>(field) >= cls->index->count)
    abortWith(node, " reseting public field '%s', value out of domain", name);
  index_t slot = indexAt(cls->index, static_cast<uint32_t>(field));
  // Must come before elementAt, where NO_INDEX would be used as a slot number.
  if (slot == NO_INDEX) abortWith(node, " reseting non-existent field '%s'", name);
  // The head of the chain is the class's own definition, so its access kind is the one that
  // counts. An empty chain is treated like a public field and ends in the domain message.
  const CtVar* head = static_cast<const CtVar*>(elementAt(cls->fields, static_cast<uint32_t>(slot)));
  if (head && head->kind != ACCESS_PUBLIC) abortWith(node, " trying to reset non-public field '%s'", name);
  abortWith(node, " reseting public field '%s', value out of domain", name);
}

void error_obj_vlfield_init(PcNode* node, int field) {
  abortWith(node, " trying to reset domain of class field '%s'", fieldName(field));
}

// ---- classes and objects ----

void error_par_dne(PcNode* node) { abortWith(node, "'parent' undefined"); }
void error_dne(PcNode* node, int field) { abortWith(node, "field '%s' doesn't exist", fieldName(field)); }

void error_obj_field_domain(PcNode* node, int field) {
  abortWith(node, ", '%s' value out of domain when constructing class member", fieldName(field));
}

void error_obj_create(PcNode* node) { abortWith(node, ", class member creation failed"); }
void error_class_constructor_not_uf(PcNode* node) { abortWith(node, "class constructor is not a function"); }
void error_class_title(PcNode* node) { abortWith(node, "class title not a string"); }
void error_super_not_class(PcNode* node) { abortWith(node, "super is not a class"); }

// count is used only when flag is clear; with flag set the message speaks of inputs and ignores
// it.
void error_auto_nargs(PcNode* node, int field, int flag, int count) {
  if (flag) abortWith(node, "auto attribute '%s' should not have input arguments", fieldName(field));
  abortWith(node, "auto attribute '%s' has %d arguments, one expected", fieldName(field), count);
}

void error_auto_no_uf(PcNode* node, int field) {
  abortWith(node, "auto attribute '%s' should be a user-defined function", fieldName(field));
}

void error_common_no_uf(PcNode* node, int field) {
  abortWith(node, "common attribute '%s' should be a user-defined function", fieldName(field));
}

void error_domain(PcNode* node, int) { abortWith(node, "default value of class attribute out of domain"); }

// Forwards to the shorter overload, so both forms give the same message; the two values are
// dropped.
void error_field_access(PcNode* node, Matrix*, Matrix*, int field) { error_field_access(node, field); }

void error_field_access(PcNode* node, int field) {
  abortWith(node, "accessing private attribute '%s' disallowed", fieldName(field));
}

// Carries the same text as error_field_access, so a user cannot tell the two failures apart.
void error_mbuf_misuse(PcNode* node, int field) {
  abortWith(node, "accessing private attribute '%s' disallowed", fieldName(field));
}

void error_forcing_no_obj(PcNode* node, Matrix* value) {
  abortWith(node, "forcing the type of '%s' using ::", kindName(value));
}

void error_build_conditional(PcNode* node, int part, Matrix* value) {
  struct Texts { const char* notFunction; const char* invalid; const char* oneInput; };
  // The rows are in the order join, validator, withdraw, and the index computed below depends on
  // that order.
  static const Texts kTexts[3] = {
      {"class field 'join' not a function", "invalid class field 'join'",
       "class field 'join' should have one input argument"},
      {"class field 'validator' not a function", "invalid class field 'validator'",
       "class field 'validate' should have one input argument"},
      {"class field 'withdraw' not a function", "invalid class field 'withdraw'",
       "class field 'withdraw' should have one input argument"},
  };
  // Maps part 2 to row 0, part 3 to row 1 and part 4 to row 2. Values below 2 also take row 0 and
  // values above 4 row 2, so the index stays inside the table.
  const Texts& t = kTexts[part <= 2 ? 0 : part == 3 ? 1 : 2];
  FuncRec* f = funcOf(value);
  if (!f) abortWith(node, "%s", t.notFunction);
  // One input is the required signature, so a function that has it failed for another reason and
  // is called invalid. Any other count gets the message about inputs.
  if (inputCount(f) == 1) abortWith(node, "%s", t.invalid);
  abortWith(node, "%s", t.oneInput);
}

// ---- functions and calls ----

void error_nargs(PcNode* node, FuncRec* func, int count) {
  abortWith(node, "calling function with %d arguments, should be %d", count, inputCount(func));
}

// The number shown is the difference: a = 2 and b = 5 report 3 extra arguments.
void error_np_ufcall_extra_args(PcNode* node, Matrix*, int a, int b) {
  abortWith(node, "calling function with %d extra arguments", b - a);
}

void error_partial_uf_nargs(PcNode* node, Matrix*, int expected, int given) {
  // The message names given before expected, the reverse of the parameter order.
  abortWith(node, "calling partial function with %d arguments, while %d expected", given, expected);
}

void error_domain_check(PcNode* node, Matrix*, int k) {
  abortWith(node, "in function call, argument No. %d is out of domain", k);
}

void error_match(PcNode* node, int a, int b, int code) {
  // The meaning of a and b depends on code: for OP_REFM they are the row and column index lengths,
  // otherwise the actual and the expected argument count.
  if (code == OP_REFM)
    abortWith(node, "in matching pair indexing expression, row index length %d and column index length %d don't match", a, b);
  abortWith(node, "in function call,  number of arguments = %d, not matching expected value %d", a, b);
}

void error_uf_remake(PcNode* node, FuncRec* func) {
  // A function without a parameter list counts as having 0 parameters.
  int params = func && func->params ? static_cast<int>(func->params->count) : 0;
  abortWith(node, "function has %d parameters, %d given", params, node ? static_cast<int>(node->noperands) : 0);
}

// The function value carries no name: the message quotes the specialised expression, after
// the prefix like every other message.
void error_uf_parm_domain(PcNode* node, FuncRec*) {
  std::string text = operandText(node, 0);
  // When the first operand has no text, the whole expression is quoted instead. With a null node
  // this is empty as well.
  if (text.empty()) text = nodeText(node);
  abortWith(node, "spawning function '%s' failed -- parameter value not in domain", text.c_str());
}

// Takes no node, so the text brings its own "Error: " and goes through raiseWhole.
void error_recursion_too_deep() { raiseWhole("Error: recursion depth is too deep"); }

// ---- indexing and ranges ----

void error_index_bound(PcNode* node, Matrix* index, int k, int n) {
  // The null test has to be first, because isScalarLike is false for null and would turn this case
  // into "invalid index value".
  if (!index) abortWith(node, "index value %d out of bound 1-%d -- xxvv", k, n);
  if (!isScalarLike(index)) abortWith(node, "invalid index value");
  // Indices start at 1, so 0 and negatives are called invalid, while too large a value is shown
  // with its bounds: k = 7 and n = 5 give "out of bound 1-5".
  if (k <= 0) abortWith(node, "invalid index %g", static_cast<double>(k));
  abortWith(node, "index value %d out of bound 1-%d", k, n);
}

void error_index(PcNode* node, Matrix* index, double x) {
  // x is used only when there is no index value to blame.
  if (index) abortWith(node, "invalid index value");
  abortWith(node, "invalid index %g", x);
}

void error_list_insert_bound(PcNode* node, int k) { abortWith(node, "index %d out of bound", k); }

void error_colon1(PcNode* node, Matrix* start, Matrix* end) {
  const RangePart parts[2] = {
      startPart(start),
      {end, "invalid range end value type %s, scalar expected", "invalid range ending value %g", false}};
  raiseRange(node, parts, 2);
}

void error_colon2(PcNode* node, Matrix* start, Matrix* end, Matrix* step) {
  // The step stands last, so its message outranks those of start and end, and it is also the part
  // named when none is bad. It is the only part for which zero is an error.
  const RangePart parts[3] = {
      startPart(start),
      {end, "invalid range ending value type %s, scalar expected", "iniiiiiivalid range ending value %g", false},
      {step, "invalid range step value type %s, scalar expected", "invalid range step value %g", true}};
  raiseRange(node, parts, 3);
}

void error_colon_stepsize(PcNode* node, Matrix* step, double x) {
  // x is printed only for a scalar step; for other kinds the number has no meaning and the kind is
  // named.
  if (isScalarLike(step)) abortWith(node, "invalid range step value %g", x);
  abortWith(node, "invalid range step value type %s, scalar expected", kindName(step));
}

void error_interval_limit(PcNode* node, Matrix* a, double x, Matrix* b, double y) {
  // Both values null means that the limits were valid numbers and the numbers themselves are at
  // fault.
  if (!a && !b) {
    // x != x holds only for NaN. It is tested first, because the left-greater-than-right message
    // would be false for a NaN; limits 3 and 1 reach that message.
    if (x != x || y != y) abortWith(node, "interval limit not a number");
    abortWith(node, "interval left limit %g greater than right limit %g", x, y);
  }
  // Picks the value to blame, never null at this point: a if it is the only one or is not a
  // scalar, otherwise b. If a is a scalar and b a string, b is named.
  Matrix* named = (a && (!b || !isScalarLike(a))) ? a : b;
  abortWith(node, "invalid interval limit value type %s", kindName(named));
}

void error_dim_val(PcNode* node, Matrix* value) {
  double x;
  // x has no initial value; it is read only after extract_RS has succeeded and set it.
  if (extract_RS(value, &x)) abortWith(node, "invalid matrix dimension value %g", x);
  abortWith(node, "invalid matrix dimension value type '%s'", kindName(value));
}

void error_dim_RC_val(PcNode* node, Matrix* value) {
  // The numbers can be shown only for a pair, and each kind has its own data array and element
  // type, hence one branch per storage. Pairs of other kinds and other lengths fall through to the
  // kind name.
  if (value->len == 2) {
    if (value->l2type == L2_REAL_MATRIX)
      abortWith(node, "invalid matrix dimension values rows = %g, columns = %g", value->rdata[0], value->rdata[1]);
    if (value->l2type == L2_INT_MATRIX)
      abortWith(node, "invalid matrix dimension values rows = %d, columns = %d", intData(value)[0], intData(value)[1]);
    if (value->l2type == L2_BYTE_MATRIX || value->l2type == L2_BINARY_MATRIX)
      abortWith(node, "invalid matrix dimension values rows = %d, columns = %d", byteData(value)[0], byteData(value)[1]);
  }
  abortWith(node, "invalid matrix dimension values type '%s'", kindName(value));
}

void error_dim_vec(PcNode* node, Matrix* value) {
  abortWith(node, "invalid matrix dimension values type '%s'", kindName(value));
}

void error_for_loop_counter(PcNode* node, Matrix* value) {
  // A scalar here has the right kind, so its value must be at fault; any other value is reported
  // by kind.
  if (isScalarLike(value)) abortWith(node, "loop counter is not a positive number");
  abortWith(node, "loop counter is supposed to be a number, but a %s given", kindName(value));
}

// ---- builtins, formatted output and files ----

void error_bf_arg_domain(PcNode* node, const char* name) {
  abortWith(node, "in %s while calling '%s' argument not in domain", nodeText(node).c_str(), name);
}

void error_bf_set(PcNode* node, Bfunc* bf, int field) {
  abortWith(node, "resetting built-in function '%s' parameter '%s' failed", builtinName(bf), fieldName(field));
}

void error_bf_args_row_nomatch(PcNode* node, const char* name, int expected, int rows) {
  // rows comes before expected in the message, the reverse of the parameter order.
  abortWith(node, "'%s' argument has %d rows, supposed to be %d", name, rows, expected);
}

void error_bf_args_len_nomatch(PcNode* node, const char* name, int a, int b) {
  abortWith(node, "calling '%s,' arguments lengths are %d and %d, not matching", name, a, b);
}

void error_bf_spawn(PcNode* node, Bfunc* bf) {
  abortWith(node, "spawning built-in function '%s' failed", builtinName(bf));
}

void error_bf_arg_domain_range(PcNode* node, const char* name, int low, int high) {
  abortWith(node, "calling '%s', argument value should be in between %d and %d", name, low, high);
}

void error_bf_argk_domain(PcNode* node, const char* name, int k) {
  abortWith(node, "calling '%s', invalid value for argument No. %d ", name, k);
}

void error_bf_nargs_range(PcNode* node, const char* name, int count, int low, int high) {
  abortWith(node, "calling '%s' with %d arguments, should be between %d and %d", name, count, low, high);
}

void error_bf_nargs(PcNode* node, const char* name, int count, int expected) {
  abortWith(node, "calling '%s' with %d argument(s), expected %d", name, count, expected);
}

void error_bf_nargs_npercent(PcNode* node, const char*, int items, int slots) {
  // The name argument is ignored, and the slots are shown before the items although they are
  // passed after them.
  abortWith(node, "in printf -- found %d slots and %d output items", slots, items);
}

void error_bf_fileoptions(PcNode* node) { abortWith(node, "opening file option not a string"); }
void error_bf_filename(PcNode* node) { abortWith(node, "opening file -- name not a string"); }
void error_cd_path_no_string(PcNode* node) { abortWith(node, "path name not a string"); }
void error_printf(PcNode* node, int) { abortWith(node, " error in printf"); }
void error_print_format_mat(PcNode* node) { abortWith(node, "in printf -- invalid format type"); }

void error_print_format(PcNode* node, const char*, const char* format) {
  // The user's format is passed as an argument to %s, so its own conversions are shown and not
  // carried out.
  abortWith(node, " in printf -- invalid format '%s'", format);
}

void error_print_data(PcNode* node) { abortWith(node, "error in fprintf"); }
void error_scanf_format(PcNode* node, const char* format) { abortWith(node, "invalid format '%s'", format); }
void error_scanf_format_mat(PcNode* node) { abortWith(node, "invalid format type"); }
void error_fprintf(PcNode* node, Matrix* value) { abortWith(node, "'%s' not a string", kindName(value)); }

void error_file_rename(PcNode* node, Matrix* a, Matrix* b) {
  // Blames the first name if it is not a string, otherwise the second.
  abortWith(node, "file name '%s' not even a string", kindName(a->l2type != L2_STRING ? a : b));
}

void error_file_open(PcNode* node, Matrix* name, Matrix* mode) {
  // This test guards the strData(name) calls in the messages below, which need a string.
  if (name->l2type != L2_STRING) abortWith(node, "file name '%s' not a string", kindName(name));
  // A null mode means that the file was opened without one. It must be handled before mode->l2type
  // is read.
  if (!mode) abortWith(node, "opening file '%s' failed", strData(name));
  if (mode->l2type == L2_STRING)
    abortWith(node, "opening file '%s' with mode '%s' failed", strData(name), strData(mode));
  abortWith(node, "opening file '%s', mode '%s' is not a string", strData(name), kindName(mode));
}

void error_file_read(PcNode* node, FileRec* file) {
  // The state is tested from the outside in: open, then mode, then the read itself. The first test
  // also covers a null record, so the lines below can use file freely.
  if (!file || !file->open) abortWith(node, "file '%s' not open", fileName(file));
  if (!(file->mode & FILE_MODE_R)) abortWith(node, "file '%s' not in read mode", fileName(file));
  abortWith(node, "file '%s' reading failed", fileName(file));
}

void error_file_write(PcNode* node, FileRec* file) {
  // Same order as in error_file_read, with the write bit of mode; a file opened for reading only
  // is reported by its mode and not as a failed write.
  if (!file || !file->open) abortWith(node, "file '%s' not open", fileName(file));
  if (!(file->mode & FILE_MODE_W)) abortWith(node, "file '%s' not in writing mode", fileName(file));
  abortWith(node, "file '%s' writing failed", fileName(file));
}

void error_file_seek(PcNode* node, FileRec* file, Matrix*, Matrix* position) {
  int k;
  // If the position is a usable integer, the seeking base must be wrong; otherwise, or with a null
  // position, the position is named.
  if (position && extract_integer(position, &k))
    abortWith(node, "file seeking '%s', invalid seeking base option", fileName(file));
  abortWith(node, "file seeking '%s', position is not a number", fileName(file));
}

void error_file_writeline(PcNode* node, Matrix* first, Matrix* second) {
  // The first argument must be a file. If it is one, the fault lies with the second, which should
  // have been a string.
  if (first->l2type == L2_FILE) abortWith(node, "'%s' not a string", kindName(second));
  abortWith(node, "'%s' not a file", kindName(first));
}

// ---- numerical methods ----

void error_integrate_no_rm(PcNode* node, Matrix*) { abortWith(node, " integrand didn't return numerical value"); }

void error_ode_dydx_eval(PcNode* node, Matrix*, Matrix*, int flag) {
  // flag set means that the Jacobian was being evaluated, clear that the ode function itself was.
  if (flag) abortWith(node, "ode Jacobian function didn't return a matrix of matching dimension");
  abortWith(node, "ode function didn't return a vector of same dimension");
}
