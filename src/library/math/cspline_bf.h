// The cspline builtin: a piecewise cubic function with knots and coefficients as parameters.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"
#include "library/math/spfun_args.h"
#include "values/pools.h"

// A p by m result, row i holding the m components at point i.
Value* allocSplineRows(uint32_t p, uint32_t m);

// The m components of a piecewise function at each point x holds (a number, a range, or a real
// matrix read as one), one row a point; at(t, out) writes the m components at t.
template <class At>
Value* splineAtPoints(Value* x, uint32_t m, At at) {
  if (x->l2type == L2_REAL_SCALAR) {
    Value* out = allocRealMat(m, m, 1);
    at(x->rdata[0], out->rdata);
    return out;
  }
  if (x->l2type == L2_RANGE) {
    // Each point is the previous one plus the step.
    Value* out = allocSplineRows(x->len, m);
    double point = x->rdata[0], step = x->rdata[1];
    for (uint32_t i = 0; i < x->len; ++i, point += step) at(point, out->rdata + size_t(i) * m);
    return out;
  }
  RealOperand r(x);
  const double* pts = r.value()->rdata;
  Value* out = allocSplineRows(r.value()->len, m);
  for (uint32_t i = 0; i < r.value()->len; ++i) at(pts[i], out->rdata + size_t(i) * m);
  return out;
}

Value* cspline_bf(Value* x, Vector* attrs, PcNode* node);
// Builds the record with the cubic x^3 on [-1, 0, 1]; spawns a copy holding new knots and
// coefficients, or ends the command with "failed to spawn function" when they do not fit.
