// The builtin reptile, which tiles a value m by n times.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "library/builtins/elemcount.h"
#include "kernels/elements/streamed_copy.h"
#include "library/builtins/matdata_bf.h"
#include "library/support/dimargs.h"
#include "core/exits.h"
#include "core/polled_copy.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/element.h"
#include "values/extract.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// A poll once a period's worth of elements is written, however the rows are cut.
struct TilePolls {
  uint64_t written = 0;
  void wrote(uint64_t n) {
    written += n;
    if (written >= kPollPeriod * 64) {
      written = 0;
      pollInterrupt();
    }
  }
};

// Element (i, j) of the tiled part is element (i mod r, j mod c) of the source part: the first
// r rows are their source rows copied over and over, and each later block of r rows the block
// before it, one stretch of memory. Plain copies, with no division per element.
void tile(const double* src, uint32_t r, uint32_t c, double* dst, uint32_t rows, uint32_t cols) {
  const uint32_t first = std::min(r, rows);
  TilePolls polls;
  for (uint32_t i = 0; i < first; ++i) {
    const double* srow = src + size_t(i) * c;
    double* drow = dst + size_t(i) * cols;
    for (uint32_t j = 0; j < cols; j += c) {
      const uint32_t n = std::min(c, cols - j);
      std::memcpy(drow + j, srow, size_t(n) * sizeof(double));
      polls.wrote(n);
    }
  }
  const size_t block = size_t(first) * cols, total = size_t(rows) * cols;
  for (size_t done = block; done < total; done += block)
    copyIntoResult(dst + done, dst + done - block, std::min(block, total - done) * sizeof(double),
                   total * sizeof(double));
}

}  // namespace

Value* reptile_bf(Value* args, Vector*, PcNode* node) {
  Value* x;
  uint32_t m, n;
  if (Vector* dims = extractRepMatDims(args, &x, &m, &n, node)) {
    freeVector(dims, nullptr);
    xAbort("not implemented");
  }
  if (x->len == 1) {
    if (x->l2type == L2_COMPLEX_SCALAR) {
      uint32_t count = checkedElementCount(m, n, 2 * sizeof(double));
      Value* c = allocCompMat(count, m, n);
      double re = compParts(x)->re->rdata[0], im = compParts(x)->im->rdata[0];
      for (uint32_t k = 0; k < count; ++k) {
        pollEvery(k);
        compParts(c)->re->rdata[k] = re;
        compParts(c)->im->rdata[k] = im;
      }
      return c;
    }
    double v;
    if (extract_RS(x, &v) != 1) return theEmptyMat();
    Value* r = allocRealMat(checkedElementCount(m, n), m, n);
    for (uint32_t k = 0; k < r->len; ++k) {
      pollEvery(k);
      r->rdata[k] = v;
    }
    return r;
  }
  uint64_t rows = uint64_t(x->nrows) * m, cols = uint64_t(x->ncols) * n;
  if (x->l2type == L2_COMPLEX_MATRIX) {
    uint32_t count = checkedElementCount(rows, cols, 2 * sizeof(double));
    Value* c = allocCompMat(count, static_cast<uint32_t>(rows), static_cast<uint32_t>(cols));
    tile(compParts(x)->re->rdata, x->nrows, x->ncols, compParts(c)->re->rdata, c->nrows, c->ncols);
    tile(compParts(x)->im->rdata, x->nrows, x->ncols, compParts(c)->im->rdata, c->nrows, c->ncols);
    return c;
  }
  if (x->l2type > L2_PROCESSED) xAbort("not implemented");
  uint32_t count = checkedElementCount(rows, cols);
  Value* r = allocRealMat(count, static_cast<uint32_t>(rows), static_cast<uint32_t>(cols));
  if (isDenseReal(x)) {
    tile(x->rdata, x->nrows, x->ncols, r->rdata, r->nrows, r->ncols);
    return r;
  }
  Entry2Fun entry = mat_entry2_fun[x->l2type];
  TilePolls polls;
  for (uint32_t i = 0; i < r->nrows; ++i)
    for (uint32_t j = 0; j < r->ncols; ++j) {
      polls.wrote(1);
      r->rdata[size_t(i) * r->ncols + j] = entry(x, i % x->nrows, j % x->ncols);
    }
  return r;
}
