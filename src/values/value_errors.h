// Error raisers whose messages describe values: kinds of operands, blocks of a matrix being
// built, indices, ranges, dimensions, files and builtin records. Each formats its message
// after the prefix of its node and leaves through xAbort; none returns.
#pragma once
#include <string>
#include "core/errors.h"
#include "core/opcodes.h"  // the OPR_* codes kernels pass to the raisers
#include "values/matrix.h"

struct PcNode;
struct Bfunc;
struct FileRec;

// ---- operators and values ----
[[noreturn]] void error_undef_opr(PcNode* node, Value* value, int code);
// The node's own operation names the operator; code names it for a call without a node.
[[noreturn]] void error_undef_opr2(PcNode* node, Value* left, Value* right, int code);
[[noreturn]] void error_fail_conv_to_string(PcNode* node, Value* value);
[[noreturn]] void error_mat_building(PcNode* node, Value* block, int expected);
[[noreturn]] void error_mat_building_row(PcNode* node, Value* block, int expected);
[[noreturn]] void error_mat_element_type(PcNode* node, Value* value);
// ---- assignment ----
[[noreturn]] void error_forced_field_asgn(PcNode* node, Value* value, Value* a, Value* b,
                                          Value* c, int code);
[[noreturn]] void error_list_asgn_nomatch(PcNode* node, Value* target, Value* index,
                                          Value* value);
[[noreturn]] void error_list_asgn_index_nolist(PcNode* node, Value* value);
[[noreturn]] void error_hash_asgn_index_nohash(PcNode* node, Value* value);
// row: the 0-based row position of the change.
[[noreturn]] void error_sparse_reshape(PcNode* node, Value* sparse, int row);
[[noreturn]] void error_ref3asgn(PcNode* node, Value* value, Value* target);
[[noreturn]] void error_refMasgn(PcNode* node, Value* value, Value* target);
// ---- classes and objects ----
[[noreturn]] void error_forcing_no_obj(PcNode* node, Value* value);
// ---- calls ----
// The whole message of an argument its input's domain refuses, placed at the call: the function
// as the call names it, the argument's number and its value's kind. The call's text names the
// caller's variables, so the caller's frame is the current one while this is formed.
std::string argOutOfDomainMessage(PcNode* call, Value* value, int k);
// ---- indexing and ranges ----
// k is the position as the index gave it, truncated toward zero but never clamped: a number
// past the int range is named as it was written.
[[noreturn]] void error_index_bound(PcNode* node, Value* index, double k, int n);
[[noreturn]] void error_colon1(PcNode* node, Value* start, Value* end);
[[noreturn]] void error_colon2(PcNode* node, Value* start, Value* end, Value* step);
[[noreturn]] void error_colon_stepsize(PcNode* node, Value* step, double x);
[[noreturn]] void error_interval_limit(PcNode* node, Value* a, double x, Value* b, double y);
[[noreturn]] void error_dim_val(PcNode* node, Value* value);
[[noreturn]] void error_dim_RC_val(PcNode* node, Value* value);
[[noreturn]] void error_dim_vec(PcNode* node, Value* value);
[[noreturn]] void error_for_loop_counter(PcNode* node, Value* value);
// ---- builtins, formatted output and files ----
[[noreturn]] void error_bf_set(PcNode* node, Bfunc* bf, int field);
[[noreturn]] void error_bf_spawn(PcNode* node, Bfunc* bf);
[[noreturn]] void error_fprintf(PcNode* node, Value* value);
// reason: the errno of the failed open (or kNameHoldsZeroByte, values/file_names.h), said after
// the message; 0 when there is none to say.
[[noreturn]] void error_file_open(PcNode* node, Value* name, Value* mode, int reason = 0);
[[noreturn]] void error_file_read(PcNode* node, FileRec* file);
[[noreturn]] void error_file_write(PcNode* node, FileRec* file);
// The system refused a write, a flush or a close of the file: reason is its errno, said after
// the message. The file may be closed already (a close that could not write its buffer out).
[[noreturn]] void error_file_write_failed(PcNode* node, const FileRec* file, int reason);
// The system refused a read of the file (an input/output error): reason is its errno.
[[noreturn]] void error_file_read_failed(PcNode* node, const FileRec* file, int reason);
[[noreturn]] void error_file_seek(PcNode* node, FileRec* file, Value* base, Value* position);
[[noreturn]] void error_file_writeline(PcNode* node, Value* first, Value* second);
