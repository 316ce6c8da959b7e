// Operators on multidimensional arrays: with a scalar, a complex scalar, or an array of the
// same dimensions element by element.
//
// A complex array holds its len real parts, then its len imaginary parts; a real scalar acts
// on the real block alone for sums and on both blocks for products.
#include <cstring>
#include "arith/elementwise.h"
#include "arith/other_kernels.h"
#include "values/payload.h"
#include "values/vector.h"

using namespace arith;

namespace {

bool sameDims(const Matrix* a, const Matrix* b) {
  const Vector* da = static_cast<const Vector*>(a->xdata);
  const Vector* db = static_cast<const Vector*>(b->xdata);
  return a->len == b->len && da->count == db->count &&
         memcmp(da->slots, db->slots, da->count * sizeof(void*)) == 0;
}

bool isComplexArray(const Matrix* m) { return m->l2type == L2_CMDM; }

// A new array like x: every element of the real block through f; the imaginary block, if
// any, through g.
template <class F, class G>
Matrix* mapArray(Matrix* x, F f, G g) {
  Matrix* r = isComplexArray(x) ? dupCMDM(x) : dupRMDM(x);
  const size_t n = x->len;
  for (size_t k = 0; k < n; ++k) r->rdata[k] = f(x->rdata[k]);
  if (isComplexArray(x))
    for (size_t k = n; k < 2 * n; ++k) r->rdata[k] = g(x->rdata[k]);
  return r;
}

// One element read as a real scalar, released with the helper.
struct OneReal {
  Matrix* m;
  explicit OneReal(Matrix* v) : m(convToDb(v)) {}
  ~OneReal() { releaseMat(m); }
  OneReal(const OneReal&) = delete;
  OneReal& operator=(const OneReal&) = delete;
};

// Complex scalar s with array a: real parts re(s) op a(k), imaginary parts im(s) op ai(k),
// where a real array's imaginary parts are absent (im(s) alone for +, im(s) for -).
Matrix* complexScalarWithArray(char c, Matrix* s, Matrix* a) {
  const double sr = compParts(s)->re->rdata[0], si = compParts(s)->im->rdata[0];
  Matrix* r = dupCMDM(a);
  const size_t n = a->len;
  const bool cx = isComplexArray(a);
  for (size_t k = 0; k < n; ++k) {
    const double ar = a->rdata[k], ai = cx ? a->rdata[n + k] : 0.0;
    r->rdata[k] = c == '+' ? sr + ar : sr - ar;
    r->rdata[n + k] = !cx ? si : (c == '+' ? si + ai : si - ai);
  }
  return r;
}

// The element-wise quotient of complex numbers by the squared modulus of the divisor.
struct Cx {
  double re, im;
};
Cx combine(char c, Cx x, Cx y) {
  switch (c) {
    case '+': return {x.re + y.re, x.im + y.im};
    case '-': return {x.re - y.re, x.im - y.im};
    case '*': return {x.re * y.re - x.im * y.im, x.re * y.im + y.re * x.im};
    default: {
      const double d = y.re * y.re + y.im * y.im;
      return {(x.re * y.re + x.im * y.im) / d, (x.im * y.re - x.re * y.im) / d};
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
      const double d = y.re * y.re + y.im * y.im;
      return {x * y.re / d, -x * y.im / d};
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
Matrix* arraysElementwise(Matrix* a, Matrix* r, F f) {
  const size_t n = a->len;
  for (size_t k = 0; k < n; ++k) f(k, n, r);
  return r;
}

}  // namespace

Matrix* pmRMDM_RMDM(char c, Matrix* a, Matrix* b, PcNode* node) {
  if (!sameDims(a, b)) error_size_nomatch(node, a, b, opCode(c));
  Matrix* r = dupRMDM(a);
  for (size_t k = 0; k < a->len; ++k) r->rdata[k] = realOp(c, a->rdata[k], b->rdata[k]);
  return r;
}

Matrix* pmRMDM_CMDM(char c, Matrix* a, Matrix* b, PcNode* node) {
  if (!sameDims(a, b)) error_size_nomatch(node, a, b, opCode(c));
  Matrix* r = dupCMDM(a);
  return arraysElementwise(a, r, [&](size_t k, size_t n, Matrix* out) {
    Cx z = combineRealLeft(c, a->rdata[k], {b->rdata[k], b->rdata[n + k]});
    out->rdata[k] = z.re;
    out->rdata[n + k] = z.im;
  });
}

Matrix* pmCMDM_RMDM(char c, Matrix* a, Matrix* b, PcNode* node) {
  if (!sameDims(a, b)) error_size_nomatch(node, a, b, opCode(c));
  Matrix* r = dupCMDM(a);
  return arraysElementwise(a, r, [&](size_t k, size_t n, Matrix* out) {
    Cx z = combineRealRight(c, {a->rdata[k], a->rdata[n + k]}, b->rdata[k]);
    out->rdata[k] = z.re;
    out->rdata[n + k] = z.im;
  });
}

Matrix* pmCMDM_CMDM(char c, Matrix* a, Matrix* b, PcNode* node) {
  if (!sameDims(a, b)) error_size_nomatch(node, a, b, opCode(c));
  Matrix* r = dupCMDM(b);
  return arraysElementwise(a, r, [&](size_t k, size_t n, Matrix* out) {
    Cx z = combine(c, {a->rdata[k], a->rdata[n + k]}, {b->rdata[k], b->rdata[n + k]});
    out->rdata[k] = z.re;
    out->rdata[n + k] = z.im;
  });
}

namespace arith {

Matrix* sumMD_RS(Matrix* x, Matrix* s, PcNode*) {
  const double v = s->rdata[0];
  return mapArray(x, [v](double e) { return e + v; }, [](double e) { return e; });
}

Matrix* mpyMD_RS(Matrix* x, Matrix* s, PcNode*) {
  const double v = s->rdata[0];
  auto times = [v](double e) { return e * v; };
  return mapArray(x, times, times);
}

Matrix* mpyMD_IS(Matrix* x, Matrix* n, PcNode* node) {
  Matrix* s = newRealScalarMat(static_cast<double>(intData(n)[0]));
  Matrix* r = mpyMD_RS(x, s, node);
  releaseMat(s);
  return r;
}

Matrix* negMD(Matrix* x, PcNode*) {
  auto neg = [](double e) { return -e; };
  return mapArray(x, neg, neg);
}

// A number of one element beside an array acts as a real scalar; more elements are undefined.
Matrix* sumNUM1_MD(Matrix* a, Matrix* b, PcNode* node) {
  if (a->len != 1) error_undef_opr2(node, a, b, OPR_SUM);
  OneReal s(a);
  return sumMD_RS(b, s.m, node);
}
Matrix* mpyNUM1_MD(Matrix* a, Matrix* b, PcNode* node) {
  if (a->len != 1) error_undef_opr2(node, a, b, OPR_MPY);
  OneReal s(a);
  return mpyMD_RS(b, s.m, node);
}
Matrix* sumMD_NUM1(Matrix* a, Matrix* b, PcNode* node) {
  if (b->len != 1) error_undef_opr2(node, a, b, OPR_SUM);
  OneReal s(b);
  return sumMD_RS(a, s.m, node);
}
Matrix* mpyMD_NUM1(Matrix* a, Matrix* b, PcNode* node) {
  if (b->len != 1) error_undef_opr2(node, a, b, OPR_MPY);
  OneReal s(b);
  return mpyMD_RS(a, s.m, node);
}

Matrix* sumCS_MD(Matrix* a, Matrix* b, PcNode*) { return complexScalarWithArray('+', a, b); }
Matrix* subCS_MD(Matrix* a, Matrix* b, PcNode*) { return complexScalarWithArray('-', a, b); }
Matrix* sumMD_CS(Matrix* a, Matrix* b, PcNode*) { return complexScalarWithArray('+', b, a); }

// The array minus the scalar is the scalar minus the array, negated.
Matrix* subMD_CS(Matrix* a, Matrix* b, PcNode* node) {
  Matrix* d = complexScalarWithArray('-', b, a);
  Matrix* r = getMatNeg(d, node);
  releaseMat(d);
  return r;
}

Matrix* mpyCSany_MD(Matrix* a, Matrix* b, PcNode* node) {
  return isComplexArray(b) ? mpyCS_CMDM(a, b, node) : mpyCS_RMDM(a, b, node);
}
Matrix* mpyMD_CS(Matrix* a, Matrix* b, PcNode* node) { return mpyCSany_MD(b, a, node); }

Matrix* sumMD_MD(Matrix* a, Matrix* b, PcNode* node) {
  if (isComplexArray(a)) return isComplexArray(b) ? pmCMDM_CMDM('+', a, b, node) : pmCMDM_RMDM('+', a, b, node);
  return isComplexArray(b) ? pmRMDM_CMDM('+', a, b, node) : pmRMDM_RMDM('+', a, b, node);
}
Matrix* subMD_MD(Matrix* a, Matrix* b, PcNode* node) {
  if (isComplexArray(a)) return isComplexArray(b) ? pmCMDM_CMDM('-', a, b, node) : pmCMDM_RMDM('-', a, b, node);
  return isComplexArray(b) ? pmRMDM_CMDM('-', a, b, node) : pmRMDM_RMDM('-', a, b, node);
}

}  // namespace arith
