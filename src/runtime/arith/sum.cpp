// + on the numeric storage classes, the real conversion sums, the range sums and the
// element-wise range, integer and byte kernels that +, -, .* and ./ share.
#include "runtime/arith/elementwise.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/class_cell_macros.h"
#include "runtime/arith/kind_grid.h"

using namespace arith;

// The cells of two numbers fold into one element-wise kernel; a value of the last class on
// either side takes its kernel from the grid of kind groups.
template <L1Type L, L1Type R>
Value* sumCell(Value* a, Value* b, PcNode* node) {
  if constexpr (L == L1_PF || R == L1_PF) return sumOfKinds(a, b, node);
  else return numericCell<'+', L, R>(a, b, node);
}

ARITH_INSTANTIATE_CELLS(sumCell)

// The numeric operand is read in place as reals rather than copied: the sums are the same.
Value* sumXXX_RM(Value* x, Value* m, PcNode* n) { return realCombine<'+'>(x, m, n, OPR_SUM); }
Value* sumRM_XXX(Value* m, Value* x, PcNode* n) { return realCombine<'+'>(m, x, n, OPR_SUM); }

// ---- ranges ----

Value* sumRS_RNG(Value* s, Value* r, PcNode*) {
  return newRngMat(r->nrows, r->ncols, r->rdata[0] + s->rdata[0], r->rdata[1]);
}

Value* sumIS_RNG(Value* n, Value* r, PcNode*) {
  return newRngMat(r->nrows, r->ncols, r->rdata[0] + static_cast<double>(intData(n)[0]),
                   r->rdata[1]);
}

Value* sumRM_RNG(Value* m, Value* r, PcNode* node) {
  return realMatrixWithRange(m, r, node, OPR_SUM, PlusRange{});
}

Value* sumIM_RNG(Value* m, Value* r, PcNode* node) {
  return intMatrixWithRange(m, r, node, OPR_SUM, PlusRange{});
}

// Equal shapes, and a column with a row of one length, pair element k with element k, so the
// result is again evenly spaced; the other shape rules spread one range over the other.
Value* dot_sbm_RNG_RNG(Value* a, Value* b, PcNode* node, char c) {
  const int code = elementwiseCode(c);
  ShapePlan p = planShape(a, b);
  if (p.rule == Rule::None) error_size_nomatch(node, a, b, code);
  const double ls = a->rdata[0], lt = a->rdata[1], rs = b->rdata[0], rt = b->rdata[1];
  if (p.rule == Rule::Same || p.rule == Rule::ColRow) {
    return c == '+' ? newRngMat(a->nrows, a->ncols, ls + rs, lt + rt)
                    : newRngMat(a->nrows, a->ncols, ls - rs, lt - rt);
  }
  if (c == '+') return combineByPlan<RealResult>(p, rangeElems(a), rangeElems(b), RealOp<'+'>{});
  return combineByPlan<RealResult>(p, rangeElems(a), rangeElems(b), RealOp<'-'>{});
}

// ---- integers and bytes by operator character ----

Value* dot_sbm_IM_IM(Value* a, Value* b, PcNode* node, char c) {
  const IntElems l{intData(a)}, r{intData(b)};
  const int code = elementwiseCode(c);
  switch (c) {
    case '+': return elementwise<IntResult>(a, l, b, r, IntOp<'+'>{}, node, code);
    case '-': return elementwise<IntResult>(a, l, b, r, IntOp<'-'>{}, node, code);
    case '*': return elementwise<IntResult>(a, l, b, r, IntOp<'*'>{}, node, code);
    case '/': return elementwise<IntResult>(a, l, b, r, IntOp<'/'>{node}, node, code);
    default: error_undef_opr2(node, a, b, code);
  }
}

// Binary digits read as the bytes 0 and 1; the result is always a byte matrix.
Value* dot_sbm_BY_BY(Value* a, Value* b, PcNode* node, char c) {
  const ByteElems l{byteData(a)}, r{byteData(b)};
  const int code = elementwiseCode(c);
  switch (c) {
    case '+': return elementwise<ByteResult>(a, l, b, r, ByteOp<'+'>{}, node, code);
    case '-': return elementwise<ByteResult>(a, l, b, r, ByteOp<'-'>{}, node, code);
    case '*': return elementwise<ByteResult>(a, l, b, r, ByteOp<'*'>{}, node, code);
    default: error_undef_opr2(node, a, b, code);
  }
}
