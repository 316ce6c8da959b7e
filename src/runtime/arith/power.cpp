// The power ^ and the element-wise power .^ on the storage classes.
#include "kernels/linalg/compact_ops.h"
#include <cmath>
#include "runtime/arith/matpower.h"
#include "kernels/elements/mp_kernels.h"
#include "runtime/arith/quotient_common.h"
#include "runtime/arith/quotient_cells.h"
#include "runtime/arith/power_kinds.h"
#include "kernels/elements/complex_fn.h"
#include "kernels/elements/vector_math.h"
#include "values/extract.h"

using namespace arith;

namespace {

// Two reals: complex only where a negative (or NaN) base meets a fractional exponent.
Value* realPower(double b, double e) {
  if (std::rint(e) == e) return newRealScalarMat(powElement(b, e));
  if (b >= 0) return newRealScalarMat(vecPow1(b, e));  // as the element of an array
  double re, im;
  real_real_pow(&b, &e, &re, &im);
  return newCompScalarMat(re, im);
}

// Integer to a non-negative integer power in wrapping 32-bit arithmetic, by squaring: the
// product modulo 2^32 is the same as by repeated multiplication, without 2^31 steps.
int32_t intPower(int32_t n, int32_t m) {
  uint32_t result = 1, base = static_cast<uint32_t>(n);
  for (uint32_t k = static_cast<uint32_t>(m); k; k >>= 1) {
    if (k & 1u) result *= base;
    base *= base;
  }
  return static_cast<int32_t>(result);
}

// The whole exponent a matrix power takes, from a one-element value; false otherwise.
bool integralExponent(Value* e, int* k) { return e->len == 1 && extract_integer(e, k); }

double scalarOf(Value* m) {
  if (m->l2type == L2_INT_SCALAR) return intData(m)[0];
  if (m->l2type == L2_REAL_SCALAR) return m->rdata[0];
  RealView v(m);
  return v.get()->rdata[0];
}

bool isSquare(const Value* m) { return m->nrows == m->ncols; }

// Kinds that matpow_generic raises through the product table.
bool genericMatrixBase(const Value* m) {
  switch (m->l2type) {
    case L2_RANGE: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_UPPER: case L2_LOWER:
    case L2_SYMM: case L2_BAND: case L2_SPARSE: case L2_PROCESSED:
      return true;
    default:
      return false;
  }
}

double re0(Value* c) { return compParts(c)->re->rdata[0]; }
double im0(Value* c) { return compParts(c)->im->rdata[0]; }

Value* complexScalar(void (*f)(const double*, const double*, const double*, double*, double*),
                      double x, double y, double r) {
  double re, im;
  f(&x, &y, &r, &re, &im);
  return newCompScalarMat(re, im);
}

// A value of the last class on either side of ^.
Value* pfPower(Value* x, Value* e, PcNode* node) {
  int k;
  const bool xc = x->l2type == L2_COMPLEX_SCALAR, ec = e->l2type == L2_COMPLEX_SCALAR;
  if (xc && ec) {
    double a = re0(x), b = im0(x), c = re0(e), d = im0(e), re, im;
    cmpl_cmpl_pow(&a, &b, &c, &d, &re, &im);
    return newCompScalarMat(re, im);
  }
  if (ec && x->len == 1 && readsAsReals(x)) {
    double a = scalarOf(x), c = re0(e), d = im0(e), re, im;
    real_cmpl_pow(&a, &c, &d, &re, &im);
    return newCompScalarMat(re, im);
  }
  if (e->len != 1 || !readsAsReals(e)) error_undef_opr2(node, x, e, OPR_POW);
  if (xc) return complexScalar(cmpl_real_pow, re0(x), im0(x), scalarOf(e));
  if (x->len == 1 && readsAsReals(x)) return realPower(scalarOf(x), scalarOf(e));
  if (!isSquare(x) || !integralExponent(e, &k)) error_undef_opr2(node, x, e, OPR_POW);
  switch (x->l2type) {
    case L2_REAL_MATRIX: return matpow_d(x, k, node);
    case L2_INT_MATRIX: return matpow_i(x, k, node);
    case L2_COMPLEX_MATRIX: return matpow_c(x, k, node);
    default:
      if (genericMatrixBase(x)) return matpow_generic(x, k, node);
      error_undef_opr2(node, x, e, OPR_POW);
  }
}

// ---- element-wise powers ----

bool isIntegral(double v) { return std::floor(v) == v; }

// Real where every (non-NaN) base is >= 0 or every exponent whole; a NaN base gives NaN in
// its place whatever the exponent, the other elements as they are.
Value* realElementPower(Value* x, Value* e, PcNode* node) {
  if (x->len != 1 && e->len != 1 && (x->nrows != e->nrows || x->ncols != e->ncols))
    error_size_nomatch(node, x, e, OPR_DPW);
  RealView vx(x), ve(e);
  const double* b = vx.get()->rdata;
  const double* p = ve.get()->rdata;
  const Value* shape = x->len == 1 ? e : x;
  const uint32_t n = shape->len;
  const size_t sb = x->len == 1 ? 0 : 1, sp = e->len == 1 ? 0 : 1;
  if (n == 0) return theEmptyMat();
  if (sp == 0) {
    // One exponent: the vector kernel, which reads the bases once and tells whether one is
    // negative.
    Value* r = RealResult::make(shape->nrows, shape->ncols);
    if (vecPow(b, p[0], r->rdata, n) >= 0 || isIntegral(p[0])) return r;
    releaseMat(r);
  } else {
    // One pass of the vector kernel, each element as vecPow gives it for its exponent; a
    // negative base keeps the real result only where every exponent is whole.
    Value* r = RealResult::make(shape->nrows, shape->ncols);
    if (vecPowPairs(b, sb, p, sp, r->rdata, n) >= 0) return r;
    bool whole = true;
    for (uint32_t k = 0; k < e->len && whole; ++k) whole = isIntegral(p[k]);
    if (whole) return r;
    releaseMat(r);
  }
  Value* r = allocCompMat(n, shape->nrows, shape->ncols);
  double* re = compParts(r)->re->rdata;
  double* im = compParts(r)->im->rdata;
  for (size_t k = 0; k < n; ++k) {
    const double base = b[k * sb];
    if (std::isnan(base)) {
      re[k] = im[k] = base;
      continue;
    }
    real_real_pow(&base, &p[k * sp], &re[k], &im[k]);
  }
  return r;
}

// Complex element powers: each element by the power of its sides' kinds, a real side never
// read as complex (so a real base and exponent keep the real power's sign rules).
struct ComplexPowerOp {
  void operator()(const ComplexSide& l, size_t kl, const ComplexSide& r, size_t kr, double* re, double* im) const {
    if (!l.im) real_cmpl_pow(&l.re[kl], &r.re[kr], &r.im[kr], re, im);
    else if (!r.im) cmpl_real_pow(&l.re[kl], &l.im[kl], &r.re[kr], re, im);
    else cmpl_cmpl_pow(&l.re[kl], &l.im[kl], &r.re[kr], &r.im[kr], re, im);
  }
};

}  // namespace

// x ^ e: the number power of scalars, the matrix power of a square base to a whole exponent.
template <L1Type L, L1Type R>
Value* powCell(Value* x, Value* e, PcNode* node) {
  if constexpr (R == L1_RM || R == L1_IM) {
    error_undef_opr2(node, x, e, OPR_POW);
  } else if constexpr (L == L1_PF || R == L1_PF) {
    if (Value* r = mpOperator(MpOp::Pow, x, e, node)) return r;
    if (Value* r = powerOfKinds(OPR_POW, x, e, node)) return r;
    return pfPower(x, e, node);
  } else if constexpr (L == L1_IS && R == L1_IS) {
    const int32_t n = intData(x)[0], m = intData(e)[0];
    if (m < 0) return realPower(n, m);
    return newIntScalarMat(intPower(n, m));
  } else if constexpr (L == L1_RS && R == L1_IS) {
    return newRealScalarMat(powElement(x->rdata[0], static_cast<double>(intData(e)[0])));
  } else if constexpr (isScalarClass(L)) {
    return realPower(scalarOf(x), e->rdata[0]);
  } else {
    int k;
    if (!isSquare(x) || !integralExponent(e, &k)) error_undef_opr2(node, x, e, OPR_POW);
    if constexpr (L == L1_RM) return matpow_d(x, k, node);
    else return matpow_i(x, k, node);
  }
}

// x .^ e: two scalars as ^; real kinds element by element.
template <L1Type L, L1Type R>
Value* dpwCell(Value* x, Value* e, PcNode* node) {
  if constexpr (L == L1_PF || R == L1_PF)
    if (Value* res = mpOperator(MpOp::Dpw, x, e, node)) return res;
  if constexpr (isScalarClass(L) && isScalarClass(R)) {
    return powCell<L, R>(x, e, node);
  } else {
    if constexpr (L == L1_PF || R == L1_PF)
      if (Value* r = powerOfKinds(OPR_DPW, x, e, node)) return r;
    if (isComplexKind(x) || isComplexKind(e)) {
      if (x->len == 1 && e->len == 1) return pfPower(x, e, node);
      if (Value* r = complexElementwise(x, e, node, OPR_DPW, ComplexPowerOp{}, ComplexShapes::Same)) return r;
      error_undef_opr2(node, x, e, OPR_DPW);
    }
    if (Value* r = compactDpw(x, e, node)) return r;
    if (!readsAsReals(x) || !readsAsReals(e)) error_undef_opr2(node, x, e, OPR_DPW);
    return realElementPower(x, e, node);
  }
}

ARITH_INSTANTIATE_CELLS(powCell)
ARITH_INSTANTIATE_CELLS(dpwCell)
