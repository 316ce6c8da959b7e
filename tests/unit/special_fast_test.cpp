// erf, erfc, the Bessel functions of orders 0 and 1 and the gamma family (gamma, rgamma, psi, zetac,
// ndtr, ndtri, spence) of arrays through their fast forms against the accurate routine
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
#include "kernels/elements/vector_math.h"
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/numeric/special_fast.h"
#include "kernels/numeric/special_fast_gamma.h"
#include "kernels/numeric/special_fast_igam.h"
#include "kernels/special/cephes.h"
#include "kernels/special/ndtr_parts.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/checked_share.h"
#include "support/real_elements.h"

namespace {

class SpecialFastTest : public ParsedCommandTest {};

struct FastBuiltin {
  const char* name;
  double (*accurate)(double);
  bool oscillates;  // J or Y: near a zero the scale of the wave is the yardstick
};

// In the order of FastSpecial.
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

// name(xs) typed at the console, read back; and name(x) of a scalar.
std::vector<double> builtinOver(const char* name, const std::vector<double>& xs) {
  runConsole(std::string("sf_r = ") + name + "(" + sfVectorText(xs) + ");\n");
  std::vector<double> r = realElements("sf_r");
  EXPECT_EQ(r.size(), xs.size()) << name;
  r.resize(xs.size(), NAN);
  return r;
}
double builtinOfScalar(const char* name, double x) {
  runConsole(std::string("sf_s = ") + name + "(" + exactNumberText(x) + ");\n");
  return topNumber("sf_s");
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
    const std::vector<double> r = builtinOver(f.name, kEdges);
    for (size_t k = 0; k < kEdges.size(); ++k) {
      const double x = kEdges[k], want = f.accurate(x);
      const double a = std::fabs(x);
      const bool accurateAlone = !std::isfinite(x) || a < 0x1p-1000 || a > 30 || std::isnan(want);
      if (!accurateAlone) {
        EXPECT_NEAR(r[k], want, kFastTolerance * std::fmax(std::fabs(want), f.oscillates ? 0.1 : 0.0))
            << f.name << "(" << exactNumberText(x) << ")";
      } else {
        EXPECT_TRUE(sameOrBothNaN(r[k], want)) << f.name << "(" << exactNumberText(x) << ") = " << r[k] << ", accurate " << want;
      }
      EXPECT_TRUE(sameOrBothNaN(builtinOfScalar(f.name, x), r[k])) << f.name << " scalar " << exactNumberText(x);
    }
  }
}

// Arrays of random arguments over each function's pieces, of lengths around the poll block
// and the vector widths, with a NaN, an infinity and a negative zero among them, against the
// accurate routine, and the same bits on every vector path the processor has.
TEST_F(SpecialFastTest, ArraysAcrossThePiecesAndBlocks) {
  std::mt19937_64 gen(118);
  const VecPath before = vecPath();
  for (size_t n : {1u, 3u, 7u, 4097u}) {
    std::uniform_real_distribution<double> wide(-30, 30);
    std::vector<double> xs(n);
    for (double& v : xs) v = wide(gen);
    if (n > 3) {
      xs[n / 2] = NAN;
      xs[n - 1] = -HUGE_VAL;
      xs[1] = -0.0;
    }
    for (const FastBuiltin& f : kFastBuiltins) {
      const std::vector<double> r = builtinOver(f.name, xs);
      for (size_t k = 0; k < n; ++k) {
        const double want = f.accurate(xs[k]);
        if (!std::isfinite(want) || want == 0 || std::isnan(xs[k])) {
          EXPECT_TRUE(sameOrBothNaN(r[k], want)) << f.name << " " << xs[k];
          continue;
        }
        const double scale = f.oscillates ? std::fmin(1.0, std::sqrt(2 / (M_PI * std::fabs(xs[k])))) : 0.0;
        ASSERT_NEAR(r[k], want, kFastTolerance * std::fmax(std::fabs(want), scale)) << f.name << "(" << exactNumberText(xs[k]) << ")";
      }
      const FastSpecial kind = static_cast<FastSpecial>(&f - kFastBuiltins);
      for (int p = 0; p < static_cast<int>(VecPath::Count); ++p) {
        if (!setVecPath(static_cast<VecPath>(p))) continue;
        std::vector<double> onPath(n);
        specialFastMap(kind, xs.data(), onPath.data(), n);
        for (size_t k = 0; k < n; ++k)
          ASSERT_TRUE(sameOrBothNaN(onPath[k], r[k])) << f.name << " path " << p << " at " << exactNumberText(xs[k]);
      }
      setVecPath(before);
    }
  }
}

// Integer, range and byte operands are read as reals, as before; complex ones are refused as
// the other one-argument special functions refuse them.
TEST_F(SpecialFastTest, OtherKindsAsBefore) {
  std::vector<std::string> names;
  for (const FastBuiltin& f : kFastBuiltins) names.push_back(f.name);
  for (const char* name : {"rgamma", "psi", "zetac", "ndtr", "ndtri", "spence"}) names.push_back(name);  // gamma takes reals only
  for (const std::string& name : names) {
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

namespace {

// The gamma family: the routine each builtin took element by element before its fast form (for
// gamma, 1/rgamma's long double routine, as gamma_zj itself now takes the fast form first), the
// range of its random arguments, and the tolerance (zetac's old sum comes to 4 ulp).
double gammaByReciprocal(double x) { return 1 / cephes::rgamma(x); }
// ndtr's routine of before: from the accurate erfc.
double ndtrByErfc(double x) { return cephes::ndtrOfErfc(x, cephes::erfc(cephes::ndtrErfcArgument(x))); }

struct GammaFamilyBuiltin {
  const char* name;
  FastGammaFamily f;
  double (*accurate)(double);
  double lo, hi, tolerance;
};

const GammaFamilyBuiltin kGammaFamily[] = {
    {"gamma", FastGammaFamily::Gamma, gammaByReciprocal, -12, 14, kFastTolerance},
    {"rgamma", FastGammaFamily::Rgamma, cephes::rgamma, -12, 14, kFastTolerance},
    {"psi", FastGammaFamily::Psi, cephes::psi, 0, 70, kFastTolerance},
    {"zetac", FastGammaFamily::Zetac, cephes::zetac, 0.5, 70, 1.5e-15},
    {"ndtr", FastGammaFamily::Ndtr, ndtrByErfc, -40, 10, kFastTolerance},
    {"ndtri", FastGammaFamily::Ndtri, cephes::ndtri, 0, 1, kFastTolerance},
    {"spence", FastGammaFamily::Spence, cephes::spence, 0, 70, kFastTolerance}};

// Where the forms leave the element to the routine of before, where their pieces and lanes meet,
// and the poles, zeros and whole numbers.
const std::vector<double> kGammaEdges = {
    NAN, -NAN, HUGE_VAL, -HUGE_VAL, 0.0, -0.0, 4.9406564584124654e-324, -4.9406564584124654e-324, 1e-310,
    0x1p-1000, 1e-300, 0x1p-20, 0x1p-12, 0.25, 0.5, std::nextafter(0.5, 1.0), 0.75, 1 - 0x1p-53, 1.0, 1.0 + 0x1p-52,
    1.4616321449683622, 1.5, 2.0, 2.25, 2.5, 3.0, 5.0, 8.5, -0.5, -1.0, -1.5, -8.5, -9.0, -9.5,
    std::nextafter(12.0, 0.0), 12.0, 12.5, 63.5, 64.0, 70.0, 170.5, 171.0, 171.5, -169.5, -170.0, -170.5, -180.5};

std::vector<double> familyArray(const GammaFamilyBuiltin& f, const std::vector<double>& xs) {
  std::vector<double> out(xs.size());
  gammaFamilyMap(f.f, xs.data(), out.data(), xs.size());
  return out;
}

}  // namespace

// At every edge: the routine of before's bits where the form leaves the element, its value
// within a few ulp elsewhere; the builtin's scalar as the same element of its array.
TEST_F(SpecialFastTest, GammaFamilyEdgesAsBeforeAndScalarsAsArrays) {
  for (const GammaFamilyBuiltin& f : kGammaFamily) {
    const std::vector<double> r = builtinOver(f.name, kGammaEdges);
    for (size_t k = 0; k < kGammaEdges.size(); ++k) {
      const double x = kGammaEdges[k], want = f.accurate(x);
      // A whole scalar gamma reads the factorial table, whose end is +inf where gamma_zj gives 1e308.
      const bool wholeGamma = f.f == FastGammaFamily::Gamma && x >= 1 && x == std::floor(x);
      EXPECT_TRUE(wholeGamma || sameOrBothNaN(builtinOfScalar(f.name, x), r[k])) << f.name << " scalar " << exactNumberText(x);
      if (f.f == FastGammaFamily::Gamma) continue;  // its special values: GammaOfWholeNumbersAndPoles
      if (std::isfinite(want) && want != 0 && std::fabs(want) > 1e-300) {
        EXPECT_NEAR(r[k], want, f.tolerance * std::fabs(want)) << f.name << "(" << exactNumberText(x) << ")";
      } else {
        EXPECT_TRUE(sameOrBothNaN(r[k], want)) << f.name << "(" << exactNumberText(x) << ") = " << r[k] << ", before " << want;
      }
    }
  }
}

// gamma's whole numbers come from the factorial table, its poles and ends as before.
TEST_F(SpecialFastTest, GammaOfWholeNumbersAndPoles) {
  runConsole("sf_g = gamma([1, 2, 5, 11, 12, 23, 171, 0, -0.0, -1, -9, -12, 172, nan, inf, -inf]);\n");
  const std::vector<double> g = realElements("sf_g");
  const std::vector<double> want = {1, 1, 24, 3628800, 39916800, 1.1240007277776077e21, 7.257415615307999e306, 1e308,
                                    1e308, HUGE_VAL, HUGE_VAL, HUGE_VAL, 1e308};
  for (size_t k = 0; k < want.size(); ++k) EXPECT_TRUE(sameBits(g[k], want[k])) << k << " " << g[k];
  EXPECT_TRUE(std::isnan(g[13]));
  EXPECT_TRUE(std::isnan(g[15]) || g[15] == 1e308 || std::isinf(g[15]));
}

// Random arguments over each function's range, at lengths on either side of the vector width and
// across the poll block, with a NaN at the start, in the middle and at the end, an infinity, -0
// and the smallest subnormal: within a few ulp of the routine of before (NaN, infinities, zeros
// as it gives them), and the same bits on every vector path the processor has.
TEST_F(SpecialFastTest, GammaFamilyArraysOnEveryPath) {
  std::mt19937_64 gen(118);
  const VecPath before = vecPath();
  for (const GammaFamilyBuiltin& f : kGammaFamily) {
    std::uniform_real_distribution<double> wide(f.lo, f.hi);
    for (size_t n : {1u, 7u, 9u, 4097u}) {
      std::vector<double> xs(n);
      for (double& v : xs) v = wide(gen);
      if (n > 3) {
        xs[0] = NAN;
        xs[n / 2] = NAN;
        xs[n - 1] = NAN;
        xs[1] = HUGE_VAL;
        xs[2] = -0.0;
        xs[n - 2] = 4.9e-324;
      }
      const std::vector<double> r = builtinOver(f.name, xs);
      for (size_t k = 0; k < n; ++k) {
        double want = f.accurate(xs[k]);
        if (!std::isfinite(want) || want == 0 || std::isnan(xs[k])) {
          if (f.f == FastGammaFamily::Gamma) want = gamma_zj(xs[k]);  // its routine of before there
          EXPECT_TRUE(sameOrBothNaN(r[k], want)) << f.name << " " << xs[k];
          continue;
        }
        ASSERT_NEAR(r[k], want, f.tolerance * std::fabs(want)) << f.name << "(" << exactNumberText(xs[k]) << ")";
      }
      for (int p = 0; p < static_cast<int>(VecPath::Count); ++p) {
        if (!setVecPath(static_cast<VecPath>(p))) continue;
        const std::vector<double> onPath = familyArray(f, xs);
        for (size_t k = 0; k < n; ++k)
          ASSERT_TRUE(sameOrBothNaN(onPath[k], r[k])) << f.name << " path " << p << " at " << exactNumberText(xs[k]);
      }
      setVecPath(before);
    }
  }
}

namespace {

// igam or igamc of the array xs for one a, by the kernel on the vector path now chosen.
std::vector<double> igamKernelArray(double a, const std::vector<double>& xs, size_t from, size_t n, bool upper) {
  std::vector<double> out(n);
  igamFastMap(a, xs.data() + from, out.data(), n, upper);
  return out;
}

}  // namespace

// The series of many elements runs in lanes, grouped by x: each element of an array has the bits
// of the same number alone (scalar), of the same element in a shorter array (other lanes beside
// it, a short last group) and on every vector path; where the fast form leaves an element (a
// below 1 or past 1e6, x NaN, infinite, negative, zero or tiny) the routine of before's bits, and
// elsewhere near them.
TEST_F(SpecialFastTest, IncompleteGammaArraysAsScalarsOnEveryPath) {
  std::mt19937_64 gen(2026);
  const VecPath before = vecPath();
  const size_t n = 1037;  // past one chunk of the kernel, not a whole number of lanes
  const double orders[] = {1.0, 2.5, 33.3, 199.0, 2000.0, 1e6, 0.5, 3e6};
  for (size_t i = 0; i < std::size(orders); ++i) {
    if (!checkedTakes(i, 0)) continue;
    const double a = orders[i];
    std::uniform_real_distribution<double> near(0, 3 * a + 10), power(-300, std::log10(a + 1));
    std::vector<double> xs(n);
    for (size_t k = 0; k < n; ++k) xs[k] = k % 5 == 4 ? std::pow(10.0, power(gen)) : near(gen);
    const double seriesEnd = a + 2.5 * std::sqrt(a);
    const std::vector<double> edges = {NAN, HUGE_VAL, -HUGE_VAL, -1.0, 0.0, -0.0, 1e-310, 0x1p-1000,
                                       std::nextafter(seriesEnd, 0.0), seriesEnd, std::nextafter(seriesEnd, 1e300),
                                       a, 1e18, 0x1p64, 1e300};
    for (size_t k = 0; k < edges.size(); ++k) xs[3 * k + 1] = edges[k];
    for (bool upper : {false, true}) {
      const char* name = upper ? "igamc" : "igam";
      // Run without the console, whose echo of a thousand numbers took most of the test's time.
      ASSERT_EQ(commandError(std::string("sf_r = ") + name + "(" + exactNumberText(a) + ", " + sfVectorText(xs) + ");"), "");
      const std::vector<double> r = realElements("sf_r");
      ASSERT_EQ(r.size(), n);
      for (size_t k = 0; k < n; ++k) {
        const double x = xs[k], routine = upper ? cephes::igamc(a, x) : cephes::igam(a, x);
        const std::string at = std::string(name) + "(" + exactNumberText(a) + ", " + exactNumberText(x) + ")";
        if (!(a >= 1 && a <= 1e6 && x >= 0x1p-1000 && std::isfinite(x))) {
          EXPECT_TRUE(sameOrBothNaN(r[k], routine)) << at << " = " << r[k] << ", routine " << routine;
        } else {
          EXPECT_NEAR(r[k], routine, 1e-12 * routine + 1e-320) << at;
        }
        if (k < 4 || (k % 3 == 1 && k < 3 * edges.size())) {  // the first lanes and each edge
          runConsole(std::string("sf_s = ") + name + "(" + exactNumberText(a) + ", " + exactNumberText(x) + ");\n");
          EXPECT_TRUE(sameOrBothNaN(topNumber("sf_s"), r[k])) << at << " scalar";
        }
      }
      for (auto [from, len] : {std::pair<size_t, size_t>{0, 1}, {5, 7}, {1, 8}, {9, 9}, {100, 17}, {400, 600}}) {
        const std::vector<double> part = igamKernelArray(a, xs, from, len, upper);
        for (size_t k = 0; k < len; ++k)
          ASSERT_TRUE(sameOrBothNaN(part[k], r[from + k])) << name << " of " << len << " from " << from << " at " << k;
      }
      for (int p = 0; p < static_cast<int>(VecPath::Count); ++p) {
        if (!setVecPath(static_cast<VecPath>(p))) continue;
        const std::vector<double> onPath = igamKernelArray(a, xs, 0, n, upper);
        for (size_t k = 0; k < n; ++k)
          ASSERT_TRUE(sameOrBothNaN(onPath[k], r[k])) << name << " path " << p << " at " << exactNumberText(xs[k]);
      }
      setVecPath(before);
    }
  }
}
