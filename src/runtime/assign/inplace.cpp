// Kernels of the in-place compound assignments, folded by operator and by operand layout.
#include "runtime/assign/inplace.h"
#include <cmath>
#include <cstring>
#include <type_traits>
#include "runtime/arith/class_tables.h"
#include "runtime/assign/growth.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/variables.h"
#include "kernels/elements/complex_fn.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/payload.h"

namespace {

// ---- the four operators: element arithmetic and the operator that builds a new value ----

struct Add {
  static constexpr bool kScalesBoth = false;  // a real number moves only a complex real part
  static constexpr bool kIsDiv = false;
  static double real(double a, double b) { return a + b; }
  static int32_t integer(int32_t a, int32_t b) { return wrapAdd(a, b); }
  static Value* opr(Value* a, Value* b, PcNode* n) { return sumfun[oprCell(a, b)](a, b, n); }
};

struct Sub {
  static constexpr bool kScalesBoth = false;
  static constexpr bool kIsDiv = false;
  static double real(double a, double b) { return a - b; }
  static int32_t integer(int32_t a, int32_t b) { return wrapSub(a, b); }
  static Value* opr(Value* a, Value* b, PcNode* n) { return subfun[oprCell(a, b)](a, b, n); }
};

struct Mul {
  static constexpr bool kScalesBoth = true;
  static constexpr bool kIsDiv = false;
  static double real(double a, double b) { return a * b; }
  static int32_t integer(int32_t a, int32_t b) { return wrapMul(a, b); }
  static Value* opr(Value* a, Value* b, PcNode* n) { return mpyfun[oprCell(a, b)](a, b, n); }
};

struct Div {
  static constexpr bool kScalesBoth = true;
  static constexpr bool kIsDiv = true;
  static double real(double a, double b) { return a / b; }
  // The divisor is never 0 here.
  static int32_t integer(int32_t a, int32_t b) { return wrapDiv(a, b); }
  // A real scalar divides as a 1 x 1 real matrix.
  static Value* opr(Value* a, Value* b, PcNode* n) {
    int row = a->l1type == L1_RS ? int(L1_RM) : int(a->l1type);
    return dvdfun[row * 5 + b->l1type](a, b, n);
  }
};

// ---- element loops; the right operand's number is read once, before the loop ----

template <class Op>
void withScalar(double* p, uint32_t n, double x) {
  for (uint32_t k = 0; k < n; ++k) p[k] = Op::real(p[k], x);
}

template <class Op>
void withScalar(int32_t* p, uint32_t n, int32_t x) {
  for (uint32_t k = 0; k < n; ++k) p[k] = Op::integer(p[k], x);
}

template <class Op, class T>
void withElems(double* p, const T* q, uint32_t n) {
  for (uint32_t k = 0; k < n; ++k) p[k] = Op::real(p[k], static_cast<double>(q[k]));
}

template <class Op>
void withElems(int32_t* p, const int32_t* q, uint32_t n) {
  for (uint32_t k = 0; k < n; ++k) p[k] = Op::integer(p[k], q[k]);
}

inline double* reOf(Value* m) { return compParts(m)->re->rdata; }
inline double* imOf(Value* m) { return compParts(m)->im->rdata; }

inline bool sameShape(const Value* a, const Value* b) {
  return a->nrows == b->nrows && a->ncols == b->ncols;
}

[[noreturn]] void shapeError(Value* l, Value* r, PcNode* node) {
  error_undef_opr2(node, l, r, node ? static_cast<int>(node->opcode) : OPR_SUM);
}

// ---- delegating: the operator builds the result, which takes the variable's place ----

// The operator may hand back its right operand. A linked one (a loop counter, which its loop
// changes in place) is copied, so that the variable never shares it.
Value* storeResult(Variable* var, Value* result, Value* right) {
  if (result == right && right->status >= MAT_LINK && result != var->value)
    result = cloneKeepingKind(result);
  return updateVariable(var, result);
}

// An interrupt during a library routine of the operator stops the statement before the store.
template <class Op>
Value* delegating(Value* l, Value* r, Variable* var, PcNode* node) {
  Value* result = Op::opr(l, r, node);
  stopIfInterruptedInLibrary();
  return storeResult(var, result, r);
}

// ---- real and integer left operands ----

template <class Op>
Value* realByRealScalar(Value* l, Value* r, Variable*, PcNode*) {
  withScalar<Op>(l->rdata, l->len, r->rdata[0]);
  return l;
}

template <class Op>
Value* realByIntScalar(Value* l, Value* r, Variable*, PcNode*) {
  withScalar<Op>(l->rdata, l->len, static_cast<double>(intData(r)[0]));
  return l;
}

template <class Op>
Value* realByReal(Value* l, Value* r, Variable*, PcNode* node) {
  if (!sameShape(l, r)) shapeError(l, r, node);
  withElems<Op>(l->rdata, r->rdata, l->len);
  return l;
}

template <class Op>
Value* realByInt(Value* l, Value* r, Variable*, PcNode* node) {
  if (!sameShape(l, r)) shapeError(l, r, node);
  withElems<Op>(l->rdata, intData(r), l->len);
  return l;
}

// A real scalar plus a matrix takes the matrix's shape: the right operand itself when it is a
// temporary, else a copy; it is stored first and then every element gets the old scalar.
Value* addScalarToMatrix(Value* l, Value* r, Variable* var, PcNode*) {
  double s = l->rdata[0];
  Value* result = r->status == MAT_TEMP ? r : cloneMatrix(r);
  updateVariable(var, result);
  withScalar<Add>(result->rdata, result->len, s);
  return result;
}

// An integer value takes a real number truncated toward zero (outside the 32-bit range, and
// NaN, give -2147483648) and stays an integer.
template <class Op>
Value* intByScalar(Value* l, int32_t n, PcNode* node) {
  if constexpr (Op::kIsDiv) {
    if (n == 0) error_divide_by_zero(node);
  }
  withScalar<Op>(intData(l), l->len, n);
  return l;
}

template <class Op>
Value* intByRealScalar(Value* l, Value* r, Variable*, PcNode* node) {
  return intByScalar<Op>(l, dbl_to_int32(r->rdata[0]), node);
}

template <class Op>
Value* intByIntScalar(Value* l, Value* r, Variable*, PcNode* node) {
  return intByScalar<Op>(l, intData(r)[0], node);
}

// Two integer matrices of one shape add in place. An integer scalar with a matrix goes to
// the operator, which spreads the scalar, as a real scalar with a matrix does.
template <class Op>
Value* intByInt(Value* l, Value* r, Variable* var, PcNode* node) {
  if (!sameShape(l, r)) {
    if (l->len == 1) return delegating<Op>(l, r, var, node);
    shapeError(l, r, node);
  }
  withElems<Op>(intData(l), intData(r), l->len);
  return l;
}

// ---- left operands of the last class: complex values, real arrays and strings ----

// A real or integer scalar right operand.
template <class Op>
Value* pfByScalar(Value* l, Value* r, Variable* var, PcNode* node) {
  double x = r->l1type == L1_RS ? r->rdata[0] : static_cast<double>(intData(r)[0]);
  if (isComplex(l)) {
    withScalar<Op>(reOf(l), l->len, x);
    if constexpr (Op::kScalesBoth) withScalar<Op>(imOf(l), l->len, x);
    return l;
  }
  if (l->l2type == L2_RMDM) {
    withScalar<Op>(l->rdata, l->len, x);
    return l;
  }
  return delegating<Op>(l, r, var, node);
}

// A real or integer matrix added to the real part of a complex matrix of its shape.
template <class Op>
Value* pfByElems(Value* l, Value* r, Variable* var, PcNode* node) {
  if (l->l2type != L2_COMPLEX_MATRIX) return delegating<Op>(l, r, var, node);
  if (!sameShape(l, r)) shapeError(l, r, node);
  if (r->l1type == L1_RM) withElems<Op>(reOf(l), r->rdata, l->len);
  else withElems<Op>(reOf(l), intData(r), l->len);
  return l;
}

// The left string lengthened by the right one's characters, in place when its buffer has
// room. The right string may be the left one itself, which a new record replaces: its
// characters are then read from the start of the lengthened string.
Value* appendString(Value* l, Value* r, Variable* var) {
  uint64_t a = l->len, b = r->len, n = a + b;
  if (n >= UINT32_MAX) allocFailed(n + 1);
  bool self = r == l;
  Value* s = txmAddLen(&var->value, l, static_cast<uint32_t>(n));
  std::memmove(strData(s) + a, self ? strData(s) : strData(r), b);
  s->ncols = static_cast<uint32_t>(n + 1);
  return s;
}

template <class Op>
Value* pfByPf(Value* l, Value* r, Variable* var, PcNode* node) {
  if constexpr (std::is_same_v<Op, Add>) {
    if (l->l2type == L2_STRING && r->l2type == L2_STRING) return appendString(l, r, var);
  }
  bool complexPair =
      (l->l2type == L2_COMPLEX_SCALAR && r->l2type == L2_COMPLEX_SCALAR) ||
      (l->l2type == L2_COMPLEX_MATRIX && r->l2type == L2_COMPLEX_MATRIX && sameShape(l, r));
  if (complexPair) {
    withElems<Op>(reOf(l), reOf(r), l->len);
    withElems<Op>(imOf(l), imOf(r), l->len);
    return l;
  }
  if (l->l2type == L2_RMDM && r->l2type == L2_RMDM && sameDims(l, r)) {
    withElems<Op>(l->rdata, r->rdata, l->len);
    return l;
  }
  return delegating<Op>(l, r, var, node);
}

// Every element of a complex value times the complex scalar c + di.
Value* mulByComplexScalar(Value* l, Value* r, Variable* var, PcNode* node) {
  if (r->l2type != L2_COMPLEX_SCALAR || !isComplex(l)) return delegating<Mul>(l, r, var, node);
  double c = reOf(r)[0], d = imOf(r)[0];
  double *re = reOf(l), *im = imOf(l);
  for (uint32_t k = 0; k < l->len; ++k) {
    double a = re[k], b = im[k];
    re[k] = c * a - d * b;
    im[k] = d * a + c * b;
  }
  return l;
}

Value* divByComplexScalar(Value* l, Value* r, Variable* var, PcNode* node) {
  if (r->l2type != L2_COMPLEX_SCALAR || !isComplex(l)) return delegating<Div>(l, r, var, node);
  double c = reOf(r)[0], d = imOf(r)[0];
  double *re = reOf(l), *im = imOf(l);
  for (uint32_t k = 0; k < l->len; ++k) cmpl_div(re[k], im[k], c, d, &re[k], &im[k]);
  return l;
}

}  // namespace

// Rows: left class RS, RM, IS, IM, PF; columns: the right class in the same order. The
// integer-scalar row repeats the integer-matrix row, and in the quotient table the real-scalar
// row repeats the real-matrix row.
CLASS_PAIR_TABLE(InplaceFun, addfun,
    realByRealScalar<Add>, addScalarToMatrix, realByIntScalar<Add>, delegating<Add>, delegating<Add>,
    realByRealScalar<Add>, realByReal<Add>, realByIntScalar<Add>, realByInt<Add>, delegating<Add>,
    intByRealScalar<Add>, delegating<Add>, intByIntScalar<Add>, intByInt<Add>, delegating<Add>,
    intByRealScalar<Add>, delegating<Add>, intByIntScalar<Add>, intByInt<Add>, delegating<Add>,
    pfByScalar<Add>, pfByElems<Add>, pfByScalar<Add>, pfByElems<Add>, pfByPf<Add>);

CLASS_PAIR_TABLE(InplaceFun, dedfun,
    realByRealScalar<Sub>, delegating<Sub>, realByIntScalar<Sub>, delegating<Sub>, delegating<Sub>,
    realByRealScalar<Sub>, realByReal<Sub>, realByIntScalar<Sub>, realByInt<Sub>, delegating<Sub>,
    intByRealScalar<Sub>, delegating<Sub>, intByIntScalar<Sub>, intByInt<Sub>, delegating<Sub>,
    intByRealScalar<Sub>, delegating<Sub>, intByIntScalar<Sub>, intByInt<Sub>, delegating<Sub>,
    pfByScalar<Sub>, pfByElems<Sub>, pfByScalar<Sub>, pfByElems<Sub>, pfByPf<Sub>);

// Products and quotients by matrices change shape: they go to the operators.
CLASS_PAIR_TABLE(InplaceFun, mulfun,
    realByRealScalar<Mul>, delegating<Mul>, realByIntScalar<Mul>, delegating<Mul>, delegating<Mul>,
    realByRealScalar<Mul>, delegating<Mul>, realByIntScalar<Mul>, delegating<Mul>, delegating<Mul>,
    intByRealScalar<Mul>, delegating<Mul>, intByIntScalar<Mul>, delegating<Mul>, delegating<Mul>,
    intByRealScalar<Mul>, delegating<Mul>, intByIntScalar<Mul>, delegating<Mul>, delegating<Mul>,
    pfByScalar<Mul>, delegating<Mul>, pfByScalar<Mul>, delegating<Mul>, mulByComplexScalar);

CLASS_PAIR_TABLE(InplaceFun, divfun,
    realByRealScalar<Div>, delegating<Div>, realByIntScalar<Div>, delegating<Div>, delegating<Div>,
    realByRealScalar<Div>, delegating<Div>, realByIntScalar<Div>, delegating<Div>, delegating<Div>,
    intByRealScalar<Div>, delegating<Div>, intByIntScalar<Div>, delegating<Div>, delegating<Div>,
    intByRealScalar<Div>, delegating<Div>, intByIntScalar<Div>, delegating<Div>, delegating<Div>,
    pfByScalar<Div>, delegating<Div>, pfByScalar<Div>, delegating<Div>, divByComplexScalar);
