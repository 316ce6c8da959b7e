// Dense and sparse copies of band and sparse values, each element times a factor.
#include "values/structured_copies.h"
#include <algorithm>
#include <cstring>
#include "core/exits.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// A band or sparse shape may exceed what a dense array can hold.
uint32_t denseLen(const Value* m) {
  uint64_t len = uint64_t(m->nrows) * m->ncols;
  if (len > UINT32_MAX) allocFailed(len * sizeof(double));
  return uint32_t(len);
}

// A zero dense array of the shape: refused at once past the memory the system could give
// now, and cleared in blocks that poll the interrupt.
Value* zeroDense(const Value* m) {
  const uint32_t len = denseLen(m);
  refuseBeyondMemory(uint64_t(len) * sizeof(double));
  Value* r = allocRealMat(len, m->nrows, m->ncols);
  constexpr size_t kBlock = kPollBytes / sizeof(double);
  for (size_t k = 0; k < len; k += kBlock) {
    pollInterrupt();
    memset(r->rdata + k, 0, (len - k < kBlock ? len - k : kBlock) * sizeof(double));
  }
  return r;
}

}  // namespace

Value* band_to_rm(Value* band, double factor) {
  uint32_t n = band->nrows;
  const BandDescriptor* d = static_cast<const BandDescriptor*>(band->xdata);
  Value* r = zeroDense(band);
  for (uint32_t i = 0; i < n; ++i) {
    pollInterrupt();
    for (uint32_t j = 0; j < n; ++j) {
      int64_t diag = int64_t(j) - int64_t(i);
      if (diag > d->upper || diag < d->lower) continue;
      r->rdata[size_t(i) * n + j] = band->rdata[size_t(d->upper - diag) * n + j] * factor;
    }
  }
  return r;
}

Value* sparse_to_rm(Value* sparse, double factor) {
  const SparseMatrix* sp = static_cast<const SparseMatrix*>(sparse->xdata);
  uint32_t ncols = sparse->ncols;
  bool byRows = sparse->nrows <= sparse->ncols;
  Value* r = zeroDense(sparse);
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    pollInterrupt();
    for (uint32_t p = 0; p < sp->counts[line]; ++p) {
      uint32_t idx = static_cast<uint32_t>(sp->indices[line][p]);
      double x = factor == 1.0 ? sp->values[line][p] : sp->values[line][p] * factor;
      uint32_t i = byRows ? line : idx, j = byRows ? idx : line;
      r->rdata[size_t(i) * ncols + j] = x;
      if (sp->symmetric) r->rdata[size_t(j) * ncols + i] = x;
    }
  }
  if (sp->symmetric && r->len >= 2) {
    r->l1type = L1_PF;
    r->l2type = L2_SYMM;
  }
  return r;
}

Value* copySparseMat(Value* sparse, double factor) {
  const SparseMatrix* sp = static_cast<const SparseMatrix*>(sparse->xdata);
  size_t slots = 0;
  const double* from = nullptr;
  double* vals = nullptr;
  if (Value* c = newSparseMatCarvedCopy(sparse, &vals, &from, &slots)) {
    // A slot past a line's count is copied too, and stays no entry.
    for (size_t k = 0, block = kPollBytes / sizeof(double); k < slots; k += block) {
      pollInterrupt();
      size_t n = std::min(block, slots - k);
      if (factor == 1.0) memcpy(vals + k, from + k, n * sizeof(double));
      else
        for (size_t q = k; q < k + n; ++q) vals[q] = from[q] * factor;
    }
    return c;
  }
  Value* c = newSparseMatCarved(sparse->nrows, sparse->ncols, sp->symmetric, sp->counts);
  SparseMatrix* cp = static_cast<SparseMatrix*>(c->xdata);
  // Lines hold a few entries each, mostly: copied in loops of the compiler's, not two calls a line.
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    pollInterrupt();
    const uint32_t n = sp->counts[line];
    if (!n) continue;
    const int32_t* fromIdx = sp->indices[line];
    const double* from = sp->values[line];
    int32_t* toIdx = cp->indices[line];
    double* to = cp->values[line];
    if (factor == 1.0)
      for (uint32_t p = 0; p < n; ++p) {
        toIdx[p] = fromIdx[p];
        to[p] = from[p];
      }
    else
      for (uint32_t p = 0; p < n; ++p) {
        toIdx[p] = fromIdx[p];
        to[p] = from[p] * factor;
      }
  }
  return c;
}
