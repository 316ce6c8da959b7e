// The automatic-field table: which routine answers each field for each kind, filled once at
// start-up from the rows below and the statistics rows; the lookup that field access and the
// reduction builtins share.
#include <initializer_list>
#include "library/builtins/reduce_fields.h"
#include "core/errors.h"
#include "library/fields/autofields.h"
#include "frontend/start_tables.h"

// Answers automatic fields by indexing a table of routines with a value's kind and a field index.
// setMatFieldFunc clears the table and spreads row lists over it, each row pairing one field with
// a bit mask of kinds and a routine. lookupAutoField and the reductionField pair then read it
// through one bounds-checked accessor. A null entry means the kind lacks the field, which gives
// theDneMat() on field access and a domain error in a reduction. The field indices in
// startTables() must be set before the fill, and the fill must come before any lookup.
MatFieldFn matfieldfunc[kMatFieldKinds][kAutoFieldCount];

namespace {

// Sets bit k for each listed kind, so kinds({0, 3}) gives 1 + 8 = 9. Each kind must be below 64,
// or the shift is undefined.
constexpr uint64_t kinds(std::initializer_list<unsigned> ks) {
  uint64_t m = 0;
  for (unsigned k : ks) m |= uint64_t(1) << k;
  return m;
}
// Both ends are included: kindSpan(0, 2) gives 1 + 2 + 4 = 7, and lo above hi gives 0.
constexpr uint64_t kindSpan(unsigned lo, unsigned hi) {
  uint64_t m = 0;
  for (unsigned k = lo; k <= hi; ++k) m |= uint64_t(1) << k;
  return m;
}

// The general fields. File fields ("name", "eof", "error", "mode", "status" of kind 41) come
// as rows of this same form with the file values.
const MatFieldRow kGeneralRows[] = {
    {&startTables().FIELD_INDEX_LENGTH, kindSpan(0, 17) | kinds({L2_RMDM, L2_CMDM, L2_STRING, L2_NULL}), mat_field_length},
    {&startTables().FIELD_INDEX_LENGTH, kinds({L2_FINITE_SET, L2_HASH}), mat_field_length_set},
    {&startTables().FIELD_INDEX_LENGTH, kinds({L2_QUEUE}), mat_field_length_que},
    {&startTables().FIELD_INDEX_HEIGHT, kinds({L2_STACK}), mat_field_height_stack},
    {&startTables().FIELD_INDEX_FNAME, kinds({L2_BFUNC}), mat_field_fname_bf},
    {&startTables().FIELD_INDEX_FNAME, kinds({L2_FILE}), mat_field_fname_file},
    {&startTables().FIELD_INDEX_FEOF, kinds({L2_FILE}), mat_field_feof_file},
    {&startTables().FIELD_INDEX_FERROR, kinds({L2_FILE}), mat_field_ferror_file},
    {&startTables().FIELD_INDEX_FMODE, kinds({L2_FILE}), mat_field_fmode_file},
    {&startTables().FIELD_INDEX_FSTATUS, kinds({L2_FILE}), mat_field_fstatus_file},
    {&startTables().FIELD_INDEX_NROWS, kindSpan(0, 12) | kinds({L2_COMPLEX_SCALAR, L2_COMPLEX_MATRIX, L2_NULL}), mat_field_nrows},
    {&startTables().FIELD_INDEX_NCOLUMNS, kindSpan(0, 12) | kinds({L2_COMPLEX_SCALAR, L2_COMPLEX_MATRIX, L2_NULL}),
     mat_field_ncolumns},
    {&startTables().FIELD_INDEX_DIMS, kindSpan(0, 14) | kinds({L2_COMPLEX_MATRIX}), mat_field_size_2d},
    {&startTables().FIELD_INDEX_DIMS, kinds({L2_LIST}), mat_field_size_ls},
    {&startTables().FIELD_INDEX_DIMS, kinds({L2_RMDM, L2_CMDM}), mat_field_size_md},
    {&startTables().FIELD_INDEX_DIMS, kinds({L2_FINITE_SET, L2_HASH}), mat_field_length_set},
    {&startTables().FIELD_INDEX_NARGS, kinds({L2_UFUNC}), mat_field_nargs_uf},
    {&startTables().FIELD_INDEX_NARGS, kinds({L2_BFUNC}), mat_field_nargs_bf},
    {&startTables().FIELD_INDEX_SPARSITY, kindSpan(0, 9) | kindSpan(12, 16) | kinds({L2_RMDM, L2_CMDM}), mat_field_sparsity_dense},
    {&startTables().FIELD_INDEX_SPARSITY, kinds({L2_BAND}), mat_field_sparsity_band},
    {&startTables().FIELD_INDEX_SPARSITY, kinds({L2_SPARSE}), mat_field_sparsity_sparse},
};

// Rows are applied in order, so a later row replaces an earlier one for the same kind and field.
void fillRows(const MatFieldRow* rows, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const MatFieldRow& r = rows[i];
    // The row holds the address of the index, so the number used is the one startTables() has at
    // this moment.
    int f = *r.field;
    // A row with an index outside the table is skipped silently, which keeps the write below in
    // bounds.
    if (f < 0 || f >= kAutoFieldCount) continue;
    // Tests bit k of the mask: a mask of 9 stores the routine for kinds 0 and 3 only.
    for (unsigned k = 0; k < kMatFieldKinds; ++k)
      if (r.kinds >> k & 1) matfieldfunc[k][f] = r.fn;
  }
}

// Statistics of a dense value without elements have nothing to read; they answer the empty
// value instead of reading past the end.
bool readsElements(int f) {
  // Relies on the statistics indices being numbered in one run from MAX to COLUMNRANGE; any other
  // field numbered between them would count as a statistic too.
  return f >= startTables().FIELD_INDEX_MAX && f <= startTables().FIELD_INDEX_COLUMNRANGE;
}
// Compares kind numbers, so renumbering the kinds around L2_PROCESSED changes which ones count as
// dense.
bool isDenseKind(unsigned k) { return k <= L2_PROCESSED || k == L2_COMPLEX_SCALAR || k == L2_COMPLEX_MATRIX; }

int reductionFieldIndex(ReductionField f) {
  switch (f) {
    case ReductionField::Range: return startTables().FIELD_INDEX_RANGE;
    case ReductionField::RowRange: return startTables().FIELD_INDEX_ROWRANGE;
    case ReductionField::ColumnRange: return startTables().FIELD_INDEX_COLUMNRANGE;
    case ReductionField::Max: return startTables().FIELD_INDEX_MAX;
    case ReductionField::RowMax: return startTables().FIELD_INDEX_ROWMAX;
    case ReductionField::ColumnMax: return startTables().FIELD_INDEX_COLUMNMAX;
    case ReductionField::Min: return startTables().FIELD_INDEX_MIN;
    case ReductionField::RowMin: return startTables().FIELD_INDEX_ROWMIN;
    case ReductionField::ColumnMin: return startTables().FIELD_INDEX_COLUMNMIN;
    case ReductionField::Sum: return startTables().FIELD_INDEX_SUM;
    case ReductionField::RowSum: return startTables().FIELD_INDEX_ROWSUM;
    case ReductionField::ColumnSum: return startTables().FIELD_INDEX_COLUMNSUM;
    case ReductionField::Mean: return startTables().FIELD_INDEX_MEAN;
    case ReductionField::RowMean: return startTables().FIELD_INDEX_ROWMEAN;
    case ReductionField::ColumnMean: return startTables().FIELD_INDEX_COLUMNMEAN;
    case ReductionField::Var: return startTables().FIELD_INDEX_VAR;
    case ReductionField::RowVar: return startTables().FIELD_INDEX_ROWVAR;
    case ReductionField::ColumnVar: return startTables().FIELD_INDEX_COLUMNVAR;
  }
  // Reached only by a value that matches no case; matFieldRoutine turns -1 into null.
  return -1;
}

// The routine of the kind for field f; null when there is none.
MatFieldFn matFieldRoutine(unsigned kind, int field) {
  if (kind >= static_cast<unsigned>(kMatFieldKinds) || field < 0 || field >= kAutoFieldCount) return nullptr;
  return matfieldfunc[kind][field];
}

}  // namespace

void setMatFieldFunc() {
  // Clearing first leaves null wherever no row applies, and lets a repeated call rebuild the
  // table.
  for (auto& row : matfieldfunc)
    for (MatFieldFn& fn : row) fn = nullptr;
  fillRows(kGeneralRows, sizeof kGeneralRows / sizeof kGeneralRows[0]);
  // These rows come after the general ones, so they win where both name the same kind and field.
  for (MatFieldRows rows : {sumFieldRows(), spreadFieldRows()}) fillRows(rows.rows, rows.count);
}

Value* lookupAutoField(Value* v, int field, PcNode* node) {
  MatFieldFn fn = matFieldRoutine(v->l2type, field);
  // Tested before emptiness, so an empty value of a kind without the field still gives
  // theDneMat().
  if (!fn) return theDneMat();
  // Other fields of an empty dense value, such as its length, still go to their routine, as do
  // empty values of the remaining kinds.
  if (v->len == 0 && isDenseKind(v->l2type) && (readsElements(field) || field == startTables().FIELD_INDEX_NORM))
    return theEmptyMat();
  return fn(v, node);
}

// The reduction builtins hand over the kinds they do not reduce themselves.
Value* reductionFieldAs(ReductionField f, unsigned kind, Value* x, PcNode* node, const char* name) {
  MatFieldFn fn = matFieldRoutine(kind, reductionFieldIndex(f));
  // The call below has no null test of its own, so this error must not return.
  if (!fn) error_bf_arg_domain(node, name);
  // Emptiness is judged by x's own kind, which may differ from the kind that chose the routine.
  if (x->len == 0 && isDenseKind(x->l2type)) return theEmptyMat();
  return fn(x, node);
}

Value* reductionField(ReductionField f, Value* x, PcNode* node, const char* name) {
  return reductionFieldAs(f, x->l2type, x, node, name);
}
