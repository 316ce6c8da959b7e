// Start-up tables of the numerical library: factorials and the seeded base generator.
#include <gtest/gtest.h>
#include <cmath>
#include "kernels/numeric/factorial.h"
#include "platform/ranlib.h"
#include "support/velmo_env.h"

TEST(Factorial, TableHoldsExactValuesUpToOverflow) {
  initVelmoForTests();
  EXPECT_EQ(get_factorial(0), 1.0);
  EXPECT_EQ(get_factorial(1), 1.0);
  EXPECT_EQ(get_factorial(10), 3628800.0);
  EXPECT_EQ(get_factorial(170), 7.257415615307994e306);
  EXPECT_TRUE(std::isinf(get_factorial(171)));
}

TEST(BaseGenerator, SeededStreamsRepeatAndStayInRange) {
  setall(12345, 6172);
  int32_t first[5];
  for (int32_t& x : first) x = ignlgi();
  setall(12345, 6172);
  for (int32_t x : first) EXPECT_EQ(ignlgi(), x);
  setall(0, 0);  // zero seeds must not stick the generator at zero
  for (int i = 0; i < 10000; ++i) {
    int32_t k = ignlgi();
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 2147483562);
    double u = genunf(-2.0, 3.0);
    ASSERT_GE(u, -2.0);
    ASSERT_LE(u, 3.0);
    int32_t d = ignuin(-3, 3);
    ASSERT_GE(d, -3);
    ASSERT_LE(d, 3);
  }
}
