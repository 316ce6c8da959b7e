// The function value of dsolve's "interp" mode: each step's polynomial, at any points.
#include "library/math/ode_interp_bf.h"
#include <algorithm>
#include <cstdint>
#include "core/errors.h"
#include "library/math/cspline_bf.h"
#include "library/math/spfun_args.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// Evaluates a stored piecewise polynomial at the requested points. The builtin lays a view over
// the knots, coefficients and layout in its attributes, copying none of them, and splineAtPoints
// calls back into it for the values at a point. Each evaluation finds its piece by binary search,
// then computes all n components from that piece's coefficients.
constexpr int kMetaWidth = 5;

struct Interpolant {
  const double* knots;
  uint64_t pieces;
  const double* coeff;
  const double* layout;  // header row, then a row per piece
  uint32_t n;
  PcNode* node;

  // The n values at t into out.
  void at(double t, double* out) const {
    double dir = layout[0], tStop = layout[2];
    // Multiplying by dir serves both directions: with dir -1 and a stop at 2, t = 1.5 gives 0.5
    // and is refused.
    if (layout[1] != 0 && (t - tStop) * dir > 0)
      raiseAt(node, "dsolve: integration stopped at t = %g before reaching %g", tStop, layout[3]);
    const double* end = knots + pieces + 1;
    uint64_t k = static_cast<uint64_t>(std::upper_bound(knots, end, t) - knots);
    // With knots 0, 1, 3, t = 1 takes piece 1, t = -1 piece 0 and t = 5 piece 1.
    k = k == 0 ? 0 : std::min(k - 1, pieces - 1);
    const double* row = layout + (k + 1) * kMetaWidth;
    double s = (t - row[0]) / row[1];
    int degree = static_cast<int>(row[2]);
    const double* a = coeff + static_cast<uint64_t>(row[3]);
    for (uint32_t i = 0; i < n; ++i) {
      // Horner's rule from the highest power down; each power's n coefficients lie together.
      double v = a[uint64_t(degree) * n + i];
      for (int j = degree - 1; j >= 0; --j) v = a[uint64_t(j) * n + i] + s * v;
      out[i] = v;
    }
  }
};

}  // namespace

Value* odeInterpolant_bf(Value* x, Vector* attrs, PcNode* node) {
  // Named as the cspline it is shown as.
  if (x->l2type > L2_BINARY_MATRIX) error_bf_arg_domain(node, "spline");
  const Value* knots = static_cast<Value*>(elementAt(attrs, 0));
  const Value* coeff = static_cast<Value*>(elementAt(attrs, 1));
  const Value* layout = static_cast<Value*>(elementAt(attrs, 2));
  uint64_t pieces = knots->len - 1;
  uint32_t n = static_cast<uint32_t>(layout->rdata[4]);
  Interpolant f{knots->rdata, pieces, coeff->rdata, layout->rdata, n, node};
  return splineAtPoints(x, n, [&](double t, double* out) { f.at(t, out); });
}
