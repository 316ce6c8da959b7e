// The complex elementary builtins and the complex * / ^ against mpmath's exact values (a table
// written by tools/complex_reference.py), within 4 units in the last place of each part, the
// element-wise matrix path giving the scalar path's bits; and the special values at zeros,
// infinities and NaN.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "values/payload.h"

namespace {

struct ComplexRow {
  const char* fn;
  double x, y;  // the argument (the left operand of a binary operator)
  double u, v;  // the right operand of a binary operator
  double re, im;
};

const ComplexRow kComplexRows[] = {
#include "complex_reference_rows.inc"
};

constexpr double kMaxUlps = 4;

// The text of a non-negative part: infinity and NaN through the variables crInfinities sets.
std::string magnitudeText(double a) {
  if (std::isnan(a)) return "cr_nan";
  if (std::isinf(a)) return "cr_inf";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", a);
  return text;
}

// An expression whose value is exactly x + yi, signed zeros, infinities and NaN included: a
// part times 1i would make an infinite part's partner NaN (inf * 0), so the magnitudes come
// first and the signs after, by negation and conjugation.
std::string complexText(double x, double y) {
  double ay = std::fabs(y);
  std::string imag;
  if (std::isnan(y)) imag = "(1e308i * 10 - 1e308i * 10)";
  else if (std::isinf(y)) imag = "1e308i * 10";
  else imag = magnitudeText(ay) + " * 1i";
  std::string z = "(" + magnitudeText(std::fabs(x)) + " + " + imag + ")";
  bool sx = std::signbit(x) && !std::isnan(x), sy = std::signbit(y) && !std::isnan(y);
  if (sx) z = "-" + z;
  if (sx != sy) z = "conj(" + z + ")";
  return z;
}

const char* kSetUp = "cr_inf = 1e308 * 10; cr_nan = cr_inf - cr_inf;";

struct Parts {
  double re, im;
};

// Element k of a variable's value, real or complex.
Parts partsAt(const char* name, uint32_t k) {
  Value* v = const_cast<Value*>(topValue(name));
  if (!v) {
    ADD_FAILURE() << name << " is not set";
    return {NAN, NAN};
  }
  if (v->l2type == L2_COMPLEX_SCALAR || v->l2type == L2_COMPLEX_MATRIX)
    return {compParts(v)->re->rdata[k], compParts(v)->im->rdata[k]};
  if (v->l2type == L2_REAL_SCALAR || v->l2type == L2_REAL_MATRIX) return {v->rdata[k], 0.0};
  if (v->l2type == L2_CMDM) return {v->rdata[k], v->rdata[v->len + k]};  // the real block, then the imaginary
  ADD_FAILURE() << name << " holds no number";
  return {NAN, NAN};
}

bool sameValueOrNan(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// How far got lies from the exact value ref, in units in the last place of ref (below the
// normal doubles the last place is 2^-1074); an overflowed ref wants the infinity itself.
double ulpsOff(double got, double ref) {
  if (std::isinf(ref)) return got == ref ? 0 : INFINITY;
  if (!std::isfinite(got)) return INFINITY;
  double a = std::fabs(ref);
  double ulp = std::nextafter(a, HUGE_VAL) - a;
  return std::fabs(got - ref) / ulp;
}

void run(const std::string& command) {
  std::string error = statementsError(command);
  ASSERT_EQ(error, "") << command;
}

// The worst rows of one function, for the summary.
struct Tally {
  double worst = 0;
  int rows = 0, off = 0;
  std::vector<std::string> examples;
  void add(const std::string& what, double ulps) {
    ++rows;
    if (ulps > worst) worst = ulps;
    if (ulps <= kMaxUlps) return;
    ++off;
    if (examples.size() < 4) examples.push_back(what + " (" + std::to_string(ulps) + " ulps)");
  }
};

std::string pairText(Parts p) {
  char text[80];
  std::snprintf(text, sizeof text, "(%.17g, %.17g)", p.re, p.im);
  return text;
}

std::string rowText(const ComplexRow& r, bool binary) {
  char text[240];
  if (binary)
    std::snprintf(text, sizeof text, "(%.17g, %.17g) %s (%.17g, %.17g) = (%.17g, %.17g)", r.x, r.y, r.fn, r.u, r.v,
                  r.re, r.im);
  else
    std::snprintf(text, sizeof text, "%s(%.17g, %.17g) = (%.17g, %.17g)", r.fn, r.x, r.y, r.re, r.im);
  return text;
}

class ComplexReference : public ParsedCommandTest {};

// Every row within 4 ulps in each part; the function of the whole matrix of a function's rows
// gives, element by element, the bits of the function of each element alone. With
// VELMO_COMPLEX_ULPS set the worst error of each function is printed.
TEST_F(ComplexReference, EveryPartWithinFourUlps) {
  run(kSetUp);
  std::map<std::string, std::vector<const ComplexRow*>> byFn;
  for (const ComplexRow& r : kComplexRows) byFn[r.fn].push_back(&r);
  const std::map<std::string, std::pair<std::string, std::string>> operators = {
      {"*", {".*", "*"}}, {"/", {"./", "/"}}, {"^", {".^", "^"}}};
  std::map<std::string, Tally> tallies;
  for (const auto& [fn, rows] : byFn) {
    auto op = operators.find(fn);
    const bool binary = op != operators.end();
    std::string left = "cr_m = [", right = "cr_n = [";
    for (size_t k = 0; k < rows.size(); ++k) {
      left += (k ? ", " : "") + complexText(rows[k]->x, rows[k]->y);
      right += (k ? ", " : "") + complexText(rows[k]->u, rows[k]->v);
    }
    run(left + "];");
    if (binary) run(right + "];");
    for (size_t k = 0; k < rows.size(); ++k) {
      Parts a = partsAt("cr_m", static_cast<uint32_t>(k));
      ASSERT_TRUE(sameValueOrNan(a.re, rows[k]->x) && sameValueOrNan(a.im, rows[k]->y)) << complexText(rows[k]->x, rows[k]->y);
    }
    run(binary ? "cr_a = cr_m " + op->second.first + " cr_n;" : "cr_a = " + fn + "(cr_m);");
    for (size_t k = 0; k < rows.size(); ++k) {
      const ComplexRow& r = *rows[k];
      const std::string at = std::to_string(k + 1);
      run(binary ? "cr_s = cr_m[" + at + "] " + op->second.second + " cr_n[" + at + "];"
                 : "cr_s = " + fn + "(cr_m[" + at + "]);");
      Parts s = partsAt("cr_s", 0), m = partsAt("cr_a", static_cast<uint32_t>(k));
      EXPECT_TRUE(sameValueOrNan(s.re, m.re) && sameValueOrNan(s.im, m.im))
          << rowText(r, binary) << ": scalar (" << s.re << ", " << s.im << "), matrix element (" << m.re << ", "
          << m.im << ")";
      std::string got = rowText(r, binary) + ", got " + pairText(s);
      tallies[fn].add(got, std::fmax(ulpsOff(s.re, r.re), ulpsOff(s.im, r.im)));
      // A power by a real exponent goes its own way (whole exponents without logarithms).
      if (fn == "^" && r.v == 0) {
        run("cr_s = cr_m[" + at + "] ^ real(cr_n[" + at + "]);");
        Parts p = partsAt("cr_s", 0);
        tallies["^ real"].add(rowText(r, binary) + ", got " + pairText(p),
                              std::fmax(ulpsOff(p.re, r.re), ulpsOff(p.im, r.im)));
      }
    }
  }
  const bool print = std::getenv("VELMO_COMPLEX_ULPS") != nullptr;
  for (const auto& [fn, t] : tallies) {
    if (print) std::printf("%-8s rows %4d  worst %-12.4g beyond 4 ulps %d\n", fn.c_str(), t.rows, t.worst, t.off);
    if (t.off == 0) continue;
    std::string examples;
    for (const std::string& e : t.examples) examples += "\n  " + e;
    ADD_FAILURE() << fn << ": " << t.off << " of " << t.rows << " rows beyond 4 ulps" << examples;
  }
}

// The special values at zeros, infinities and NaN, as C99's Annex G gives them for the
// functions it defines (cot, sec and csc as the reciprocals of tan, cos and sin; a zero divisor
// gives NaN parts). A zero expected is checked with its sign where `signs` says so; NaN
// stands for NaN of either sign. Each row runs on a scalar and on a matrix of two.
struct SpecialRow {
  const char* command;  // the function, or the operator between two operands
  double x, y, u, v;
  double re, im;
  bool signs;
};

constexpr double kInf = HUGE_VAL;
constexpr double kN = NAN;
constexpr double kHalfPi = 1.5707963267948966, kPiC = 3.141592653589793;

const SpecialRow kSpecialRows[] = {
    {"exp", 0.0, 0.0, 0, 0, 1, 0.0, true},
    {"exp", -0.0, -0.0, 0, 0, 1, -0.0, true},
    {"exp", 1, kInf, 0, 0, kN, kN, true},
    {"exp", 1, kN, 0, 0, kN, kN, true},
    {"exp", kInf, 0.0, 0, 0, kInf, 0.0, true},
    {"exp", -kInf, 1, 0, 0, 0.0, 0.0, true},
    {"exp", -kInf, 2, 0, 0, -0.0, 0.0, true},
    {"exp", kInf, 1, 0, 0, kInf, kInf, true},
    {"exp", kInf, 2, 0, 0, -kInf, kInf, true},
    {"exp", kN, 0.0, 0, 0, kN, 0.0, true},
    {"exp", kN, 1, 0, 0, kN, kN, true},
    {"exp", 710, 0.0, 0, 0, kInf, 0.0, true},
    {"ln", -0.0, 0.0, 0, 0, -kInf, kPiC, true},
    {"ln", 0.0, 0.0, 0, 0, -kInf, 0.0, true},
    {"ln", 0.0, -0.0, 0, 0, -kInf, -0.0, true},
    {"ln", 1, kInf, 0, 0, kInf, kHalfPi, true},
    {"ln", 1, kN, 0, 0, kN, kN, true},
    {"ln", -kInf, 1, 0, 0, kInf, kPiC, true},
    {"ln", kInf, 1, 0, 0, kInf, 0.0, true},
    {"ln", -kInf, kInf, 0, 0, kInf, 3 * kPiC / 4, true},
    {"ln", kInf, kInf, 0, 0, kInf, kPiC / 4, true},
    {"ln", kInf, kN, 0, 0, kInf, kN, true},
    {"ln", kN, kInf, 0, 0, kInf, kN, true},
    {"ln", kN, 1, 0, 0, kN, kN, true},
    {"log10", -0.0, 0.0, 0, 0, -kInf, kPiC, true},
    {"log10", kInf, kN, 0, 0, kInf, kN, true},
    {"log2", 0.0, -0.0, 0, 0, -kInf, -0.0, true},
    {"log2", -kInf, kInf, 0, 0, kInf, 3 * kPiC / 4, true},
    {"sqrt", 0.0, 0.0, 0, 0, 0.0, 0.0, true},
    {"sqrt", -0.0, 0.0, 0, 0, 0.0, 0.0, true},
    {"sqrt", -4, 0.0, 0, 0, 0.0, 2, true},
    {"sqrt", -4, -0.0, 0, 0, 0.0, -2, true},
    {"sqrt", 4, -0.0, 0, 0, 2, -0.0, true},
    {"sqrt", 1, kInf, 0, 0, kInf, kInf, true},
    {"sqrt", kN, kInf, 0, 0, kInf, kInf, true},
    {"sqrt", 1, kN, 0, 0, kN, kN, true},
    {"sqrt", -kInf, 1, 0, 0, 0.0, kInf, true},
    {"sqrt", kInf, 1, 0, 0, kInf, 0.0, true},
    {"sqrt", kInf, kN, 0, 0, kInf, kN, true},
    {"sqrt", kN, 1, 0, 0, kN, kN, true},
    {"sinh", 0.0, 0.0, 0, 0, 0.0, 0.0, true},
    {"sinh", 1, kInf, 0, 0, kN, kN, true},
    {"sinh", kInf, 0.0, 0, 0, kInf, 0.0, true},
    {"sinh", kInf, 1, 0, 0, kInf, kInf, true},
    {"sinh", kInf, 2, 0, 0, -kInf, kInf, true},
    {"sinh", kN, 0.0, 0, 0, kN, 0.0, true},
    {"cosh", 0.0, 0.0, 0, 0, 1, 0.0, true},
    {"cosh", kInf, 0.0, 0, 0, kInf, 0.0, true},
    {"cosh", kInf, 1, 0, 0, kInf, kInf, true},
    {"cosh", 1, kInf, 0, 0, kN, kN, true},
    {"tanh", 0.0, 0.0, 0, 0, 0.0, 0.0, true},
    {"tanh", 1, kInf, 0, 0, kN, kN, true},
    {"tanh", kInf, 1, 0, 0, 1, 0.0, true},
    {"tanh", kInf, 2, 0, 0, 1, -0.0, true},
    {"tanh", kN, 0.0, 0, 0, kN, 0.0, true},
    {"tanh", 700, 0.0, 0, 0, 1, 0.0, true},
    {"sin", 0.0, 0.0, 0, 0, 0.0, 0.0, true},
    {"sin", 0.0, 1e20, 0, 0, 0.0, kInf, true},
    {"sin", kInf, 0.0, 0, 0, kN, 0.0, false},
    {"cos", 0.0, 0.0, 0, 0, 1, -0.0, true},
    {"cos", 1, 800, 0, 0, kInf, -kInf, true},
    {"tan", 0.0, 0.0, 0, 0, 0.0, 0.0, true},
    {"tan", 0.0, kInf, 0, 0, 0.0, 1, true},
    {"tan", 1, 400, 0, 0, 0.0, 1, true},
    {"cot", 0.0, kInf, 0, 0, 0.0, -1, false},
    {"cot", 0.0, 0.0, 0, 0, kN, kN, true},
    {"sec", 1, 800, 0, 0, 0.0, 0.0, false},
    {"sec", 0.0, kInf, 0, 0, 0.0, 0.0, false},
    {"csc", 0.0, 0.0, 0, 0, kN, kN, true},
    {"csc", 1, 800, 0, 0, 0.0, 0.0, false},
    {"asinh", 0.0, 0.0, 0, 0, 0.0, 0.0, true},
    {"asinh", 1, kInf, 0, 0, kInf, kHalfPi, true},
    {"asinh", kInf, 1, 0, 0, kInf, 0.0, true},
    {"asinh", kInf, kInf, 0, 0, kInf, kPiC / 4, true},
    {"asinh", kInf, kN, 0, 0, kInf, kN, true},
    {"acosh", 0.0, 0.0, 0, 0, 0.0, kHalfPi, true},
    {"acosh", -0.0, 0.0, 0, 0, 0.0, kHalfPi, true},
    {"acosh", 1, kInf, 0, 0, kInf, kHalfPi, true},
    {"acosh", -kInf, 1, 0, 0, kInf, kPiC, true},
    {"acosh", kInf, 1, 0, 0, kInf, 0.0, true},
    {"acosh", -kInf, kInf, 0, 0, kInf, 3 * kPiC / 4, true},
    {"acosh", kInf, kN, 0, 0, kInf, kN, true},
    {"atanh", 0.0, 0.0, 0, 0, 0.0, 0.0, true},
    {"atanh", 1, 0.0, 0, 0, kInf, 0.0, true},
    {"atanh", 1, kInf, 0, 0, 0.0, kHalfPi, true},
    {"atanh", kInf, 1, 0, 0, 0.0, kHalfPi, true},
    {"atanh", kN, 0.0, 0, 0, kN, kN, true},
    {"acos", 0.0, 0.0, 0, 0, kHalfPi, -0.0, true},
    {"acos", -kInf, 1, 0, 0, kPiC, -kInf, true},
    {"acos", kInf, 1, 0, 0, 0.0, -kInf, true},
    {"asin", 0.0, 0.0, 0, 0, 0.0, 0.0, true},
    {"asin", 1, kInf, 0, 0, 0.0, kInf, true},
    {"atan", 0.0, 0.0, 0, 0, 0.0, 0.0, true},
    {"atan", kInf, 1, 0, 0, kHalfPi, 0.0, true},
    {"abs", kInf, kN, 0, 0, kInf, 0.0, true},
    {"abs", kN, 0.0, 0, 0, kN, 0.0, true},
    {"abs", 1e308, 1e308, 0, 0, 1.4142135623730951e308, 0.0, true},
    {"abs", 1.7e308, 1.7e308, 0, 0, kInf, 0.0, true},
    {"arg", -0.0, 0.0, 0, 0, kPiC, 0.0, true},
    {"arg", -0.0, -0.0, 0, 0, -kPiC, 0.0, true},
    {"*", kInf, kN, 2, 0.0, kInf, kN, false},
    {"*", kInf, 0.0, 1, 1, kInf, kInf, false},
    {"*", 1e308, 1e308, 1e308, -1e308, kInf, 0.0, false},
    {"/", 1, 1, kInf, 0.0, 0.0, 0.0, true},
    {"/", kInf, 0.0, 1, 1, kInf, -kInf, true},
    {"/", 1, 0.0, 0.0, 0.0, kN, kN, true},
    {"/", 1, 1, kN, 0.0, kN, kN, true},
};

bool specialMatches(double got, double want, bool signs) {
  if (std::isnan(want)) return std::isnan(got);
  if (got != want) return false;
  return !signs || want != 0 || std::signbit(got) == std::signbit(want);
}

TEST_F(ComplexReference, SpecialValuesAtZerosInfinitiesAndNaN) {
  run(kSetUp);
  for (const SpecialRow& r : kSpecialRows) {
    const std::string fn = r.command;
    const bool binary = fn == "*" || fn == "/";
    const std::string z = complexText(r.x, r.y), w = complexText(r.u, r.v);
    run("cr_z = " + z + "; cr_w = " + w + ";");
    run(binary ? "cr_s = cr_z " + fn + " cr_w; cr_a = [cr_z, cr_z] ." + fn + " [cr_w, cr_w];"
               : "cr_s = " + fn + "(cr_z); cr_a = " + fn + "([cr_z, cr_z]);");
    const Parts s = partsAt("cr_s", 0), m = partsAt("cr_a", 1);
    const std::string what = binary ? z + " " + fn + " " + w : fn + z;
    EXPECT_TRUE(specialMatches(s.re, r.re, r.signs) && specialMatches(s.im, r.im, r.signs))
        << what << " = " << pairText(s) << ", expected " << pairText({r.re, r.im});
    EXPECT_TRUE(sameValueOrNan(s.re, m.re) && sameValueOrNan(s.im, m.im)) << what << ": matrix element " << pairText(m);
  }
}

// A negative real base to a fractional exponent is complex: the angle r pi is whole quarter
// turns and a rest, so that a part that is 0 (the real part of (-4)^1.5) comes out 0. Exact
// values from mpmath at 60 digits.
TEST_F(ComplexReference, NegativeRealBasesToFractionalPowers) {
  const struct {
    const char* command;
    double re, im;
  } rows[] = {
      {"(-4) ^ 1.5", 0.0, -8.0},
      {"(-8) ^ (1 / 3)", 1.0, 1.7320508075688772},
      {"(-2) ^ 0.5", 0.0, 1.4142135623730951},
      {"(-1e-300) ^ 0.25", 7.071067811865476e-76, 7.071067811865476e-76},
      {"(-3) ^ -2.5", 0.0, -0.06415002990995841},
      {"[-3, -4] .^ -2.5", 0.0, -0.06415002990995841},
      // i times 10^30150: the real part is 0 beside an imaginary part that overflows.
      {"(-1e300) ^ 100.5", 0.0, HUGE_VAL},
  };
  for (const auto& r : rows) {
    run(std::string("cr_s = ") + r.command + ";");
    const Parts s = partsAt("cr_s", 0);
    EXPECT_LE(std::fmax(ulpsOff(s.re, r.re), ulpsOff(s.im, r.im)), kMaxUlps)
        << r.command << " = " << pairText(s) << ", exact " << pairText({r.re, r.im});
  }
}

// A complex number to a written 2 or 3 is the power kernel's, not the textbook formula's: no
// cancellation in a^2 - b^2 or a(a^2 - 3b^2), and no overflow on the way to a part that is a
// double (2ab of 1.7e308 + 0.5i). Exact values from mpmath at 60 digits.
TEST_F(ComplexReference, WrittenSquaresAndCubesKeepEachPart) {
  const struct {
    const char* command;
    double re, im;
  } rows[] = {
      {"cr_z = 1 + 2^-30 + 1i; cr_s = cr_z ^ 2;", 1.8626451500983188e-09, 2.000000001862645},
      {"cr_z = 1.7320508075688772 + 1i; cr_s = cr_z ^ 3;", -6.021050533084141e-16, 7.999999999999999},
      {"cr_s = (1.7e308 + 0.5i) ^ 2;", HUGE_VAL, 1.7e308},
      {"cr_s = conj(1.7e308 + 0.5i) ^ 2;", HUGE_VAL, -1.7e308},
  };
  for (const auto& r : rows) {
    run(r.command);
    const Parts s = partsAt("cr_s", 0);
    EXPECT_LE(std::fmax(ulpsOff(s.re, r.re), ulpsOff(s.im, r.im)), kMaxUlps)
        << r.command << " gives " << pairText(s) << ", exact " << pairText({r.re, r.im});
  }
}

// A complex multidimensional array's products and quotients are those of its elements alone,
// at the far ends too, where the plain formulas overflow, underflow or cancel.
TEST_F(ComplexReference, MultidimensionalProductsAndQuotientsAreTheScalars) {
  run(kSetUp);
  const struct {
    double x, y, u, v;
  } rows[] = {
      {1.7e308, 1.7e308, 1.7e308, 1.7e308}, {1, 0, 1e308, 1e308},   {5e-324, 1e-323, 1e-300, 2e-300},
      {1e200, 1e200, 1e200, -1e200},        {1 + 0x1p-30, 1, 1 - 0x1p-30, 1 + 0x1p-29}, {3, 4, 0, 0},
  };
  for (const auto& r : rows) {
    const std::string z = complexText(r.x, r.y), w = complexText(r.u, r.v);
    run("cr_d = zeros(1, 1, 2) * 1i; cr_d[1, 1, 2] = " + z + "; cr_e = zeros(1, 1, 2) * 1i; cr_e[1, 1, 2] = " + w +
        "; cr_z = " + z + "; cr_w = " + w + ";");
    for (const char* op : {"*", "/"}) {
      run(std::string("cr_p = cr_d .") + op + " cr_e; cr_s = cr_z " + op + " cr_w;");
      const Parts a = partsAt("cr_p", 1), s = partsAt("cr_s", 0);
      EXPECT_TRUE(sameValueOrNan(a.re, s.re) && sameValueOrNan(a.im, s.im))
          << z << " " << op << " " << w << ": array element " << pairText(a) << ", scalar " << pairText(s);
    }
    run("cr_p = 2 ./ cr_e; cr_s = 2 / cr_w;");
    const Parts a = partsAt("cr_p", 1), s = partsAt("cr_s", 0);
    EXPECT_TRUE(sameValueOrNan(a.re, s.re) && sameValueOrNan(a.im, s.im)) << "2 / " << w << ": array element " << pairText(a)
                                                               << ", scalar " << pairText(s);
  }
}

}  // namespace
