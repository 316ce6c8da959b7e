// Integer powers of square matrices by kind.
#include <gtest/gtest.h>
#include <cmath>
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "runtime/arith/matpower.h"

using namespace vt;

namespace {

class MatPowerTest : public vt::ValuesTest {};

// The size check is an ASSERT so that a length mismatch returns before the loop can index past the
// end of the shorter vector. The tolerance is absolute.
void expectNear(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << k;
}

}  // namespace

TEST_F(MatPowerTest, RealPowers) {
  Value* a = realMat(2, 2, {1, 1, 0, 1});
  EXPECT_EQ(doubles(matpow_d(a, 0, nullptr)), (std::vector<double>{1, 0, 0, 1}));
  // Power 1 has nothing to multiply, yet the result must be a separate matrix with equal elements,
  // not the operand itself.
  Value* one = matpow_d(a, 1, nullptr);
  EXPECT_NE(one, a);
  EXPECT_EQ(doubles(one), doubles(a));
  EXPECT_EQ(doubles(matpow_d(a, 5, nullptr)), (std::vector<double>{1, 5, 0, 1}));
  // The inverse of [1 1; 0 1] is [1 -1; 0 1], so its cube has -3 in the corner.
  expectNear(doubles(matpow_d(a, -1, nullptr)), {1, -1, 0, 1});
  expectNear(doubles(matpow_d(a, -3, nullptr)), {1, -3, 0, 1});
  // None of the powers above may have changed their operand.
  EXPECT_EQ(doubles(a), (std::vector<double>{1, 1, 0, 1}));

  // Element 2, below the diagonal, is not set here and must read 0 in the results. The square's
  // corner is 2*1 + 1*3 = 5.
  Value* upper = newUpperMat(2);
  upper->rdata[0] = 2;
  upper->rdata[1] = 1;
  upper->rdata[3] = 3;
  Value* u1 = matpow_d(upper, 1, nullptr);
  EXPECT_EQ(u1->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(u1), (std::vector<double>{2, 1, 0, 3}));
  EXPECT_EQ(doubles(matpow_d(upper, 2, nullptr)), (std::vector<double>{4, 5, 0, 9}));
  EXPECT_EQ(matpow_d(newRealScalarMat(3), 3, nullptr)->rdata[0], 27);
}

TEST_F(MatPowerTest, IntegerPowers) {
  Value* a = intMat(2, 2, {1, 2, 3, 4});
  // Power 0 gives a real identity even for an integer operand, while positive powers keep the
  // integer kind.
  Value* id = matpow_i(a, 0, nullptr);
  EXPECT_EQ(id->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(id), (std::vector<double>{1, 0, 0, 1}));
  Value* sq = matpow_i(a, 2, nullptr);
  EXPECT_EQ(sq->l2type, L2_INT_MATRIX);
  EXPECT_EQ(ints(sq), (std::vector<int32_t>{7, 10, 15, 22}));
  // The determinant is 1*4 - 2*3 = -2, so the inverse has fractions and comes back as a real
  // matrix.
  Value* inv = matpow_i(a, -1, nullptr);
  EXPECT_EQ(inv->l2type, L2_REAL_MATRIX);
  expectNear(doubles(inv), {-2, 1, 1.5, -0.5});
  // 65536 * I to the 5th is 2^80 I: wraps modulo 2^32 to 0; 3^21 wraps as 32-bit products do.
  EXPECT_EQ(ints(matpow_i(intMat(2, 2, {65536, 0, 0, 65536}), 5, nullptr)), (std::vector<int32_t>{0, 0, 0, 0}));
  // Unsigned products wrap by definition, where signed overflow would be undefined. 3^21 =
  // 10460353203 leaves 1870418611 modulo 2^32.
  uint32_t wrapped = 1;
  for (int k = 0; k < 21; ++k) wrapped *= 3u;
  EXPECT_EQ(ints(matpow_i(intMat(2, 2, {3, 0, 0, 1}), 21, nullptr))[0], static_cast<int32_t>(wrapped));
}

TEST_F(MatPowerTest, ComplexPowers) {
  // [[0, i], [i, 0]]: its square is -I, its inverse [[0, -i], [-i, 0]].
  Value* a = newCompMat(realMat(2, 2, {0, 0, 0, 0}), realMat(2, 2, {0, 1, 1, 0}));
  Value* sq = matpow_c(a, 2, nullptr);
  expectNear(reParts(sq), {-1, 0, 0, -1});
  expectNear(imParts(sq), {0, 0, 0, 0});
  Value* cube = matpow_c(a, 3, nullptr);
  Value* invCube = matpow_c(a, -3, nullptr);
  // A^-3 = (A^-1)^3 = -(A^-1) = A here, and A^3 = -A.
  expectNear(imParts(invCube), {0, 1, 1, 0});
  expectNear(imParts(cube), {0, -1, -1, 0});
  // As with integers, power 0 drops to the real kind, while power 1 stays complex and is a new
  // matrix.
  Value* id = matpow_c(a, 0, nullptr);
  EXPECT_EQ(id->l2type, L2_REAL_MATRIX);
  Value* one = matpow_c(a, 1, nullptr);
  EXPECT_EQ(one->l2type, L2_COMPLEX_MATRIX);
  EXPECT_NE(one, a);
}

TEST_F(MatPowerTest, GenericPowersThroughTheProductOperator) {
  // With a diagonal operand each diagonal element is simply raised to the power: 4^-2 = 0.0625 and
  // 4^3 = 64.
  Value* a = realMat(2, 2, {2, 0, 0, 4});
  expectNear(doubles(matpow_generic(a, -1, nullptr)), {0.5, 0, 0, 0.25});
  expectNear(doubles(matpow_generic(a, -2, nullptr)), {0.25, 0, 0, 0.0625});
  expectNear(doubles(matpow_generic(a, 3, nullptr)), {8, 0, 0, 64});
  EXPECT_EQ(doubles(matpow_generic(a, 0, nullptr)), (std::vector<double>{1, 0, 0, 1}));
  EXPECT_EQ(doubles(a), (std::vector<double>{2, 0, 0, 4}));
}
