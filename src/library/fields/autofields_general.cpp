// The general automatic fields: lengths, heights, shapes, sizes, sparsity, and the names and
// input counts of functions.
#include "runtime/frames/builtin_descriptors.h"
#include "core/symbols.h"
#include "frontend/funccode.h"
#include "library/fields/autofields.h"
#include "library/fields/autofields_storage.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/stackqueue.h"
#include "values/vector.h"

Matrix* mat_field_length(Matrix* v, PcNode*) { return newIntScalarMat(static_cast<int32_t>(v->len)); }

Matrix* mat_field_length_set(Matrix* v, PcNode*) {
  return newIntScalarMat(static_cast<int32_t>(hashEntryCount(hashTableOf(v))));
}

Matrix* mat_field_length_que(Matrix* v, PcNode*) { return newRealScalarMat(queueOf(v)->count); }

Matrix* mat_field_height_stack(Matrix* v, PcNode*) { return newRealScalarMat(stackOf(v)->count); }

Matrix* mat_field_nrows(Matrix* v, PcNode*) { return newIntScalarMat(static_cast<int32_t>(v->nrows)); }

Matrix* mat_field_ncolumns(Matrix* v, PcNode*) { return newIntScalarMat(static_cast<int32_t>(v->ncols)); }

Matrix* mat_field_size_2d(Matrix* v, PcNode*) {
  Matrix* m = newIntMat(2, 1);
  intData(m)[0] = static_cast<int32_t>(v->nrows);
  intData(m)[1] = static_cast<int32_t>(v->ncols);
  return m;
}

Matrix* mat_field_size_ls(Matrix* v, PcNode*) { return newIntScalarMat(static_cast<int32_t>(v->len)); }

// The array keeps, per dimension, the product of the sizes after it; each size is the ratio of
// neighbours. A zero-length dimension makes the products before it 0, and those sizes are
// then given as 0 instead of a division by zero.
Matrix* mat_field_size_md(Matrix* v, PcNode*) {
  const Vector* d = static_cast<const Vector*>(v->xdata);
  uint32_t n = d->count;
  Matrix* m = newIntMat(n, 1);
  auto ratio = [](uint64_t a, uint64_t b) { return static_cast<int32_t>(b ? a / b : 0); };
  for (uint32_t k = 0; k < n; ++k) {
    uint64_t above = k == 0 ? v->len : static_cast<uint64_t>(indexAt(d, k - 1));
    intData(m)[k] = ratio(above, static_cast<uint64_t>(indexAt(d, k)));
  }
  return m;
}

Matrix* mat_field_sparsity_dense(Matrix*, PcNode*) { return theFalseMat(); }

Matrix* mat_field_sparsity_band(Matrix* v, PcNode*) {
  BandDescriptor* d = static_cast<BandDescriptor*>(v->xdata);
  double bands = static_cast<double>(-d->lower) + d->upper + 1;
  return newRealScalarMat(1.0 - bands / v->nrows);
}

Matrix* mat_field_sparsity_sparse(Matrix* v, PcNode*) {
  SparseMatrix* sp = sparseOf(v);
  uint64_t stored = 0;
  for (uint32_t i = 0; i < sp->nlines; ++i) stored += sp->counts[i];
  double full = static_cast<double>(sp->nlines) * sp->linelen;
  return newRealScalarMat(1.0 - static_cast<double>(stored) / full);
}

Matrix* mat_field_fname_bf(Matrix* v, PcNode*) { return newStrMatCopy(getSymbolName(bfOf(v)->name)); }

Matrix* mat_field_nargs_bf(Matrix* v, PcNode*) { return newIntScalarMat(static_cast<int32_t>(bfOf(v)->ninputs)); }

Matrix* mat_field_nargs_uf(Matrix* v, PcNode*) {
  return newIntScalarMat(static_cast<FuncRec*>(v->xdata)->code->nin);
}
