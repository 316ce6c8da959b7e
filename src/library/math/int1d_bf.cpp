// The int1d builtin: arguments, the script integrand at each node, and the result value.
#include <cmath>
#include <cstring>
#include "library/support/bfargs.h"
#include "library/builtins/funcalg.h"
#include "core/exits.h"
#include "core/output.h"
#include "runtime/frames/errors.h"
#include "library/math/callhold.h"
#include "kernels/numeric/gauss_kronrod.h"
#include "library/math/integrate_bf.h"
#include "kernels/numeric/workbuf.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

constexpr const char* kName = "int";
constexpr double kDefaultTol = 1e-7;
constexpr double kAbsTol = 1e-7;
constexpr uint32_t kMaxIntervals = 500;

// f at x, the point held by a link so that f cannot consume it.
Value* applyAt(Value* f, Value* point, PcNode* node) { return applyOperandTo(f, point, node); }

struct Integrand {
  Value* f;
  PcNode* node;
  uint32_t n;
  // The point of the last call, linked, rewritten for the next one while f kept no link on it.
  Value* point = nullptr;
  ~Integrand() {
    if (point) ucReleaseMat(point);
  }
  Value* pointAt(double x) {
    if (point && point->status != MAT_TEMP + MAT_LINK) {
      ucReleaseMat(point);
      point = nullptr;
    }
    if (!point) point = linkMat(newRealScalarMat(x));
    point->rdata[0] = x;
    return point;
  }
};

// Real parts of a value of the numeric kinds up to the processed matrix, n of them.
bool readReals(Value* y, uint32_t n, double* re) {
  if (y->len != n) return false;
  if (y->l2type == L2_REAL_MATRIX || y->l2type == L2_REAL_SCALAR) {
    copyPolled(re, y->rdata, n);
    return true;
  }
  if (y->l2type > L2_PROCESSED) return false;
  ResultHold r(convToDb(y));
  copyPolled(re, r.m->rdata, n);
  return true;
}

GkValue evalNode(void* ctx, double x, double* re, double* im) {
  Integrand& g = *static_cast<Integrand*>(ctx);
  Value* y = applyAt(g.f, g.pointAt(x), g.node);
  ResultHold value(y);
  bool complex = y->l2type == L2_COMPLEX_SCALAR || y->l2type == L2_COMPLEX_MATRIX;
  if (complex && y->len == g.n) {
    CompParts* p = compParts(y);
    copyPolled(re, p->re->rdata, g.n);
    copyPolled(im, p->im->rdata, g.n);
    return g.n == 1 ? GkValue::ComplexScalar : GkValue::ComplexMatrix;
  }
  if (g.n == 1 && !complex && (y->l2type == L2_REAL_SCALAR || extract_RS(y, re))) {
    if (y->l2type == L2_REAL_SCALAR) re[0] = y->rdata[0];
    return GkValue::Real;
  }
  if (g.n > 1 && !complex && readReals(y, g.n, re)) return GkValue::Real;
  value.m = theEmptyMat();  // the sweep takes it: the raiser names the value
  error_integrate_no_rm(g.node, y);
}

// An end of the range: a real scalar as it is, else one real number, else argument No. k.
double endArg(Value* v, int k, PcNode* node) {
  if (v->l2type == L2_REAL_SCALAR) return v->rdata[0];
  double d;
  if (!extract_RS(v, &d)) error_bf_argk_domain(node, kName, k);
  return d;
}

void negateAll(Value* r) {
  if (r->l2type == L2_COMPLEX_SCALAR || r->l2type == L2_COMPLEX_MATRIX) {
    CompParts* p = compParts(r);
    for (uint32_t i = 0; i < r->len; ++i) {
      p->re->rdata[i] = -p->re->rdata[i];
      p->im->rdata[i] = -p->im->rdata[i];
    }
    return;
  }
  for (uint32_t i = 0; i < r->len; ++i) r->rdata[i] = -r->rdata[i];
}

}  // namespace

Value* int1d_bf(Value* args, Vector*, PcNode* node) {
  if (args->l2type != L2_VLIST || args->len < 3 || args->len > 4)
    error_bf_nargs_range(node, kName, args->l2type == L2_VLIST ? static_cast<int>(args->len) : 1, 3, 4);
  Value** item = listData(args);
  Value* f = item[0];
  double x0 = endArg(item[1], 1, node);
  double x1 = endArg(item[2], 2, node);
  bool negate = false;
  if (x0 > x1) {
    std::swap(x0, x1);
    negate = true;
  } else if (x0 == x1 || std::isnan(x0) || std::isnan(x1)) {
    return theFalseMat();
  }

  GkDriver driver = numintfun_0;
  double a = x0, b = x1, c = 0;
  if (std::isinf(x0) && std::isinf(x1)) {
    driver = numintfun_2, a = -1, b = 1;
  } else if (std::isinf(x0)) {
    driver = numintfun_n, a = -1, b = 0, c = x1;
  } else if (std::isinf(x1)) {
    driver = numintfun_p, a = 0, b = 1, c = x0;
  }

  double tol = kDefaultTol;
  if (args->len == 4) {
    Value* t = item[3];
    if (t->l1type != L1_RS) error_bf_argk_domain(node, kName, 3);
    tol = t->rdata[0];
    // A NaN tolerance would end the bisection at once with no test met.
    if (!(tol <= kDefaultTol && tol >= 1e-15)) tol = kDefaultTol;
  }
  // A text multiplies no point into a number.
  if (f->l2type == L2_STRING) error_integrate_no_rm(node, f);

  // The probe at the lower end of the range lets an integrand that fails fail early.
  {
    ArgHold point(newRealScalarMat(a));
    ResultHold probe(applyAt(f, point.m, node));
  }
  // The value at the midpoint fixes the shape of the integral.
  uint32_t n, rows, cols;
  {
    ArgHold point(newRealScalarMat((a + b) * 0.5));
    ResultHold mid(applyAt(f, point.m, node));
    n = mid.m->len, rows = mid.m->nrows, cols = mid.m->ncols;
  }
  if (n == 0) xAbort("length=0");

  Integrand g{f, node, n};
  WorkBuf<double> sum(2 * uint64_t(n));
  GkOutcome out = quadgk_int({evalNode, &g, n}, driver, a, b, tol, kAbsTol, kMaxIntervals, c, sum.data());
  if (!out.metTolerance)
    xMesg("int: tolerance not met after %u subintervals (estimated error %g)", out.intervals, out.error);

  Value* r;
  if (out.complex) {
    r = allocCompMat(n, rows, cols);
    std::memcpy(compParts(r)->re->rdata, sum.data(), n * sizeof(double));
    std::memcpy(compParts(r)->im->rdata, sum.data() + n, n * sizeof(double));
  } else {
    r = allocRealMat(n, rows, cols);
    std::memcpy(r->rdata, sum.data(), n * sizeof(double));
  }
  if (negate) negateAll(r);
  return r;
}
