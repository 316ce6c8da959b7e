// Run-time error raisers: each builds the prefix of its node, formats its message into the
// console's error buffer and leaves through xAbort; none returns.
#pragma once
#include "values/matrix.h"

// Forward declarations are enough, as the raisers take these types by pointer only; a caller need
// not pull in their full headers.
struct PcNode;
struct FuncRec;
struct Bfunc;
struct FileRec;

// Operation codes that kernels pass to the raisers: they name the operator (the node's
// opcode when there is one).
enum OprCode : int {
  // With a null node error_undef_opr2 hands these numbers straight to opr2str, so they must agree
  // with the tree's own operation codes. A changed value would name the wrong operator in the
  // message.
  OPR_SUM = 62, OPR_SUB = 63, OPR_MPY = 64, OPR_BSL = 65, OPR_MOD = 66, OPR_DVD = 67,
  OPR_DMU = 68, OPR_DDV = 69, OPR_POW = 70, OPR_DPW = 71, OPR_NEG = 72, OPR_TRS = 113
};

// The prefix that locates a failure: "Error: " without a node; "Error %s %ld \"%s\": " with
// the file, line and expression text for a script; "Error %ld \"%s\": " at the console.
// A new string value, which the caller releases.
Matrix* leadingErrorMsg(PcNode* node);

// ---- operators and values ----
[[noreturn]] void error_undef_opr(PcNode* node, Matrix* value, int code);
// node may be null, in which case code names the operator; with a node, code is ignored in favour
// of its opcode. The operands are not read.
[[noreturn]] void error_undef_opr2(PcNode* node, Matrix* left, Matrix* right, int code);
[[noreturn]] void error_size_nomatch(PcNode* node, Matrix* left, Matrix* right, int code);
// The message quotes the source text of the node's first operand, so value and code do not affect
// it.
[[noreturn]] void error_mat_no_square(PcNode* node, Matrix* value, int code);
[[noreturn]] void error_divide_by_zero(PcNode* node);
// value must not be null, since its kind is read for the message. target is a kind code, not an
// operation code.
[[noreturn]] void error_convert(PcNode* node, Matrix* value, unsigned target);
[[noreturn]] void error_fail_conv_to_string(PcNode* node, Matrix* value);
[[noreturn]] void error_zero_string_character(PcNode* node);
[[noreturn]] void error_type(PcNode* node);
[[noreturn]] void error_failure(PcNode* node);
// Compares columns: expected is the column count that the block should have had. The row version
// below does the same with rows.
[[noreturn]] void error_mat_building(PcNode* node, Matrix* block, int expected);
[[noreturn]] void error_mat_building_row(PcNode* node, Matrix* block, int expected);
[[noreturn]] void error_mat_element_type(PcNode* node, Matrix* value);

// ---- assignment ----
[[noreturn]] void error_multi_asgn(PcNode* node, int code, Matrix* value);
[[noreturn]] void error_asgn_justify(PcNode* node);
[[noreturn]] void error_ptr_asgn_pointer_gone(PcNode* node);
[[noreturn]] void error_ptr_asgn_non_pointer(PcNode* node);
// Only value and code shape the message; a, b and c are not read. value matters for code 117 alone
// and may be null.
[[noreturn]] void error_forced_field_asgn(PcNode* node, Matrix* value, Matrix* a, Matrix* b,
                                          Matrix* c, int code);
[[noreturn]] void error_field_asgn(PcNode* node, Matrix* value, int field);
[[noreturn]] void error_field_asgn_dne(PcNode* node, Matrix* value, int field);
// index and value must not be null, as both lengths go into the message; target is not read.
[[noreturn]] void error_list_asgn_nomatch(PcNode* node, Matrix* target, Matrix* index,
                                          Matrix* value);
[[noreturn]] void error_hash_asgn(PcNode* node);
// k is printed unchanged, so it should be in the numbering that the user sees.
[[noreturn]] void error_list_asgn_index_out_bound(PcNode* node, Matrix* value, int k);
[[noreturn]] void error_list_asgn_index_nolist(PcNode* node, Matrix* value);
[[noreturn]] void error_hash_asgn_index_nohash(PcNode* node, Matrix* value);
// row: the 0-based row position of the change.
[[noreturn]] void error_sparse_reshape(PcNode* node, Matrix* sparse, int row);
[[noreturn]] void error_invalid_lvalue(PcNode* node);
// target must not be null: its kind decides whether the value or the target is blamed.
[[noreturn]] void error_ref3asgn(PcNode* node, Matrix* value, Matrix* target);
[[noreturn]] void error_refMasgn(PcNode* node, Matrix* value, Matrix* target);
[[noreturn]] void error_ref3asgn_size_nomatch(PcNode* node);
[[noreturn]] void error_ref3asgn_index3_not_one(PcNode* node);
[[noreturn]] void error_ref3asgn_indextail_not_one(PcNode* node);
[[noreturn]] void error_refasgn_size_nomatch(PcNode* node);
[[noreturn]] void error_refasgn2_size_nomatch(PcNode* node);
[[noreturn]] void error_refasgnm_size_nomatch(PcNode* node);
[[noreturn]] void error_obj_asgn_key_not_str(PcNode* node);
// key is put in the message through %s and must be a terminated string.
[[noreturn]] void error_obj_asgn_key_dne(PcNode* node, Matrix* value, const char* key);
[[noreturn]] void error_uf_field_domain(PcNode* node, Matrix* func, int field);
[[noreturn]] void error_proc_field_domain(PcNode* node, Matrix* automaton, int field);
// flag set: resetting a domain is refused; clear: the value is outside the global's domain.
[[noreturn]] void error_gvar_assign(PcNode* node, const char* name, int flag);
// Looks the field up in the object's class to choose between a missing field, a non-public one and
// a value out of domain. A null object is accepted and gives the last of these.
[[noreturn]] void error_obj_field_reset(PcNode* node, Matrix* object, int field);
[[noreturn]] void error_obj_vlfield_init(PcNode* node, int field);

// ---- classes and objects ----
[[noreturn]] void error_par_dne(PcNode* node);
// In the raisers that take a field, it is a number in the field name table; a number outside the
// table shows as an empty name.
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
// The field number is not used, so the message does not say which attribute has the bad default.
[[noreturn]] void error_domain(PcNode* node, int field);
// The overload without the two values gives the same message; use it when they are not at hand.
[[noreturn]] void error_field_access(PcNode* node, Matrix* a, Matrix* b, int field);
[[noreturn]] void error_field_access(PcNode* node, int field);
[[noreturn]] void error_mbuf_misuse(PcNode* node, int field);
[[noreturn]] void error_forcing_no_obj(PcNode* node, Matrix* value);
// part: 2 join, 3 validate, 4 withdraw.
[[noreturn]] void error_build_conditional(PcNode* node, int part, Matrix* value);

// ---- functions and calls ----
[[noreturn]] void error_nargs(PcNode* node, FuncRec* func, int count);
// The message reports b - a, so b is the larger count.
[[noreturn]] void error_np_ufcall_extra_args(PcNode* node, Matrix* func, int a, int b);
// Mind the order: expected comes first, given second. Both are plain ints, so the compiler does
// not notice a swap.
[[noreturn]] void error_partial_uf_nargs(PcNode* node, Matrix* value, int expected, int given);
[[noreturn]] void error_domain_check(PcNode* node, Matrix* value, int k);
// With code OP_REFM, a and b are the row and column index lengths; with other codes, the actual
// and the expected argument count.
[[noreturn]] void error_match(PcNode* node, int a, int b, int code);
[[noreturn]] void error_uf_remake(PcNode* node, FuncRec* func);
[[noreturn]] void error_uf_parm_domain(PcNode* node, FuncRec* func);
// The only raiser here that takes no node, so its message has no file, line or expression.
[[noreturn]] void error_recursion_too_deep();

// ---- indexing and ranges ----
[[noreturn]] void error_index_bound(PcNode* node, Matrix* index, int k, int n);
[[noreturn]] void error_index(PcNode* node, Matrix* index, double x);
[[noreturn]] void error_list_insert_bound(PcNode* node, int k);
// Both values must be non-null where their kind has to be named. If several parts are bad, the
// last one is reported.
[[noreturn]] void error_colon1(PcNode* node, Matrix* start, Matrix* end);
[[noreturn]] void error_colon2(PcNode* node, Matrix* start, Matrix* end, Matrix* step);
[[noreturn]] void error_colon_stepsize(PcNode* node, Matrix* step, double x);
// Pass null for both a and b when the limits are numbers, and x and y are then reported. Otherwise
// the values decide the message, and x and y are not read.
[[noreturn]] void error_interval_limit(PcNode* node, Matrix* a, double x, Matrix* b, double y);
[[noreturn]] void error_dim_val(PcNode* node, Matrix* value);
// Shows the two numbers for a real, integer, byte or binary pair, and the kind of the value
// otherwise.
[[noreturn]] void error_dim_RC_val(PcNode* node, Matrix* value);
[[noreturn]] void error_dim_vec(PcNode* node, Matrix* value);
[[noreturn]] void error_for_loop_counter(PcNode* node, Matrix* value);

// ---- builtins, formatted output and files (name: the builtin's name) ----
[[noreturn]] void error_bf_arg_domain(PcNode* node, const char* name);
[[noreturn]] void error_bf_set(PcNode* node, Bfunc* bf, int field);
// expected comes before rows here, while error_bf_nargs takes the actual count first.
[[noreturn]] void error_bf_args_row_nomatch(PcNode* node, const char* name, int expected, int rows);
[[noreturn]] void error_bf_args_len_nomatch(PcNode* node, const char* name, int a, int b);
[[noreturn]] void error_bf_spawn(PcNode* node, Bfunc* bf);
[[noreturn]] void error_bf_arg_domain_range(PcNode* node, const char* name, int low, int high);
// k is printed as it is after "argument No.", so it follows the numbering shown to the user.
[[noreturn]] void error_bf_argk_domain(PcNode* node, const char* name, int k);
[[noreturn]] void error_bf_nargs_range(PcNode* node, const char* name, int count, int low, int high);
[[noreturn]] void error_bf_nargs(PcNode* node, const char* name, int count, int expected);
// name is not used; the message always speaks of printf.
[[noreturn]] void error_bf_nargs_npercent(PcNode* node, const char* name, int items, int slots);
[[noreturn]] void error_bf_fileoptions(PcNode* node);
[[noreturn]] void error_bf_filename(PcNode* node);
[[noreturn]] void error_cd_path_no_string(PcNode* node);
[[noreturn]] void error_printf(PcNode* node, int result);
[[noreturn]] void error_print_format_mat(PcNode* node);
[[noreturn]] void error_print_format(PcNode* node, const char* name, const char* format);
[[noreturn]] void error_print_data(PcNode* node);
[[noreturn]] void error_scanf_format(PcNode* node, const char* format);
[[noreturn]] void error_scanf_format_mat(PcNode* node);
[[noreturn]] void error_fprintf(PcNode* node, Matrix* value);
// Expects at least one of the two names not to be a string, and reports the kind of the first
// such.
[[noreturn]] void error_file_rename(PcNode* node, Matrix* a, Matrix* b);
// name must not be null. mode may be null, which means that no mode was given.
[[noreturn]] void error_file_open(PcNode* node, Matrix* name, Matrix* mode);
// file may be null; this is reported as a file that is not open, with an empty name.
[[noreturn]] void error_file_read(PcNode* node, FileRec* file);
[[noreturn]] void error_file_write(PcNode* node, FileRec* file);
// base is not read: it is blamed when position turns out to be a valid integer.
[[noreturn]] void error_file_seek(PcNode* node, FileRec* file, Matrix* base, Matrix* position);
[[noreturn]] void error_file_writeline(PcNode* node, Matrix* first, Matrix* second);

// ---- numerical methods ----
[[noreturn]] void error_integrate_no_rm(PcNode* node, Matrix* value);
// flag set reports the Jacobian function, clear the ode function; a and b are not read.
[[noreturn]] void error_ode_dydx_eval(PcNode* node, Matrix* a, Matrix* b, int flag);
