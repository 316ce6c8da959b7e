// sici, fresnl, airy, ellpk, ellpe, ellik, ellie, iv, jv, yn, hyperg and hyp2f1 of arrays through their fast forms against the routines
// element by element: every element the forms leave (NaN, infinities, zeros, the smallest
// arguments, those past the forms' range, yn's non-positive ones) bit for bit, the others within the
// routines' own error; a scalar as the same element of an array, at lengths across the poll block
// and with NaNs among the elements. And all of them against mpmath's values at the points where
// the forms meet, next to zeros and far out, to a few units in the last place (of the wave's size
// next to a zero).
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <string>
#include <vector>
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/numeric/special_fast_pairs.h"
#include "kernels/special/cephes.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/real_elements.h"
#include "support/vec_paths.h"
#include "values/vector.h"

namespace {

class SpecialFastPairsTest : public ParsedCommandTest {};

std::string pairsVectorText(const std::vector<double>& xs) {
  std::string s = "[";
  for (size_t k = 0; k < xs.size(); ++k) s += (k ? ", " : "") + exactNumberText(xs[k]);
  return s + "]";
}

// The elements of the first or second value of the list a variable holds.
std::vector<double> listElements(const char* name, int which) {
  const Value* v = topValue(name);
  EXPECT_TRUE(v != nullptr) << name;
  if (!v) return {};
  const Value* m = listData(const_cast<Value*>(v))[which];
  return std::vector<double>(m->rdata, m->rdata + m->len);
}

// n arguments drawn uniformly from [low, high), with the edges spread among them.
std::vector<double> argumentsWithEdges(double low, double high, size_t n, const std::vector<double>& edges) {
  std::mt19937_64 gen(118);
  std::uniform_real_distribution<double> wide(low, high);
  std::vector<double> xs(n);
  for (double& v : xs) v = wide(gen);
  for (size_t k = 0; k < edges.size(); ++k) xs[k * (n / edges.size())] = edges[k];
  return xs;
}

// The elements of call (a builtin's name and its leading arguments, "iv(2.5, ") of the vector xs.
std::vector<double> mappedElements(const std::string& call, const std::vector<double>& xs) {
  runConsole("sfp_v = " + call + pairsVectorText(xs) + ");\n");
  std::vector<double> got = realElements("sfp_v");
  EXPECT_EQ(got.size(), xs.size()) << call;
  got.resize(xs.size(), NAN);
  return got;
}

// One of the builtins: its routine for the element (first and second result; the second is unused
// for the one-result builtins), the arguments the routine answers alone, and the yardstick of the
// error (the value, or the wave's size where the value passes through zero).
struct PairsBuiltin {
  const char* name;
  bool pair;
  void (*accurate)(double, double*, double*);
  bool (*routineAlone)(double);
  double (*scale)(double x, double value);
  // The routine's own error, relative to the scale, and the largest |x| where it holds: the
  // continued fractions of sici and fresnl were off by tens of units, and fresnl's by thousands
  // past 10 (its phase was rounded).
  double tolerance, trusted;
};

bool tinyOrHuge(double x, double top) {
  const double a = std::fabs(x);
  return !(a >= 0x1p-20 && a <= top);
}

const PairsBuiltin kPairsBuiltins[] = {
    {"sici", true, [](double x, double* s, double* c) { cephes::sici(x, s, c); },
     [](double x) { return tinyOrHuge(x, 1e300); },
     [](double x, double v) { return std::fmax(std::fabs(v), std::fmin(1.0, 1 / std::fabs(x))); }, 1e-14, HUGE_VAL},
    {"fresnl", true, [](double x, double* s, double* c) { cephes::fresnl(x, s, c); },
     [](double x) { return tinyOrHuge(x, 0x1p50); }, [](double, double v) { return std::fabs(v); }, 4e-15, 10},
    {"airy", true,
     [](double x, double* ai, double* bi) {
       double aip, bip;
       cephes::airy(x, ai, &aip, bi, &bip);
     },
     [](double x) { return !(x >= -20 && x <= 100 && std::fabs(x) >= 0x1p-16); },
     [](double x, double v) { return std::fmax(std::fabs(v), x < -1 ? std::pow(-x, -0.25) / std::sqrt(M_PI) : 0.0); },
     8e-16, HUGE_VAL},
    {"ellpk", false, [](double x, double* v, double*) { *v = cephes::ellpk(x); },
     [](double x) { return !(x >= 0x1p-1022 && x <= 1); }, [](double, double v) { return std::fabs(v); }, 8e-16,
     HUGE_VAL},
    {"ellpe", false, [](double x, double* v, double*) { *v = cephes::ellpe(x); },
     [](double x) { return !(x >= 0x1p-1022 && x <= 1); }, [](double, double v) { return std::fabs(v); }, 8e-16,
     HUGE_VAL},
};

// A few units in the last place: the forms' own error and the routine's together.
constexpr double kPairsTolerance = 8e-16;

struct PairsReferenceRow {
  const char* name;
  double x, first, second, wave;
};

const PairsReferenceRow kPairsReferenceRows[] = {
#include "special_pairs_reference_rows.inc"
};

const std::vector<double> kPairsEdges = {
    NAN, -NAN, HUGE_VAL, -HUGE_VAL, 0.0, -0.0, 4.9406564584124654e-324, -1e-310, 2.2250738585072014e-308,
    0x1p-20, std::nextafter(0x1p-20, 0), -0x1p-20, 1e-3, 0.25, std::nextafter(0.25, 0), 0.5, 1.0,
    std::nextafter(1.0, 2), -1.0, 2.0, 3.3841804225511, 4.0, std::nextafter(4.0, 5), -5.5, 32.0, 64.0,
    std::nextafter(64.0, 0), -19.99, -20.0, -20.5, 99.9, 100.0, 100.5, 0x1p-16, -0x1p-17, 1e5, -1e7, 0x1p50, std::nextafter(0x1p50, HUGE_VAL), 1e300, -1e301,
    1.7976931348623157e308};

// Every argument the builtin's routine answers alone bit for bit, the others within the
// tolerance; the scalar form as the array's element.
void expectAsRoutine(const PairsBuiltin& f, const std::vector<double>& xs, bool scalars) {
  runConsole(std::string("sfp_r = ") + f.name + "(" + pairsVectorText(xs) + ");\n");
  std::vector<double> got[2];
  if (f.pair) {
    got[0] = listElements("sfp_r", 0);
    got[1] = listElements("sfp_r", 1);
  } else {
    got[0] = realElements("sfp_r");
  }
  ASSERT_EQ(got[0].size(), xs.size()) << f.name;
  for (size_t k = 0; k < xs.size(); ++k) {
    const double x = xs[k];
    double want[2] = {0, 0};
    f.accurate(x, &want[0], &want[1]);
    for (int j = 0; j < (f.pair ? 2 : 1); ++j) {
      const double r = got[j][k];
      if (f.routineAlone(x) || !std::isfinite(want[j])) {
        EXPECT_TRUE(::sameBits(r, want[j]) || (std::isnan(r) && std::isnan(want[j])))
            << f.name << "(" << exactNumberText(x) << ")[" << j << "] = " << r << ", routine " << want[j];
      } else if (std::fabs(x) <= f.trusted) {
        EXPECT_NEAR(r, want[j], f.tolerance * f.scale(x, want[j])) << f.name << "(" << exactNumberText(x) << ")[" << j << "]";
      }
    }
    if (!scalars) continue;
    runConsole(std::string("sfp_s = ") + f.name + "(" + exactNumberText(x) + ");\n");
    for (int j = 0; j < (f.pair ? 2 : 1); ++j) {
      const double s = f.pair ? listElements("sfp_s", j)[0] : topNumber("sfp_s");
      EXPECT_TRUE(::sameBits(s, got[j][k]) || (std::isnan(s) && std::isnan(got[j][k])))
          << f.name << " scalar " << exactNumberText(x);
    }
  }
}

}  // namespace

TEST_F(SpecialFastPairsTest, EdgesAsTheRoutineAndScalarsAsArrays) {
  for (const PairsBuiltin& f : kPairsBuiltins) expectAsRoutine(f, kPairsEdges, true);
}

// Random arguments over the pieces, at lengths across the poll block, NaN and infinities among them.
TEST_F(SpecialFastPairsTest, ArraysAcrossThePiecesAndBlocks) {
  std::mt19937_64 gen(118);
  for (size_t n : {1u, 7u, 4097u}) {
    std::uniform_real_distribution<double> wide(-70, 70), unit(0, 1.25);
    std::vector<double> xs(n), ps(n);
    for (double& v : xs) v = wide(gen);
    std::vector<double> near = xs;  // for fresnl, within the range its routine holds to
    for (double& v : near) v /= 7;
    for (double& v : ps) v = unit(gen);
    if (n > 3) {
      xs[n / 2] = ps[n / 2] = near[n / 2] = NAN;
      xs[n - 1] = ps[n - 1] = near[n - 1] = -HUGE_VAL;
      xs[1] = ps[1] = near[1] = -0.0;
    }
    for (const PairsBuiltin& f : kPairsBuiltins) {
      const bool fresnel = std::string(f.name) == "fresnl";
      expectAsRoutine(f, f.pair ? (fresnel ? near : xs) : ps, false);
    }
  }
}

// The polynomials run eight points at a time in registers of the path's width: every length to
// 70 (a short last group at each place) over the pieces and their edges gives the same bits on
// every path. sici and fresnl where no sine or cosine enters (those of the vector math may differ
// in the last place from path to path).
TEST_F(SpecialFastPairsTest, PolynomialsTheSameOnEveryPathAtEveryLength) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> unit(-0.1, 1.1), wide(-4, 4);
  std::vector<double> ps(70), xs(70);
  for (size_t k = 0; k < 70; ++k) {
    ps[k] = unit(gen);
    xs[k] = wide(gen);
  }
  const double edges[] = {NAN, -0.0, 4.9406564584124654e-324, 0x1p-1022, 0.25, std::nextafter(0.25, 0), 1.0,
                          std::nextafter(1.0, 0), 0x1p-20, 2.0, std::nextafter(2.0, 0), 4.0, -HUGE_VAL};
  for (size_t k = 0; k < std::size(edges); ++k) ps[5 * k + 2] = xs[5 * k + 2] = edges[k];
  const struct {
    const char* name;
    const std::vector<double>& in;
    void (*map)(const double*, double*, double*, size_t);
  } kinds[] = {
      {"ellpk", ps, [](const double* x, double* v, double*, size_t n) { ellpkFastMap(x, v, n); }},
      {"ellpe", ps, [](const double* x, double* v, double*, size_t n) { ellpeFastMap(x, v, n); }},
      {"sici", xs, siciFastMap},
      {"fresnl", xs, [](const double* x, double* s, double* c, size_t n) {
         std::vector<double> near(x, x + n);
         for (double& v : near) v /= 2;
         fresnelFastMap(near.data(), s, c, n);
       }}};
  const VecPath before = vecPath();
  const std::vector<VecPath> paths = availableVecPaths();
  for (const auto& kind : kinds)
    for (size_t n = 1; n <= 70; ++n) {
      std::vector<double> first[2];
      for (VecPath p : paths) {
        setVecPath(p);
        std::vector<double> got[2] = {std::vector<double>(n), std::vector<double>(n)};
        kind.map(kind.in.data() + (70 - n) / 2, got[0].data(), got[1].data(), n);
        if (p == paths[0]) {
          first[0] = got[0];
          first[1] = got[1];
          continue;
        }
        for (int j = 0; j < 2; ++j)
          for (size_t k = 0; k < n; ++k)
            ASSERT_TRUE(::sameBits(got[j][k], first[j][k]) || (std::isnan(got[j][k]) && std::isnan(first[j][k])))
                << kind.name << " path " << static_cast<int>(p) << " length " << n << " at " << k;
      }
    }
  setVecPath(before);
}

// yn of the orders the recurrence takes (and one past them, the routine's) in both forms, the list
// and the vector [n, x], against the routine: within a few units of the wave's size, and bit for
// bit where the routine answers alone (x <= 0, NaN, infinity, overflow to -infinity).
TEST_F(SpecialFastPairsTest, YnByTheRecurrence) {
  std::mt19937_64 gen(118);
  std::uniform_real_distribution<double> wide(0, 40);
  std::vector<double> xs(1029);
  for (double& v : xs) v = wide(gen);
  const std::vector<double> edges = {NAN, HUGE_VAL, -HUGE_VAL, 0.0, -0.0, -1.0, 1e-300, 1e-160, 1e-100, 1e-5, 0.25, 1e5};
  for (size_t k = 0; k < edges.size(); ++k) xs[k * 80] = edges[k];
  for (int order : {2, -3, 3, 4}) {
    const std::string n = std::to_string(order);
    runConsole("sfp_y = yn(" + n + ", " + pairsVectorText(xs) + ");\n");
    const std::vector<double> got = realElements("sfp_y");
    ASSERT_EQ(got.size(), xs.size());
    for (size_t k = 0; k < xs.size(); ++k) {
      const double x = xs[k], want = yn_func(x, order);
      if (!(x > 0) || !std::isfinite(want)) {
        EXPECT_TRUE(sameOrBothNaN(got[k], want)) << order << " " << x;
      } else {
        const double wave = std::fmin(1.0, std::sqrt(2 / (M_PI * x)));
        EXPECT_NEAR(got[k], want, kPairsTolerance * std::fmax(std::fabs(want), wave)) << order << " " << x;
      }
      if (k % 97 != 0) continue;
      runConsole("sfp_v = yn([" + n + ", " + exactNumberText(x) + "]);\n");
      const double v = topNumber("sfp_v");
      EXPECT_TRUE(::sameBits(v, got[k]) || (std::isnan(v) && std::isnan(got[k]))) << "vector form " << order << " " << x;
    }
  }
}

// iv and jv of orders the series takes (0 to 50) and others, the routines', against the routines:
// within two units in the last place (of the wave's size for jv), and bit for bit where the routine
// answers alone (x <= 0, NaN, infinities, past 20 for iv and 8 for jv).
TEST_F(SpecialFastPairsTest, IvAndJvByTheSeries) {
  const std::vector<double> xs = argumentsWithEdges(
      -2, 24, 301, {NAN, HUGE_VAL, -HUGE_VAL, 0.0, -0.0, -1.0, 1e-300, 1e-100, 8.0, 20.0, 20.5, 1e5});
  const struct {
    const char* name;
    double (*routine)(double, double);
    double top;
  } kinds[] = {{"iv", cephes::iv, 20}, {"jv", cephes::jv, 8}};
  for (const auto& kind : kinds) {
    for (double order : {2.5, 0.0, 50.5, -1.5}) {
      const std::string call = std::string(kind.name) + "(" + exactNumberText(order) + ", ";
      const std::vector<double> got = mappedElements(call, xs);
      const bool series = order >= 0 && order <= 50;
      for (size_t k = 0; k < xs.size(); ++k) {
        const double x = xs[k], want = kind.routine(order, x);
        if (!series || !(x > 0 && x <= kind.top) || !std::isfinite(want) || want == 0) {
          EXPECT_TRUE(sameOrBothNaN(got[k], want)) << call << x;
        } else {
          const double wave = kind.top == 8 ? std::fmin(1.0, std::sqrt(2 / (M_PI * x))) : 0.0;
          EXPECT_NEAR(got[k], want, 4.5e-16 * std::fmax(std::fabs(want), wave)) << call << x;
        }
      }
      runConsole("sfp_j = " + call + exactNumberText(xs[5]) + ");\n");
      EXPECT_TRUE(::sameBits(topNumber("sfp_j"), got[5])) << "scalar " << call;
    }
  }
}

// hyperg by its series where every term is positive (0 < a <= b <= 1e4, x in [0, 60]): within
// the rounding of the routine's value there; bit for bit as the routine elsewhere, and a scalar
// as the array's element.
TEST_F(SpecialFastPairsTest, HypergByTheSeries) {
  const std::vector<double> xs =
      argumentsWithEdges(-5, 65, 201, {NAN, HUGE_VAL, -HUGE_VAL, 0.0, -0.0, -1.0, 5e-324, 1e-300, 60.0, 60.5});
  const struct {
    double a, b;
    bool series;
  } params[] = {{1.5, 2.5, true}, {0.5, 0.5, true}, {1e-30, 1.0, true}, {2.0, 1.0, false}, {-1.5, 2.5, false},
                {1.5, 2e4, false}, {0.0, 1.0, false}};
  for (const auto& p : params) {
    const std::string call = "hyperg(" + exactNumberText(p.a) + ", " + exactNumberText(p.b) + ", ";
    const std::vector<double> got = mappedElements(call, xs);
    for (size_t k = 0; k < xs.size(); ++k) {
      const double x = xs[k], want = cephes::hyperg(p.a, p.b, x);
      if (p.series && x >= 0 && x <= 60)
        EXPECT_NEAR(got[k], want, 2.5e-16 * std::fabs(want)) << call << exactNumberText(x);
      else
        EXPECT_TRUE(sameOrBothNaN(got[k], want)) << call << x;
    }
    runConsole("sfp_s = " + call + exactNumberText(xs[7]) + ");\n");
    EXPECT_TRUE(::sameBits(topNumber("sfp_s"), got[7])) << "scalar " << call;
  }
}

// ellik and ellie of an array take R_F of the elements in its general case several at a time:
// every element bit for bit as the routine gives it alone, for parameters inside and outside
// [0, 1] and the special ones, at amplitudes on the turns (where the reduced cosine is nearly 0
// and the whole half-turns add the complete integral), tiny and huge, NaN and infinite, over a
// length past the gathered stretch and not a multiple of the arguments in step; a scalar through
// the routine of one as the array's element; other kinds read as reals, or refused as igam (the
// same scheme of a parameter and an array) refuses them.
TEST_F(SpecialFastPairsTest, IncompleteEllipticArraysAsTheRoutine) {
  const std::vector<double> phis = argumentsWithEdges(
      -12, 12, 261,
      {NAN, -NAN, HUGE_VAL, -HUGE_VAL, 0.0, -0.0, 4.9406564584124654e-324, 1e-300, 1e-20, M_PI / 2, -M_PI / 2,
       std::nextafter(M_PI / 2, 0), M_PI, 3 * M_PI / 2, -5 * M_PI / 2, 1e5, -1e16, 1e17, 1.7976931348623157e308});
  const struct {
    const char* name;
    double (*routine)(double, double);
  } kinds[] = {{"ellik", cephes::ellik}, {"ellie", cephes::ellie}};
  for (const auto& kind : kinds) {
    const std::string name = kind.name;
    // ellik's routine takes milliseconds an element at a parameter of -infinity: one element of it.
    runConsole("sfp_k = " + name + "(-inf, [0.5, -0.0]);\n");
    const std::vector<double> atMinusInf = realElements("sfp_k");
    ASSERT_EQ(atMinusInf.size(), 2u) << name;
    EXPECT_TRUE(sameOrBothNaN(atMinusInf[0], kind.routine(0.5, -HUGE_VAL))) << name;
    EXPECT_TRUE(sameOrBothNaN(atMinusInf[1], kind.routine(-0.0, -HUGE_VAL))) << name;
    for (double m : {0.5, 0.0, -0.0, 1.0, std::nextafter(1.0, 0.0), -1.0, 0.99, 2.0, 1e-300, -1e10, HUGE_VAL,
                     static_cast<double>(NAN)}) {
      const std::string call = name + "(" + exactNumberText(m) + ", ";
      const std::vector<double> got = mappedElements(call, phis);
      for (size_t k = 0; k < phis.size(); ++k)
        EXPECT_TRUE(sameOrBothNaN(got[k], kind.routine(phis[k], m))) << call << exactNumberText(phis[k]);
      runConsole("sfp_k = " + call + exactNumberText(phis[9]) + ");\n");
      EXPECT_TRUE(sameOrBothNaN(topNumber("sfp_k"), got[9])) << "scalar " << call;
    }
    runConsole("sfp_a = " + name + "(0.5, 1:5); sfp_b = " + name + "(0.5, [1, 2, 3, 4, 5]); sfp_c = " + name +
               "(0.5, convert([1, 2, 3], \"Z\"));\n");
    const std::vector<double> range = realElements("sfp_a"), plain = realElements("sfp_b"), whole = realElements("sfp_c");
    ASSERT_EQ(range.size(), 5u) << name;
    ASSERT_EQ(whole.size(), 3u) << name;
    for (size_t k = 0; k < 5; ++k) EXPECT_TRUE(::sameBits(range[k], plain[k])) << name << " " << k;
    for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(::sameBits(whole[k], plain[k])) << name << " " << k;
    for (const char* args : {"(0.5, [1 + 2i, 3])", "(1 + 2i, 0.5)", "(0.5)", "(0.5, 1, 2)"}) {
      std::string refused = commandError(name + args + ";");
      ASSERT_FALSE(refused.empty()) << name << args;
      for (size_t at = 0; (at = refused.find(name, at)) != std::string::npos; at += 4) refused.replace(at, name.size(), "igam");
      EXPECT_EQ(refused, commandError(std::string("igam") + args + ";")) << name << args;
    }
  }
}

// hyp2f1 of an array keeps the series' factors and the connection formula's gamma products of its
// parameters for every element: each element bit for bit as the routine gives it alone (an array
// of one, which keeps nothing for another), on both sides of 0.75 and of 0 (Pfaff's parameters),
// where the series ends and at the poles.
TEST_F(SpecialFastPairsTest, Hyp2f1ArraysAsTheRoutine) {
  const std::vector<double> xs =
      argumentsWithEdges(-3, 1, 161, {NAN, HUGE_VAL, -HUGE_VAL, 0.0, -0.0, 1.0, 0.75, 0.9999999, -1e200, 1.5});
  const double params[][3] = {{0.5, 1.5, 2.5}, {1, 2, 1}, {-3, 2, 5}, {2.5, -1.5, 3.25}, {1, 1, 2}, {5, 6, -2}, {1e-3, 40, 80}};
  for (const auto& p : params) {
    const std::string call =
        "hyp2f1(" + exactNumberText(p[0]) + ", " + exactNumberText(p[1]) + ", " + exactNumberText(p[2]) + ", ";
    const std::vector<double> got = mappedElements(call, xs);
    for (size_t k = 0; k < xs.size(); ++k) {
      double want;
      cephes::hyp2f1Map(p[0], p[1], p[2], &xs[k], &want, 1);
      EXPECT_TRUE(sameOrBothNaN(got[k], want)) << call << xs[k];
    }
  }
}

// mpmath's values: within 3 units in the last place of the value, or of the wave's size where the
// value passes through zero.
TEST_F(SpecialFastPairsTest, AgainstMpmath) {
  for (const PairsReferenceRow& row : kPairsReferenceRows) {
    const std::string name = row.name;
    const std::string call =
        name + (name == "yn"                   ? "(2, "
                : name == "iv" || name == "jv" ? "(2.5, "
                : name == "hyperg"             ? "(1.5, 2.5, "
                                               : "(") +
        exactNumberText(row.x) + ")";
    runConsole("sfp_m = " + call + ";\n");
    const bool pair = name == "sici" || name == "fresnl" || name == "airy";
    for (int j = 0; j < (pair ? 2 : 1); ++j) {
      const double got = pair ? listElements("sfp_m", j)[0] : topNumber("sfp_m");
      const double want = j == 0 ? row.first : row.second;
      const bool waves = j == 1 || name == "yn" || name == "airy" || name == "jv";
      const double size = std::fmax(std::fabs(want), waves ? row.wave : 0.0);
      const double ulp = std::nextafter(size, HUGE_VAL) - size;
      EXPECT_LE(std::fabs(got - want), 3 * ulp) << call << "[" << j << "] = " << exactNumberText(got) << ", mpmath "
                                                << exactNumberText(want);
    }
  }
}
