// Automatic fields of values (x.length, x.size, x.max, x.rowsum, x.norm, ...): the table from
// kind and field index to routine, and the routines.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// A routine never changes the value; its result is a new temporary, the value itself, a
// value the value holds, or a singleton. The node only words messages.
using MatFieldFn = Matrix* (*)(Matrix* v, PcNode* node);

constexpr int kMatFieldKinds = 45;       // kind tags 0 to 44 (44 has no row of its own)
constexpr int kAutoFieldCount = 45;      // field indices 0 to N_AUTO_FIELDS - 1

// Row per kind tag, entry per automatic field; null where the kind has no such field. Filled
// once by setMatFieldFunc, read-only afterwards.
extern MatFieldFn matfieldfunc[kMatFieldKinds][kAutoFieldCount];

// Fills the table (start-up, after the field names).
void setMatFieldFunc();
// Field `field` of v by the table: the DNE value where v's kind has no such field. Field
// access consults it (the hook set at start-up) for what a kind does not hold itself.
Matrix* lookupAutoField(Matrix* v, int field, PcNode* node);

// The routine of v's kind (or the kind given) for field f; null when there is none.
MatFieldFn matFieldRoutine(unsigned kind, int field);

// ---- routines shared with the reduction builtins ----

// Lists: the largest or smallest item (each read as one number; skipnan passes NaN items
// over), and the items folded with + (and the fold divided by their count).
Matrix* max_ls(Matrix* list, int skipnan, PcNode* node);
Matrix* min_ls(Matrix* list, int skipnan, PcNode* node);
Matrix* mat_field_sum_ls(Matrix* list, PcNode* node);
Matrix* mat_field_mean_ls(Matrix* list, PcNode* node);

// ---- the routines by family; each family's file holds its kernels ----

// General fields: lengths, shapes, sparsity, names and arities.
Matrix* mat_field_length(Matrix* v, PcNode* node);
Matrix* mat_field_length_set(Matrix* v, PcNode* node);
Matrix* mat_field_length_que(Matrix* v, PcNode* node);
Matrix* mat_field_height_stack(Matrix* v, PcNode* node);
Matrix* mat_field_nrows(Matrix* v, PcNode* node);
Matrix* mat_field_ncolumns(Matrix* v, PcNode* node);
Matrix* mat_field_size_2d(Matrix* v, PcNode* node);
Matrix* mat_field_size_ls(Matrix* v, PcNode* node);
Matrix* mat_field_size_md(Matrix* v, PcNode* node);
Matrix* mat_field_sparsity_dense(Matrix* v, PcNode* node);
Matrix* mat_field_sparsity_band(Matrix* v, PcNode* node);
Matrix* mat_field_sparsity_sparse(Matrix* v, PcNode* node);
Matrix* mat_field_fname_bf(Matrix* v, PcNode* node);
Matrix* mat_field_nargs_bf(Matrix* v, PcNode* node);
Matrix* mat_field_nargs_uf(Matrix* v, PcNode* node);
// Files: the name (empty once closed), end-of-file and error flags, mode and open status.
Matrix* mat_field_fname_file(Matrix* v, PcNode* node);
Matrix* mat_field_feof_file(Matrix* v, PcNode* node);
Matrix* mat_field_ferror_file(Matrix* v, PcNode* node);
Matrix* mat_field_fmode_file(Matrix* v, PcNode* node);
Matrix* mat_field_fstatus_file(Matrix* v, PcNode* node);

// The value itself (scalars' sums, means and extrema; abs of byte and binary values), and
// zero (every variance of a scalar).
Matrix* mat_field_sum_scalar(Matrix* v, PcNode* node);
Matrix* mat_field_var_scalar(Matrix* v, PcNode* node);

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
