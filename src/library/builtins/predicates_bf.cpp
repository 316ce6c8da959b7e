// The element predicates isnan, isfinite and hasnan, and reptile, which tiles a value.
#include <cmath>
#include "library/builtins/compact_builtins.h"
#include "library/support/bfargs.h"
#include "library/support/dimargs.h"
#include "library/builtins/elemcount.h"
#include "library/builtins/matdata_bf.h"
#include "runtime/frames/errors.h"
#include "core/exits.h"
#include "platform/finite_test.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/element.h"
#include "values/extract.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// NaN is the one double that differs from itself, so the comparison needs no library call. It
// relies on IEEE comparison: a fast-math build may fold it to false.
bool nanTest(double v) { return v != v; }
// Finite by the program's own test (velmo counts NaN as not finite, velmo-syslapack as finite).
bool finiteTest(double v) { return !vIsInf(v); }

// The two predicates differ in their element test, in what the exact kinds (which cannot be
// NaN or infinite) answer, and in how the parts of a complex element combine.
struct ElementPredicate {
  const char* name;
  bool (*test)(double);
  // A double because filledReal writes it straight into a real matrix.
  double exactAnswer;
  bool bothParts;  // complex: both parts must pass (finite) rather than either (NaN)
};
const ElementPredicate kIsNan = {"isnan", nanTest, 0.0, false};
const ElementPredicate kIsFinite = {"isfinite", finiteTest, 1.0, true};

// The length is a 32-bit product, so the shape must already be known to fit: elementMask passes
// the shape of an existing value, and reptile_bf calls checkedElementCount first.
Matrix* filledReal(uint32_t rows, uint32_t cols, double v) {
  Matrix* m = allocRealMat(rows * cols, rows, cols);
  for (uint32_t i = 0; i < m->len; ++i) m->rdata[i] = v;
  return m;
}

// The storage kind picks the way. Exact kinds get a constant real matrix without their elements
// being read, dense real and complex kinds an integer mask, and the compact kinds go to
// compactMask.
Matrix* elementMask(Matrix* x, const ElementPredicate& p, PcNode* node) {
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_RANGE: case L2_INT_SCALAR: case L2_BYTE_MATRIX:
      return filledReal(x->nrows, x->ncols, p.exactAnswer);
    case L2_REAL_MATRIX: case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
    case L2_REAL_SCALAR: {
      Matrix* m = newIntMat(x->nrows, x->ncols);
      // The bool is stored as 1 or 0. The special dense kinds are read as len flat doubles too, so
      // mask entry k answers for stored element k.
      for (uint32_t i = 0; i < x->len; ++i) intData(m)[i] = p.test(x->rdata[i]);
      return m;
    }
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      const double* re = compParts(x)->re->rdata;
      const double* im = compParts(x)->im->rdata;
      Matrix* m = newIntMat(x->nrows, x->ncols);
      // For the element 1 + Inf i, isfinite gives 1 && 0 = 0 and isnan gives 0 || 0 = 0; for 1 +
      // NaN i, isnan gives 0 || 1 = 1.
      for (uint32_t i = 0; i < x->len; ++i)
        intData(m)[i] = p.bothParts ? p.test(re[i]) && p.test(im[i]) : p.test(re[i]) || p.test(im[i]);
      return m;
    }
    case L2_BAND: case L2_SPARSE:
      return compactMask(x, p.test);
    default:
      // Other kinds get a single false for the whole value, not a mask, under both predicates.
      return theFalseMat();
  }
}

// Stops at the first NaN; with n = 0 the answer is false.
bool anyNan(const double* x, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    if (x[i] != x[i]) return true;
  return false;
}

}  // namespace

Matrix* isnan_bf(Matrix* x, Vector*, PcNode* node) { return elementMask(x, kIsNan, node); }
Matrix* isfinite_bf(Matrix* x, Vector*, PcNode* node) { return elementMask(x, kIsFinite, node); }

// One answer for the whole value. Integer, byte and range values reach the default and are false
// without a scan.
Matrix* hasnan_bf(Matrix* x, Vector*, PcNode* node) {
  switch (x->l2type) {
    case L2_REAL_MATRIX: case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
    case L2_REAL_SCALAR:
      return newIntScalarMat(anyNan(x->rdata, x->len));
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return newIntScalarMat(anyNan(compParts(x)->re->rdata, x->len) || anyNan(compParts(x)->im->rdata, x->len));
    case L2_BAND: case L2_SPARSE:
      return newIntScalarMat(compactHasNan(x));
    default:
      return theFalseMat();
  }
}

// ---- reptile ----

namespace {

// Element (i, j) of the tiled part is element (i mod r, j mod c) of the source part.
void tile(const double* src, uint32_t r, uint32_t c, double* dst, uint32_t rows, uint32_t cols) {
  // A 2x3 source tiled 2 by 2 gives 4x6: element (3, 4) reads source (1, 1), which is src[1 * 3 +
  // 1]. An empty source is harmless to the remainders, because rows or cols is then 0 and the loop
  // that would divide by zero does not run.
  for (uint32_t i = 0; i < rows; ++i) {
    // Widened to size_t before multiplying, so the offset of a late row does not wrap at 32 bits.
    const double* srow = src + size_t(i % r) * c;
    double* drow = dst + size_t(i) * cols;
    for (uint32_t j = 0; j < cols; ++j) drow[j] = srow[j % c];
  }
}

}  // namespace

Matrix* reptile_bf(Matrix* args, Vector*, PcNode* node) {
  Matrix* x;
  uint32_t m, n;
  if (Vector* dims = extractRepMatDims(args, &x, &m, &n, node)) {
    freeVector(dims, nullptr);
    xAbort("not implemented");
  }
  // A single element needs no index arithmetic: the result is m by n copies of it.
  if (x->len == 1) {
    if (x->l2type == L2_COMPLEX_SCALAR) {
      uint32_t count = checkedElementCount(m, n, 2 * sizeof(double));
      Matrix* c = allocCompMat(count, m, n);
      double re = compParts(x)->re->rdata[0], im = compParts(x)->im->rdata[0];
      for (uint32_t k = 0; k < count; ++k) {
        compParts(c)->re->rdata[k] = re;
        compParts(c)->im->rdata[k] = im;
      }
      return c;
    }
    double v;
    // A lone element that does not read as a real number gives the empty matrix, not an error.
    if (extract_RS(x, &v) != 1) return theEmptyMat();
    // Called for its check alone; it must come before filledReal, which multiplies m and n in 32
    // bits.
    checkedElementCount(m, n);
    return filledReal(m, n, v);
  }
  // Multiplied in 64 bits: 70000 rows repeated 70000 times are 4,900,000,000, more than a uint32_t
  // holds. The casts back to 32 bits come only after checkedElementCount has seen the full sizes.
  uint64_t rows = uint64_t(x->nrows) * m, cols = uint64_t(x->ncols) * n;
  if (x->l2type == L2_COMPLEX_MATRIX) {
    uint32_t count = checkedElementCount(rows, cols, 2 * sizeof(double));
    Matrix* c = allocCompMat(count, static_cast<uint32_t>(rows), static_cast<uint32_t>(cols));
    tile(compParts(x)->re->rdata, x->nrows, x->ncols, compParts(c)->re->rdata, c->nrows, c->ncols);
    tile(compParts(x)->im->rdata, x->nrows, x->ncols, compParts(c)->im->rdata, c->nrows, c->ncols);
    return c;
  }
  // Depends on the numeric order of the kinds: whatever is numbered above L2_PROCESSED is refused
  // here, so complex matrices have to be handled before this line.
  if (x->l2type > L2_PROCESSED) xAbort("not implemented");
  uint32_t count = checkedElementCount(rows, cols);
  Matrix* r = allocRealMat(count, static_cast<uint32_t>(rows), static_cast<uint32_t>(cols));
  if (isDenseReal(x)) {
    tile(x->rdata, x->nrows, x->ncols, r->rdata, r->nrows, r->ncols);
    return r;
  }
  // The remaining kinds are not plain dense doubles, so each element is fetched through the
  // accessor of its kind. The result is a real matrix whatever the source kind.
  Entry2Fun entry = mat_entry2_fun[x->l2type];
  for (uint32_t i = 0; i < r->nrows; ++i)
    for (uint32_t j = 0; j < r->ncols; ++j)
      r->rdata[size_t(i) * r->ncols + j] = entry(x, i % x->nrows, j % x->ncols);
  return r;
}
