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
  EXPECT_EQ(get_factorial(170), 7.257415615307999e306);  // 170! rounded once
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

// A session's seeds come from its clock reading and process id through mixSeeds. Over
// readings a nanosecond or a second apart, and over neighbouring process ids, the first uniform
// number of each stream must be spread evenly and unrelated to the one before: the mean gap
// between neighbours is then 1/3 (the seeds taken as they stand, the first numbers of streams
// a second apart differ by about 1e-5).
TEST(BaseGenerator, NearClockReadingsAndProcessesGiveUnrelatedStreams) {
  const uint64_t clock0 = 1754000000123456789ull, pid0 = 4242;
  struct Walk {
    const char* what;
    uint64_t clockStep, pidStep;
  };
  const Walk walks[] = {{"nanoseconds", 1, 0}, {"seconds", 1000000000ull, 0}, {"process ids", 0, 1}};
  constexpr int kStreams = 4000, kBins = 20;
  for (const Walk& w : walks) {
    int bins[kBins] = {};
    double gaps = 0, previous = 0;
    for (int k = 0; k < kStreams; ++k) {
      int32_t s1, s2;
      mixSeeds(clock0 + k * w.clockStep, pid0 + k * w.pidStep, &s1, &s2);
      setall(s1, s2);
      double u = genunf(0.0, 1.0);
      ++bins[static_cast<int>(u * kBins)];
      if (k > 0) gaps += std::fabs(u - previous);
      previous = u;
    }
    // 200 expected in each bin: the chi-square quantile of 19 degrees of freedom at p = 1e-6
    // is 58.4.
    double chi2 = 0;
    for (int n : bins) chi2 += (n - 200.0) * (n - 200.0) / 200.0;
    EXPECT_LT(chi2, 58.4) << w.what;
    // The gap of two independent uniform numbers has mean 1/3 and standard deviation 0.236;
    // 3999 gaps (each shared by two neighbours) keep their mean within 0.02 of 1/3.
    EXPECT_NEAR(gaps / (kStreams - 1), 1.0 / 3, 0.02) << w.what;
  }
}
