// erf, erfc and the Bessel functions of orders 0 and 1 of arrays through their fast forms against the accurate routine
// element by element: every element the forms leave (NaN, infinities, zeros, subnormals, past the
// fitted range) bit for bit, the others within a few units in the last place; a scalar as the
// same element of an array, at lengths across the poll block, and the other kinds as before.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/special/cephes.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/real_elements.h"

namespace {

class SpecialFastTest : public ParsedCommandTest {};

struct FastBuiltin {
  const char* name;
  double (*accurate)(double);
  bool oscillates;  // J or Y: near a zero the scale of the wave is the yardstick
};

const FastBuiltin kFastBuiltins[] = {
    {"erf", cephes::erf, false}, {"erfc", cephes::erfc, false}, {"j0", bessel::j0, true},
    {"j1", bessel::j1, true},    {"y0", bessel::y0, true},      {"y1", bessel::y1, true},
    {"i0", cephes::i0, false},   {"i0e", cephes::i0e, false},   {"i1", cephes::i1, false},
    {"i1e", cephes::i1e, false}, {"k0", cephes::k0, false},     {"k0e", cephes::k0e, false},
    {"k1", cephes::k1, false},   {"k1e", cephes::k1e, false}};

// A few units in the last place: the forms' own error and the accurate routine's together.
constexpr double kFastTolerance = 8e-16;

std::string sfVectorText(const std::vector<double>& xs) {
  std::string s = "[";
  for (size_t k = 0; k < xs.size(); ++k) s += (k ? ", " : "") + exactNumberText(xs[k]);
  return s + "]";
}


// The arguments where the accurate routine answers alone, and those at the ends of the pieces
// and of the forms' ranges.
const std::vector<double> kEdges = {
    NAN, -NAN, HUGE_VAL, -HUGE_VAL, 0.0, -0.0, 4.9406564584124654e-324, -4.9406564584124654e-324,
    2.2250738585072014e-308, -1e-310, 0x1p-1000, 0x1.fffffffffffffp-1001, 0x1p-60, -0x1.fffffffffffffp-61,
    1e-20, -1e-20, 0.25, 0.5, 1.0, 1.5, 2.0, 6.0, -6.0, 26.5, std::nextafter(26.5, 0), 26.75, -26.5,
    25.5, 27.5, 30, -30, 1e5, -1e5, 1e300, -1e300, 1.7976931348623157e308, -1.7976931348623157e308};

}  // namespace

// Every edge bit for bit where the accurate routine answers, and a few units in the last place
// (of the value, or of the wave's scale next to a zero) where a form does; a scalar gives what
// the same element of the array gives.
TEST_F(SpecialFastTest, EdgesAsTheAccurateRoutineAndScalarsAsArrays) {
  for (const FastBuiltin& f : kFastBuiltins) {
    runConsole(std::string("sf_r = ") + f.name + "(" + sfVectorText(kEdges) + ");\n");
    const std::vector<double> r = realElements("sf_r");
    ASSERT_EQ(r.size(), kEdges.size()) << f.name;
    for (size_t k = 0; k < kEdges.size(); ++k) {
      const double x = kEdges[k], want = f.accurate(x);
      const double a = std::fabs(x);
      const bool accurateAlone = !std::isfinite(x) || a < 0x1p-1000 || a > 30 || std::isnan(want);
      if (!accurateAlone) {
        EXPECT_NEAR(r[k], want, kFastTolerance * std::fmax(std::fabs(want), f.oscillates ? 0.1 : 0.0))
            << f.name << "(" << exactNumberText(x) << ")";
      } else {
        EXPECT_TRUE(sameBits(r[k], want) || (std::isnan(r[k]) && std::isnan(want)))
            << f.name << "(" << exactNumberText(x) << ") = " << r[k] << ", accurate " << want;
      }
      runConsole(std::string("sf_s = ") + f.name + "(" + exactNumberText(x) + ");\n");
      const double s = topNumber("sf_s");
      EXPECT_TRUE(sameBits(s, r[k]) || (std::isnan(s) && std::isnan(r[k]))) << f.name << " scalar " << exactNumberText(x);
    }
  }
}

// Arrays of random arguments over each function's pieces, of lengths around the poll block
// and with a NaN, an infinity and a negative zero among them, against the accurate routine.
TEST_F(SpecialFastTest, ArraysAcrossThePiecesAndBlocks) {
  std::mt19937_64 gen(118);
  for (size_t n : {1u, 7u, 4097u}) {
    std::uniform_real_distribution<double> wide(-30, 30);
    std::vector<double> xs(n);
    for (double& v : xs) v = wide(gen);
    if (n > 3) {
      xs[n / 2] = NAN;
      xs[n - 1] = -HUGE_VAL;
      xs[1] = -0.0;
    }
    for (const FastBuiltin& f : kFastBuiltins) {
      runConsole(std::string("sf_r = ") + f.name + "(" + sfVectorText(xs) + ");\n");
      const std::vector<double> r = realElements("sf_r");
      ASSERT_EQ(r.size(), n) << f.name;
      for (size_t k = 0; k < n; ++k) {
        const double want = f.accurate(xs[k]);
        if (!std::isfinite(want) || want == 0 || std::isnan(xs[k])) {
          EXPECT_TRUE(sameBits(r[k], want) || (std::isnan(r[k]) && std::isnan(want))) << f.name << " " << xs[k];
          continue;
        }
        const double scale = f.oscillates ? std::fmin(1.0, std::sqrt(2 / (M_PI * std::fabs(xs[k])))) : 0.0;
        ASSERT_NEAR(r[k], want, kFastTolerance * std::fmax(std::fabs(want), scale)) << f.name << "(" << exactNumberText(xs[k]) << ")";
      }
    }
  }
}

// Integer, range and byte operands are read as reals, as before; complex ones are refused as
// the other one-argument special functions refuse them.
TEST_F(SpecialFastTest, OtherKindsAsBefore) {
  for (const FastBuiltin& f : kFastBuiltins) {
    const std::string name = f.name;
    runConsole("sf_a = " + name + "(convert([3, -2, 0], \"Z\")); sf_b = " + name + "([3, -2, 0]); sf_c = " + name +
               "(1:4); sf_d = " + name + "([1, 2, 3, 4]);\n");
    for (auto [p, q] : {std::pair{"sf_a", "sf_b"}, std::pair{"sf_c", "sf_d"}}) {
      const std::vector<double> got = realElements(p), want = realElements(q);
      ASSERT_EQ(got.size(), want.size()) << name;
      for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(sameBits(got[k], want[k])) << name << " " << p << " " << k;
    }
    std::string refused = commandError(name + "([1 + 2i, 3]);");
    ASSERT_FALSE(refused.empty()) << name;
    for (size_t at = 0; (at = refused.find(name, at)) != std::string::npos; at += 4) refused.replace(at, name.size(), "ndtr");
    EXPECT_EQ(refused, commandError("ndtr([1 + 2i, 3]);"));
  }
}
