// Element access and index extraction.
#include "values/element.h"
#include "values/convert.h"
#include "values/kinds.h"
#include "values/payload.h"

namespace {

// Position minus 1, wrapping like the 32-bit arithmetic it stands for.
int minusOne(int32_t x) { return wrapSub(x, 1); }

// Gets an element of a band value, whose rdata holds one row per diagonal, the highest first, each
// entry under its own matrix column. With upper 1, lower -1 and 4 columns, element (1,2) has diag
// 1 and is read from slot 0 * 4 + 2 = 2, and (2,1) has diag -1 and is read from slot 2 * 4 + 1 =
// 9. Anything outside the two limits has no slot and reads as zero.
double bandAt(Value* v, uint32_t i, uint32_t j) {
  const BandDescriptor* d = static_cast<const BandDescriptor*>(v->xdata);
  int64_t diag = int64_t(j) - int64_t(i);
  if (diag > d->upper || diag < d->lower) return 0.0;
  return v->rdata[size_t(d->upper - diag) * v->ncols + j];
}

// Turns (i, j) into a stored line and a position sought in it. The choice of line has to match how
// the value was stored: 5 by 3 is kept as 3 columns, while square and wide shapes go by rows.
double sparseAt(Value* v, uint32_t i, uint32_t j) {
  const SparseMatrix* sp = static_cast<const SparseMatrix*>(v->xdata);
  uint32_t line, sought;
  if (v->ncols < v->nrows) {  // lines are columns
    line = j;
    sought = i;
  } else if (sp->symmetric && j < i) {  // only the upper triangle is stored
    line = j;
    sought = i;
  } else {
    line = i;
    sought = j;
  }
  const int32_t* idx = sp->indices[line];
  // A linear scan, so the indices of a line need no order; if one were repeated, the first would
  // win.
  for (uint32_t p = 0; p < sp->counts[line]; ++p)
    if (static_cast<uint32_t>(idx[p]) == sought) return sp->values[line][p];
  return 0.0;
}

int extract_index_IN(Value* x, uint32_t k) { return minusOne(intData(x)[k]); }
// One is taken off before truncation toward zero, so an entry of 0.5 becomes -0.5 and gives 0. NaN
// gives INT32_MIN.
int extract_index_RN(Value* x, uint32_t k) { return dbl_to_int32(rangeEntry(x, k) - 1.0L); }
int extract_index_IS(Value* x, uint32_t) { return minusOne(intData(x)[0]); }
int extract_index_RM(Value* x, uint32_t k) { return dbl_to_int32(x->rdata[k] - 1.0); }
int extract_index_RS(Value* x, uint32_t) { return dbl_to_int32(x->rdata[0] - 1.0); }
// A byte of 0 gives -1; the widening to int means nothing can wrap.
int extract_index_BY(Value* x, uint32_t k) { return int(byteData(x)[k]) - 1; }

double INT_entry(Value* v, size_t k) { return intData(v)[k]; }
double RANGE_entry(Value* v, size_t k) { return static_cast<double>(rangeEntry(v, k)); }
double IS_entry(Value* v, size_t) { return intData(v)[0]; }
double RM_entry(Value* v, size_t k) { return v->rdata[k]; }
double RS_entry(Value* v, size_t) { return v->rdata[0]; }
double BYTE_entry(Value* v, size_t k) { return byteData(v)[k]; }
double BINARY_entry(Value* v, size_t k) { return byteData(v)[k]; }
// The flat position counts row by row: with 3 columns, k = 7 is row 2, column 1. The column count
// must not be zero.
double BAND_entry(Value* v, size_t k) { return bandAt(v, static_cast<uint32_t>(k / v->ncols), static_cast<uint32_t>(k % v->ncols)); }
double SPARSE_entry(Value* v, size_t k) { return sparseAt(v, static_cast<uint32_t>(k / v->ncols), static_cast<uint32_t>(k % v->ncols)); }

double INT_entry2(Value* v, uint32_t i, uint32_t j) { return intData(v)[size_t(i) * v->ncols + j]; }
double RANGE_entry2(Value* v, uint32_t i, uint32_t j) {
  return static_cast<double>(rangeEntry(v, uint64_t(i) * v->ncols + j));
}
double IS_entry2(Value* v, uint32_t, uint32_t) { return intData(v)[0]; }
double RM_entry2(Value* v, uint32_t i, uint32_t j) { return v->rdata[size_t(i) * v->ncols + j]; }
double RS_entry2(Value* v, uint32_t, uint32_t) { return v->rdata[0]; }
double BYTE_entry2(Value* v, uint32_t i, uint32_t j) { return byteData(v)[size_t(i) * v->ncols + j]; }
double BINARY_entry2(Value* v, uint32_t i, uint32_t j) {
  return byteData(v)[size_t(i) * v->ncols + j];
}

}  // namespace

// Outside the unnamed namespace, unlike the other readers, so these two can also be called by name
// from elsewhere.
double BAND_entry2(Value* v, uint32_t i, uint32_t j) { return bandAt(v, i, j); }
double SPARSE_entry2(Value* v, uint32_t i, uint32_t j) { return sparseAt(v, i, j); }

// Binary matrices are given no extractor here, although both entry tables read them.
const std::array<IndexFun, N_INDEX_FUN> get_index_fun = kindTable<IndexFun, N_INDEX_FUN>({
    {L2_INT_MATRIX, extract_index_IN},
    {L2_RANGE, extract_index_RN},
    {L2_INT_SCALAR, extract_index_IS},
    {L2_REAL_MATRIX, extract_index_RM},
    {L2_REAL_SCALAR, extract_index_RS},
    {L2_BYTE_MATRIX, extract_index_BY},
});

// Triangular, symmetric and processed matrices keep every element in rdata.
const std::array<EntryFun, N_ENTRY_FUN> mat_entry_fun = kindTable<EntryFun, N_ENTRY_FUN>({
    {L2_INT_MATRIX, INT_entry},
    {L2_RANGE, RANGE_entry},
    {L2_INT_SCALAR, IS_entry},
    {L2_REAL_MATRIX, RM_entry},
    {L2_REAL_SCALAR, RS_entry},
    {L2_BYTE_MATRIX, BYTE_entry},
    {L2_BINARY_MATRIX, BINARY_entry},
    {L2_UPPER, RM_entry},
    {L2_LOWER, RM_entry},
    {L2_SYMM, RM_entry},
    {L2_BAND, BAND_entry},
    {L2_SPARSE, SPARSE_entry},
    {L2_PROCESSED, RM_entry},
});

// Lists the same kinds as mat_entry_fun; for j below ncols, (i, j) here and i * ncols + j there
// give the same element.
const std::array<Entry2Fun, N_ENTRY_FUN> mat_entry2_fun = kindTable<Entry2Fun, N_ENTRY_FUN>({
    {L2_INT_MATRIX, INT_entry2},
    {L2_RANGE, RANGE_entry2},
    {L2_INT_SCALAR, IS_entry2},
    {L2_REAL_MATRIX, RM_entry2},
    {L2_REAL_SCALAR, RS_entry2},
    {L2_BYTE_MATRIX, BYTE_entry2},
    {L2_BINARY_MATRIX, BINARY_entry2},
    {L2_UPPER, RM_entry2},
    {L2_LOWER, RM_entry2},
    {L2_SYMM, RM_entry2},
    {L2_BAND, BAND_entry2},
    {L2_SPARSE, SPARSE_entry2},
    {L2_PROCESSED, RM_entry2},
});

// Looks at the first element alone, so the value must have one if its kind is listed.
int getIndexS(Value* v) {
  switch (v->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
      return minusOne(intData(v)[0]);
    case L2_REAL_SCALAR:
      // Truncated first and then reduced, so 0.5 gives -1 here, where extract_index_RS gives 0.
      return minusOne(dbl_to_int32(v->rdata[0]));
    case L2_BYTE_MATRIX:
      return int(byteData(v)[0]) - 1;
    default:
      // Any other kind, ranges and real matrices included, yields the first position without its
      // data being read.
      return 0;
  }
}
