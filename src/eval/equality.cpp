// Value equality: the equality table over pairs of storage classes and are_equal.
#include "eval/equality.h"
#include <array>
#include <cstring>
#include "platform/imath.h"
#include "values/bigint.h"
#include "values/convert.h"
#include "values/element.h"
#include "values/hash.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// Kinds whose elements read as doubles through the element table: the numeric classes and
// the structured real kinds of the last class.
bool readable(const Matrix* m) { return m->l2type < N_ENTRY_FUN; }

// Row-major element k of a readable value; integers and bytes are exact as doubles, so
// comparing them this way agrees with comparing them as int32.
struct Elems {
  Matrix* m;
  EntryFun entry;
  explicit Elems(Matrix* v) : m(v), entry(mat_entry_fun[v->l2type]) {}
  double at(uint32_t k) const { return m->len == 1 ? entry(m, 0) : entry(m, k); }
};

// Every element of the readable value equals x.
int allEqual(Matrix* m, double x) {
  Elems e(m);
  for (uint32_t k = 0; k < m->len; ++k)
    if (e.at(k) != x) return 0;
  return 1;
}

// The comparison of two readable values: a single element is paired with every element of
// the other side; otherwise the shapes must agree and the pairs are compared in order.
int readableEqual(Matrix* a, Matrix* b) {
  if (a->len == 1 && b->len == 1) return Elems(a).at(0) == Elems(b).at(0);
  if (a->len == 1) return allEqual(b, Elems(a).at(0));
  if (b->len == 1) return allEqual(a, Elems(b).at(0));
  if (a->nrows != b->nrows || a->ncols != b->ncols) return 0;
  Elems ea(a), eb(b);
  for (uint32_t k = 0; k < a->len; ++k)
    if (ea.at(k) != eb.at(k)) return 0;
  return 1;
}

// Runs a kernel on a converted copy and lets the copy go.
template <class F>
int withCopy(Matrix* copy, F kernel) {
  int r = kernel(copy);
  releaseMat(copy);
  return r;
}

int cell(Matrix* a, Matrix* b) { return equfun[a->l1type * 5 + b->l1type](a, b); }

BigInt* bigAt(Matrix* m, uint32_t k) { return static_cast<BigInt**>(m->xdata)[k]; }

// Big integers: one element against many, many against one, or the same shape pairwise.
int bigIntEqual(Matrix* a, Matrix* b) {
  if (a->len == 1 && b->len == 1) return mp_int_compare(bigAt(a, 0), bigAt(b, 0)) == 0;
  if (a->len == 1 || b->len == 1) {
    Matrix* one = a->len == 1 ? a : b;
    Matrix* many = a->len == 1 ? b : a;
    for (uint32_t k = 0; k < many->len; ++k)
      if (mp_int_compare(bigAt(many, k), bigAt(one, 0)) != 0) return 0;
    return 1;
  }
  if (a->nrows != b->nrows || a->ncols != b->ncols) return 0;
  for (uint32_t k = 0; k < a->len; ++k)
    if (mp_int_compare(bigAt(a, k), bigAt(b, k)) != 0) return 0;
  return 1;
}

// The real and imaginary parts of a complex value, read as doubles.
const double* rePart(Matrix* m) { return compParts(m)->re->rdata; }
const double* imPart(Matrix* m) { return compParts(m)->im->rdata; }

bool imaginaryAllZero(Matrix* m) {
  const double* im = imPart(m);
  for (uint32_t k = 0; k < m->len; ++k)
    if (im[k] != 0.0) return false;
  return true;
}

// A complex value against one real number: every imaginary part 0, every real part x.
int complexEqualsReal(Matrix* c, double x) {
  const double* re = rePart(c);
  for (uint32_t k = 0; k < c->len; ++k)
    if (re[k] != x) return 0;
  return imaginaryAllZero(c);
}

// Every element of the complex value a equals the complex scalar (re, im).
int complexAllEqual(Matrix* a, double re, double im) {
  const double* ar = rePart(a);
  const double* ai = imPart(a);
  for (uint32_t k = 0; k < a->len; ++k)
    if (ar[k] != re || ai[k] != im) return 0;
  return 1;
}

signed char charCode(Matrix* s) { return static_cast<signed char>(strData(s)[0]); }

// An L1_PF value against a real scalar (isInt false) or an integer scalar.
int pfScalar(Matrix* x, Matrix* s, bool isInt) {
  double v = isInt ? intData(s)[0] : s->rdata[0];
  if (readable(x)) return x->len == 1 ? Elems(x).at(0) == v : allEqual(x, v);
  switch (x->l2type) {
    case L2_BIGINT:
      if (isInt) return withCopy(convToBigInt(s), [&](Matrix* c) { return equPF_PF(x, c); });
      return withCopy(convToDb(x), [&](Matrix* c) { return cell(c, s); });
    case L2_COMPLEX_SCALAR:
    case L2_COMPLEX_MATRIX: return complexEqualsReal(x, v);
    case L2_STRING: return !isInt && x->len == 1 && charCode(x) == v;
    default: return 0;  // multiprecision values wait for the multiprecision comparisons
  }
}

// An L1_PF value against a real matrix or an integer matrix.
int pfMatrix(Matrix* x, Matrix* m) {
  if (readable(x)) {
    if (x->len == 1) return allEqual(m, Elems(x).at(0));
    if (x->nrows != m->nrows || x->ncols != m->ncols) return 0;
    return readableEqual(x, m);
  }
  switch (x->l2type) {
    case L2_BIGINT:
      if (m->l1type == L1_IM)
        return withCopy(convToBigInt(m), [&](Matrix* c) { return equPF_PF(x, c); });
      return withCopy(convToDb(x), [&](Matrix* c) { return cell(c, m); });
    case L2_COMPLEX_SCALAR: return imPart(x)[0] == 0.0 && allEqual(m, rePart(x)[0]);
    case L2_COMPLEX_MATRIX: {
      if (x->nrows != m->nrows || x->ncols != m->ncols || !imaginaryAllZero(x)) return 0;
      Elems e(m);
      const double* re = rePart(x);
      for (uint32_t k = 0; k < x->len; ++k)
        if (re[k] != e.at(k)) return 0;
      return 1;
    }
    default: return 0;
  }
}

bool sameShape(const Matrix* a, const Matrix* b) {
  return a->nrows == b->nrows && a->ncols == b->ncols;
}

bool isByteKind(const Matrix* m) {
  return m->l2type == L2_BYTE_MATRIX || m->l2type == L2_BINARY_MATRIX;
}

bool isListKind(const Matrix* m) { return m->l2type == L2_LIST || m->l2type == L2_VLIST; }

// Last rule of the PF pairs: two readable values compare as numbers; nothing else is equal.
int genericPF(Matrix* a, Matrix* b) { return readable(a) && readable(b) ? readableEqual(a, b) : 0; }

int complexScalarPF(Matrix* a, Matrix* b) {
  double re = rePart(a)[0], im = imPart(a)[0];
  if (b->l2type == L2_COMPLEX_SCALAR) return re == rePart(b)[0] && im == imPart(b)[0];
  if (b->l2type == L2_COMPLEX_MATRIX) return complexAllEqual(b, re, im);
  if (readable(b)) return im == 0.0 && (b->len == 1 ? Elems(b).at(0) == re : allEqual(b, re));
  return 0;
}

int complexMatrixPF(Matrix* a, Matrix* b) {
  if (b->l2type == L2_COMPLEX_MATRIX) {
    if (!sameShape(a, b)) return 0;
    const double *ar = rePart(a), *ai = imPart(a), *br = rePart(b), *bi = imPart(b);
    for (uint32_t k = 0; k < a->len; ++k)
      if (ar[k] != br[k] || ai[k] != bi[k]) return 0;
    return 1;
  }
  if (b->l2type == L2_COMPLEX_SCALAR) return complexAllEqual(a, rePart(b)[0], imPart(b)[0]);
  if (readable(b) && (b->len == 1 || sameShape(a, b)) && imaginaryAllZero(a))
    return pfMatrix(b, compParts(a)->re);
  return 0;
}

int listPF(Matrix* a, Matrix* b) {
  if (!isListKind(b) || a->len != b->len) return 0;
  for (uint32_t k = 0; k < a->len; ++k)
    if (!are_equal(listData(a)[k], listData(b)[k])) return 0;
  return 1;
}

int intervalPF(Matrix* a, Matrix* b) {
  if (b->l2type != L2_INTERVAL || a->nrows != b->nrows) return 0;
  for (uint32_t k = 0; k < a->len; ++k)
    if (a->rdata[k] != b->rdata[k]) return 0;
  return 1;
}

int bigIntPF(Matrix* a, Matrix* b) {
  if (b->l2type == L2_BIGINT) return bigIntEqual(a, b);
  if (b->l2type == L2_MPF) return 0;  // waits for the multiprecision comparisons
  return withCopy(convToDb(a), [&](Matrix* c) { return cell(c, b); });
}

int bytePF(Matrix* a, Matrix* b) {
  if (!sameShape(a, b)) return genericPF(a, b);
  if (isByteKind(b)) return memcmp(a->xdata, b->xdata, a->len) == 0;
  if (b->l2type == L2_STRING) return a->len == 1 && b->len == 1 && byteData(a)[0] == charCode(b);
  return 0;
}

int stringPF(Matrix* a, Matrix* b) {
  if (b->l2type == L2_STRING) return strcmp(strData(a), strData(b)) == 0;
  if (b->l2type == L2_BYTE_MATRIX) return a->len == 1 && b->len == 1 && charCode(a) == byteData(b)[0];
  return 0;
}

int localAddrVar(Matrix* a, Matrix* b) {
  return b->l2type == L2_LOCAL_ADDR &&
         static_cast<LocalAddr*>(a->xdata)->var == static_cast<LocalAddr*>(b->xdata)->var;
}

int rangePF(Matrix* a, Matrix* b) {
  if (b->l2type == L2_RANGE && sameShape(a, b))
    return a->rdata[0] == b->rdata[0] && a->rdata[1] == b->rdata[1];
  return genericPF(a, b);
}

int mpfPF(Matrix*, Matrix*) { return 0; }  // waits for the multiprecision comparisons

int functionPF(Matrix* a, Matrix* b) { return b->l2type == a->l2type && b->xdata == a->xdata; }

int pointerPF(Matrix* a, Matrix* b) { return b->l2type == L2_POINTER && b->xdata == a->xdata; }

int finiteSetPF(Matrix* a, Matrix* b) {
  return b->l2type == L2_FINITE_SET && set_equal(xsetOf(a), xsetOf(b));
}

int nullPF(Matrix*, Matrix* b) { return b->l2type == L2_NULL; }

using PFKernel = int (*)(Matrix*, Matrix*);

// equPF_PF by the kind of its left operand; kinds not named fall to the numeric rule.
constexpr auto kEquPFByKind = [] {
  std::array<PFKernel, 256> t{};
  t.fill(genericPF);
  t[L2_RANGE] = rangePF;
  t[L2_BYTE_MATRIX] = bytePF;
  t[L2_BINARY_MATRIX] = bytePF;
  t[L2_BIGINT] = bigIntPF;
  t[L2_MPF] = mpfPF;
  t[L2_COMPLEX_SCALAR] = complexScalarPF;
  t[L2_COMPLEX_MATRIX] = complexMatrixPF;
  t[L2_LIST] = listPF;
  t[L2_VLIST] = listPF;
  t[L2_UFUNC] = functionPF;
  t[L2_BFUNC] = functionPF;
  t[L2_STRING] = stringPF;
  t[L2_INTERVAL] = intervalPF;
  t[L2_POINTER] = pointerPF;
  t[L2_FINITE_SET] = finiteSetPF;
  t[L2_NULL] = nullPF;
  t[L2_LOCAL_ADDR] = localAddrVar;
  return t;
}();

}  // namespace

int equRS_RS(Matrix* a, Matrix* b) {
  double x = a->rdata[0], y = b->rdata[0];
  return x == y || (x != x && y != y);
}
int equRS_RM(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equRS_IS(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equRS_IM(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equRS_PF(Matrix* a, Matrix* b) { return equPF_RS(b, a); }
int equRM_RS(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equRM_RM(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equRM_IS(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equRM_IM(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equRM_PF(Matrix* a, Matrix* b) { return equPF_RM(b, a); }
int equIS_RS(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equIS_RM(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equIS_IS(Matrix* a, Matrix* b) { return intData(a)[0] == intData(b)[0]; }
int equIS_IM(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equIS_PF(Matrix* a, Matrix* b) { return equPF_IS(b, a); }
int equIM_RS(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equIM_RM(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equIM_IS(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equIM_IM(Matrix* a, Matrix* b) { return readableEqual(a, b); }
int equIM_PF(Matrix* a, Matrix* b) { return equPF_IM(b, a); }
int equPF_RS(Matrix* a, Matrix* b) { return pfScalar(a, b, false); }
int equPF_IS(Matrix* a, Matrix* b) { return pfScalar(a, b, true); }
int equPF_RM(Matrix* a, Matrix* b) { return pfMatrix(a, b); }
int equPF_IM(Matrix* a, Matrix* b) { return pfMatrix(a, b); }

int equPF_PF(Matrix* a, Matrix* b) { return kEquPFByKind[a->l2type](a, b); }

const EquKernel equfun[25] = {
    equRS_RS, equRS_RM, equRS_IS, equRS_IM, equRS_PF,  //
    equRM_RS, equRM_RM, equRM_IS, equRM_IM, equRM_PF,  //
    equIS_RS, equIS_RM, equIS_IS, equIS_IM, equIS_PF,  //
    equIM_RS, equIM_RM, equIM_IS, equIM_IM, equIM_PF,  //
    equPF_RS, equPF_RM, equPF_IS, equPF_IM, equPF_PF,
};

int are_equal(Matrix* a, Matrix* b) { return a == b || cell(a, b) != 0; }
