// Built-in methods of values (x.sort(), L.append(v), s.push(v), m.swaprows(i, j), ...): the
// method table and the method kernels; the call record and the in-place protocol they follow
// are the runtime's (runtime/calls/builtin_method_call.h).
#pragma once
#include <cstdint>
#include "runtime/calls/builtin_method_call.h"
#include "values/matrix.h"

struct PcNode;

// The built-in method of the receiver's kind, name and argument count; none raises "field
// doesn't exist". The receiver is held by the caller as MethodCall describes.
Value* callBuiltinMethod(MethodCall& c);

// ---- method kernels, by family (each file holds its own) ----
using MethodFn = Value* (*)(MethodCall& c);

// Stacks, queues, finite sets, value lists, strings.
Value* mat_field_push_stack(MethodCall& c);
Value* mat_field_pop_stack(MethodCall& c);
Value* mat_field_enque_que(MethodCall& c);
Value* mat_field_deque_que(MethodCall& c);
Value* mat_field_add_set(MethodCall& c);
Value* mat_field_remove_set(MethodCall& c);
Value* mat_field_pop_vl(MethodCall& c);
Value* mat_field_leftpop_vl(MethodCall& c);
Value* mat_field_append_vl(MethodCall& c);
Value* mat_field_prepend_vl(MethodCall& c);
Value* mat_field_delete_vl(MethodCall& c);
Value* mat_field_insert_vl(MethodCall& c);
Value* mat_field_delete_tx(MethodCall& c);
Value* mat_field_insert_tx(MethodCall& c);

// Sorting, reversing, unique.
Value* mat_field_sort_rm(MethodCall& c);
Value* mat_field_sort_im(MethodCall& c);
Value* mat_field_sort_bm(MethodCall& c);
Value* mat_field_rowsort_rm(MethodCall& c);
Value* mat_field_rowsort_im(MethodCall& c);
Value* mat_field_rowsort_bm(MethodCall& c);
Value* mat_field_columnsort_rm(MethodCall& c);
Value* mat_field_columnsort_im(MethodCall& c);
Value* mat_field_columnsort_bm(MethodCall& c);
Value* mat_field_reverse_rm(MethodCall& c);
Value* mat_field_reverse_im(MethodCall& c);
Value* mat_field_reverse_bm(MethodCall& c);
Value* mat_field_rowreverse_rm(MethodCall& c);
Value* mat_field_rowreverse_im(MethodCall& c);
Value* mat_field_columnreverse_rm(MethodCall& c);
Value* mat_field_columnreverse_im(MethodCall& c);
Value* mat_field_sort_rng(MethodCall& c);
Value* mat_field_reverse_rng(MethodCall& c);
Value* mat_field_rowsort_rng(MethodCall& c);
Value* mat_field_columnsort_rng(MethodCall& c);
Value* mat_field_rowreverse_rng(MethodCall& c);
Value* mat_field_columnreverse_rng(MethodCall& c);
Value* mat_field_sort_ls(MethodCall& c);
Value* mat_field_reverse_ls(MethodCall& c);
Value* mat_field_unique_vl(MethodCall& c);

// Rows, columns, shape and substitution of real and complex matrices.
Value* mat_field_swaprows_rcm(MethodCall& c);
Value* mat_field_swapcolumns_rcm(MethodCall& c);
Value* mat_field_scalerows_rcm(MethodCall& c);
Value* mat_field_scalecolumns_rcm(MethodCall& c);
Value* mat_field_addrows_rcm(MethodCall& c);
Value* mat_field_addcolumns_rcm(MethodCall& c);
Value* mat_field_reshape_rm(MethodCall& c);
Value* mat_field_reshape2_rm(MethodCall& c);
Value* mat_field_reshape_rng(MethodCall& c);
Value* mat_field_reshape2_rng(MethodCall& c);
Value* mat_field_substitute_rm(MethodCall& c);
