// Value equality: the equality table over pairs of storage classes and are_equal.
#include "values/equality.h"
#include <array>
#include <cstring>
#include "values/numcompare.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/payload.h"
#include "values/text_order.h"
#include "values/walk_depth.h"

namespace {

using numcmp::compareAll;
using numcmp::isNumeric;
using numcmp::Rel;

// Two numeric values of any storage, by the all-elements rule; other shapes are not equal.
int numericEqual(Value* a, Value* b) { return compareAll(Rel::EQ, a, b); }

int cell(Value* a, Value* b) { return equfun[oprCell(a, b)](a, b); }

// The real and imaginary parts of a complex value.
const double* rePart(Value* m) { return compParts(m)->re->rdata; }
const double* imPart(Value* m) { return compParts(m)->im->rdata; }

bool imaginaryAllZero(Value* m) {
  const double* im = imPart(m);
  for (uint32_t k = 0; k < m->len; ++k)
    if (im[k] != 0.0) return false;
  return true;
}

// A complex value against a number of another kind: every imaginary part 0 and the real
// parts equal to it by the numeric rule, whichever side the complex value stands on.
int complexNumeric(Value* c, Value* x) { return imaginaryAllZero(c) && numericEqual(compParts(c)->re, x); }

// Every element of the complex value a equals the complex scalar (re, im).
int complexAllEqual(Value* a, double re, double im) {
  const double* ar = rePart(a);
  const double* ai = imPart(a);
  for (uint32_t k = 0; k < a->len; ++k)
    if (ar[k] != re || ai[k] != im) return 0;
  return 1;
}

signed char charCode(Value* s) { return static_cast<signed char>(strData(s)[0]); }

// An L1_PF value against a real scalar (isInt false) or an integer scalar.
int pfScalar(Value* x, Value* s, bool isInt) {
  if (isNumeric(x)) return numericEqual(x, s);
  if (isComplex(x)) return complexNumeric(x, s);
  return x->l2type == L2_STRING && !isInt && x->len == 1 && charCode(x) == s->rdata[0];
}

// An L1_PF value against a real matrix or an integer matrix.
int pfMatrix(Value* x, Value* m) {
  if (isNumeric(x)) return numericEqual(x, m);
  if (isComplex(x)) return complexNumeric(x, m);
  return 0;
}

bool sameShape(const Value* a, const Value* b) {
  return a->nrows == b->nrows && a->ncols == b->ncols;
}

// Numbers of every kind meet by value, whichever side each stands on; nothing else is equal.
int genericPF(Value* a, Value* b) {
  if (isNumeric(a) && isNumeric(b)) return numericEqual(a, b);
  if (isNumeric(a) && isComplex(b)) return complexNumeric(b, a);
  return 0;
}

int complexScalarPF(Value* a, Value* b) {
  double re = rePart(a)[0], im = imPart(a)[0];
  if (b->l2type == L2_COMPLEX_SCALAR) return re == rePart(b)[0] && im == imPart(b)[0];
  if (b->l2type == L2_COMPLEX_MATRIX) return complexAllEqual(b, re, im);
  return isNumeric(b) && complexNumeric(a, b);
}

int complexMatrixPF(Value* a, Value* b) {
  if (b->l2type == L2_COMPLEX_MATRIX) {
    if (!sameShape(a, b)) return 0;
    const double *ar = rePart(a), *ai = imPart(a), *br = rePart(b), *bi = imPart(b);
    for (uint32_t k = 0; k < a->len; ++k)
      if (ar[k] != br[k] || ai[k] != bi[k]) return 0;
    return 1;
  }
  if (b->l2type == L2_COMPLEX_SCALAR) return complexAllEqual(a, rePart(b)[0], imPart(b)[0]);
  return isNumeric(b) && complexNumeric(a, b);
}

int listPF(Value* a, Value* b) {
  if (!isList(b) || a->len != b->len) return 0;
  WalkDepthGuard inside;
  for (uint32_t k = 0; k < a->len; ++k)
    if (!are_equal(listData(a)[k], listData(b)[k])) return 0;
  return 1;
}

int intervalPF(Value* a, Value* b) {
  if (b->l2type != L2_INTERVAL || a->nrows != b->nrows) return 0;
  for (uint32_t k = 0; k < a->len; ++k)
    if (a->rdata[k] != b->rdata[k]) return 0;
  return 1;
}

// Bytes of the same shape compare as stored; a lone byte equals a lone character of its
// code; against other numbers they compare by value like any number.
int bytePF(Value* a, Value* b) {
  if (sameShape(a, b) && isByteKind(b)) return memcmp(a->xdata, b->xdata, a->len) == 0;
  if (b->l2type == L2_STRING) return a->len == 1 && b->len == 1 && byteData(a)[0] == charCode(b);
  return genericPF(a, b);
}

int stringPF(Value* a, Value* b) {
  if (b->l2type == L2_STRING) return textOrderSign(strData(a), strData(b)) == 0;
  if (b->l2type == L2_BYTE_MATRIX) return a->len == 1 && b->len == 1 && charCode(a) == byteData(b)[0];
  return 0;
}

int localAddrVar(Value* a, Value* b) {
  return b->l2type == L2_LOCAL_ADDR &&
         static_cast<LocalAddr*>(a->xdata)->var == static_cast<LocalAddr*>(b->xdata)->var;
}

int rangePF(Value* a, Value* b) {
  if (b->l2type == L2_RANGE && sameShape(a, b))
    return a->rdata[0] == b->rdata[0] && a->rdata[1] == b->rdata[1];
  return genericPF(a, b);
}

int functionPF(Value* a, Value* b) { return b->l2type == a->l2type && b->xdata == a->xdata; }

int pointerPF(Value* a, Value* b) { return b->l2type == L2_POINTER && b->xdata == a->xdata; }

// Members are found by equality, so a set of sets nested deep compares by recursion: it is
// held to the walks' limits, as a list is.
int finiteSetPF(Value* a, Value* b) {
  if (b->l2type != L2_FINITE_SET) return 0;
  WalkDepthGuard inside;
  return set_equal(xsetOf(a), xsetOf(b));
}

int nullPF(Value*, Value* b) { return b->l2type == L2_NULL; }

using PFKernel = int (*)(Value*, Value*);

// equPF_PF by the kind of its left operand; kinds not named fall to the numeric rule.
constexpr auto kEquPFByKind = kindTableOr<PFKernel>(genericPF, {
    {L2_RANGE, rangePF},
    {L2_BYTE_MATRIX, bytePF},
    {L2_BINARY_MATRIX, bytePF},
    {L2_COMPLEX_SCALAR, complexScalarPF},
    {L2_COMPLEX_MATRIX, complexMatrixPF},
    {L2_LIST, listPF},
    {L2_VLIST, listPF},
    {L2_UFUNC, functionPF},
    {L2_BFUNC, functionPF},
    {L2_STRING, stringPF},
    {L2_INTERVAL, intervalPF},
    {L2_POINTER, pointerPF},
    {L2_FINITE_SET, finiteSetPF},
    {L2_NULL, nullPF},
    {L2_LOCAL_ADDR, localAddrVar},
});

int equRM_RM(Value* a, Value* b) { return numericEqual(a, b); }
int equPF_RS(Value* a, Value* b) { return pfScalar(a, b, false); }
int equPF_IS(Value* a, Value* b) { return pfScalar(a, b, true); }
int equPF_RM(Value* a, Value* b) { return pfMatrix(a, b); }
int equPF_IM(Value* a, Value* b) { return pfMatrix(a, b); }
int equRS_RS(Value* a, Value* b) { return realValuesEqual(a->rdata[0], b->rdata[0]); }
int equRS_RM(Value* a, Value* b) { return numericEqual(a, b); }
int equRS_IS(Value* a, Value* b) { return numericEqual(a, b); }
int equRS_IM(Value* a, Value* b) { return numericEqual(a, b); }
int equRS_PF(Value* a, Value* b) { return equPF_RS(b, a); }
int equRM_RS(Value* a, Value* b) { return numericEqual(a, b); }
int equRM_IS(Value* a, Value* b) { return numericEqual(a, b); }
int equRM_IM(Value* a, Value* b) { return numericEqual(a, b); }
int equRM_PF(Value* a, Value* b) { return equPF_RM(b, a); }
int equIS_RS(Value* a, Value* b) { return numericEqual(a, b); }
int equIS_RM(Value* a, Value* b) { return numericEqual(a, b); }
int equIS_IS(Value* a, Value* b) { return intData(a)[0] == intData(b)[0]; }
int equIS_IM(Value* a, Value* b) { return numericEqual(a, b); }
int equIS_PF(Value* a, Value* b) { return equPF_IS(b, a); }
int equIM_RS(Value* a, Value* b) { return numericEqual(a, b); }
int equIM_RM(Value* a, Value* b) { return numericEqual(a, b); }
int equIM_IS(Value* a, Value* b) { return numericEqual(a, b); }
int equIM_IM(Value* a, Value* b) { return numericEqual(a, b); }
int equIM_PF(Value* a, Value* b) { return equPF_IM(b, a); }

int equPF_PF(Value* a, Value* b) { return kEquPFByKind[a->l2type](a, b); }

}  // namespace

constexpr EquKernel equfun[25] = {
    equRS_RS, equRS_RM, equRS_IS, equRS_IM, equRS_PF,  //
    equRM_RS, equRM_RM, equRM_IS, equRM_IM, equRM_PF,  //
    equIS_RS, equIS_RM, equIS_IS, equIS_IM, equIS_PF,  //
    equIM_RS, equIM_RM, equIM_IS, equIM_IM, equIM_PF,  //
    equPF_RS, equPF_RM, equPF_IS, equPF_IM, equPF_PF,
};
#ifndef VELMO_CHECKED_BLOCKS  // as for the operator tables
static_assert(everyCellFilled(equfun), "the equality table fills each of its cells");
#endif

int are_equal(Value* a, Value* b) { return a == b || cell(a, b) != 0; }
