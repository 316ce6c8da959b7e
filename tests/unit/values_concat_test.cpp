// Joining matrix blocks side by side and stacking them.
#include <gtest/gtest.h>
#include <cstring>
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/concat.h"
#include "values/mpfconv.h"

using namespace vt;

namespace {

// Joins lists of mixed-kind blocks and reads the results back as flat vectors, row by row. The
// blocks go into one list value, and the numbers after it give the result's size: the element
// count for one-row joins and strings, rows and columns elsewhere. Integers, ranges, bytes and big
// integers are widened to the kind the called function produces, so the expected vectors check
// placement and conversion together. The big-integer and mpf cases also check that elements are
// copied, not shared.
class ConcatTest : public vt::ValuesTest {};

}  // namespace

TEST_F(ConcatTest, OneRowJoinsTakeElementsInOrder) {
  Value* r = hCatRealRows(listOf({newRealScalarMat(1), newRngMat(1, 3, 2, 1)}), 4);
  EXPECT_EQ(r->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(r->nrows, 1u);
  EXPECT_EQ(doubles(r), (std::vector<double>{1, 2, 3, 4}));
  // The string adds no element and is not counted in the 4, which is 2 + 1 + 1.
  Value* mixed = hCatRealRows(listOf({intMat(1, 2, {5, 6}), byteMat(1, 1, {200}),
                                       bigIntsOf(1, 1, {"-7"}), newStrMatCopy("skipped")}), 4);
  EXPECT_EQ(doubles(mixed), (std::vector<double>{5, 6, 200, -7}));
  // Blocks without an imaginary part contribute 0 there, so the integer 1 becomes 1 + 0i.
  Value* c = hCatCompRows(listOf({newIntScalarMat(1), newCompScalarMat(2, 3),
                                   newCompMat(realMat(1, 2, {4, 5}), realMat(1, 2, {6, 7}))}), 4);
  EXPECT_EQ(c->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(reParts(c), (std::vector<double>{1, 2, 4, 5}));
  EXPECT_EQ(imParts(c), (std::vector<double>{0, 3, 6, 7}));
}

TEST_F(ConcatTest, SideBySideBlocksFillTheirColumnRanges) {
  // Rows interleave the blocks: row 0 takes 1, 2 from the first, 10 from the range and 7 from the
  // integers. The range steps down its column, so row 1 gets 10 + 5 = 15.
  Value* r = hCatRealMats(listOf({realMat(2, 2, {1, 2, 3, 4}), newRngMat(2, 1, 10, 5),
                                   intMat(2, 1, {7, 8})}), 2, 4);
  EXPECT_EQ(doubles(r), (std::vector<double>{1, 2, 10, 7, 3, 4, 15, 8}));
  // With no sub- or super-diagonals the two stored numbers are the diagonal, and the join must
  // write out the zeros around them.
  Value* band = newBandMat(2, 0, 0);
  band->rdata[0] = 9;
  band->rdata[1] = 8;
  Value* withBand = hCatRealMats(listOf({band, byteMat(2, 1, {1, 2}, true)}), 2, 3);
  EXPECT_EQ(doubles(withBand), (std::vector<double>{9, 0, 1, 0, 8, 2}));
  Value* c = hCatCompMats(listOf({newCompMat(realMat(2, 1, {1, 2}), realMat(2, 1, {3, 4})),
                                   realMat(2, 1, {5, 6})}), 2, 2);
  EXPECT_EQ(reParts(c), (std::vector<double>{1, 5, 2, 6}));
  EXPECT_EQ(imParts(c), (std::vector<double>{3, 0, 4, 0}));
  // Bytes widen as unsigned, so 200 stays 200 beside the negative integers.
  Value* i = hCatIntMats(listOf({intMat(2, 1, {-1, -2}), byteMat(2, 2, {200, 201, 202, 203})}), 2, 3);
  EXPECT_EQ(i->l2type, L2_INT_MATRIX);
  EXPECT_EQ(ints(i), (std::vector<int32_t>{-1, 200, 201, -2, 202, 203}));
  Value* b = hCatByteMats(listOf({byteMat(1, 1, {7}), byteMat(1, 2, {1, 0}, true)}), 1, 3);
  EXPECT_EQ(b->l2type, L2_BYTE_MATRIX);
  EXPECT_EQ(bytes(b), (std::vector<int>{7, 1, 0}));
  Value* bin = hCatBinaryMats(listOf({byteMat(2, 1, {1, 0}, true), byteMat(2, 1, {0, 1}, true)}), 2, 2);
  EXPECT_EQ(bin->l2type, L2_BINARY_MATRIX);
  EXPECT_EQ(bytes(bin), (std::vector<int>{1, 0, 0, 1}));
}

TEST_F(ConcatTest, StackedBlocksFillConsecutiveRows) {
  Value* r = vCatRealMats(listOf({newIntScalarMat(5), realMat(1, 1, {1.5})}), 2, 1);
  EXPECT_EQ(doubles(r), (std::vector<double>{5, 1.5}));
  // The triangle is stored as a full 2 x 2 array; slot 2, element (1,0), keeps its initial 0.
  Value* upper = newUpperMat(2);
  upper->rdata[0] = 1;
  upper->rdata[1] = 2;
  upper->rdata[3] = 3;
  Value* withUpper = vCatRealMats(listOf({upper, realMat(1, 2, {4, 5})}), 3, 2);
  EXPECT_EQ(doubles(withUpper), (std::vector<double>{1, 2, 0, 3, 4, 5}));
  Value* rng = vCatRealMats(listOf({newRngMat(1, 2, 0, 0.5), newRngMat(1, 2, 7, -1)}), 2, 2);
  EXPECT_EQ(doubles(rng), (std::vector<double>{0, 0.5, 7, 6}));
  Value* c = vCatCompMats(listOf({bigIntsOf(1, 2, {"3", "-4"}),
                                   newCompMat(realMat(1, 2, {1, 2}), realMat(1, 2, {5, 6}))}), 2, 2);
  EXPECT_EQ(reParts(c), (std::vector<double>{3, -4, 1, 2}));
  EXPECT_EQ(imParts(c), (std::vector<double>{0, 0, 5, 6}));
  Value* cs = vCatCompMats(listOf({newCompScalarMat(1, 2), newRealScalarMat(3)}), 2, 1);
  EXPECT_EQ(imParts(cs), (std::vector<double>{2, 0}));
  Value* i = vCatIntMats(listOf({newIntScalarMat(1), byteMat(1, 1, {255})}), 2, 1);
  EXPECT_EQ(ints(i), (std::vector<int32_t>{1, 255}));
  Value* b = vCatByteMats(listOf({byteMat(1, 2, {1, 2}), byteMat(1, 2, {1, 1}, true)}), 2, 2);
  EXPECT_EQ(bytes(b), (std::vector<int>{1, 2, 1, 1}));
  Value* bin = vCatBinaryMats(listOf({byteMat(1, 1, {1}, true), byteMat(1, 1, {0}, true)}), 2, 1);
  EXPECT_EQ(bin->l2type, L2_BINARY_MATRIX);
}

TEST_F(ConcatTest, BigIntegerAndMpfBlocksAreCopied) {
  Value* a = bigIntsOf(2, 1, {"1", "2"});
  Value* b = bigIntsOf(2, 1, {"30000000000000000000", "4"});
  // Side by side, the flat order is a0, b0, a1, b1, so index 1 is the number too large for 64 bits
  // and index 2 is the second row of a. Stacked below, the large number sits at index 2 instead.
  Value* h = hCatBIntMats(listOf({a, b}), 2, 2);
  EXPECT_EQ(h->l2type, L2_BIGINT);
  EXPECT_EQ(bigIntText(h, 1), "30000000000000000000");
  EXPECT_EQ(bigIntText(h, 2), "2");
  EXPECT_NE(static_cast<void*>(bigIntAt(h, 0)), static_cast<void*>(bigIntAt(a, 0)));
  Value* v = vCatBIntMats(listOf({a, b}), 4, 1);
  EXPECT_EQ(bigIntText(v, 2), "30000000000000000000");

  Value* x = allocMpfMat(1, 2);
  // Mantissa 1 with exponent -1 is 1 * 2^-1 = 0.5.
  setMpf(mpfAt(x, 0), 1, -1);
  setMpf(mpfAt(x, 1), 3, 0);
  Value* y = allocMpfMat(1, 1);
  mpfAt(y, 0)->kind = MPF_PINF;
  Value* hm = hCatMpfMats(listOf({x, y}), 1, 3);
  EXPECT_EQ(hm->l2type, L2_MPF);
  EXPECT_EQ(mpf_to_double(mpfAt(hm, 0)), 0.5);
  EXPECT_EQ(mpfAt(hm, 2)->kind, MPF_PINF);
  EXPECT_NE(mpfAt(hm, 0), mpfAt(x, 0));
  Value* vm = vCatMpfMats(listOf({y, y}), 2, 1);
  EXPECT_EQ(mpfAt(vm, 1)->kind, MPF_PINF);
}

TEST_F(ConcatTest, StringsAreJoinedInOrder) {
  // The 5 counts characters without the terminator.
  Value* s = catstrings(listOf({newStrMatCopy("ab"), newStrMatCopy("cde")}), 5);
  EXPECT_EQ(s->l2type, L2_STRING);
  EXPECT_EQ(s->len, 5u);
  EXPECT_STREQ(strData(s), "abcde");
}
