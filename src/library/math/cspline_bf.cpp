// The cspline builtin: a piecewise cubic function with knots and coefficients as parameters.
#include "library/math/cspline_bf.h"
#include <cstdint>
#include <initializer_list>
#include "runtime/frames/errors.h"
#include "core/exits.h"
#include "core/symbols.h"
#include "kernels/linalg/spline.h"
#include "library/math/spfun_args.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

Value* realRow(std::initializer_list<double> v, uint32_t rows, uint32_t cols) {
  Value* m = allocRealMat(static_cast<uint32_t>(v.size()), rows, cols);
  uint32_t i = 0;
  for (double d : v) m->rdata[i++] = d;
  return m;
}

Bfunc* buildCspline(const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->nparams = 2;
  f->attrNames = newVector(2);
  addIndexVectorElement(f->attrNames, findFieldIndexByStr("xnodes"));
  addIndexVectorElement(f->attrNames, findFieldIndexByStr("coeff"));
  // x^3 written on the two pieces of [-1, 0, 1].
  appendMatVecEntry(f->attrValues, realRow({-1, 0, 1}, 1, 3));
  appendMatVecEntry(f->attrValues, realRow({-1, 3, -3, 1, 0, 0, 0, 1}, 2, 4));
  return f;
}

// The knots must number at least two and the coefficients fill whole groups of 4 per piece.
bool fitsSpline(Vector* parmvec) {
  Value* knots = static_cast<Value*>(elementAt(parmvec, 0));
  Value* coeff = static_cast<Value*>(elementAt(parmvec, 1));
  if (knots->l2type != L2_REAL_MATRIX || knots->len < 2 || coeff->l2type != L2_REAL_MATRIX) return false;
  uint64_t group = 4 * (static_cast<uint64_t>(knots->len) - 1);
  return coeff->len % group == 0;
}


}  // namespace

Value* cspline_bf(Value* x, Vector* attrs, PcNode* node) {
  if (x->l2type > L2_BINARY_MATRIX) error_bf_arg_domain(node, "spline");
  Value* knots = static_cast<Value*>(elementAt(attrs, 0));
  Value* coeff = static_cast<Value*>(elementAt(attrs, 1));
  uint32_t n = knots->len;
  uint32_t m = static_cast<uint32_t>(coeff->len / (static_cast<uint64_t>(n) - 1) / 4);
  const double* xk = knots->rdata;
  const double* c = coeff->rdata;
  return splineAtPoints(x, m, [&](double t, double* out) { spline_eval(xk, c, out, m, n, t); });
}

Value* allocSplineRows(uint32_t p, uint32_t m) {
  uint64_t total = static_cast<uint64_t>(p) * m;
  if (total > UINT32_MAX) allocFailed(total * sizeof(double));
  return allocRealMat(static_cast<uint32_t>(total), p, m);
}

namespace {
Bfunc* spawnCspline(Bfunc* bf, Vector* parmvec) {
  if (!parmvec || parmvec->count != 2 || !adjustParmvec(parmvec, 2)) return nullptr;
  if (!fitsSpline(parmvec)) {
    // The error exit does not come back to the caller, which would free the values.
    freeVector(parmvec, ucFreeMatrix);
    xAbort("failed to spawn function");
  }
  // The pieces are looked up by ascending knots: knots that fall or repeat (or a NaN) would
  // give a point the wrong piece without a word.
  const Value* knots = static_cast<Value*>(elementAt(parmvec, 0));
  for (uint32_t i = 1; i < knots->len; ++i)
    if (!(knots->rdata[i] > knots->rdata[i - 1])) {
      freeVector(parmvec, ucFreeMatrix);
      error_bf_argk_domain(nullptr, "cspline", 0);
    }
  return spawnBfWith(bf, parmvec);
}
}  // namespace

const BfMaintainerSteps cspline_bf_maintainer = {buildCspline, spawnCspline};
