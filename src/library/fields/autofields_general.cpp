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

Value* mat_field_length(Value* v, PcNode*) { return newIntScalarMat(static_cast<int32_t>(v->len)); }

Value* mat_field_length_set(Value* v, PcNode*) {
  return newIntScalarMat(static_cast<int32_t>(hashEntryCount(hashTableOf(v))));
}

Value* mat_field_length_que(Value* v, PcNode*) { return newRealScalarMat(queueOf(v)->count); }

Value* mat_field_height_stack(Value* v, PcNode*) { return newRealScalarMat(stackOf(v)->count); }

Value* mat_field_nrows(Value* v, PcNode*) { return newIntScalarMat(static_cast<int32_t>(v->nrows)); }

Value* mat_field_ncolumns(Value* v, PcNode*) { return newIntScalarMat(static_cast<int32_t>(v->ncols)); }

Value* mat_field_size_2d(Value* v, PcNode*) {
  Value* m = newIntMat(2, 1);
  intData(m)[0] = static_cast<int32_t>(v->nrows);
  intData(m)[1] = static_cast<int32_t>(v->ncols);
  return m;
}

Value* mat_field_size_ls(Value* v, PcNode*) { return newIntScalarMat(static_cast<int32_t>(v->len)); }

// The array keeps, per dimension, the product of the sizes after it; each size is the ratio of
// neighbours. A zero-length dimension makes the products before it 0, and those sizes are
// then given as 0 instead of a division by zero.
Value* mat_field_size_md(Value* v, PcNode*) {
  const Vector* d = static_cast<const Vector*>(v->xdata);
  uint32_t n = d->count;
  Value* m = newIntMat(n, 1);
  auto ratio = [](uint64_t a, uint64_t b) { return static_cast<int32_t>(b ? a / b : 0); };
  for (uint32_t k = 0; k < n; ++k) {
    uint64_t above = k == 0 ? v->len : static_cast<uint64_t>(indexAt(d, k - 1));
    intData(m)[k] = ratio(above, static_cast<uint64_t>(indexAt(d, k)));
  }
  return m;
}

Value* mat_field_sparsity_dense(Value*, PcNode*) { return theFalseMat(); }

Value* mat_field_sparsity_band(Value* v, PcNode*) {
  BandDescriptor* d = static_cast<BandDescriptor*>(v->xdata);
  double bands = static_cast<double>(-d->lower) + d->upper + 1;
  return newRealScalarMat(1.0 - bands / v->nrows);
}

Value* mat_field_sparsity_sparse(Value* v, PcNode*) {
  SparseMatrix* sp = sparseOf(v);
  uint64_t stored = 0;
  for (uint32_t i = 0; i < sp->nlines; ++i) stored += sp->counts[i];
  double full = static_cast<double>(sp->nlines) * sp->linelen;
  return newRealScalarMat(1.0 - static_cast<double>(stored) / full);
}

Value* mat_field_fname_bf(Value* v, PcNode*) { return newStrMatCopy(getSymbolName(bfOf(v)->name)); }

Value* mat_field_nargs_bf(Value* v, PcNode*) { return newIntScalarMat(static_cast<int32_t>(bfOf(v)->ninputs)); }

Value* mat_field_nargs_uf(Value* v, PcNode*) {
  return newIntScalarMat(static_cast<FuncRec*>(v->xdata)->code->nin);
}
