// Right division /, left division \ and the element-wise quotient ./ on the storage classes.
#include "runtime/arith/complex_div.h"
#include "kernels/elements/mp_kernels.h"
#include "runtime/arith/quotient_common.h"
#include "runtime/arith/quotient_cells.h"
#include "runtime/arith/quotient_kinds.h"
#include "kernels/linalg/compact_ops.h"
#include "kernels/linalg/dense_divide.h"
#include "kernels/elements/complex_fn.h"

using namespace arith;

namespace {

using Kernel = Value* (*)(Value*, Value*, PcNode*);

// Complex quotients by the role of each side: 0 real scalar, 1 real matrix, 2 complex scalar,
// 3 complex matrix. Two real sides never reach this table.
int complexRole(const Value* m) {
  if (m->l2type == L2_COMPLEX_SCALAR) return 2;
  if (m->l2type == L2_COMPLEX_MATRIX) return 3;
  return m->len == 1 ? 0 : 1;
}

// Rows: the dividend's role, columns: the divisor's. Matrix against matrix solves a system.
constexpr Kernel kRightComplex[4][4] = {
    {nullptr, nullptr, dvdRS_CS, dvdRS_CM},
    {nullptr, nullptr, dvdRM_CS, dvdRM_CM},
    {dvdCS_RS, dvdCS_RM, dvdCS_CS, dvdCS_CM},
    {dvdCM_RS, dvdCM_RM, dvdCM_CS, dvdCM_CM},
};
// Left division: a scalar on either side still divides element by element.
constexpr Kernel kLeftComplex[4][4] = {
    {nullptr, nullptr, dvdRS_CS, dvdRS_CM},
    {nullptr, nullptr, dvdRM_CS, bslRM_CM},
    {dvdCS_RS, dvdCS_RM, dvdCS_CS, dvdCS_CM},
    {dvdCM_RS, bslCM_RM, dvdCM_CS, bslCM_CM},
};

// A complex side with a real one (read as reals) or another complex one; null when a side
// is neither.
Value* complexQuotient(const Kernel (&table)[4][4], Value* b, Value* a, PcNode* node) {
  if (!isComplexKind(b) && !readsAsReals(b)) return nullptr;
  if (!isComplexKind(a) && !readsAsReals(a)) return nullptr;
  if (isComplexKind(b) && isComplexKind(a)) return table[complexRole(b)][complexRole(a)](b, a, node);
  if (isComplexKind(b)) {
    RealView ra(a);
    return table[complexRole(b)][complexRole(ra.get())](b, ra.get(), node);
  }
  RealView rb(b);
  return table[complexRole(rb.get())][complexRole(a)](rb.get(), a, node);
}

// Element by element: int32 quotients with a zero check when both sides are integer-valued
// (bytes by bytes stay bytes), IEEE quotients otherwise.
Value* elementQuotient(Value* b, Value* a, PcNode* node, int code, bool allowColRow = true) {
  if (isIntegerKind(b) && isIntegerKind(a)) {
    const bool bytes = !(b->l1type == L1_IS || b->l1type == L1_IM) && !(a->l1type == L1_IS || a->l1type == L1_IM);
    if (bytes)
      return combineValues<ByteResult>(b, a, IntQuotient{node}, ReadInt32{}, node, code, allowColRow);
    return combineValues<IntResult>(b, a, IntQuotient{node}, ReadInt32{}, node, code, allowColRow);
  }
  return combineValues<RealResult>(b, a, RealOp<'/'>{}, ReadReal{}, node, code, allowColRow);
}

// A system solved on real readings of both sides; a processed divisor uses its cache.
Value* solveReal(Value* b, Value* a, PcNode* node, Kernel dense, Kernel processed) {
  RealView rb(b), ra(a);
  Kernel k = a->l2type == L2_PROCESSED ? processed : dense;
  return rb.keep(k(rb.get(), ra.get(), node));
}

// Any pair with a value of the last class: complex cases by table, numeric kinds by
// elements when a side has one element, else by a solve.
Value* pfQuotient(Value* b, Value* a, PcNode* node, int code, const Kernel (&ctable)[4][4],
                   Kernel dense, Kernel processed) {
  if (isComplexKind(b) || isComplexKind(a)) {
    if (Value* r = complexQuotient(ctable, b, a, node)) return r;
    error_undef_opr2(node, b, a, code);
  }
  if (!readsAsReals(b) || !readsAsReals(a)) error_undef_opr2(node, b, a, code);
  if (b->len == 1 || a->len == 1) return elementQuotient(b, a, node, code);
  return solveReal(b, a, node, dense, processed);
}

// Two integer-class operands that are not both scalars must form a square system.
void requireSquareSystem(Value* b, Value* a, PcNode* node, int code, bool right) {
  const uint32_t shared = right ? b->ncols : b->nrows;
  if (a->nrows != a->ncols || a->nrows != shared) error_size_nomatch(node, b, a, code);
}

// The element op of complexElementwise for ./: a real divisor divides each part; a real
// dividend uses the real-by-complex quotient.
struct ComplexQuotientOp {
  void operator()(const ComplexSide& l, size_t kl, const ComplexSide& r, size_t kr, double* re, double* im) const {
    if (!r.im) {
      *re = l.re[kl] / r.re[kr];
      *im = l.imAt(kl) / r.re[kr];
    } else if (!l.im) {
      real_cmpl_div(&l.re[kl], &r.re[kr], &r.im[kr], re, im);
    } else {
      cmpl_div(l.re[kl], l.im[kl], r.re[kr], r.im[kr], re, im);
    }
  }
};

}  // namespace

// B / A.
template <L1Type L, L1Type R>
Value* dvdCell(Value* b, Value* a, PcNode* node) {
  if constexpr (L == L1_PF || R == L1_PF)
    if (Value* res = mpOperator(MpOp::Dvd, b, a, node)) return res;
  if constexpr (L == L1_PF || R == L1_PF) {
    if (Value* r = quotientOfKinds(OPR_DVD, b, a, node)) return r;
    if (Value* r = compactDvd(b, a, node)) return r;
    return pfQuotient(b, a, node, OPR_DVD, kRightComplex, solveRightDense, solveRightProcessed);
  } else if constexpr (L == L1_IS && R == L1_IS) {
    return newIntScalarMat(IntQuotient{node}(intData(b)[0], intData(a)[0]));
  } else if constexpr (L == L1_IS && R == L1_RM) {
    // An integer by a real matrix keeps the integer rule: a zero divisor is an error.
    const double n = static_cast<double>(intData(b)[0]);
    auto q = [node](double x, double y) {
      if (y == 0.0) error_divide_by_zero(node);
      return x / y;
    };
    return elementwise<RealResult>(b, Broadcast<double>{n}, a, RealElems{a->rdata}, q, node, OPR_DVD);
  } else if constexpr (isScalarClass(L) || isScalarClass(R)) {
    return elementQuotient(b, a, node, OPR_DVD);
  } else if constexpr (L == L1_RM && R == L1_RM) {
    return solveRightDense(b, a, node);
  } else {
    requireSquareSystem(b, a, node, OPR_DVD, true);
    return solveReal(b, a, node, solveRightDense, solveRightProcessed);
  }
}

// A \ B, called (B, A): a scalar on either side divides B by A element by element.
template <L1Type L, L1Type R>
Value* bslCell(Value* b, Value* a, PcNode* node) {
  if constexpr (L == L1_PF || R == L1_PF)
    if (Value* res = mpOperator(MpOp::Bsl, b, a, node)) return res;
  if constexpr (isScalarClass(L) || isScalarClass(R)) {
    return dvdCell<L, R>(b, a, node);
  } else if constexpr (L == L1_PF || R == L1_PF) {
    if (Value* r = quotientOfKinds(OPR_BSL, b, a, node)) return r;
    if (Value* r = compactBsl(b, a, node)) return r;
    return pfQuotient(b, a, node, OPR_BSL, kLeftComplex, solveLeftDense, solveLeftProcessed);
  } else if constexpr (L == L1_RM && R == L1_RM) {
    return solveLeftDense(b, a, node);
  } else {
    requireSquareSystem(b, a, node, OPR_BSL, false);
    return solveReal(b, a, node, solveLeftDense, solveLeftProcessed);
  }
}

// B ./ A: the scalar cells are those of /.
template <L1Type L, L1Type R>
Value* ddvCell(Value* b, Value* a, PcNode* node) {
  if constexpr (L == L1_PF || R == L1_PF)
    if (Value* res = mpOperator(MpOp::Ddv, b, a, node)) return res;
  if constexpr (isScalarClass(L) || isScalarClass(R)) {
    return dvdCell<L, R>(b, a, node);
  } else {
    if constexpr (L == L1_PF || R == L1_PF)
      if (Value* r = quotientOfKinds(OPR_DDV, b, a, node)) return r;
    if (isComplexKind(b) || isComplexKind(a)) {
      if (b->len == 1 || a->len == 1) {
        if (Value* r = complexQuotient(kRightComplex, b, a, node)) return r;
      } else {
        const auto shapes = isComplexKind(a) && isComplexKind(b) ? ComplexShapes::RulesNoColRow : ComplexShapes::Rules;
        if (Value* r = complexElementwise(b, a, node, OPR_DDV, ComplexQuotientOp{}, shapes)) return r;
      }
      error_undef_opr2(node, b, a, OPR_DDV);
    }
    if (!readsAsReals(b) || !readsAsReals(a)) error_undef_opr2(node, b, a, OPR_DDV);
    // A real matrix with an integer one takes the reduced shape test.
    const bool mixed = (L == L1_RM && R == L1_IM) || (L == L1_IM && R == L1_RM);
    return elementQuotient(b, a, node, OPR_DDV, !mixed);
  }
}

ARITH_INSTANTIATE_CELLS(dvdCell)
ARITH_INSTANTIATE_CELLS(bslCell)
ARITH_INSTANTIATE_CELLS(ddvCell)
