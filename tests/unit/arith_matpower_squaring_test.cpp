// Matrix powers by repeated squaring: large exponents cost a few dozen products, integer
// powers wrap exactly as successive products do, and real ones agree up to rounding.
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "runtime/arith/matpower.h"
#include "support/values_builders.h"

using namespace vt;

namespace {

class MatPowerSquaring : public vt::ValuesTest {};

// a^n by n - 1 successive products, 32-bit wrapping.
std::vector<int32_t> slowIntPower(std::vector<int32_t> a, uint32_t n) {
  std::vector<int32_t> p = a;
  for (uint32_t t = 1; t < n; ++t) {
    std::vector<int32_t> q(4, 0);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k)
          q[i * 2 + k] = int32_t(uint32_t(q[i * 2 + k]) + uint32_t(p[i * 2 + j]) * uint32_t(a[j * 2 + k]));
    p = q;
  }
  return p;
}

}  // namespace

TEST_F(MatPowerSquaring, LargeExponentsAndExactIntegers) {
  // [1 1; 0 1]^n = [1 n; 0 1]: a million products before, about forty now.
  EXPECT_EQ(doubles(matpow_d(realMat(2, 2, {1, 1, 0, 1}), 1000000, nullptr)), (std::vector<double>{1, 1000000, 0, 1}));
  EXPECT_EQ(ints(matpow_i(intMat(2, 2, {1, 1, 0, 1}), 2000000000, nullptr)), (std::vector<int32_t>{1, 2000000000, 0, 1}));
  for (uint32_t n : {2u, 3u, 7u, 8u, 13u, 64u, 100u}) {
    std::vector<int32_t> a = {3, -7, 11, 5};
    EXPECT_EQ(ints(matpow_i(intMat(2, 2, {3, -7, 11, 5}), int(n), nullptr)), slowIntPower(a, n)) << n;
  }
  // Fibonacci numbers are exact in doubles up to F(78).
  Value* f = matpow_d(realMat(2, 2, {1, 1, 1, 0}), 78, nullptr);
  EXPECT_EQ(f->rdata[1], 8944394323791464.0);
  // A negative power is the power of the inverse.
  Value* inv = matpow_d(realMat(2, 2, {2, 0, 0, 4}), -3, nullptr);
  EXPECT_EQ(doubles(inv), (std::vector<double>{0.125, 0, 0, 1.0 / 64}));
}
