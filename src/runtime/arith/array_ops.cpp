// Operators on multidimensional arrays: with a scalar, a complex scalar, or an array of the
// same dimensions element by element; sums, products, quotients, powers and remainders.
//
// A complex array holds its len real parts, then its len imaginary parts; a real scalar acts
// on the real block alone for sums and on both blocks for products.
#include <cmath>
#include <cstring>
#include "runtime/arith/elementwise.h"
#include "kernels/elements/complex_fn.h"
#include "kernels/elements/vector_math.h"
#include "runtime/arith/kind_grid_kernels.h"
#include "values/extract.h"
#include "values/payload.h"
#include "values/vector.h"

using namespace arith;

namespace {

bool isComplexArray(const Value* m) { return m->l2type == L2_CMDM; }

// A new array like x: every element of the real block through f; the imaginary block, if
// any, through g.
template <class F, class G>
Value* mapArray(Value* x, F f, G g) {
  Value* r = isComplexArray(x) ? dupCMDM(x) : dupRMDM(x);
  const size_t n = x->len;
  for (size_t k = 0; k < n; ++k) r->rdata[k] = f(x->rdata[k]);
  if (isComplexArray(x))
    for (size_t k = n; k < 2 * n; ++k) r->rdata[k] = g(x->rdata[k]);
  return r;
}

// One element read as a real scalar, released with the helper.
struct OneReal {
  Value* m;
  explicit OneReal(Value* v) : m(convToDb(v)) {}
  ~OneReal() { releaseMat(m); }
  OneReal(const OneReal&) = delete;
  OneReal& operator=(const OneReal&) = delete;
};

// Complex scalar s with array a: real parts re(s) op a(k), imaginary parts im(s) op ai(k),
// where a real array's imaginary parts are absent (im(s) alone for +, im(s) for -).
Value* complexScalarWithArray(char c, Value* s, Value* a) {
  const double sr = compParts(s)->re->rdata[0], si = compParts(s)->im->rdata[0];
  Value* r = dupCMDM(a);
  const size_t n = a->len;
  const bool cx = isComplexArray(a);
  for (size_t k = 0; k < n; ++k) {
    const double ar = a->rdata[k], ai = cx ? a->rdata[n + k] : 0.0;
    r->rdata[k] = c == '+' ? sr + ar : sr - ar;
    r->rdata[n + k] = !cx ? si : (c == '+' ? si + ai : si - ai);
  }
  return r;
}

// The element-wise products and quotients of complex numbers are the scalars' (cmpl_mul,
// cmpl_div, real_cmpl_div), so that an array's elements are what its elements alone give.
struct Cx {
  double re, im;
};
Cx combine(char c, Cx x, Cx y) {
  switch (c) {
    case '+': return {x.re + y.re, x.im + y.im};
    case '-': return {x.re - y.re, x.im - y.im};
    case '*': {
      Cx r;
      cmpl_mul(&x.re, &x.im, &y.re, &y.im, &r.re, &r.im);
      return r;
    }
    default: {
      Cx r;
      cmpl_div(x.re, x.im, y.re, y.im, &r.re, &r.im);
      return r;
    }
  }
}

// A real array against a complex one keeps the real side's missing imaginary parts out of
// the arithmetic, so a real x is x, not x + 0i, in every product and quotient.
Cx combineRealLeft(char c, double x, Cx y) {
  switch (c) {
    case '+': return {x + y.re, y.im};
    case '-': return {x - y.re, -y.im};
    case '*': return {x * y.re, x * y.im};
    default: {
      Cx r;
      real_cmpl_div(&x, &y.re, &y.im, &r.re, &r.im);
      return r;
    }
  }
}
Cx combineRealRight(char c, Cx x, double y) {
  switch (c) {
    case '+': return {x.re + y, x.im};
    case '-': return {x.re - y, x.im};
    case '*': return {x.re * y, x.im * y};
    default: return {x.re / y, x.im / y};
  }
}

double realOp(char c, double x, double y) {
  switch (c) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    default: return x / y;
  }
}

int opCode(char c) { return c == '+' ? OPR_SUM : c == '-' ? OPR_SUB : c == '*' ? OPR_DMU : OPR_DDV; }

// f(k, len, r) writes element k of the result r, whose imaginary block starts at len.
template <class F>
Value* arraysElementwise(Value* a, Value* r, F f) {
  const size_t n = a->len;
  for (size_t k = 0; k < n; ++k) f(k, n, r);
  return r;
}

// A new complex array of x's dimensions whose element k is f(k, &re, &im).
template <class F>
Value* complexArray(Value* x, F f) {
  Value* r = dupCMDM(x);
  const size_t n = x->len;
  for (size_t k = 0; k < n; ++k) f(k, &r->rdata[k], &r->rdata[n + k]);
  return r;
}

double imagAt(const Value* x, size_t k) { return isComplexArray(x) ? x->rdata[x->len + k] : 0.0; }

bool allWhole(const double* v, size_t n) {
  for (size_t k = 0; k < n; ++k)
    if (std::floor(v[k]) != v[k]) return false;
  return true;
}

// A NaN base stays NaN whatever the exponent (pow would make NaN^0 one).
double realPow(double b, double e) { return std::isnan(b) ? b : std::pow(b, e); }

bool noneNegative(const double* v, size_t n) {
  for (size_t k = 0; k < n; ++k)
    if (v[k] < 0) return false;
  return true;
}

Value* pmRMDM_RMDM(char c, Value* a, Value* b, PcNode* node) {
  if (!sameDims(a, b)) error_size_nomatch(node, a, b, opCode(c));
  Value* r = dupRMDM(a);
  for (size_t k = 0; k < a->len; ++k) r->rdata[k] = realOp(c, a->rdata[k], b->rdata[k]);
  return r;
}

Value* pmRMDM_CMDM(char c, Value* a, Value* b, PcNode* node) {
  if (!sameDims(a, b)) error_size_nomatch(node, a, b, opCode(c));
  Value* r = dupCMDM(a);
  return arraysElementwise(a, r, [&](size_t k, size_t n, Value* out) {
    Cx z = combineRealLeft(c, a->rdata[k], {b->rdata[k], b->rdata[n + k]});
    out->rdata[k] = z.re;
    out->rdata[n + k] = z.im;
  });
}

Value* pmCMDM_RMDM(char c, Value* a, Value* b, PcNode* node) {
  if (!sameDims(a, b)) error_size_nomatch(node, a, b, opCode(c));
  Value* r = dupCMDM(a);
  return arraysElementwise(a, r, [&](size_t k, size_t n, Value* out) {
    Cx z = combineRealRight(c, {a->rdata[k], a->rdata[n + k]}, b->rdata[k]);
    out->rdata[k] = z.re;
    out->rdata[n + k] = z.im;
  });
}

Value* pmCMDM_CMDM(char c, Value* a, Value* b, PcNode* node) {
  if (!sameDims(a, b)) error_size_nomatch(node, a, b, opCode(c));
  Value* r = dupCMDM(b);
  return arraysElementwise(a, r, [&](size_t k, size_t n, Value* out) {
    Cx z = combine(c, {a->rdata[k], a->rdata[n + k]}, {b->rdata[k], b->rdata[n + k]});
    out->rdata[k] = z.re;
    out->rdata[n + k] = z.im;
  });
}

}  // namespace

namespace arith {

Value* sumMD_RS(Value* x, Value* s, PcNode*) {
  const double v = s->rdata[0];
  return mapArray(x, [v](double e) { return e + v; }, [](double e) { return e; });
}

Value* mpyMD_RS(Value* x, Value* s, PcNode*) {
  const double v = s->rdata[0];
  auto times = [v](double e) { return e * v; };
  return mapArray(x, times, times);
}

Value* mpyMD_IS(Value* x, Value* n, PcNode* node) {
  Value* s = newRealScalarMat(static_cast<double>(intData(n)[0]));
  Value* r = mpyMD_RS(x, s, node);
  releaseMat(s);
  return r;
}

Value* negMD(Value* x, PcNode*) {
  auto neg = [](double e) { return -e; };
  return mapArray(x, neg, neg);
}

// A number of one element beside an array acts as a real scalar; more elements are undefined.
Value* sumNUM1_MD(Value* a, Value* b, PcNode* node) {
  if (a->len != 1) error_undef_opr2(node, a, b, OPR_SUM);
  OneReal s(a);
  return sumMD_RS(b, s.m, node);
}
Value* mpyNUM1_MD(Value* a, Value* b, PcNode* node) {
  if (a->len != 1) error_undef_opr2(node, a, b, OPR_MPY);
  OneReal s(a);
  return mpyMD_RS(b, s.m, node);
}
Value* sumMD_NUM1(Value* a, Value* b, PcNode* node) {
  if (b->len != 1) error_undef_opr2(node, a, b, OPR_SUM);
  OneReal s(b);
  return sumMD_RS(a, s.m, node);
}
Value* mpyMD_NUM1(Value* a, Value* b, PcNode* node) {
  if (b->len != 1) error_undef_opr2(node, a, b, OPR_MPY);
  OneReal s(b);
  return mpyMD_RS(a, s.m, node);
}

Value* sumCS_MD(Value* a, Value* b, PcNode*) { return complexScalarWithArray('+', a, b); }
Value* subCS_MD(Value* a, Value* b, PcNode*) { return complexScalarWithArray('-', a, b); }
Value* sumMD_CS(Value* a, Value* b, PcNode*) { return complexScalarWithArray('+', b, a); }

// The array minus the scalar is the scalar minus the array, negated.
Value* subMD_CS(Value* a, Value* b, PcNode* node) {
  Value* d = complexScalarWithArray('-', b, a);
  Value* r = getMatNeg(d, node);
  releaseMat(d);
  return r;
}

Value* mpyCSany_MD(Value* a, Value* b, PcNode* node) {
  return isComplexArray(b) ? mpyCS_CMDM(a, b, node) : mpyCS_RMDM(a, b, node);
}
Value* mpyMD_CS(Value* a, Value* b, PcNode* node) { return mpyCSany_MD(b, a, node); }

namespace {
// Two arrays element by element (op one of + - * /), real or complex on either side.
Value* elementwiseMD_MD(char op, Value* a, Value* b, PcNode* node) {
  if (isComplexArray(a)) return isComplexArray(b) ? pmCMDM_CMDM(op, a, b, node) : pmCMDM_RMDM(op, a, b, node);
  return isComplexArray(b) ? pmRMDM_CMDM(op, a, b, node) : pmRMDM_RMDM(op, a, b, node);
}
}  // namespace

Value* sumMD_MD(Value* a, Value* b, PcNode* node) { return elementwiseMD_MD('+', a, b, node); }
Value* subMD_MD(Value* a, Value* b, PcNode* node) { return elementwiseMD_MD('-', a, b, node); }

// ---- quotients, powers and remainders ----

Value* ddvMD_MD(Value* a, Value* b, PcNode* node) { return elementwiseMD_MD('/', a, b, node); }
Value* dmuMD_MD(Value* a, Value* b, PcNode* node) { return elementwiseMD_MD('*', a, b, node); }

// Divided directly rather than multiplied by a rounded reciprocal: the same shape, and every
// element the correctly rounded quotient.
Value* dvdMD_RS(Value* x, Value* s, PcNode*) {
  const double v = s->rdata[0];
  auto by = [v](double e) { return e / v; };
  return mapArray(x, by, by);
}

Value* dvdRS_MD(Value* s, Value* x, PcNode*) {
  const double b = s->rdata[0];
  if (!isComplexArray(x)) return mapArray(x, [b](double e) { return b / e; }, [](double e) { return e; });
  return complexArray(x, [&](size_t k, double* re, double* im) { cmpl_div(b, 0.0, x->rdata[k], imagAt(x, k), re, im); });
}

Value* dvdMD_CS(Value* x, Value* c, PcNode*) {
  const double ar = compParts(c)->re->rdata[0], ai = compParts(c)->im->rdata[0];
  return complexArray(x, [&](size_t k, double* re, double* im) { cmpl_div(x->rdata[k], imagAt(x, k), ar, ai, re, im); });
}

Value* modMD_RS(Value* x, Value* s, PcNode*) {
  const double v = s->rdata[0];
  auto rem = [v](double e) { return std::fmod(e, v); };
  return mapArray(x, rem, rem);
}

// A real array to a real power has no complex case: a negative element to a fractional power
// is NaN.
Value* dpwMD_RS(Value* x, Value* s, PcNode*) {
  double e = s->rdata[0];
  if (!isComplexArray(x)) {
    Value* r = dupRMDM(x);
    vecPow(x->rdata, e, r->rdata, x->len);
    return r;
  }
  return complexArray(x, [&](size_t k, double* re, double* im) { cmpl_real_pow(&x->rdata[k], &x->rdata[x->len + k], &e, re, im); });
}

// s .^ X is real where s >= 0 or every exponent is whole, else complex throughout.
Value* dpwRS_MD(Value* s, Value* x, PcNode*) {
  double b = s->rdata[0];
  if (isComplexArray(x))
    return complexArray(x, [&](size_t k, double* re, double* im) { real_cmpl_pow(&b, &x->rdata[k], &x->rdata[x->len + k], re, im); });
  if (b >= 0 || allWhole(x->rdata, x->len))
    return mapArray(x, [b](double v) { return std::pow(b, v); }, [](double v) { return v; });
  return complexArray(x, [&](size_t k, double* re, double* im) { real_real_pow(&b, &x->rdata[k], re, im); });
}

Value* dpwMD_CS(Value* x, Value* c, PcNode*) {
  double ur = compParts(c)->re->rdata[0], ui = compParts(c)->im->rdata[0];
  return complexArray(x, [&](size_t k, double* re, double* im) {
    double xr = x->rdata[k], xi = imagAt(x, k);
    if (isComplexArray(x)) cmpl_cmpl_pow(&xr, &xi, &ur, &ui, re, im);
    else real_cmpl_pow(&xr, &ur, &ui, re, im);
  });
}

// Two arrays of the same dimensions; real when both are and every base is >= 0 or every
// exponent whole. A NaN base stays NaN in its place.
Value* dpwMD_MD(Value* x, Value* y, PcNode* node) {
  if (!sameDims(x, y)) error_undef_opr2(node, x, y, OPR_DPW);
  const size_t n = x->len;
  if (!isComplexArray(x) && !isComplexArray(y)) {
    if (noneNegative(x->rdata, n) || allWhole(y->rdata, n)) {
      Value* r = dupRMDM(x);
      for (size_t k = 0; k < n; ++k) r->rdata[k] = realPow(x->rdata[k], y->rdata[k]);
      return r;
    }
    return complexArray(x, [&](size_t k, double* re, double* im) {
      if (std::isnan(x->rdata[k])) *re = *im = x->rdata[k];
      else real_real_pow(&x->rdata[k], &y->rdata[k], re, im);
    });
  }
  return complexArray(x, [&](size_t k, double* re, double* im) {
    double xr = x->rdata[k], xi = imagAt(x, k), yr = y->rdata[k], yi = imagAt(y, k);
    if (isComplexArray(x) && isComplexArray(y)) cmpl_cmpl_pow(&xr, &xi, &yr, &yi, re, im);
    else if (isComplexArray(x)) cmpl_real_pow(&xr, &xi, &yr, re, im);
    else real_cmpl_pow(&xr, &yr, &yi, re, im);
  });
}

}  // namespace arith
