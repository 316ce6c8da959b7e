// Reading plain numbers out of values, and the small utilities beside the extractors.
#include <gtest/gtest.h>
#include <cmath>
#include "core/exits.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "kernels/elements/value_extremum.h"
#include "values/extract.h"
#include "values/memory.h"
#include "values/vector.h"

using namespace vt;

namespace {

// Checks how plain C numbers are read out of interpreter values: integers, reals, extremes,
// complex numbers, pairs, single entries and column-major arrays. Each test builds small values,
// hands them to an extractor, compares the returned status and then looks at what was written
// through the output pointers. Accepted and refused inputs sit side by side, so the limits of each
// conversion show. Outputs such as d, a and b are reused between calls within a test, so the order
// of the checks matters.
class ExtractTest : public vt::ValuesTest {};

// Builds a 1 by 1 multiprecision value equal to mantissa times two to the exponent: mantissa 7
// with exponent -1 gives 3.5.
Value* mpfOf(long mantissa, int32_t exponent) {
  Value* m = allocMpfMat(1, 1);
  setMpf(mpfAt(m, 0), mantissa, exponent);
  return m;
}

}  // namespace

TEST_F(ExtractTest, IntegerOfEachKind) {
  // The field k counts only where ok is 1; refused rows carry a filler 0. The rows pin both ends
  // of the 32-bit range: -2147483648 is accepted, while 2147483648, one past the largest int, is
  // refused rather than wrapped.
  struct Case { const char* name; Value* v; int ok; int k; } cases[] = {
      {"int scalar", newIntScalarMat(-4), 1, -4},
      {"whole real", newRealScalarMat(3.0), 1, 3},
      {"fraction", newRealScalarMat(3.5), 0, 0},
      {"NaN", newRealScalarMat(NAN), 0, 0},
      {"too large", newRealScalarMat(2147483648.0), 0, 0},
      {"int min", newRealScalarMat(-2147483648.0), 1, INT32_MIN},
      {"one byte", byteMat(1, 1, {200}), 1, 200},
      {"two bytes", byteMat(2, 1, {1, 2}), 0, 0},
      {"big int", bigIntsOf(1, 1, {"-123"}), 1, -123},
      {"huge big int", bigIntsOf(1, 1, {"1099511627776"}), 0, 0},
      {"mpf 7", mpfOf(7, 0), 1, 7},
      {"mpf 3.5", mpfOf(7, -1), 0, 0},
      {"mpf 2^40", mpfOf(1, 40), 0, 0},
      {"mpf -2^31", mpfOf(-1, 31), 1, INT32_MIN},
      {"int matrix", intMat(1, 2, {1, 2}), 0, 0},
      {"string", newStrMatCopy("3"), 0, 0},
  };
  for (const Case& c : cases) {
    int k = 0;
    EXPECT_EQ(extract_integer(c.v, &k), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(k, c.k) << c.name;
    }
  }
  Value* inf = allocMpfMat(1, 1);
  // Overwriting the kind turns the same cell first into infinity, then into NaN; neither has an
  // integer value.
  mpfAt(inf, 0)->kind = MPF_PINF;
  int k;
  EXPECT_EQ(extract_integer(inf, &k), 0);
  mpfAt(inf, 0)->kind = MPF_NAN;
  EXPECT_EQ(extract_integer(inf, &k), 0);
}

TEST_F(ExtractTest, RealsAndExtrema) {
  double d = 0;
  EXPECT_EQ(extract_RS(bigIntsOf(1, 1, {"1099511627776"}), &d), 0);
  EXPECT_EQ(extract_RS(bigIntsOf(1, 1, {"1048576"}), &d), 1);
  EXPECT_EQ(d, 1048576);
  EXPECT_EQ(extract_RS(mpfOf(5, -2), &d), 1);
  EXPECT_EQ(d, 1.25);
  EXPECT_EQ(extract_RS(byteMat(1, 1, {1}, true), &d), 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(extract_RS(realMat(1, 2, {1, 2}), &d), 0);

  // A NaN in the middle decides the result even though a larger number, 3, comes after it.
  EXPECT_EQ(extract_RS_MAX(realMat(1, 3, {1, NAN, 3}), &d), 1);
  EXPECT_TRUE(std::isnan(d));
  EXPECT_EQ(extract_RS_MIN(realMat(1, 3, {4, -1, 3}), &d), 1);
  EXPECT_EQ(d, -1);
  EXPECT_EQ(extract_RS_MAX(intMat(1, 3, {4, 9, -3}), &d), 1);
  EXPECT_EQ(d, 9);
  EXPECT_EQ(extract_RS_MIN(byteMat(1, 3, {4, 9, 3}), &d), 1);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(extract_RS_MAX(newIntScalarMat(-2), &d), 1);
  EXPECT_EQ(d, -2);
  // A range's extreme is an end, as the row it stands for gives it.
  EXPECT_EQ(extract_RS_MAX(newRngMat(1, 3, 1, 1), &d), 1);
  EXPECT_EQ(d, 3);
  // With a negative step the smallest element is the last: 1, 0.5, 0.
  EXPECT_EQ(extract_RS_MIN(newRngMat(1, 3, 1, -0.5), &d), 1);
  EXPECT_EQ(d, 0);
}

TEST_F(ExtractTest, ComplexAndPairs) {
  double re = -1, im = -1;
  EXPECT_EQ(extract_CS(byteMat(1, 3, {1, 2, 3}), &re, &im), 0);
  EXPECT_EQ(extract_CS(newIntScalarMat(4), &re, &im), 1);
  EXPECT_EQ(re, 4);
  EXPECT_EQ(im, 0);
  EXPECT_EQ(extract_CS(newCompScalarMat(1, -2), &re, &im), 1);
  EXPECT_EQ(im, -2);

  double a = 0, b = 0;
  EXPECT_EQ(extract_2_reals(listOf({newRealScalarMat(1), newRealScalarMat(2), newRealScalarMat(3)}), &a, &b), -1);
  // The status is 0 although the first number was already stored, so a caller must not take a
  // failed call to leave its outputs untouched.
  EXPECT_EQ(extract_2_reals(listOf({newRealScalarMat(1), newStrMatCopy("a")}), &a, &b), 0);
  EXPECT_EQ(a, 1);
  // A list item with several elements gives its first one, here 7 out of 7 and 8.
  EXPECT_EQ(extract_2_reals(listOf({newIntScalarMat(5), byteMat(1, 2, {7, 8})}), &a, &b), 2);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(extract_2_reals(realMat(1, 2, {0.5, -1}), &a, &b), 2);
  EXPECT_EQ(b, -1);
  // A two-element range is refused, though a real row of two is accepted.
  EXPECT_EQ(extract_2_reals(newRngMat(1, 2, 0, 1), &a, &b), 0);
}

TEST_F(ExtractTest, EntriesAndComponents) {
  double d = 0;
  Value* rng = newRngMat(1, 5, 2, 2);
  EXPECT_EQ(extract_entry(rng, 0, &d), 1);
  EXPECT_EQ(d, 2);
  // Indices start at zero, so entry 4 is 2 + 4 * 2 = 10.
  EXPECT_EQ(extract_entry(rng, 4, &d), 1);
  EXPECT_EQ(d, 10);
  EXPECT_EQ(extract_entry(listOf({newStrMatCopy("x"), newIntScalarMat(6)}), 1, &d), 1);
  EXPECT_EQ(d, 6);
  EXPECT_EQ(extract_entry(listOf({newStrMatCopy("x")}), 0, &d), 0);

  Value* s = getMatVecComponent(newStrMatCopy("abc"), 1);
  EXPECT_EQ(s->l2type, L2_STRING);
  EXPECT_STREQ(strData(s), "b");
  EXPECT_EQ(s->len, 1u);
  Value* r = getMatVecComponent(realMat(1, 3, {1, 2, 3}), 2);
  EXPECT_EQ(r->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(r->rdata[0], 3);
  EXPECT_EQ(intData(getMatVecComponent(intMat(1, 2, {4, 5}), 1))[0], 5);
  Value* item = newStrMatCopy("item");
  Value* list = listOf({item});
  // A list hands back the item itself, not a copy, hence the pointer comparison.
  EXPECT_EQ(getMatVecComponent(list, 0), item);
  Value* big = getMatVecComponent(bigIntsOf(1, 2, {"1", "-9"}), 1);
  EXPECT_EQ(big->len, 1u);
  EXPECT_EQ(bigIntText(big, 0), "-9");
  // Index 2 is one past the end of a row of two; a bad index leaves by a throw, not a status.
  EXPECT_THROW(getMatVecComponent(realMat(1, 2, {1, 2}), 2), CommandLoopJump);
  EXPECT_THROW(getMatVecComponent(realMat(1, 2, {1, 2}), -1), CommandLoopJump);
  // The index is valid here; it is the range itself that is refused.
  EXPECT_THROW(getMatVecComponent(newRngMat(1, 2, 1, 1), 0), CommandLoopJump);
}

TEST_F(ExtractTest, ListColumnsAndDimensions) {
  EXPECT_EQ(getListNColumns(listOf({listOf({newRealScalarMat(1), newRealScalarMat(2)}),
                                    listOf({newRealScalarMat(3), newRealScalarMat(4)})})), 2u);
  // Rows of unequal length do not form columns, so the list counts as one column.
  EXPECT_EQ(getListNColumns(listOf({listOf({newRealScalarMat(1), newRealScalarMat(2)}),
                                    listOf({newRealScalarMat(3)})})), 1u);
  EXPECT_EQ(getListNColumns(listOf({listOf({newRealScalarMat(1)}), newRealScalarMat(3)})), 1u);
  EXPECT_EQ(getListNColumns(listOf({newRealScalarMat(1), newRealScalarMat(3)})), 1u);

  auto dims = [](std::initializer_list<int> ds) {
    Vector* v = newVector(static_cast<uint32_t>(ds.size()));
    for (int d : ds) addIndexVectorElement(v, d);
    return newRMDM_Mat(1, v);
  };
  EXPECT_EQ(sameDims(dims({6, 2, 1}), dims({6, 2, 1})), 1);
  EXPECT_EQ(sameDims(dims({6, 2, 1}), dims({6, 3, 1})), 0);
  // A differing number of dimensions is enough to make them unequal.
  EXPECT_EQ(sameDims(dims({6, 1}), dims({6, 2, 1})), 0);
}

TEST_F(ExtractTest, ColumnMajorComplexArrays) {
  Value* c = newCompMat(realMat(2, 3, {1, 2, 3, 4, 5, 6}), realMat(2, 3, {-1, -2, -3, -4, -5, -6}));
  // The array interleaves real and imaginary parts and runs down each column, so entry (r, c) of
  // this two-row matrix starts at 2 * (r + 2 * c): (0, 1) is at 4.
  double* z = cm_to_z(c);
  EXPECT_EQ(z[0], 1);
  EXPECT_EQ(z[1], -1);
  EXPECT_EQ(z[2], 4);  // (1, 0) follows (0, 0)
  EXPECT_EQ(z[4], 2);
  Value* back = z_to_cm(z, 2, 3);
  EXPECT_EQ(reParts(back), reParts(c));
  EXPECT_EQ(imParts(back), imParts(c));
  // The size must match the allocation: six complex entries of two doubles each.
  m_free(z, 6 * 2 * sizeof(double));
}
