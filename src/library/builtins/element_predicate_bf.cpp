// The element predicates isnan, isfinite and hasnan.
#include <cmath>
#include "kernels/elements/vecelem.h"
#include "library/builtins/compact_builtins.h"
#include "library/builtins/matdata_bf.h"
#include "platform/finite_test.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

bool nanTest(double v) { return v != v; }
// Finite by the program's own test (velmo counts NaN as not finite, velmo-syslapack as finite).
bool finiteTest(double v) { return !vIsInf(v); }

// The two predicates differ in their element test, in what the exact kinds (which cannot be
// NaN or infinite) answer, and in how the parts of a complex element combine (the kernels:
// NaN when either part is, finite when both are).
struct ElementPredicate {
  bool (*test)(double);
  double exactAnswer;
  bool finite;
};
const ElementPredicate kIsNan = {nanTest, 0.0, false};
const ElementPredicate kIsFinite = {finiteTest, 1.0, true};

Value* filledReal(uint32_t rows, uint32_t cols, double v) {
  Value* m = allocRealMat(rows * cols, rows, cols);
  for (uint32_t i = 0; i < m->len; ++i) m->rdata[i] = v;
  return m;
}

Value* elementMask(Value* x, const ElementPredicate& p) {
  const bool nanFinite = !vIsInf(NAN);
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_RANGE: case L2_INT_SCALAR: case L2_BYTE_MATRIX:
      return filledReal(x->nrows, x->ncols, p.exactAnswer);
    case L2_REAL_MATRIX: case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
    case L2_REAL_SCALAR: {
      Value* m = newIntMat(x->nrows, x->ncols);
      if (p.finite) dFiniteMask(x->len, x->rdata, intData(m), nanFinite);
      else dNanMask(x->len, x->rdata, intData(m));
      return m;
    }
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      const double* re = compParts(x)->re->rdata;
      const double* im = compParts(x)->im->rdata;
      Value* m = newIntMat(x->nrows, x->ncols);
      if (p.finite) dFiniteMaskPair(x->len, re, im, intData(m), nanFinite);
      else dNanMaskPair(x->len, re, im, intData(m));
      return m;
    }
    case L2_BAND: case L2_SPARSE:
      return compactMask(x, p.test);
    default:
      return theFalseMat();
  }
}

}  // namespace

Value* isnan_bf(Value* x, Vector*, PcNode*) { return elementMask(x, kIsNan); }
Value* isfinite_bf(Value* x, Vector*, PcNode*) { return elementMask(x, kIsFinite); }

Value* hasnan_bf(Value* x, Vector*, PcNode*) {
  switch (x->l2type) {
    case L2_REAL_MATRIX: case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
    case L2_REAL_SCALAR:
      return newIntScalarMat(dAnyNan(x->len, x->rdata));
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return newIntScalarMat(dAnyNan(x->len, compParts(x)->re->rdata) || dAnyNan(x->len, compParts(x)->im->rdata));
    case L2_BAND: case L2_SPARSE:
      return newIntScalarMat(compactHasNan(x));
    default:
      return theFalseMat();
  }
}
