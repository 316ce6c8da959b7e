// Element-wise kernels of + and -: the shape rules, integer wrap, byte arithmetic and ranges
// that stay ranges.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/class_tables.h"
#include "core/exits.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

// Calls the kernels directly, not through the operator tables, and compares their results with
// values written out by hand. The tests start with the shape rules for real matrices, go on to
// integer, byte and binary arithmetic, and end with ranges and structured kinds. Operands are
// short runs of whole numbers, so results can be compared exactly and a wrong pairing of elements
// shows in the numbers. Shapes are checked apart from the elements, since a row and a column can
// hold the same list.
class ArithElementwiseTest : public vt::ValuesTest {};

using namespace vt;

Value* seq(uint32_t r, uint32_t c, double first) {  // first, first + 1, ... row by row
  Value* m = allocRealMat(r * c, r, c);
  for (uint32_t k = 0; k < r * c; ++k) m->rdata[k] = first + k;
  return m;
}

Value* rangeMat(uint32_t r, uint32_t c, double start, double step) { return newRngMat(r, c, start, step); }

// Takes the shape apart from the contents: 3x1 and 1x3 results have the same elements in the same
// order and differ just here.
void expectShape(Value* m, uint32_t r, uint32_t c, const std::string& where) {
  EXPECT_EQ(m->nrows, r) << where;
  EXPECT_EQ(m->ncols, c) << where;
}

void expectSizeError(Value* (*f)(Value*, Value*, PcNode*), Value* a, Value* b, const std::string& where) {
  EXPECT_THROW(f(a, b, nullptr), CommandLoopJump) << where;
  // The text is matched as written, with two spaces after the colon; the divide-by-zero message
  // has one.
  EXPECT_TRUE(recentLinesContain("Error:  sizes don't match", 2)) << where;
}

}  // namespace

// Left op right over every shape rule: which element of each side meets which, and the shape
// of the result; the operand order never changes.
TEST_F(ArithElementwiseTest, RealMatricesFollowTheShapeRulesInTheirOrder) {
  using P = std::pair<double, double>;  // (left element, right element) of each result element
  // The first four numbers are the shapes of the left and right operand, then come the result's
  // shape and the pairs of elements that meet, in the result's row-by-row order.
  struct Case { uint32_t r1, c1, r2, c2; uint32_t r, c; std::vector<P> pairs; };
  // Left elements 1, 2, ...; right elements 10, 20, ...
  const Case cases[] = {
      {2, 2, 2, 2, 2, 2, {{1, 10}, {2, 20}, {3, 30}, {4, 40}}},                      // equal shapes
      {2, 1, 2, 3, 2, 3, {{1, 10}, {1, 20}, {1, 30}, {2, 40}, {2, 50}, {2, 60}}},    // left column
      {2, 3, 2, 1, 2, 3, {{1, 10}, {2, 10}, {3, 10}, {4, 20}, {5, 20}, {6, 20}}},    // right column
      {1, 3, 2, 3, 2, 3, {{1, 10}, {2, 20}, {3, 30}, {1, 40}, {2, 50}, {3, 60}}},    // left row
      {2, 3, 1, 3, 2, 3, {{1, 10}, {2, 20}, {3, 30}, {4, 10}, {5, 20}, {6, 30}}},    // right row
      {3, 1, 1, 3, 3, 1, {{1, 10}, {2, 20}, {3, 30}}},                               // column and row
      {1, 3, 3, 1, 1, 3, {{1, 10}, {2, 20}, {3, 30}}},                               // row and column
  };
  for (const Case& c : cases) {
    std::string where = std::to_string(c.r1) + "x" + std::to_string(c.c1) + " with " +
                        std::to_string(c.r2) + "x" + std::to_string(c.c2);
    Value* a = seq(c.r1, c.c1, 1);
    Value* b = seq(c.r2, c.c2, 1);
    // Scaling the right side by ten makes its elements differ from the left ones. With a 1x3 left
    // row over a 2x3 matrix, the fourth result must be 1 - 40 = -39, which shows that the row
    // started again.
    for (uint32_t k = 0; k < b->len; ++k) b->rdata[k] *= 10;
    std::vector<double> diffs, sums;
    for (const P& p : c.pairs) {
      diffs.push_back(p.first - p.second);
      sums.push_back(p.first + p.second);
    }
    // The difference is what reveals swapped operands, as a sum is the same either way. Both
    // kernels get the same a and b, so the first must leave them unchanged.
    Value* d = subRM_RM(a, b, nullptr);
    expectShape(d, c.r, c.c, where);
    EXPECT_EQ(doubles(d), diffs) << where;
    Value* s = sumRM_RM(a, b, nullptr);
    expectShape(s, c.r, c.c, where);
    EXPECT_EQ(doubles(s), sums) << where;
  }
  // A column meets a row only when their lengths agree, so 3x1 with 1x2 is refused. So is 2x3 with
  // 3x2, although both have six elements.
  for (auto [r1, c1, r2, c2] : {std::tuple{2, 3, 3, 2}, {2, 3, 2, 2}, {3, 1, 1, 2}, {2, 2, 3, 3}}) {
    std::string where = std::to_string(r1) + "x" + std::to_string(c1) + " with " + std::to_string(r2) + "x" + std::to_string(c2);
    expectSizeError(sumRM_RM, seq(r1, c1, 1), seq(r2, c2, 1), where);
    expectSizeError(subRM_RM, seq(r1, c1, 1), seq(r2, c2, 1), where);
  }
}

TEST_F(ArithElementwiseTest, RealWithIntegerMatricesRefuseAColumnAgainstARow) {
  // Both have three elements, so a refusal here comes from the mixed element types and not from
  // the length. The same shapes as two real matrices are accepted below, giving 1 + 10, 2 + 11 and
  // 3 + 12 in order.
  Value* col = seq(3, 1, 1);
  Value* irow = intMat(1, 3, {10, 20, 30});
  expectSizeError(sumRM_IM, col, irow, "real column + integer row");
  expectSizeError(subIM_RM, irow, col, "integer row - real column");
  EXPECT_EQ(doubles(sumRM_RM(col, seq(1, 3, 10), nullptr)), (std::vector<double>{11, 13, 15}));

  Value* m = seq(2, 3, 1);
  Value* icol = intMat(2, 1, {10, 20});
  Value* s = sumRM_IM(m, icol, nullptr);
  EXPECT_EQ(s->l2type, L2_REAL_MATRIX);
  // The column spreads along the rows: 10 is added to 1, 2, 3 and 20 to 4, 5, 6.
  EXPECT_EQ(doubles(s), (std::vector<double>{11, 12, 13, 24, 25, 26}));
  EXPECT_EQ(doubles(subIM_RM(icol, m, nullptr)), (std::vector<double>{9, 8, 7, 16, 15, 14}));
}

// Results keep their low 32 bits and are not widened to reals. 65536 * 65536 is 2^32 and leaves 0;
// INT_MIN * -1 is 2^31, one past INT_MAX, and comes back as INT_MIN.
TEST_F(ArithElementwiseTest, IntegerArithmeticWrapsInThirtyTwoBits) {
  struct Case { Value* (*f)(Value*, Value*, PcNode*); int32_t a, b, want; };
  const Case cases[] = {
      {sumIS_IS, INT_MAX, 1, INT_MIN},   {subIS_IS, INT_MIN, 1, INT_MAX},
      {mpyIS_IS, 65536, 65536, 0},       {mpyIS_IS, INT_MIN, -1, INT_MIN},
      {sumIS_IS, -5, 3, -2},             {subIS_IS, 3, 5, -2},
  };
  for (const Case& c : cases) {
    Value* r = c.f(newIntScalarMat(c.a), newIntScalarMat(c.b), nullptr);
    EXPECT_EQ(r->l2type, L2_INT_SCALAR);
    EXPECT_EQ(intData(r)[0], c.want) << c.a << " " << c.b;
  }
  // The row of two repeats over three rows, so wrapping is tested together with spreading: INT_MAX
  // + 1 wraps to INT_MIN, then 1 + 10 = 11, 2 + 1 = 3 and so on.
  Value* m = intMat(3, 2, {INT_MAX, 1, 2, 3, 4, 5});
  Value* row = intMat(1, 2, {1, 10});
  Value* s = sumIM_IM(m, row, nullptr);
  EXPECT_EQ(s->l2type, L2_INT_MATRIX);
  EXPECT_EQ(ints(s), (std::vector<int32_t>{INT_MIN, 11, 3, 13, 5, 15}));
  EXPECT_EQ(ints(sumIS_IM(newIntScalarMat(1), m, nullptr))[0], INT_MIN);
  EXPECT_EQ(ints(subIM_IS(intMat(1, 2, {INT_MIN, 0}), newIntScalarMat(1), nullptr)),
            (std::vector<int32_t>{INT_MAX, -1}));
  // The matrix product wraps too: 65536 * 65536 + 1 * 5 is 2^32 + 5, of which 5 is left.
  EXPECT_EQ(ints(mpyIM_IM(intMat(1, 2, {65536, 1}), intMat(2, 1, {65536, 5}), nullptr)),
            (std::vector<int32_t>{5}));
}

TEST_F(ArithElementwiseTest, IntegerKernelDividesTowardZeroAndRefusesZeroDivisors) {
  // Rounding goes toward zero, so 7 / -2 and -7 / 2 both give -3, where rounding down would give
  // -4. INT_MIN / -1 does not fit in 32 bits and is expected to wrap to INT_MIN; a plain C++
  // division of these two is undefined.
  Value* q = dot_sbm_IM_IM(intMat(1, 4, {7, -7, INT_MIN, 9}), intMat(1, 4, {-2, 2, -1, 3}), nullptr, '/');
  EXPECT_EQ(ints(q), (std::vector<int32_t>{-3, -3, INT_MIN, 3}));
  EXPECT_EQ(ints(dot_sbm_IM_IM(intMat(1, 2, {3, 4}), intMat(1, 2, {5, 6}), nullptr, '*')),
            (std::vector<int32_t>{15, 24}));
  // One zero among the divisors is enough to refuse the whole call, even with good divisors on
  // both sides of it.
  EXPECT_THROW(dot_sbm_IM_IM(intMat(1, 3, {1, 2, 3}), intMat(1, 3, {1, 0, 1}), nullptr, '/'), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Error: divide by zero", 2));
  expectSizeError(sumIM_IM, intMat(2, 3, {1, 2, 3, 4, 5, 6}), intMat(3, 2, {1, 2, 3, 4, 5, 6}), "2x3 + 3x2");
}

TEST_F(ArithElementwiseTest, BytesAreArithmeticModulo256WhateverSideIsSingle) {
  // The last two numbers are the result's shape, and want lists its bytes after reduction.
  struct Case { Value* a; Value* b; char op; std::vector<int> want; uint32_t r, c; };
  // Sums past 255 lose 256, so 250 + 10 gives 4 and 200 + 100 gives 44. Negative differences gain
  // it, so 3 - 5 gives 254. The two cases with a single byte on opposite sides check that the
  // operand order is kept when one side is spread.
  const Case cases[] = {
      {byteMat(1, 1, {250}), byteMat(1, 1, {10}), '+', {4}, 1, 1},
      {byteMat(1, 1, {0}), byteMat(1, 1, {1}), '-', {255}, 1, 1},
      {byteMat(1, 1, {16}), byteMat(1, 1, {32}), '*', {0}, 1, 1},
      {byteMat(1, 1, {3}), byteMat(1, 3, {1, 5, 3}), '-', {2, 254, 0}, 1, 3},    // a0 - b(i)
      {byteMat(1, 3, {1, 5, 3}), byteMat(1, 1, {3}), '-', {254, 2, 0}, 1, 3},    // a(i) - b0
      {byteMat(2, 2, {200, 1, 2, 3}), byteMat(1, 2, {100, 10}), '+', {44, 11, 102, 13}, 2, 2},
      {byteMat(1, 2, {1, 1}, true), byteMat(1, 2, {1, 255}), '+', {2, 0}, 1, 2},  // binary read as bytes
      {byteMat(3, 1, {1, 2, 3}), byteMat(1, 3, {10, 20, 30}), '+', {11, 22, 33}, 3, 1},
  };
  for (const Case& c : cases) {
    Value* r = dot_sbm_BY_BY(c.a, c.b, nullptr, c.op);
    EXPECT_EQ(r->l2type, L2_BYTE_MATRIX);
    expectShape(r, c.r, c.c, std::string(1, c.op));
    EXPECT_EQ(bytes(r), c.want) << c.op;
  }
  EXPECT_THROW(dot_sbm_BY_BY(byteMat(2, 2, {1, 2, 3, 4}), byteMat(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), nullptr, '+'),
               CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Error:  sizes don't match", 2));
}

TEST_F(ArithElementwiseTest, BinaryDigitsAddAsExclusiveOrOrFallBackToRealSums) {
  Value* a = byteMat(1, 2, {1, 0}, true);
  Value* b = byteMat(1, 2, {1, 1}, true);
  // Modulo 2, adding and subtracting are the same operation, so both functions must give 1 with 1
  // = 0 and 0 with 1 = 1.
  for (OprFunc f : {sumPF_PF, subPF_PF}) {
    Value* r = f(a, b, nullptr);
    EXPECT_EQ(r->l2type, L2_BINARY_MATRIX);
    EXPECT_EQ(bytes(r), (std::vector<int>{0, 1}));
  }
  Value* one = byteMat(1, 1, {1}, true);
  EXPECT_EQ(bytes(subPF_PF(byteMat(1, 1, {0}, true), one, nullptr)), (std::vector<int>{1}));
  // A column and a row of two: real sums in the right operand's shape, differences in the left's.
  Value* col = byteMat(2, 1, {1, 0}, true);
  Value* row = byteMat(1, 2, {1, 1}, true);
  Value* s = sumPF_PF(col, row, nullptr);
  EXPECT_EQ(s->l2type, L2_REAL_MATRIX);
  expectShape(s, 1, 2, "sum");
  // In the fallback nothing is reduced modulo 2: 1 + 1 stays 2 here, and 0 - 1 stays -1 in the
  // difference below.
  EXPECT_EQ(doubles(s), (std::vector<double>{2, 1}));
  Value* d = subPF_PF(col, row, nullptr);
  expectShape(d, 2, 1, "difference");
  EXPECT_EQ(doubles(d), (std::vector<double>{0, -1}));
}

TEST_F(ArithElementwiseTest, RangesStayRangesWhereTheResultIsEvenlySpaced) {
  // The results are computed while the table is built, and a case then holds the start, step and
  // shape that its range must have.
  struct Case { Value* r; double start, step; uint32_t nr, nc; };
  Value* r15 = rangeMat(1, 5, 1, 1);
  Value* r34 = rangeMat(3, 4, 1, 2);
  // A scalar moves the start and a product scales both numbers: 5 minus the range 1 to 5 starts at
  // 4 with step -1. Two ranges combine start with start and step with step, so 1, 3, 5, ... plus
  // 10, 11, 12, ... starts at 11 with step 3. A column and a row of ranges pair by position and
  // take the left shape.
  const Case cases[] = {
      {sumPF_RS(r15, realMat(1, 1, {2.5}), nullptr), 3.5, 1, 1, 5},
      {sumRS_PF(realMat(1, 1, {2.5}), r15, nullptr), 3.5, 1, 1, 5},
      {sumPF_IS(r15, newIntScalarMat(-3), nullptr), -2, 1, 1, 5},
      {subRS_PF(realMat(1, 1, {5}), r15, nullptr), 4, -1, 1, 5},
      {subPF_RS(r15, realMat(1, 1, {5}), nullptr), -4, 1, 1, 5},
      {subIS_PF(newIntScalarMat(5), r15, nullptr), 4, -1, 1, 5},
      {subPF_IS(r15, newIntScalarMat(5), nullptr), -4, 1, 1, 5},
      {mpyPF_RS(r15, realMat(1, 1, {0}), nullptr), 0, 0, 1, 5},
      {mpyRS_PF(realMat(1, 1, {-2}), r15, nullptr), -2, -2, 1, 5},
      {mpyPF_IS(r15, newIntScalarMat(3), nullptr), 3, 3, 1, 5},
      {sumPF_PF(r34, rangeMat(3, 4, 10, 1), nullptr), 11, 3, 3, 4},
      {subPF_PF(r34, rangeMat(3, 4, 10, 1), nullptr), -9, 1, 3, 4},
      {sumPF_PF(rangeMat(3, 1, 1, 1), rangeMat(1, 3, 5, 5), nullptr), 6, 6, 3, 1},  // element k with element k
      {getMatNeg(r15, nullptr), -1, -1, 1, 5},
      {getMatTrs(r15, nullptr), 1, 1, 5, 1},
  };
  int i = 0;
  for (const Case& c : cases) {
    std::string where = "case " + std::to_string(i++);
    // Asserted, not just expected, because the two numbers read next mean start and step only in a
    // range.
    ASSERT_EQ(c.r->l2type, L2_RANGE) << where;
    EXPECT_EQ(c.r->rdata[0], c.start) << where;
    EXPECT_EQ(c.r->rdata[1], c.step) << where;
    expectShape(c.r, c.nr, c.nc, where);
  }
  // An integer factor of 0 gives a real matrix with five stored zeros, while the real factor 0 in
  // the table above leaves a range of start 0 and step 0.
  Value* zeros = mpyPF_IS(r15, newIntScalarMat(0), nullptr);
  EXPECT_EQ(zeros->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(zeros), std::vector<double>(5, 0.0));
}

TEST_F(ArithElementwiseTest, RangesMeetMatricesElementByElementWithoutExpanding) {
  Value* r13 = rangeMat(1, 3, 1, 1);
  EXPECT_EQ(doubles(sumPF_IM(r13, intMat(1, 3, {10, 20, 30}), nullptr)), (std::vector<double>{11, 22, 33}));
  expectSizeError(sumPF_IM, r13, intMat(3, 1, {10, 20, 30}), "range + integer column");

  Value* m = seq(2, 3, 1);
  Value* col = rangeMat(2, 1, 10, 10);   // 10, 20
  Value* row = rangeMat(1, 3, 1, 1);     // 1, 2, 3
  // The column range 10, 20 spreads along the rows: 1 - 10 = -9 in the first row and 4 - 20 = -16
  // in the second.
  EXPECT_EQ(doubles(subRM_PF(m, col, nullptr)), (std::vector<double>{-9, -8, -7, -16, -15, -14}));
  // The row range starts again for the second row: 4 - 1, 5 - 2 and 6 - 3 give 3 each.
  EXPECT_EQ(doubles(subRM_PF(m, row, nullptr)), (std::vector<double>{0, 0, 0, 3, 3, 3}));
  EXPECT_EQ(doubles(sumPF_RM(row, m, nullptr)), (std::vector<double>{2, 4, 6, 5, 7, 9}));
  // A range on the left is the reversed difference negated.
  EXPECT_EQ(doubles(subPF_RM(col, m, nullptr)), (std::vector<double>{9, 8, 7, 16, 15, 14}));
  EXPECT_EQ(doubles(subPF_IM(r13, intMat(1, 3, {1, 1, 1}), nullptr)), (std::vector<double>{0, 1, 2}));
  // The column-and-row pairing is not taken with a range.
  expectSizeError(subRM_PF, seq(3, 1, 1), row, "real column - range row");
  expectSizeError(sumRM_PF, seq(3, 1, 1), row, "real column + range row");
  // The same shapes with two real matrices are accepted, so the refusals above belong to the range
  // kernels.
  EXPECT_EQ(doubles(subRM_RM(seq(3, 1, 1), seq(1, 3, 1), nullptr)), (std::vector<double>{0, 0, 0}));
}

TEST_F(ArithElementwiseTest, TwoRangesOfDifferentShapesSpreadTheNarrowerOne) {
  // The column has one number for each row of the 3x4 range, so row i of the result subtracts four
  // elements from the same i + 1. The step then jumps between rows, so the result is a real
  // matrix.
  Value* l = rangeMat(3, 1, 1, 1);    // 1, 2, 3
  Value* r = rangeMat(3, 4, 0, 10);   // 0, 10, 20, ... row by row
  Value* d = subPF_PF(l, r, nullptr);
  EXPECT_EQ(d->l2type, L2_REAL_MATRIX);
  expectShape(d, 3, 4, "column - matrix");
  std::vector<double> want;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) want.push_back((i + 1) - 10.0 * (4 * i + j));
  EXPECT_EQ(doubles(d), want);
  // With the operands exchanged the spread side is on the right, and the expected values are the
  // same with opposite signs.
  Value* e = subPF_PF(r, l, nullptr);
  for (double& x : want) x = -x;
  EXPECT_EQ(doubles(e), want);
  expectSizeError(sumPF_PF, rangeMat(2, 3, 1, 1), rangeMat(3, 2, 1, 1), "2x3 + 3x2 ranges");
}

TEST_F(ArithElementwiseTest, StructuredKindsAddThroughTheirFullStorage) {
  // The tags are set by hand on a full real matrix whose elements already fit the kind: 2 is
  // mirrored here, and the upper one below has its 0 under the diagonal.
  Value* sym = realMat(2, 2, {1, 2, 2, 3});
  sym->l1type = L1_PF;
  sym->l2type = L2_SYMM;
  Value* up = realMat(2, 2, {1, 2, 0, 3});
  up->l1type = L1_PF;
  up->l2type = L2_UPPER;
  // The same amount is added to both halves, so the sum is still symmetric and must keep the class
  // tag as well as the kind tag.
  Value* s = sumPF_RS(sym, realMat(1, 1, {1}), nullptr);
  EXPECT_EQ(s->l2type, L2_SYMM);
  EXPECT_EQ(s->l1type, L1_PF);
  EXPECT_EQ(doubles(s), (std::vector<double>{2, 3, 3, 4}));
  EXPECT_EQ(subRS_PF(realMat(1, 1, {1}), sym, nullptr)->l2type, L2_SYMM);
  // An integer scalar takes another path than a real one, and its sum with a symmetric matrix is
  // an ordinary real matrix.
  EXPECT_EQ(sumPF_IS(sym, newIntScalarMat(1), nullptr)->l2type, L2_REAL_MATRIX);
  Value* u = subPF_RS(up, realMat(1, 1, {1}), nullptr);
  EXPECT_EQ(u->l2type, L2_REAL_MATRIX);
  // Subtracting 1 turns the 0 below the diagonal into -1, so the result can no longer be called
  // upper.
  EXPECT_EQ(doubles(u), (std::vector<double>{0, 1, -1, 2}));
  releaseMat(s);  // a symmetric result goes back to the real pool as a plain record
  // This asks for the same size as the record just released. If that record is handed out again,
  // its symmetric tag must be gone, or a later plain matrix would be dispatched as a structured
  // one.
  Value* again = allocRealMat(4, 2, 2);
  EXPECT_EQ(again->l2type, L2_REAL_MATRIX);
}
