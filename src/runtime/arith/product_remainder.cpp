// The element-wise product .* and the remainder % on the storage classes.
#include "kernels/linalg/compact_ops.h"
#include <cmath>
#include "runtime/arith/class_tables.h"
#include "kernels/elements/mp_kernels.h"
#include "kernels/elements/real_remainder.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/quotient_common.h"
#include "runtime/arith/quotient_cells.h"
#include "runtime/arith/product_remainder_kinds.h"
#include "runtime/arith/structured_ops.h"

using namespace arith;

namespace {

bool anyIntegerClass(const Value* a, const Value* b) {
  auto intClass = [](const Value* m) { return m->l1type == L1_IS || m->l1type == L1_IM; };
  return intClass(a) || intClass(b);
}

// Remainders take the sign of the dividend: C's truncating % and fmod. A zero integer divisor
// is refused (its remainder is undefined), and INT_MIN % -1 is 0 rather than a trap.
struct IntRemainder {
  PcNode* node;
  int32_t operator()(int32_t a, int32_t b) const {
    if (b == 0) error_divide_by_zero(node);
    return b == -1 ? 0 : a % b;
  }
};
struct RealRemainder {
  double operator()(double a, double b) const { return realRemainder(a, b); }
};

}  // namespace

// a .* b: the scalar cells are those of *.
template <L1Type L, L1Type R>
Value* dmuCell(Value* a, Value* b, PcNode* node) {
  if constexpr (L == L1_PF || R == L1_PF)
    if (Value* res = mpOperator(MpOp::Dmu, a, b, node)) return res;
  if constexpr (isScalarClass(L) || isScalarClass(R)) {
    return getMatProduct(a, b, node);
  } else if constexpr (L == L1_IM && R == L1_IM) {
    return dot_sbm_IM_IM(a, b, node, '*');
  } else {
    if (a->len == 1 || b->len == 1) {
      if (isComplexKind(a) || isComplexKind(b) || (readsAsReals(a) && readsAsReals(b)))
        return getMatProduct(a, b, node);
    }
    if constexpr (L == L1_PF || R == L1_PF) {
      if (Value* r = productRemainderOfKinds(OPR_DMU, a, b, node)) return r;
      if (Value* r = structuredDmu(a, b, node)) return r;
    }
    // The band and sparse kernels pair equal shapes; a column or row spread over the other
    // side takes the real route below, as for the real twin.
    if (a->nrows == b->nrows && a->ncols == b->ncols)
      if (Value* r = compactDmu(a, b, node)) return r;
    if (isComplexKind(a) || isComplexKind(b)) {
      const auto shapes = isComplexKind(a) && isComplexKind(b) ? ComplexShapes::RulesNoColRow : ComplexShapes::Rules;
      if (Value* r = complexElementwise(a, b, node, OPR_DMU, ComplexProductOp{}, shapes)) return r;
    }
    if (!readsAsReals(a) || !readsAsReals(b)) error_undef_opr2(node, a, b, OPR_DMU);
    if (isIntegerKind(a) && isIntegerKind(b)) {
      if (!anyIntegerClass(a, b)) return dot_sbm_BY_BY(a, b, node, '*');
      return intCombine<'*'>(a, b, node, OPR_DMU);
    }
    const bool mixed = (L == L1_RM && R == L1_IM) || (L == L1_IM && R == L1_RM);
    return realCombine<'*'>(a, b, node, OPR_DMU, !mixed);
  }
}

// a % b: a scalar spreads over the other side, two matrices need equal shapes; integer
// kinds on both sides give integer (bytes with bytes byte) remainders, any real side reals.
template <L1Type L, L1Type R>
Value* modCell(Value* a, Value* b, PcNode* node) {
  if constexpr (L == L1_PF || R == L1_PF) {
    if (Value* res = mpOperator(MpOp::Mod, a, b, node)) return res;
    if (Value* r = productRemainderOfKinds(OPR_MOD, a, b, node)) return r;
  }
  if (!readsAsReals(a) || !readsAsReals(b)) error_undef_opr2(node, a, b, OPR_MOD);
  if (a->len != 1 && b->len != 1 && (a->nrows != b->nrows || a->ncols != b->ncols)) {
    // A range and a triangular, symmetric or factor-keeping matrix are refused as the plain
    // matrices they stand for are.
    if (!standsForMatrix(a) || !standsForMatrix(b)) error_undef_opr2(node, a, b, OPR_MOD);
    error_size_nomatch(node, a, b, OPR_MOD);
  }
  if constexpr (L == L1_IS && R == L1_IS) {
    return newIntScalarMat(IntRemainder{node}(intData(a)[0], intData(b)[0]));
  } else if constexpr (isScalarClass(L) && isScalarClass(R)) {
    return newRealScalarMat(realRemainder(classElems<L>(a)[0], classElems<R>(b)[0]));
  } else {
    if (isIntegerKind(a) && isIntegerKind(b)) {
      if (!anyIntegerClass(a, b))
        return combineValues<ByteResult>(a, b, IntRemainder{node}, ReadInt32{}, node, OPR_MOD);
      return combineValues<IntResult>(a, b, IntRemainder{node}, ReadInt32{}, node, OPR_MOD);
    }
    return combineValues<RealResult>(a, b, RealRemainder{}, ReadReal{}, node, OPR_MOD);
  }
}

ARITH_INSTANTIATE_CELLS(dmuCell)
ARITH_INSTANTIATE_CELLS(modCell)
