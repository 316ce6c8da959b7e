// Raising run-time errors: the prefix builder, the raise, and the raisers of plain messages.
#include "core/errors.h"
#include <cstdarg>
#include <cstdio>
#include "core/exits.h"
#include "core/opcodes.h"
#include "core/output.h"
#include "core/symbols.h"

ErrorHooks errorHooks = {};
BuiltinErrorHooks builtinErrorHooks = {};

namespace {
const char* fieldName(int field) {
  return field >= 0 && field < fieldCount() ? getFieldName(field) : "";
}

// What a raiser knows of the argument at fault, for the note of the running builtin.
struct ArgFault {
  const char* name = nullptr;  // the raiser's name of the builtin
  int position = 0;  // from 1; 0 unknown; kCountFault when the count is at fault
  const Value* given = nullptr;
  const char* expected = nullptr;
  int mostArgs = -1;  // for a count at fault: the most arguments taken, when the message says
  const char* numbering = nullptr;  // how the message itself numbers the argument, if it does
};
constexpr int kCountFault = -1;

// A message raised at a running builtin's call (or, without a node, inside a callback it ran,
// placed at that call) keeps its text and gains the note naming the builtin and argument.
[[noreturn]] void raiseNoted(PcNode* node, const ArgFault& fault, const std::string& body) {
  if (!node && builtinErrorHooks.runningCall) node = builtinErrorHooks.runningCall();
  std::string text = body;
  if (node && builtinErrorHooks.note) {
    std::string note = builtinErrorHooks.note(node, fault.name, fault.position, fault.given, fault.expected,
                                              fault.mostArgs, fault.numbering);
    if (!note.empty()) text += (text.empty() || text.back() == ' ' ? "(" : " (") + note + ")";
  }
  std::string prefix = errorPrefix(node);
  saveErrorMesg("%s%s", prefix.c_str(), text.c_str());
  xAbort(nullptr);
}

[[noreturn]] __attribute__((format(printf, 3, 4))) void raiseFault(PcNode* node, const ArgFault& fault,
                                                                   const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string body = vformat(fmt, ap);
  va_end(ap);
  raiseNoted(node, fault, body);
}

// The builtin's name as the user called it, where the body names itself otherwise.
const char* calledAs(PcNode* node, const char* name) {
  const char* called = node && builtinErrorHooks.calledName ? builtinErrorHooks.calledName(node) : nullptr;
  return called ? called : name;
}

// The argument-number message counts from 0, as the body does; its note says so beside the
// position a user counts from 1, so that the two numbers do not read as a contradiction.
[[noreturn]] void raiseArgumentNo(PcNode* node, const char* name, int k, const char* expected) {
  char numbering[40];
  snprintf(numbering, sizeof numbering, "No. %d counting from 0", k);
  ArgFault fault{name, k + 1, nullptr, expected};
  fault.numbering = numbering;
  raiseFault(node, fault, "calling '%s', invalid value for argument No. %d ", calledAs(node, name), k);
}

// A count message gives the count of the call as written, where the body counted otherwise (the
// elements of a matrix, the empty value as one); a count the builtin takes means the count is
// not at fault but an argument (a list or matrix of the wrong length, read as several): that
// argument's message is raised instead, by its place when the body named it.
struct CountFault {
  int count;
  int position;
  const char* expected;
};
CountFault countOfCall(PcNode* node, int count, int low, int high, int position, const char* expected) {
  const int written = node && builtinErrorHooks.writtenCount ? builtinErrorHooks.writtenCount(node) : -1;
  const bool taken = written >= low && written <= high;
  if (written < 0 || (written == count && !taken)) return {count, position, expected};
  if (!taken) return {written, kCountFault, nullptr};
  return {written, position == kCountFault ? 0 : position, expected};
}

// The count is one the builtin takes: an argument is at fault.
[[noreturn]] void raiseShapeFault(PcNode* node, const char* name, const CountFault& f) {
  if (f.position > 0) raiseArgumentNo(node, name, f.position - 1, f.expected);
  error_bf_arg_domain(node, name, nullptr, f.expected);
}
}  // namespace

std::string errorNodeText(PcNode* node) {
  if (!node || !errorHooks.nodeText) return std::string();
  return errorHooks.nodeText(node);
}

std::string errorOperandText(PcNode* node, unsigned k) {
  if (!node || !errorHooks.operandText) return std::string();
  return errorHooks.operandText(node, k);
}

bool errorOperandIsName(PcNode* node, unsigned k) {
  return node && errorHooks.operandIsName && errorHooks.operandIsName(node, k);
}

int errorNodeOpcode(PcNode* node, int fallback) {
  if (!node || !errorHooks.opcode) return fallback;
  return errorHooks.opcode(node);
}

// The one prefix builder; the whole text is kept, however long.
std::string errorPrefix(PcNode* node) {
  if (!node) return "Error: ";
  std::string text = errorNodeText(node);
  std::string file;
  long line = 0;
  if (errorHooks.locate) errorHooks.locate(node, &file, &line);
  char head[64];
  if (file.empty()) {
    snprintf(head, sizeof head, "Error %ld \"", line);
    return head + text + "\": ";
  }
  snprintf(head, sizeof head, " %ld \"", line);
  return "Error " + file + head + text + "\": ";
}

void raiseAt(PcNode* node, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string body = vformat(fmt, ap);
  va_end(ap);
  raiseNoted(node, ArgFault{}, body);
}

void raiseWhole(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = vformat(fmt, ap);
  va_end(ap);
  saveErrorMesg("%s", text.c_str());
  xAbort(nullptr);
}

// ---- operators and values ----

void error_size_nomatch(PcNode* node, Value*, Value*, int) { raiseAt(node, " sizes don't match"); }

void error_mat_no_square(PcNode* node, Value*, int) {
  raiseAt(node, ", '%s' not a square matrix", errorOperandText(node, 0).c_str());
}

void error_divide_by_zero(PcNode* node) { raiseAt(node, "divide by zero"); }

void error_zero_string_character(PcNode* node) { raiseAt(node, "setting a string character to zero"); }

void error_type(PcNode* node) { raiseAt(node, "connecting non-automaton(s)"); }

void error_failure(PcNode* node) {
  raiseAt(node, "unable to determine if subset relation between the two arguments is true");
}

// ---- assignment ----

void error_asgn_justify(PcNode* node) { raiseAt(node, "assignment justification failed"); }
void error_ptr_asgn_pointer_gone(PcNode* node) { raiseAt(node, "pointer pointing to nowhere"); }
void error_ptr_asgn_non_pointer(PcNode* node) { raiseAt(node, "non-pointer used as a pointer"); }

void error_field_asgn(PcNode* node, Value*, int field) {
  raiseAt(node, "assigning field '%s' of non-object ", fieldName(field));
}

void error_field_asgn_dne(PcNode* node, Value*, int field) {
  raiseAt(node, "assigning field '%s' which %s doesn't possess", fieldName(field), errorNodeText(node).c_str());
}

void error_list_asgn_index_out_bound(PcNode* node, Value*, int k) {
  raiseAt(node, "array index %d out of bound", k);
}

void error_invalid_lvalue(PcNode* node) { raiseAt(node, "invalid lvalue"); }

void error_ref3asgn_size_nomatch(PcNode* node) { raiseAt(node, "sizes don't match"); }
void error_ref3asgn_index3_not_one(PcNode* node) { raiseAt(node, "sizes don't match"); }
void error_ref3asgn_indextail_not_one(PcNode* node) { raiseAt(node, "sizes don't match"); }
void error_refasgn_size_nomatch(PcNode* node) { raiseAt(node, "sizes don't match"); }
void error_refasgn2_size_nomatch(PcNode* node) { raiseAt(node, "sizes don't match"); }
void error_refasgnm_size_nomatch(PcNode* node) { raiseAt(node, "sizes don't match"); }

void error_obj_asgn_key_not_str(PcNode* node) { raiseAt(node, "key not a string"); }

void error_obj_asgn_key_dne(PcNode* node, Value*, const char* key) {
  raiseAt(node, "attribute '%s' doesn't exist", key);
}

void error_uf_field_domain(PcNode* node, Value*, int field) {
  raiseAt(node, "value assigned to field '%s' out of domain", fieldName(field));
}

void error_proc_field_domain(PcNode* node, Value*, int field) {
  raiseAt(node, "value assigned to field '%s' out of domain", fieldName(field));
}

void error_gvar_assign(PcNode* node, const char* name, int flag) {
  if (flag) raiseAt(node, "assignment to global variable \"%s\": reseting domain not allowed", name);
  raiseAt(node, "assignment to global variable \"%s\": value out of domain", name);
}

void error_obj_vlfield_init(PcNode* node, int field) {
  raiseAt(node, " trying to reset domain of class field '%s'", fieldName(field));
}

// ---- classes and objects ----

void error_par_dne(PcNode* node) { raiseAt(node, "'parent' undefined"); }
void error_dne(PcNode* node, int field) { raiseAt(node, "field '%s' doesn't exist", fieldName(field)); }

void error_obj_field_domain(PcNode* node, int field) {
  raiseAt(node, ", '%s' value out of domain when constructing class member", fieldName(field));
}

void error_obj_create(PcNode* node) { raiseAt(node, ", class member creation failed"); }
void error_class_constructor_not_uf(PcNode* node) { raiseAt(node, "class constructor is not a function"); }
void error_class_title(PcNode* node) { raiseAt(node, "class title not a string"); }
void error_super_not_class(PcNode* node) { raiseAt(node, "super is not a class"); }

void error_auto_nargs(PcNode* node, int field, int flag, int count) {
  if (flag) raiseAt(node, "auto attribute '%s' should not have input arguments", fieldName(field));
  raiseAt(node, "auto attribute '%s' has %d arguments, one expected", fieldName(field), count);
}

void error_auto_no_uf(PcNode* node, int field) {
  raiseAt(node, "auto attribute '%s' should be a user-defined function", fieldName(field));
}

void error_common_no_uf(PcNode* node, int field) {
  raiseAt(node, "common attribute '%s' should be a user-defined function", fieldName(field));
}

void error_domain(PcNode* node, int) { raiseAt(node, "default value of class attribute out of domain"); }

void error_field_access(PcNode* node, int field) {
  raiseAt(node, "accessing private attribute '%s' disallowed", fieldName(field));
}

void error_mbuf_misuse(PcNode* node, int field) {
  raiseAt(node, "accessing private attribute '%s' disallowed", fieldName(field));
}

// ---- functions and calls ----

void error_np_ufcall_extra_args(PcNode* node, Value*, int a, int b) {
  raiseAt(node, "calling function with %d extra arguments", b - a);
}

void error_partial_uf_nargs(PcNode* node, Value*, int expected, int given) {
  raiseAt(node, "calling partial function with %d arguments, while %d expected", given, expected);
}

void error_domain_check(PcNode* node, Value*, int k) {
  raiseAt(node, "in function call, argument No. %d is out of domain", k);
}

void error_match(PcNode* node, int a, int b, int code) {
  if (code == OP_REFM)
    raiseAt(node, "in matching pair indexing expression, row index length %d and column index length %d don't match", a, b);
  raiseAt(node, "in function call,  number of arguments = %d, not matching expected value %d", a, b);
}

// The function value carries no name: the message quotes the specialised expression, after
// the prefix like every other message.
void error_uf_parm_domain(PcNode* node, FuncRec*) {
  std::string text = errorOperandText(node, 0);
  if (text.empty()) text = errorNodeText(node);
  raiseAt(node, "spawning function '%s' failed -- parameter value not in domain", text.c_str());
}

void error_recursion_too_deep() { raiseWhole("Error: recursion depth is too deep"); }

// ---- indexing and ranges ----

void error_index(PcNode* node, Value* index, double x) {
  if (index) raiseAt(node, "invalid index value");
  raiseAt(node, "invalid index %g", x);
}

void error_list_insert_bound(PcNode* node, int k) { raiseAt(node, "index %d out of bound", k); }

// ---- builtins, formatted output and files ----

void error_bf_arg_domain(PcNode* node, const char* name) { error_bf_arg_domain(node, name, nullptr, nullptr); }

void error_bf_arg_domain(PcNode* node, const char* name, const Value* given, const char* expected) {
  raiseFault(node, {name, 0, given, expected}, "in %s while calling '%s' argument not in domain",
             errorNodeText(node).c_str(), calledAs(node, name));
}

void error_bf_args_len_nomatch(PcNode* node, const char* name, int a, int b) {
  raiseFault(node, {name, kCountFault}, "calling '%s,' arguments lengths are %d and %d, not matching",
             calledAs(node, name), a, b);
}

void error_bf_arg_domain_range(PcNode* node, const char* name, int low, int high, const Value* given) {
  char expected[64];
  snprintf(expected, sizeof expected, "a whole number from %d to %d", low, high);
  raiseFault(node, {name, 0, given, expected}, "calling '%s', argument value should be in between %d and %d",
             calledAs(node, name), low, high);
}

void error_bf_argk_domain(PcNode* node, const char* name, int k) { error_bf_argk_domain(node, name, k, nullptr); }

// The message numbers the arguments from 0; the note counts from 1, as a user does.
void error_bf_argk_domain(PcNode* node, const char* name, int k, const char* expected) {
  raiseArgumentNo(node, name, k, expected);
}

// The message's number is an element's, of the first argument.
void error_bf_element_domain(PcNode* node, const char* name, int element) {
  char numbering[48];
  snprintf(numbering, sizeof numbering, "No. %d is its element counting from 0", element);
  ArgFault fault{name, 1};
  fault.numbering = numbering;
  raiseFault(node, fault, "calling '%s', invalid value for argument No. %d ", calledAs(node, name), element);
}

void error_bf_nargs_range(PcNode* node, const char* name, int count, int low, int high) {
  error_bf_nargs_range(node, name, count, low, high, kCountFault, nullptr);
}

void error_bf_nargs_range(PcNode* node, const char* name, int count, int low, int high, int position,
                          const char* expected) {
  const CountFault f = countOfCall(node, count, low, high, position, expected);
  if (f.count >= low && f.count <= high) raiseShapeFault(node, name, f);
  raiseFault(node, {name, f.position, nullptr, f.expected, high},
             "calling '%s' with %d arguments, should be between %d and %d",
             calledAs(node, name), f.count, low, high);
}

void error_bf_nargs(PcNode* node, const char* name, int count, int expected) {
  error_bf_nargs(node, name, count, expected, kCountFault, nullptr);
}

void error_bf_nargs(PcNode* node, const char* name, int count, int expected, int position, const char* what) {
  const CountFault f = countOfCall(node, count, expected, expected, position, what);
  if (f.count == expected) raiseShapeFault(node, name, f);
  raiseFault(node, {name, f.position, nullptr, f.expected, expected}, "calling '%s' with %d argument(s), expected %d",
             calledAs(node, name), f.count, expected);
}

void error_bf_nargs_npercent(PcNode* node, const char*, int items, int slots) {
  raiseFault(node, {nullptr, kCountFault}, "in printf -- found %d slots and %d output items", slots, items);
}

void error_bf_fileoptions(PcNode* node) {
  raiseFault(node, {nullptr, 2, nullptr, "a string"}, "opening file option not a string");
}
void error_bf_filename(PcNode* node) {
  raiseFault(node, {nullptr, 1, nullptr, "a string"}, "opening file -- name not a string");
}
void error_cd_path_no_string(PcNode* node) { raiseAt(node, "path name not a string"); }
void error_printf(PcNode* node, int) { raiseAt(node, " error in printf"); }
void error_print_format_mat(PcNode* node) { raiseAt(node, "in printf -- invalid format type"); }

void error_print_format(PcNode* node, const char*, const char* format) {
  raiseAt(node, " in printf -- invalid format '%s'", format);
}

void error_print_data(PcNode* node, const Value* given, const char* expected) {
  raiseFault(node, {nullptr, 0, given, expected}, "error in fprintf");
}
void error_scanf_format(PcNode* node, const char* format) { raiseAt(node, "invalid format '%s'", format); }
void error_scanf_format_mat(PcNode* node) { raiseAt(node, "invalid format type"); }
// ---- numerical methods ----

// Both fail on the function, the integrand or the derivative, which the builtins take first.
void error_integrate_no_rm(PcNode* node, Value*) {
  raiseFault(node, {nullptr, 1, nullptr, "a function giving a number"}, " integrand didn't return numerical value");
}

void error_ode_dydx_eval(PcNode* node, Value*, Value*, int flag) {
  if (flag)
    raiseFault(node, {nullptr, 1, nullptr, "a function giving a matrix as wide as the start values"},
               "ode Jacobian function didn't return a matrix of matching dimension");
  raiseFault(node, {nullptr, 1, nullptr, "a function giving a vector as long as the start values"},
             "ode function didn't return a vector of same dimension");
}
