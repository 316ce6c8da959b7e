// Raising run-time errors: the prefix that locates a failure, the one raise that formats a
// message into the error buffer and leaves through xAbort, and the raisers whose messages need
// only the node, numbers and names. Raisers that describe a value or a record live above,
// with what they describe (values/value_errors.h; runtime/frames/errors.h gathers them all).
#pragma once
#include <string>

struct Value;
struct PcNode;
struct FuncRec;

// What raising needs to know of a node; the node records live above this layer, which sets
// these at start-up.
struct ErrorHooks {
  std::string (*nodeText)(PcNode* node);                 // the expression the node reads
  std::string (*operandText)(PcNode* node, unsigned k);  // operand k's text; empty when none
  // The script file (empty at the console) and line of a node.
  void (*locate)(PcNode* node, std::string* file, long* line);
  int (*opcode)(PcNode* node);  // the operation the node runs (OP_...)
  bool (*operandIsName)(PcNode* node, unsigned k);  // operand k reads a variable by its name
};
extern ErrorHooks errorHooks;

// What a running builtin call adds to a message raised at its node, so that the user learns
// which builtin, by the name called, and which of its arguments failed; set by the runtime.
struct BuiltinErrorHooks {
  // The name the builtin written at the node was called by; null when none runs there.
  const char* (*calledName)(PcNode* node);
  // The note after a message raised at the node; empty when no builtin runs there. name is the
  // raiser's own (null when none), which names a builtin reached other than by its name;
  // position counts from 1 (0: the raiser does not know it; -1: no argument is at fault, the
  // count is); given, when known, is the value at fault; expected (null when unknown) what it
  // should be; mostArgs, for a count at fault, the most arguments the builtin takes (-1 unknown);
  // numbering, when the message numbers the argument otherwise, says how (null when it does not).
  std::string (*note)(PcNode* node, const char* name, int position, const Value* given, const char* expected,
                      int mostArgs, const char* numbering);
  // The call node of the innermost builtin running, or null: a failure raised without a node
  // inside a callback the builtin ran is placed at the call.
  PcNode* (*runningCall)();
  // How many arguments the call written at the node has, when it is a builtin's call written
  // f(...) by its name (the name the messages give), each argument its own (not one list whose
  // items are read as the arguments); -1 otherwise.
  int (*writtenCount)(PcNode* node);
  // The position, from 1, of the value among the arguments of the builtin running at the node;
  // 0 when it is none of them.
  int (*argumentPosition)(PcNode* node, const Value* value);
};
extern BuiltinErrorHooks builtinErrorHooks;

// The prefix that locates a failure: "Error: " without a node; "Error %s %ld \"%s\": " with
// the file, line and expression text for a script; "Error %ld \"%s\": " at the console.
std::string errorPrefix(PcNode* node);
std::string errorNodeText(PcNode* node);
// Empty for a literal node or a missing operand.
std::string errorOperandText(PcNode* node, unsigned k);
// Whether operand k of the node reads a variable (a name, not a literal or an expression).
bool errorOperandIsName(PcNode* node, unsigned k);
// The node's operation; the fallback without a node.
int errorNodeOpcode(PcNode* node, int fallback);

// The message is the prefix followed by the formatted text.
[[noreturn]] void raiseAt(PcNode* node, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A message whose prefix does not lead (the caller places it).
[[noreturn]] void raiseWhole(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- operators and values ----
[[noreturn]] void error_size_nomatch(PcNode* node, Value* left, Value* right, int code);
[[noreturn]] void error_mat_no_square(PcNode* node, Value* value, int code);
[[noreturn]] void error_divide_by_zero(PcNode* node);
[[noreturn]] void error_zero_string_character(PcNode* node);
[[noreturn]] void error_type(PcNode* node);
[[noreturn]] void error_failure(PcNode* node);

// ---- assignment ----
[[noreturn]] void error_asgn_justify(PcNode* node);
[[noreturn]] void error_ptr_asgn_pointer_gone(PcNode* node);
[[noreturn]] void error_ptr_asgn_non_pointer(PcNode* node);
[[noreturn]] void error_field_asgn(PcNode* node, Value* value, int field);
[[noreturn]] void error_field_asgn_dne(PcNode* node, Value* value, int field);
[[noreturn]] void error_list_asgn_index_out_bound(PcNode* node, Value* value, int k);
[[noreturn]] void error_invalid_lvalue(PcNode* node);
[[noreturn]] void error_ref3asgn_size_nomatch(PcNode* node);
[[noreturn]] void error_ref3asgn_index3_not_one(PcNode* node);
[[noreturn]] void error_ref3asgn_indextail_not_one(PcNode* node);
[[noreturn]] void error_refasgn_size_nomatch(PcNode* node);
[[noreturn]] void error_refasgn2_size_nomatch(PcNode* node);
[[noreturn]] void error_refasgnm_size_nomatch(PcNode* node);
[[noreturn]] void error_obj_asgn_key_not_str(PcNode* node);
[[noreturn]] void error_obj_asgn_key_dne(PcNode* node, Value* value, const char* key);
[[noreturn]] void error_uf_field_domain(PcNode* node, Value* func, int field);
[[noreturn]] void error_proc_field_domain(PcNode* node, Value* automaton, int field);
// flag set: resetting a domain is refused; clear: the value is outside the global's domain.
[[noreturn]] void error_gvar_assign(PcNode* node, const char* name, int flag);
[[noreturn]] void error_obj_vlfield_init(PcNode* node, int field);

// ---- classes and objects ----
[[noreturn]] void error_par_dne(PcNode* node);
[[noreturn]] void error_dne(PcNode* node, int field);
[[noreturn]] void error_obj_field_domain(PcNode* node, int field);
[[noreturn]] void error_obj_create(PcNode* node);
[[noreturn]] void error_class_constructor_not_uf(PcNode* node);
[[noreturn]] void error_class_title(PcNode* node);
[[noreturn]] void error_super_not_class(PcNode* node);
// flag set: the auto field takes inputs; clear: it has count outputs instead of one.
[[noreturn]] void error_auto_nargs(PcNode* node, int field, int flag, int count);
[[noreturn]] void error_auto_no_uf(PcNode* node, int field);
[[noreturn]] void error_common_no_uf(PcNode* node, int field);
[[noreturn]] void error_domain(PcNode* node, int field);
[[noreturn]] void error_field_access(PcNode* node, int field);
[[noreturn]] void error_mbuf_misuse(PcNode* node, int field);

// ---- functions and calls ----
[[noreturn]] void error_np_ufcall_extra_args(PcNode* node, Value* func, int a, int b);
[[noreturn]] void error_partial_uf_nargs(PcNode* node, Value* value, int expected, int given);
[[noreturn]] void error_domain_check(PcNode* node, Value* value, int k);
[[noreturn]] void error_match(PcNode* node, int a, int b, int code);
[[noreturn]] void error_uf_parm_domain(PcNode* node, FuncRec* func);
[[noreturn]] void error_recursion_too_deep();

// ---- indexing and ranges ----
[[noreturn]] void error_index(PcNode* node, Value* index, double x);
[[noreturn]] void error_list_insert_bound(PcNode* node, int k);

// ---- builtins, formatted output and files (name: the builtin's name) ----
[[noreturn]] void error_bf_arg_domain(PcNode* node, const char* name);
[[noreturn]] void error_bf_args_len_nomatch(PcNode* node, const char* name, int a, int b);
// given, when known, is the value out of the range.
[[noreturn]] void error_bf_arg_domain_range(PcNode* node, const char* name, int low, int high,
                                            const Value* given = nullptr);
[[noreturn]] void error_bf_argk_domain(PcNode* node, const char* name, int k);
[[noreturn]] void error_bf_nargs_range(PcNode* node, const char* name, int count, int low, int high);
[[noreturn]] void error_bf_nargs(PcNode* node, const char* name, int count, int expected);
[[noreturn]] void error_bf_nargs_npercent(PcNode* node, const char* name, int items, int slots);
// The argument numbered k from 0 is refused; expected says what it should be.
[[noreturn]] void error_bf_argk_domain(PcNode* node, const char* name, int k, const char* expected);
// Element k (from 0) of the one argument is refused, the message numbering the element.
[[noreturn]] void error_bf_element_domain(PcNode* node, const char* name, int element);
// The count message where one argument, at position (from 1), makes the count wrong.
[[noreturn]] void error_bf_nargs_range(PcNode* node, const char* name, int count, int low, int high, int position,
                                       const char* expected);
[[noreturn]] void error_bf_nargs(PcNode* node, const char* name, int count, int expected, int position,
                                 const char* what);
// The argument value is refused, its position found among the running call's arguments.
[[noreturn]] void error_bf_arg_domain(PcNode* node, const char* name, const Value* given, const char* expected);
[[noreturn]] void error_bf_fileoptions(PcNode* node);
[[noreturn]] void error_bf_filename(PcNode* node);
[[noreturn]] void error_cd_path_no_string(PcNode* node);
[[noreturn]] void error_printf(PcNode* node, int result);
[[noreturn]] void error_print_format_mat(PcNode* node);
[[noreturn]] void error_print_format(PcNode* node, const char* name, const char* format);
// given, when known, is the value a conversion could not format, expected what it takes.
[[noreturn]] void error_print_data(PcNode* node, const Value* given = nullptr, const char* expected = nullptr);
[[noreturn]] void error_scanf_format(PcNode* node, const char* format);
[[noreturn]] void error_scanf_format_mat(PcNode* node);

// ---- numerical methods ----
[[noreturn]] void error_integrate_no_rm(PcNode* node, Value* value);
[[noreturn]] void error_ode_dydx_eval(PcNode* node, Value* a, Value* b, int flag);
