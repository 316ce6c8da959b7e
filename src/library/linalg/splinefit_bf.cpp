// The splinefit builtin: an interpolating cubic spline through data, as a cspline function.
#include <cmath>
#include <cstring>
#include "library/support/bfargs.h"
#include "runtime/frames/bftable.h"
#include "core/exits.h"
#include "library/linalg/fft_bf.h"
#include "kernels/linalg/spline.h"
#include "library/math/spfun_args.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

enum class SplineEnds { Natural, Clamped, Periodic, NotAKnot };

// The end condition named by the argument count and the third value.
SplineEnds endsOf(Value* args, PcNode* node) {
  int count = static_cast<int>(args->len);
  if (count == 2) return SplineEnds::Natural;
  if (count == 4) return SplineEnds::Clamped;
  if (count == 3) {
    Value* option = listData(args)[2];
    if (option->l2type == L2_STRING) {
      const char* s = strData(option);
      if (!strcmp(s, "cyclic") || !strcmp(s, "periodic")) return SplineEnds::Periodic;
      if (!strcmp(s, "not-a-knot")) return SplineEnds::NotAKnot;
    }
  }
  error_bf_nargs_range(node, "splinefit", count, 2, 4);
}

// Knots that do not strictly ascend (or are not finite) have no spline through them.
bool strictlyAscending(const double* x, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    if (!std::isfinite(x[i])) return false;
    if (i > 0 && !(x[i] > x[i - 1])) return false;
  }
  return true;
}

bool allFinite(const double* v, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// An end slope of the clamped spline, argument No. k; an infinite or NaN one has no spline.
double endSlope(Value* args, int k, PcNode* node) {
  double d = bfRealArgK(args, k, node, "splinefit");
  if (!std::isfinite(d)) error_bf_argk_domain(node, "splinefit", k);
  return d;
}

}  // namespace

Value* splinefit_bf(Value* args, Vector*, PcNode* node) {
  if (!bfArgIsList(args)) error_bf_nargs_range(node, "splinefit", 1, 2, 4);
  SplineEnds ends = endsOf(args, node);
  Value* xa = listData(args)[0];
  Value* ya = listData(args)[1];
  if (xa->len != ya->len || xa->len < 2)
    error_bf_args_len_nomatch(node, "splinefit", static_cast<int>(xa->len), static_cast<int>(ya->len));
  // A real scalar has one element, so the lengths have already refused it.
  RealOperand xr(xa), yr(ya);
  if (!xr.value() || xr.value()->l2type != L2_REAL_MATRIX) error_bf_argk_domain(node, "splinefit", 0);
  if (!yr.value() || yr.value()->l2type != L2_REAL_MATRIX) error_bf_argk_domain(node, "splinefit", 1);
  uint32_t n = xr.value()->len;
  const double* x = xr.value()->rdata;
  const double* y = yr.value()->rdata;
  if (!strictlyAscending(x, n)) error_bf_argk_domain(node, "splinefit", 0);
  // One infinite or NaN value spreads through the solve into every piece.
  if (!allFinite(y, n)) error_bf_argk_domain(node, "splinefit", 1);

  if (n - 1 > UINT32_MAX / 4) allocFailed(uint64_t(n - 1) * 4 * sizeof(double));
  Value* coeff = allocRealMat(4 * (n - 1), n - 1, 4);
  switch (ends) {
    case SplineEnds::Periodic:
      if (y[0] != y[n - 1]) error_bf_argk_domain(node, "splinefit", 1);
      calc_cyclic_spline_coeff(x, y, n, coeff->rdata);
      break;
    case SplineEnds::Clamped: {
      double d0 = endSlope(args, 2, node);
      double dn = endSlope(args, 3, node);
      calc_spline_coeff(x, y, n, &d0, &dn, coeff->rdata);
      break;
    }
    case SplineEnds::NotAKnot:
      calc_notaknot_spline_coeff(x, y, n, coeff->rdata);
      break;
    case SplineEnds::Natural:
      calc_spline_coeff(x, y, n, nullptr, nullptr, coeff->rdata);
      break;
  }
  Vector* parms = newVector(2);
  appendMatVecEntry(parms, xr.value());
  appendMatVecEntry(parms, coeff);
  // By name in the builtin table, which keeps the start-up record whatever a script has
  // since assigned to the global "cspline".
  Bfunc* spawned = spawnBfByName("cspline", parms);
  if (!spawned) xAbort("failed to spawn function");
  return newBfMat(spawned);
}
