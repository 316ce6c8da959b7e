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

// The combined generator's first numbers from two seeds, worked out by hand from its two
// recurrences (multipliers 40014 and 40692, moduli 2147483563 and 2147483399); zero seeds are
// moved to 1 so the stream does not stick.
TEST(BaseGenerator, SeedsGiveTheCombinedStreamAndRepeatIt) {
  struct Stream {
    int32_t seed1, seed2;
    int32_t first[5];
  };
  const Stream streams[] = {
      {12345, 6172, {242821128, 371414333, 313645925, 1277167793, 1998642426}},
      {0, 0, {2147482884, 2092764894, 1390461064, 715295839, 79337801}},
  };
  for (const Stream& s : streams)
    for (int pass = 0; pass < 2; ++pass) {
      setall(s.seed1, s.seed2);
      for (int32_t want : s.first) EXPECT_EQ(ignlgi(), want) << s.seed1 << ", " << s.seed2;
    }
}

// The variates built on it spread over their whole range: every integer of a small range comes
// up about as often, and uniform numbers fill each fifth of their interval.
TEST(BaseGenerator, VariatesCoverTheirRangeEvenly) {
  setall(12345, 6172);
  constexpr int kDraws = 70000;
  int integers[7] = {}, fifths[5] = {};
  for (int i = 0; i < kDraws; ++i) {
    int32_t d = ignuin(-3, 3);
    ASSERT_GE(d, -3);
    ASSERT_LE(d, 3);
    ++integers[d + 3];
    double u = genunf(-2.0, 3.0);
    ASSERT_GE(u, -2.0);
    ASSERT_LT(u, 3.0);
    ++fifths[static_cast<int>(u + 2.0)];
  }
  // 10000 expected each; a fair generator stays within 5 standard deviations (about 500).
  for (int n : integers) EXPECT_NEAR(n, kDraws / 7, 500);
  for (int n : fifths) EXPECT_NEAR(n, kDraws / 5, 600);
}
