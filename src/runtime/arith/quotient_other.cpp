// The cells of /, \, ./, .*, ^, .^ and % for the kinds past the numbers: objects' operator
// members, intervals, finite sets, lists, multidimensional arrays and complex remainders.
#include "runtime/arith/quotient_other.h"
#include <cmath>
#include "runtime/arith/other_kernels.h"
#include "runtime/arith/quotient_common.h"
#include "frontend/start_tables.h"
#include "runtime/arith/structured_ops.h"
#include "values/construct.h"
#include "values/hash.h"

using namespace arith;

namespace {

using Kernel = Matrix* (*)(Matrix*, Matrix*, PcNode*);

// Operand groups of the rules below.
enum Group : uint8_t {
  G_ANY,
  G_OBJ,
  G_ITV,
  G_FSET,
  G_LIST,
  G_MD,
  G_CS,
  G_CX,        // a complex scalar or matrix
  G_RS,        // a real scalar
  G_SCALAR,    // a real or integer scalar
  G_RANGE,
  G_BYTES,     // a byte or binary matrix
  G_TRI_SYMM,  // an upper, lower or symmetric matrix
  G_SYMM,
  G_WHOLE_RS,  // a real or integer scalar holding a whole number >= 0
  G_NUMBER,    // a value of the four number classes
  G_REAL_DIV,  // a real scalar or matrix, or a last-class kind read as reals but no integer
};

bool inGroup(Group g, Matrix* m) {
  switch (g) {
    case G_ANY: return true;
    case G_OBJ: return m->l2type == L2_OBJECT;
    case G_ITV: return m->l2type == L2_INTERVAL;
    case G_FSET: return m->l2type == L2_FINITE_SET;
    case G_LIST: return m->l2type == L2_LIST || m->l2type == L2_VLIST;
    case G_MD: return m->l2type == L2_RMDM || m->l2type == L2_CMDM;
    case G_CS: return m->l2type == L2_COMPLEX_SCALAR;
    case G_CX: return isComplexKind(m);
    case G_RS: return m->l2type == L2_REAL_SCALAR;
    case G_SCALAR: return m->l1type == L1_RS || m->l1type == L1_IS;
    case G_RANGE: return m->l2type == L2_RANGE;
    case G_BYTES: return m->l2type == L2_BYTE_MATRIX || m->l2type == L2_BINARY_MATRIX;
    case G_TRI_SYMM: return isTriSymm(m);
    case G_SYMM: return m->l2type == L2_SYMM;
    case G_WHOLE_RS: {
      const double e = m->l2type == L2_REAL_SCALAR ? m->rdata[0]
                       : m->l2type == L2_INT_SCALAR ? intData(m)[0]
                                                    : -1.0;
      return e >= 0 && std::floor(e) == e;
    }
    case G_NUMBER: return m->l1type != L1_PF;
    case G_REAL_DIV:
      if (m->l1type == L1_RS || m->l1type == L1_RM) return true;
      return m->l1type == L1_PF && readsAsReals(m) && !isIntegerKind(m);
  }
  return false;
}

// The member of the object's class, called with the other operand; undefined without it.
template <int StartTables::*Field, int Code>
Matrix* objectMember(Matrix* obj, Matrix* x, PcNode* node) {
  Matrix* r = arithHooks.callObjOperator ? arithHooks.callObjOperator(obj, startTables().*Field, x, node) : nullptr;
  if (!r) error_undef_opr2(node, obj, x, Code);
  return r;
}

// A \ B with the divisor A an object: its "_backdivide" gets B. Called (B, A).
Matrix* backdivideObject(Matrix* b, Matrix* obj, PcNode* node) {
  Matrix* r = arithHooks.callObjOperator ? arithHooks.callObjOperator(obj, startTables().FIELD_INDEX__BSL, b, node) : nullptr;
  if (!r) error_undef_opr2(node, b, obj, OPR_BSL);
  return r;
}

// S \ T of two finite sets, called (T, S): the members of S that are not members of T.
Matrix* setDifference(Matrix* t, Matrix* s, PcNode*) { return newSetMat(makeSetDiff(xsetOf(s), xsetOf(t))); }

Matrix* powInterval(Matrix* x, Matrix* e, PcNode*) {
  return powITV(x, e->l2type == L2_REAL_SCALAR ? e->rdata[0] : intData(e)[0]);
}

Matrix* dpwRSorIS_MD(Matrix* s, Matrix* x, PcNode* node) {
  RealView v(s);
  return dpwRS_MD(v.get(), x, node);
}

// Lists with each other: a new value list of the item pairs through the operator's entry.
template <Matrix* (*Entry)(Matrix*, Matrix*, PcNode*), int Code>
Matrix* listPairs(Matrix* a, Matrix* b, PcNode* node) {
  if (a->len != b->len) error_size_nomatch(node, a, b, Code);
  Matrix* list = newVListMat(a->len);
  for (uint32_t i = 0; i < a->len; ++i) {
    listData(list)[i] = linkMat(Entry(listData(a)[i], listData(b)[i], node));
    list->len = i + 1;
  }
  return list;
}

// A range by a finite non-zero number stays a range; other divisors go element by element,
// where start + k step would mix infinities into NaN.
Matrix* dvdRNG_S(Matrix* r, Matrix* s, PcNode*) {
  const double d = s->l1type == L1_RS ? s->rdata[0] : intData(s)[0];
  if (d == 0 || !std::isfinite(d)) return nullptr;
  return newRngMat(r->nrows, r->ncols, r->rdata[0] / d, r->rdata[1] / d);
}

Matrix* dvdTRI_S(Matrix* x, Matrix* s, PcNode*) {
  return structuredByScalar(x, s->l1type == L1_RS ? s->rdata[0] : intData(s)[0]);
}

// Ranges pair element by element only when they have one length, as the rows they stand for.
template <int Code>
Matrix* unequalRanges(Matrix* a, Matrix* b, PcNode* node) {
  if (a->len != b->len) error_size_nomatch(node, a, b, Code);
  return nullptr;
}

// Byte matrices pair element by element only in one shape (or with one element).
Matrix* unequalByteShapes(Matrix* a, Matrix* b, PcNode* node) {
  if (a->len != 1 && b->len != 1 && (a->nrows != b->nrows || a->ncols != b->ncols))
    error_undef_opr2(node, a, b, OPR_DDV);
  return nullptr;
}

Matrix* refuseAsSizes(Matrix* a, Matrix* b, PcNode* node) { error_size_nomatch(node, a, b, OPR_DVD); }

// A complex value reduced part by part by a real divisor: one element spreads over the
// other side, two matrices need one shape.
Matrix* complexRemainder(Matrix* x, Matrix* y, PcNode* node) {
  RealView d(y);
  const Matrix* dv = d.get();
  const CompParts* p = compParts(x);
  const double* xr = p->re->rdata;
  const double* xi = p->im->rdata;
  const bool oneX = x->len == 1, oneY = dv->len == 1;
  if (!oneX && !oneY && (x->nrows != y->nrows || x->ncols != y->ncols)) {
    if (y->l1type == L1_PF) error_size_nomatch(node, x, y, OPR_MOD);
    error_undef_opr2(node, x, y, OPR_MOD);
  }
  const Matrix* shape = oneX ? y : x;
  const uint32_t n = oneX ? dv->len : x->len;
  Matrix* r = allocCompMat(n, shape->nrows, shape->ncols);
  double* re = compParts(r)->re->rdata;
  double* im = compParts(r)->im->rdata;
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t i = oneX ? 0 : k;
    const double m = dv->rdata[oneY ? 0 : k];
    re[k] = std::fmod(xr[i], m);
    im[k] = std::fmod(xi[i], m);
  }
  return r;
}

struct QuotientRule {
  int code;
  Group left, right;
  Kernel kernel;
};

// First match wins. For \ the left group is the dividend B (the right operand of the
// operator) and the right group the divisor A, as the cells take them.
constexpr QuotientRule kQuotientOtherRules[] = {
    {OPR_DVD, G_OBJ, G_ANY, objectMember<&StartTables::FIELD_INDEX__DVD, OPR_DVD>},
    {OPR_DDV, G_OBJ, G_ANY, objectMember<&StartTables::FIELD_INDEX__DDV, OPR_DDV>},
    {OPR_DMU, G_OBJ, G_ANY, objectMember<&StartTables::FIELD_INDEX__DMU, OPR_DMU>},
    {OPR_POW, G_OBJ, G_ANY, objectMember<&StartTables::FIELD_INDEX__POW, OPR_POW>},
    {OPR_BSL, G_ANY, G_OBJ, backdivideObject},

    {OPR_DVD, G_ITV, G_ITV, dvdITV_ITV},
    {OPR_DVD, G_ITV, G_RS, dvdITV_RS},
    {OPR_DVD, G_RS, G_ITV, dvdRS_ITV},
    {OPR_POW, G_ITV, G_WHOLE_RS, powInterval},

    {OPR_BSL, G_FSET, G_FSET, setDifference},

    {OPR_DVD, G_RANGE, G_SCALAR, dvdRNG_S},
    {OPR_DDV, G_RANGE, G_RANGE, unequalRanges<OPR_DDV>},
    {OPR_DDV, G_BYTES, G_BYTES, unequalByteShapes},
    {OPR_DVD, G_TRI_SYMM, G_SCALAR, dvdTRI_S},
    {OPR_DDV, G_SYMM, G_SYMM, ddvSYMM_SYMM},
    {OPR_DMU, G_RANGE, G_RANGE, unequalRanges<OPR_DMU>},

    {OPR_DVD, G_LIST, G_NUMBER, dvdLS_XX},
    {OPR_DVD, G_NUMBER, G_LIST, dvdXX_LS},
    {OPR_DDV, G_LIST, G_LIST, listPairs<getMatSlash, OPR_DDV>},
    {OPR_DMU, G_LIST, G_LIST, listPairs<getMatProduct, OPR_DMU>},

    {OPR_DVD, G_MD, G_RS, dvdMD_RS},
    {OPR_DVD, G_RS, G_MD, dvdRS_MD},
    {OPR_DVD, G_MD, G_CS, dvdMD_CS},
    {OPR_DDV, G_MD, G_MD, ddvMD_MD},
    {OPR_DMU, G_MD, G_MD, dmuMD_MD},
    {OPR_DPW, G_MD, G_RS, dpwMD_RS},
    {OPR_DPW, G_MD, G_CS, dpwMD_CS},
    {OPR_DPW, G_MD, G_MD, dpwMD_MD},
    {OPR_MOD, G_MD, G_RS, modMD_RS},

    {OPR_MOD, G_CX, G_REAL_DIV, complexRemainder},
};

}  // namespace

Matrix* quotientOtherKinds(int code, Matrix* left, Matrix* right, PcNode* node) {
  if (code == OPR_DPW && (left->l1type == L1_RS || left->l1type == L1_IS) &&
      (right->l2type == L2_RMDM || right->l2type == L2_CMDM))
    return dpwRSorIS_MD(left, right, node);
  // A rule's kernel may decline (null) and leave the pair to the numeric kernels.
  for (const QuotientRule& r : kQuotientOtherRules)
    if (r.code == code && inGroup(r.left, left) && inGroup(r.right, right)) return r.kernel(left, right, node);
  // Right division of two values of the last class words every pair without a rule as
  // shapes that do not fit.
  if (code == OPR_DVD && left->l1type == L1_PF && right->l1type == L1_PF && !isComplexKind(left) &&
      !isComplexKind(right) && (!readsAsReals(left) || !readsAsReals(right)) && left->l2type != L2_MPF &&
      right->l2type != L2_MPF)
    return refuseAsSizes(left, right, node);
  return nullptr;
}
