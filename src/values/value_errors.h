// Error raisers whose messages describe values: kinds of operands, blocks of a matrix being
// built, indices, ranges, dimensions, files and builtin records. Each formats its message
// after the prefix of its node and leaves through xAbort; none returns.
#pragma once
#include "core/errors.h"
#include "core/opcodes.h"  // the OPR_* codes kernels pass to the raisers
#include "values/matrix.h"

struct PcNode;
struct Bfunc;
struct FileRec;

// ---- operators and values ----
[[noreturn]] void error_undef_opr(PcNode* node, Matrix* value, int code);
// The node's own operation names the operator; code names it for a call without a node.
[[noreturn]] void error_undef_opr2(PcNode* node, Matrix* left, Matrix* right, int code);
[[noreturn]] void error_fail_conv_to_string(PcNode* node, Matrix* value);
[[noreturn]] void error_mat_building(PcNode* node, Matrix* block, int expected);
[[noreturn]] void error_mat_building_row(PcNode* node, Matrix* block, int expected);
[[noreturn]] void error_mat_element_type(PcNode* node, Matrix* value);
// ---- assignment ----
[[noreturn]] void error_forced_field_asgn(PcNode* node, Matrix* value, Matrix* a, Matrix* b,
                                          Matrix* c, int code);
[[noreturn]] void error_list_asgn_nomatch(PcNode* node, Matrix* target, Matrix* index,
                                          Matrix* value);
[[noreturn]] void error_list_asgn_index_nolist(PcNode* node, Matrix* value);
[[noreturn]] void error_hash_asgn_index_nohash(PcNode* node, Matrix* value);
// row: the 0-based row position of the change.
[[noreturn]] void error_sparse_reshape(PcNode* node, Matrix* sparse, int row);
[[noreturn]] void error_ref3asgn(PcNode* node, Matrix* value, Matrix* target);
[[noreturn]] void error_refMasgn(PcNode* node, Matrix* value, Matrix* target);
// ---- classes and objects ----
[[noreturn]] void error_forcing_no_obj(PcNode* node, Matrix* value);
// ---- indexing and ranges ----
[[noreturn]] void error_index_bound(PcNode* node, Matrix* index, int k, int n);
[[noreturn]] void error_colon1(PcNode* node, Matrix* start, Matrix* end);
[[noreturn]] void error_colon2(PcNode* node, Matrix* start, Matrix* end, Matrix* step);
[[noreturn]] void error_colon_stepsize(PcNode* node, Matrix* step, double x);
[[noreturn]] void error_interval_limit(PcNode* node, Matrix* a, double x, Matrix* b, double y);
[[noreturn]] void error_dim_val(PcNode* node, Matrix* value);
[[noreturn]] void error_dim_RC_val(PcNode* node, Matrix* value);
[[noreturn]] void error_dim_vec(PcNode* node, Matrix* value);
[[noreturn]] void error_for_loop_counter(PcNode* node, Matrix* value);
// ---- builtins, formatted output and files ----
[[noreturn]] void error_bf_set(PcNode* node, Bfunc* bf, int field);
[[noreturn]] void error_bf_spawn(PcNode* node, Bfunc* bf);
[[noreturn]] void error_fprintf(PcNode* node, Matrix* value);
[[noreturn]] void error_file_rename(PcNode* node, Matrix* a, Matrix* b);
[[noreturn]] void error_file_open(PcNode* node, Matrix* name, Matrix* mode);
[[noreturn]] void error_file_read(PcNode* node, FileRec* file);
[[noreturn]] void error_file_write(PcNode* node, FileRec* file);
[[noreturn]] void error_file_seek(PcNode* node, FileRec* file, Matrix* base, Matrix* position);
[[noreturn]] void error_file_writeline(PcNode* node, Matrix* first, Matrix* second);
