// Automatic fields of values (x.length, x.size, x.max, x.rowsum, x.norm, ...): the table from
// kind and field index to routine, and the routines.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// A routine never changes the value; its result is a new temporary, the value itself, a
// value the value holds, or a singleton. The node only words messages.
using MatFieldFn = Value* (*)(Value* v, PcNode* node);

constexpr int kMatFieldKinds = 45;       // kind tags 0 to 44 (44 has no row of its own)
constexpr int kAutoFieldCount = 45;      // field indices 0 to N_AUTO_FIELDS - 1

// Row per kind tag, entry per automatic field; null where the kind has no such field. Filled
// once by setMatFieldFunc, read-only afterwards.
extern MatFieldFn matfieldfunc[kMatFieldKinds][kAutoFieldCount];

// Fills the table (start-up, after the field names).
void setMatFieldFunc();
// Field `field` of v by the table: the DNE value where v's kind has no such field. Field
// access consults it (the hook set at start-up) for what a kind does not hold itself.
Value* lookupAutoField(Value* v, int field, PcNode* node);

// ---- routines shared with the reduction builtins ----

// Lists: the largest or smallest item (each read as one number; skipnan passes NaN items
// over), and the items folded with + (and the fold divided by their count).
Value* max_ls(Value* list, int skipnan, PcNode* node);
Value* min_ls(Value* list, int skipnan, PcNode* node);
Value* mat_field_sum_ls(Value* list, PcNode* node);
Value* mat_field_mean_ls(Value* list, PcNode* node);

// ---- the routines by family; each family's file holds its kernels ----

// General fields: lengths, shapes, sparsity, names and arities.
Value* mat_field_length(Value* v, PcNode* node);
Value* mat_field_length_set(Value* v, PcNode* node);
Value* mat_field_length_que(Value* v, PcNode* node);
Value* mat_field_height_stack(Value* v, PcNode* node);
Value* mat_field_nrows(Value* v, PcNode* node);
Value* mat_field_ncolumns(Value* v, PcNode* node);
Value* mat_field_size_2d(Value* v, PcNode* node);
Value* mat_field_size_ls(Value* v, PcNode* node);
Value* mat_field_size_md(Value* v, PcNode* node);
Value* mat_field_sparsity_dense(Value* v, PcNode* node);
Value* mat_field_sparsity_band(Value* v, PcNode* node);
Value* mat_field_sparsity_sparse(Value* v, PcNode* node);
Value* mat_field_fname_bf(Value* v, PcNode* node);
Value* mat_field_nargs_bf(Value* v, PcNode* node);
Value* mat_field_nargs_uf(Value* v, PcNode* node);
// Files: the name (empty once closed), end-of-file and error flags, mode and open status.
Value* mat_field_fname_file(Value* v, PcNode* node);
Value* mat_field_feof_file(Value* v, PcNode* node);
Value* mat_field_ferror_file(Value* v, PcNode* node);
Value* mat_field_fmode_file(Value* v, PcNode* node);
Value* mat_field_fstatus_file(Value* v, PcNode* node);

// The value itself (scalars' sums, means and extrema; abs of byte and binary values).
Value* mat_field_sum_scalar(Value* v, PcNode* node);

// Statistics by field and storage family: the entries of the table (sums, means, extrema,
// ranges, variances, standard deviations, abs and norm), each family filling its rows.
struct MatFieldRow {
  const int* field;  // the global holding the field's index
  uint64_t kinds;    // bit k: kind tag k
  MatFieldFn fn;
};
struct MatFieldRows {
  const MatFieldRow* rows;
  uint32_t count;
};
MatFieldRows sumFieldRows();     // sum, mean, max, min, range and their row and column forms
MatFieldRows spreadFieldRows();  // var, stddev and their forms, abs, norm
