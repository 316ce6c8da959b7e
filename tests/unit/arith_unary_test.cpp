// Unary minus and transpose of the numeric kinds, and the transpose routines for other callers.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <string>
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

// Negates and transposes one operand of each kind and checks the elements, the kind of the result,
// and whether a new record or the operand itself comes back. Most calls go through getMatNeg and
// getMatTrs, which pick the routine from the operand's kind; trsRM and ntrsRM are also called
// directly. Links matter for scalars, because a held one may be returned as its own transpose.
class ArithUnaryTest : public vt::ValuesTest {};

using namespace vt;

// Stores all n*n elements and only changes the labels. Nothing checks that xs has the structure
// the kind claims, and one test below depends on that.
Value* structuredMat(L2Type kind, uint32_t n, std::initializer_list<double> xs) {
  Value* m = realMat(n, n, xs);
  m->l1type = L1_PF;
  m->l2type = kind;
  return m;
}

}  // namespace

TEST_F(ArithUnaryTest, NegationWrapsIntegersAndBytesAndFlipsEveryRealSign) {
  // -INT_MIN does not fit in 32 bits and wraps back to INT_MIN.
  EXPECT_EQ(intData(getMatNeg(newIntScalarMat(INT_MIN), nullptr))[0], INT_MIN);
  EXPECT_EQ(ints(getMatNeg(intMat(1, 3, {INT_MIN, 0, 5}), nullptr)), (std::vector<int32_t>{INT_MIN, 0, -5}));
  Value* b = getMatNeg(byteMat(1, 3, {1, 0, 200}), nullptr);
  EXPECT_EQ(b->l2type, L2_BYTE_MATRIX);
  // Modulo 256, -1 is 255 and -200 is 56.
  EXPECT_EQ(bytes(b), (std::vector<int>{255, 0, 56}));
  Value* bi = getMatNeg(byteMat(1, 2, {1, 0}, true), nullptr);
  EXPECT_EQ(bi->l2type, L2_BINARY_MATRIX);
  // Negating a binary matrix flips each element. Arithmetic modulo 2 would have left 1 and 0 as
  // they were.
  EXPECT_EQ(bytes(bi), (std::vector<int>{0, 1}));
  Value* r = getMatNeg(realMat(1, 3, {0.0, -INFINITY, 2}), nullptr);
  // The sign itself is flipped, so 0 becomes -0; computing 0 - x would give +0.
  EXPECT_TRUE(std::signbit(r->rdata[0]));
  EXPECT_EQ(r->rdata[1], INFINITY);
  EXPECT_EQ(r->rdata[2], -2);
  Value* n = getMatNeg(realMat(1, 1, {NAN}), nullptr);
  EXPECT_TRUE(std::isnan(n->rdata[0]) && std::signbit(n->rdata[0]));
}

TEST_F(ArithUnaryTest, StructuredKindsKeepTheirKindUnderNegationButNotTheCache) {
  struct Case { L2Type kind, negKind, trsKind; };
  // Transposing swaps upper and lower, while negation keeps them. The processed kind falls back to
  // a plain real matrix either way.
  const Case cases[] = {
      {L2_UPPER, L2_UPPER, L2_LOWER},   {L2_LOWER, L2_LOWER, L2_UPPER},
      {L2_SYMM, L2_SYMM, L2_SYMM},      {L2_PROCESSED, L2_REAL_MATRIX, L2_REAL_MATRIX},
  };
  for (const Case& c : cases) {
    Value* x = structuredMat(c.kind, 2, {1, 2, 3, 4});
    Value* n = getMatNeg(x, nullptr);
    EXPECT_EQ(n->l2type, c.negKind) << getdatatypestr(c.kind);
    EXPECT_EQ(n->l1type, c.negKind == L2_REAL_MATRIX ? L1_RM : L1_PF);
    EXPECT_EQ(doubles(n), (std::vector<double>{-1, -2, -3, -4}));
    Value* t = getMatTrs(x, nullptr);
    EXPECT_NE(t, x);
    EXPECT_EQ(t->l2type, c.trsKind) << getdatatypestr(c.kind);
    // Whatever the operand carried in xdata must not travel to the transpose.
    EXPECT_EQ(t->xdata, nullptr);
    // For the symmetric kind the elements are copied in stored order. The data 1, 2, 3, 4 is
    // deliberately not symmetric here, so a real transpose would show up as 1, 3, 2, 4.
    std::vector<double> want = c.kind == L2_SYMM ? std::vector<double>{1, 2, 3, 4} : std::vector<double>{1, 3, 2, 4};
    EXPECT_EQ(doubles(t), want) << getdatatypestr(c.kind);
  }
}

TEST_F(ArithUnaryTest, TransposeLaysOutRowsAsColumns) {
  Value* t = getMatTrs(realMat(2, 3, {1, 2, 3, 4, 5, 6}), nullptr);
  EXPECT_EQ(t->nrows, 3u);
  EXPECT_EQ(t->ncols, 2u);
  EXPECT_EQ(doubles(t), (std::vector<double>{1, 4, 2, 5, 3, 6}));
  Value* ti = getMatTrs(intMat(3, 2, {1, 2, 3, 4, 5, 6}), nullptr);
  EXPECT_EQ(ints(ti), (std::vector<int32_t>{1, 3, 5, 2, 4, 6}));
  Value* tb = getMatTrs(byteMat(2, 2, {1, 0, 1, 1}, true), nullptr);
  EXPECT_EQ(tb->l2type, L2_BINARY_MATRIX);
  EXPECT_EQ(bytes(tb), (std::vector<int>{1, 1, 0, 1}));
  // Past the tile size, every element still lands in its place.
  Value* big = allocRealMat(37 * 70, 37, 70);
  // Each element holds its own index, so the expected value can be worked out from its place: row
  // 1, column 2 of the transpose must be 2*70 + 1 = 141.
  for (uint32_t k = 0; k < big->len; ++k) big->rdata[k] = k;
  Value* bt = trsRM(big);
  for (uint32_t i = 0; i < 70; ++i)
    for (uint32_t j = 0; j < 37; ++j) ASSERT_EQ(bt->rdata[i * 37 + j], j * 70 + i);
  // ntrsRM transposes and negates in one call.
  Value* nt = ntrsRM(realMat(2, 2, {1, 2, 3, 4}));
  EXPECT_EQ(doubles(nt), (std::vector<double>{-1, -3, -2, -4}));
}

TEST_F(ArithUnaryTest, AHeldScalarIsItsOwnTransposeAndATemporaryIsCopied) {
  Value* held = linkMat(realMat(1, 1, {5}));
  EXPECT_EQ(getMatTrs(held, nullptr), held);
  // The shared true value is also returned as itself, not copied.
  EXPECT_EQ(getMatTrs(theTrueMat(), nullptr), theTrueMat());
  Value* heldInt = linkMat(newIntScalarMat(5));
  EXPECT_EQ(getMatTrs(heldInt, nullptr), heldInt);
  Value* temp = realMat(1, 1, {5});
  Value* copy = getMatTrs(temp, nullptr);
  EXPECT_NE(copy, temp);
  EXPECT_EQ(copy->rdata[0], 5);
  EXPECT_NE(getMatTrs(newIntScalarMat(5), nullptr)->l2type, L2_REAL_SCALAR);
}

// A range vector transposed is a range; a block with a non-zero step has no evenly spaced
// transpose, so its elements are laid out as any matrix's.
TEST_F(ArithUnaryTest, RangeTransposesStayRangesWhereTheyCan) {
  Value* col = getMatTrs(newRngMat(1, 3, 1, 1), nullptr);
  EXPECT_EQ(col->l2type, L2_RANGE);
  EXPECT_EQ(col->nrows, 3u);
  EXPECT_EQ(col->ncols, 1u);
  // With step 0 all elements are equal, so their order does not matter and the block can stay a
  // range.
  Value* constant = getMatTrs(newRngMat(2, 3, 7, 0), nullptr);
  EXPECT_EQ(constant->l2type, L2_RANGE);
  EXPECT_EQ(constant->nrows, 3u);
  Value* block = getMatTrs(newRngMat(2, 3, 1, 1), nullptr);
  EXPECT_EQ(block->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(block->nrows, 3u);
  // The elements 1 to 6 in two rows become 1, 4, 2, 5, 3, 6, whose steps alternate between 3 and
  // -2.
  EXPECT_EQ(doubles(block), (std::vector<double>{1, 4, 2, 5, 3, 6}));
}

TEST_F(ArithUnaryTest, KindsWithoutNegationOrTransposeNameTheKind) {
  struct Case { Value* x; const char* neg; const char* trs; };
  // The last row matches only the fixed text around the kind name.
  const Case cases[] = {
      {newStrMatCopy("ab"), "Error: -(string) undefined", "Error: (string)' undefined"},
      {newItvMat(0, 1, 1, 1), "Error: -(interval) undefined", "Error: (interval)' undefined"},
      {theCompleteMat(), "-(", "' undefined"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(getMatNeg(c.x, nullptr), CommandLoopJump);
    EXPECT_TRUE(recentLinesContain(c.neg, 2)) << c.neg;
    EXPECT_THROW(getMatTrs(c.x, nullptr), CommandLoopJump);
    EXPECT_TRUE(recentLinesContain(c.trs, 2)) << c.trs;
  }
}
