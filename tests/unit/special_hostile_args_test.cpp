// Every special-function builtin answers every argument, at once: infinities, NaN, huge and
// extreme whole numbers, signed zeros and subnormals, in each argument position.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "core/exits.h"
#include "frontend/input.h"
#include "support/checked_share.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"

namespace {

// The builtins and the arguments they take; "#" marks each argument position. The ordinary
// values around the hostile one keep each call inside its domain.
struct SpecialCall {
  const char* name;
  std::vector<const char*> args;
};

const std::vector<SpecialCall>& specialCalls() {
  static const std::vector<SpecialCall> calls = {
      {"j0", {"2.5"}},   {"j1", {"2.5"}},      {"y0", {"2.5"}},       {"y1", {"2.5"}},
      {"i0", {"2.5"}},   {"i0e", {"2.5"}},     {"i1", {"2.5"}},       {"i1e", {"2.5"}},
      {"k0", {"2.5"}},   {"k0e", {"2.5"}},     {"k1", {"2.5"}},       {"k1e", {"2.5"}},
      {"ei", {"2.5"}},   {"ellpe", {"0.5"}},   {"ellpk", {"0.5"}},    {"psi", {"2.5"}},
      {"rgamma", {"2.5"}}, {"spence", {"0.5"}}, {"zetac", {"2.5"}},   {"ndtr", {"0.5"}},
      {"ndtri", {"0.5"}}, {"erf", {"0.5"}},    {"erfc", {"0.5"}},     {"airy", {"2.5"}},
      {"fresnl", {"2.5"}}, {"sici", {"2.5"}},  {"shichi", {"2.5"}},   {"asinh", {"2.5"}},
      {"acosh", {"2.5"}}, {"atanh", {"0.5"}},  {"log2", {"2.5"}},     {"cbrt", {"2.5"}},
      {"gamma", {"2.5"}}, {"factorial", {"5"}},
      {"jn", {"3", "2.5"}},   {"yn", {"3", "2.5"}},     {"jv", {"2.5", "3.5"}},
      {"iv", {"2.5", "3.5"}}, {"ellik", {"0.5", "1.2"}}, {"ellie", {"0.5", "1.2"}},
      {"igam", {"2.5", "1.5"}}, {"igamc", {"2.5", "1.5"}}, {"igami", {"2.5", "0.3"}},
      {"zeta", {"2.5", "1.5"}}, {"beta", {"2.5", "1.5"}}, {"choose", {"7", "3"}},
      {"ellpj", {"0.5", "0.3"}},
      {"incbet", {"2.5", "1.5", "0.3"}}, {"incbi", {"2.5", "1.5", "0.3"}},
      // a = 1 too, where the general routine takes a shorter way.
      {"incbet", {"1", "2", "0.3"}},    {"incbi", {"1", "2", "0.3"}},
      {"hyperg", {"2.5", "1.5", "0.3"}}, {"hyp2f1", {"2.5", "1.5", "3.5", "0.3"}},
  };
  return calls;
}

const char* const kHostile[] = {"inf",          "-inf",          "nan",  "1e300",    "-1e300",
                                "-2147483648",  "2147483647",    "0",    "-0",       "4.9e-324",
                                "-4.9e-324",    "2147483647.5",  "-1e7 - 0.5", "-2147483647"};

// The interrupt, raised as Ctrl-C raises it, is taken only after more polls than any answer
// needs (the typing of the commands polls once a key): no call may need it, and none may spin
// without polling past it (the suite's time limit shows that). Counted, it comes no sooner on a
// slow machine than on a fast one.
constexpr uint64_t kHostileWatchPolls = 10000000;

class SpecialHostileArgs : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetParseState();
    resetConsole();
    raiseInterruptAfterPolls(kHostileWatchPolls);
  }
  void TearDown() override {
    clearInterrupt();
    resetParseState();
  }
  // Still raised: no poll has taken it.
  static bool interruptWaiting() { return g_interruptPending != 0; }
};

std::string callText(const SpecialCall& c, size_t position, const char* hostile) {
  std::string text = std::string("sh_r = ") + c.name + "(";
  for (size_t k = 0; k < c.args.size(); ++k) {
    if (k) text += ", ";
    text += k == position ? hostile : c.args[k];
  }
  return text + ");";
}

}  // namespace

TEST_F(SpecialHostileArgs, EveryBuiltinAnswersEveryArgument) {
  for (const SpecialCall& c : specialCalls()) {
    std::string commands;
    for (size_t position = 0; position < c.args.size(); ++position)
      for (const char* h : kHostile) commands += callText(c, position, h) + "\n";
    // Each element of a matrix argument too, and the function value over a sparse matrix.
    if (c.args.size() == 1) {
      commands += std::string("sh_r = ") + c.name + "([inf, -inf, nan, 1e300, -1e300, 0, -0]);\n";
    } else {
      commands += std::string("sh_r = (") + c.name + ")(";
      for (size_t k = 0; k + 1 < c.args.size(); ++k) commands += "-inf, ";
      commands += "convert([4, 1, 0; 1, 3, 0; 0, 0, 2], \"S\"));\n";
    }
    runConsole(commands);
    runConsole("1+1\n");
    ASSERT_TRUE(recentLinesContain("    2", 2)) << c.name << ": the console no longer answers";
    ASSERT_TRUE(interruptWaiting()) << c.name << ": a call ran until the interrupt";
  }
}

// Hostile values together: every argument position at once drawn from huge, tiny and infinite
// values beside an ordinary one (two huge parameters together sent the inverse beta function's
// root finder round for ever), and the same with the last argument a matrix of them all, which
// takes the element-wise routines.
TEST_F(SpecialHostileArgs, EveryBuiltinAnswersHostileValuesTogether) {
  const std::vector<const char*> values = {"1e300", "1e17", "4.9e-324", "0.5", "inf"};
  // Four arguments take fewer, to keep the product small.
  const std::vector<const char*> fewer = {"1e300", "4.9e-324", "0.5"};
  const std::string row = "[1e300, 1e17, 4.9e-324, 0.5, inf, 2147483647.5]";
  for (const SpecialCall& c : specialCalls()) {
    const size_t n = c.args.size();
    if (n < 2) continue;
    const std::vector<const char*>& drawn = n > 3 ? fewer : values;
    std::string commands;
    // Every tuple of the drawn values, the first position changing fastest.
    // The checked build takes a share of the tuples, another share for each builtin.
    std::vector<size_t> pick(n, 0);
    for (size_t k = 0, tuple = 0; k < n; ++tuple) {
      if (checkedTakes(tuple, checkedOffset(c.name))) {
        std::string head = std::string("sh_r = ") + c.name + "(";
        for (size_t p = 0; p + 1 < n; ++p) head += std::string(drawn[pick[p]]) + ", ";
        commands += head + drawn[pick[n - 1]] + ");\n";
        if (pick[n - 1] == 0) commands += head + row + ");\n";
      }
      for (k = 0; k < n && ++pick[k] == drawn.size(); ++k) pick[k] = 0;
    }
    runConsole(commands);
    runConsole("1+1\n");
    ASSERT_TRUE(recentLinesContain("    2", 2)) << c.name << ": the console no longer answers";
    ASSERT_TRUE(interruptWaiting()) << c.name << ": a call ran until the interrupt";
  }
}

// Points where the confluent function's recurrence would count its steps past an int: the count
// wrapped, the recurrence ran on for good and Ctrl-C could not reach it. A whole a stays the
// polynomial it is.
TEST_F(SpecialHostileArgs, ConfluentRecurrencesPastAnIntAnswer) {
  runConsole(
      "sh_r = hyperg(-2147483647.5, 8.08e-28, 2147483647.5);\n"
      "sh_r = hyperg(-2147483649.5, 0.5, 3);\n"
      "sh_r = hyperg(-5.5, 0.5, 2147483650);\n"
      "sh_r = hyperg(-1.5, -3.5, 3e9);\n"
      "hyperg(-2, 0.5, 3e9)\n");
  ASSERT_TRUE(recentLinesContain("   1.2e+19", 3)) << recentLines(3).back();
  ASSERT_TRUE(interruptWaiting()) << "a call ran until the interrupt";
}

// What huge parameters together give, to the last digit: limits, symmetry, the normal law where
// it is narrower than a double's spacing, and Cornish and Fisher's expansion of the beta law's
// quantile about the normal one to its second order (in mpmath at 400 digits), whose dropped
// terms are far below a unit in the last place at these sizes (none of the answers lies within a
// twentieth of a unit of a midpoint between two doubles).
TEST_F(SpecialHostileArgs, HugeParametersTogetherAnswerByTheLaw) {
  struct Case {
    const char* expression;
    const char* shown;
  };
  const Case cases[] = {
      // Symmetry: the median of equal parameters is 1/2, whatever their size.
      {"incbet(1e300, 1e300, 0.5)", "0.5"},
      {"incbet(1e308, 1e308, 0.5)", "0.5"},
      {"incbi(1e300, 1e300, 0.5)", "0.5"},
      {"incbi(1e25, 1e25, 0.5)", "0.5"},
      // Far in the tails of a law some 1e-151 wide.
      {"incbet(1e300, 2e300, 0.3)", "0"},
      {"incbet(1e300, 2e300, 0.34)", "1"},
      {"incbi(1e300, 1e300, 0.3)", "0.5"},
      {"incbi(1e300, 1e300, 4.9e-324)", "0.5"},
      {"incbi(1e300, 2e300, 0.3)", "0.33333333333333331"},
      {"incbi(1e308, 1e308, 0.3)", "0.5"},
      // Quantiles some standard deviations out.
      {"incbi(1e20, 1e20, 0.3)", "0.49999999998145966"},
      {"incbi(1e25, 1e25, 0.3)", "0.49999999999994138"},
      {"incbi(1e25, 1e25, 4.9e-324)", "0.49999999999569922"},
      {"incbi(1e17, 1e17, 1e-300)", "0.49999995858008717"},
      {"incbi(1e18, 3e18, 0.3)", "0.24999999988646396"},
      {"incbi(1.5e16, 1e17, 0.9)", "0.13043478388142177"},
      {"incbi(1e17, 1e300, 0.5)", "9.9999999999999995e-284"},
      {"incbi(1e17, 1e300, 4.9e-324)", "9.9999987835538258e-284"},
      {"incbi(2^53, 1e300, 0.5)", "9.0071992547409907e-285"},
      // A law all within 2^-54 of an end (Markov's inequality bounds it there), or all at one.
      {"incbi(1e300, 1e17, 0.5)", "1"},
      {"incbi(1e300, 1e-300, 0.5)", "1"},
      {"incbi(2147483647.5, 4.9e-324, 1e-300)", "1"},
      {"incbi(1e300, inf, 0.5)", "0"},
      {"incbi(inf, 0.5, 0.5)", "1"},
      {"incbi(inf, inf, 0.5)", "nan"},
      // Γ(a) b^-a vanishes as b grows without bound; Q(∞, x) = 1 for every finite x.
      {"beta(1e-300, inf)", "0"},
      {"beta(1e17, inf)", "0"},
      {"igami(inf, 0.5)", "inf"},
      {"beta(inf, inf)", "0"},
      // 1F1's series, all of its terms positive, has one past 2^1100: the 1100th, the ratios of
      // the terms falling as they go yet still 2 or more there (for a below 1, a x / (b + k)
      // bounds each ratio below).
      {"hyperg(2147483647.5, 1e17, 1e17)", "inf"},
      {"hyperg(1e9, 1e10, 1e10)", "inf"},
      {"hyperg(2147483647.5, 1e17, 5e16)", "inf"},
      {"hyperg(2147483647.5, 1e300, 1e300)", "inf"},
      {"hyperg(0.5, 2147483647.5, 1e17)", "inf"},
      {"hyperg(1e-3, 1e9, 1e300)", "inf"},
      // Below the least subnormal: a Laguerre polynomial of order 2^31 near x = b, some
      // (|a| / b)^(|a| / 2) in size, and the mean of e^(xT) over a beta law whose mean a / b
      // makes x a / b some -2^31 (Kummer's mirror of the first), 2^-(2^31) as (1 - x / b)^-a.
      {"hyperg(-2147483647.5, 1e17, 1e17)", "0"},
      {"hyperg(-2147483647.5, 2^53, 2^53)", "0"},
      {"hyperg(-2147483647.5, 1e300, 1.0000000001e300)", "0"},
      {"hyperg(2147483647.5, 1e17, -1e17)", "0"},
      {"hyperg(1e9, 1e17, -1e17)", "0"},
      {"hyperg(2^53, 1e300, -1e300)", "0"},
      // Between the turning points of its waves, with a and b past 2^20 and a below -b/2: grown
      // from x^((b-1)/2) at 0 by its WKB exponent, some -0.84 b at a = -1.5 b and x = b (the
      // exponent per b agrees with mpmath's series at b of 1000 to 4000 to 1e-3).
      {"hyperg(-2147483647.5, 1e9, 1e9)", "0"},
      {"hyperg(-1.5e9, 1e9, 1e9)", "0"},
      {"hyperg(-2e9, 1.1e9, 1e9)", "0"},
      {"hyperg(-1e9, 2147483647.5, 2147483647.5)", "0"},
      // A term of a series of positive terms past the doubles: the series' own, or e^x times that
      // of Kummer's mirror 1F1(b - a; b; -x) for x < 0 < b - a.
      {"hyperg(-2147483647.5, 0.5, -2147483647.5)", "inf"},
      {"hyperg(-1e9, 3, -1e9)", "inf"},
      // Where the gamma functions of that term cancel beyond a long double, a bound on it by
      // powers alone: some e^(1.4e150) at the first.
      {"hyperg(-1e300, 0.5, -0.5)", "inf"},
      {"hyperg(-1e300, 1e17, -1e17)", "inf"},
      {"hyperg(-1e300, 1e-300, -2^53)", "inf"},
      // Waves of a > 0 on the negative axis beyond Tricomi's expansion, below e^(x/2) Gamma(b) times
      // a few powers of a x by Kummer's mirror; and that expansion at b past 2, at most twice
      // Gamma(b) e^(x/2) s^(1-b) (its Bessel functions at most 1, and exponentially small where
      // their order b - 1 passes their argument 2s): mpmath's series lies 5 below that bound at
      // hyperg(1e7, 3000, -0.5), some e^-2118.
      {"hyperg(1e9, 0.5, -1e4)", "0"},
      {"hyperg(1e9, 3.5, -2e9)", "0"},
      {"hyperg(1e17, 1e9, -0.5)", "0"},
      {"hyperg(-1e17, 2147483647.5, 0.5)", "0"},
      {"hyperg(1e17, 1e5, -0.5)", "0"},
      {"hyperg(1e9, 1e4, -0.5)", "0"},
      // b huge beside a, x down to -b: (1 - x/b)^-a and its first correction in 1/b (mpmath; at
      // a = 2.5 the expansion itself, whose next order mpmath shows some 2e-18 of the whole).
      {"hyperg(0.5, 2147483647.5, -2147483647.5)", "0.70710678115567827"},
      {"hyperg(-0.5, 1e9, -1e9)", "1.4142135624172891"},
      {"hyperg(0.5, 1e9, -1e9)", "0.70710678112025627"},
      {"hyperg(-0.7, 1e17, -5e16)", "1.3282012399433341"},
      {"hyperg(2.5, 1e9, -1e9)", "0.17677669510328736"},
      {"hyperg(-4, 2^29, -2^29)", "15.999999955296516"},
      // A vanishing a far out on the negative axis: Gamma(b) / Gamma(b - a) (-x)^-a, 1 to the bit.
      {"hyperg(1e-300, -2147483647.5, -1e17)", "1"},
      {"hyperg(1e-300, -2147483647.5, -1e300)", "1"},
      // And for b from 1/4, the mean of e^(x T) over a beta law all but a 2a log(-x) of it near T = 0
      // (for a < 0, 1 + a / b times the integral of 1F1(a + 1; b + 1; t), bounded alike).
      {"hyperg(1e-300, 1e9, -1e17)", "1"},
      {"hyperg(1e-300, 2147483647.5, -1e300)", "1"},
      {"hyperg(-1e-300, 1e9, -2^53)", "1"},
      {"hyperg(1e-300, 0.5, -1e17)", "1"},
      {"hyperg(-1e-300, 0.5, -1e300)", "1"},
      // For -3/4 <= b < 0 from b + 1 and b + 2 by the recurrence in b, each within those bounds.
      {"hyperg(1e-300, -0.5, -1e17)", "1"},
      {"hyperg(-1e-300, -0.5, -2^53)", "1"},
      // b so small that (a x / b) 1F1(a + 1; 2; x) is the function but for a rest of some e^(x/2):
      // that 1F1 waves as e^(x/2) cos(Phi) for a < 0 < x (and as e^(-|x|/2) for a > 0 > x, by
      // Kummer's mirror); where a x > 0 every term past the first has the sign of b.
      {"hyperg(2147483647.5, 1e-300, -2147483647.5)", "0"},
      {"hyperg(1.9e9, -1e-300, -2.2e9)", "0"},
      {"hyperg(-2147483647.5, 1e-300, -2147483647.5)", "inf"},
      {"hyperg(2.1e9, -1e-300, 2.1e9)", "-inf"},
      {"hyperg(-2147483647.5, 1e-300, 2147483647.5)", "inf"},
      {"hyperg(-2147483648, 1e-300, 2147483647.5)", "-inf"},
      // The same sign past the first term for b = -1/2, a x > 0 or (by Kummer's mirror) b - a > 0 > x:
      // the sum is 1 less a term past the doubles.
      {"hyperg(1e9, -0.5, 1e17)", "-inf"},
      {"hyperg(-1e9, -0.5, -1e9)", "-inf"},
      {"hyperg(1e300, -0.5, 1e300)", "-inf"},
      // For b < -1 the terms past the n-th, n = floor(-b), have the sign of (b)_(n+1) and their peak
      // outweighs all before it (mpmath's series misses them: 0.8165 for the 1F1(0.5; -2000.5; 1000)
      // whose terms add to some -1.4e700).
      {"hyperg(0.5, -2147483647.5, 1e9)", "inf"},
      {"hyperg(-1e17, -2147483647.5, -1e9)", "inf"},
      // The same for -1 < a < 0, every term past the first of a's sign too (the series in 2500
      // digits: 2.3e696 at 1F1(-0.5; -2000.5; 1000), where mpmath's hyp1f1 gives 1.22).
      {"hyperg(-0.5, -2147483647.5, 1e9)", "-inf"},
      {"hyperg(-1e-300, -2147483647.5, 2147483647.5)", "-inf"},
      // |a| huge beside b and x, x of the sign of b/2 - a: about Gamma(b) e^(x/2) s^(1-b)
      // J_(b-1)(2s), s = sqrt((b/2 - a) x), whose phase 2s runs to 1e150 (mpmath: hyp1f1 up to a
      // of 1e5, the convergent series of such Bessel functions in its own precision beyond; the
      // power series' terms pass e^(2s), and the spacing of 2s in doubles passes 2pi).
      {"hyperg(1e17, 0.5, -0.5)", "-0.42437474484021054"},
      {"hyperg(2147483647.5, 0.5, -0.5)", "-0.56215895840174923"},
      {"hyperg(1e300, 0.5, -0.5)", "0.53017349794120949"},
      {"hyperg(1e17, 2.5, -0.5)", "6.3656211726031582e-18"},
      {"hyperg(1e9, 0.5, -7)", "-0.0064445221284278719"},
      {"hyperg(1e9, 0.5, -1e-5)", "0.48718521724233199"},
      {"hyperg(1e9, 64, -1e-5)", "-1.0951712248045713e-40"},
      {"hyperg(-1e17, 0.5, 0.5)", "-0.69967566976972584"},
      {"hyperg(1e4, 0.5, -0.5)", "-0.77792018706610222"},
      // a past 2^16 beside b past 2^10 and a small x < 0: about e^(a x / b), by the series itself
      // in as many bits as its terms' cancellation takes (mpmath: the series at that precision).
      {"hyperg(1e10, 1e8, -0.5)", "1.9287259798166399e-22"},
      {"hyperg(1e9, 5e7, -3)", "8.7562112946881878e-27"},
      {"hyperg(1e17, 5e16, -0.5)", "0.36787944117144233"},
      // The series where its peak |a x / b| is modest and |x| small beside b, of either sign of a x
      // (mpmath, to the bit).
      {"hyperg(-2147483647.5, 1e17, 1e9)", "4.7162516755419086e-10"},
      {"hyperg(-2147483647.5, 1e17, -2147483647.5)", "1.0673274436288838e+20"},
      {"hyperg(-1e9, 1e17, -2147483647.5)", "2120327181.0694234"},
      {"hyperg(-2147483647.5, 2^53, 2147483647.5)", "4.377224907862812e-223"},
      {"hyperg(-1e17, 2^53, 0.5)", "0.0038831246661309897"},
      // Below the doubles by Laplace's form, the mean of 0F1(; b; x T) over a gamma law of shape a:
      // at most (1 - x / b)^-a plus Gamma(b) (nu^2 / 4)^(-nu/2) with nu = b - 1 (mpmath, its own
      // series at a of 2147.5, b of 1000 and x of -2147.5 to -1e7, lies some 2400 to 21000 below
      // that bound's logarithm; some e^-3000 at the first).
      {"hyperg(1e300, 1e297, -3)", "0"},
      {"hyperg(1e17, 1e9, -1e17)", "0"},
      {"hyperg(2147483647.5, 1e9, -2147483647.5)", "0"},
      {"hyperg(2^53, 2147483647.5, -1e300)", "0"},
      // Far out on the positive axis beside |a| and b: Gamma(b) / Gamma(a) e^x x^(a-b), past the
      // doubles with the sign of Gamma(a) (mpmath: -4e(4.3e16) at the first).
      {"hyperg(-0.5, 2147483647.5, 1e17)", "-inf"},
      {"hyperg(-1.5, 2147483647.5, 1e17)", "inf"},
      {"hyperg(-0.5, 1e9, 1e300)", "-inf"},
      // And towards -inf: Gamma(b) / Gamma(b - a) (-x)^-a.
      {"hyperg(-1e9, 0.5, -1e300)", "inf"},
      {"hyperg(-2.5, 1e9, -1e300)", "inf"},
      // A whole a = -n there: a polynomial of degree n whose last term (-x)^n / (b)_n outweighs
      // the rest (mpmath: -1.6e821 at the first).
      {"hyperg(-21, 0.5, 1e40)", "-inf"},
      {"hyperg(-1e9, 1e9, 1e300)", "inf"},
      {"hyperg(-2^53, 1e-300, 1e300)", "inf"},
      {"hyperg(-1e17, 0.5, 1e300)", "inf"},
      // The same two forms with b below 0 (off its poles), and below the doubles as well as past
      // them; b - a and its Gamma's sign taken exactly (b - a of -100000002147483647.5 has
      // Gamma > 0), or from floor(b) - a where a is whole and b - a rounds (mpmath: positive at
      // the fourth and fifth, -1.2e(4.3e299) at the first).
      {"hyperg(1e17, -0.5, 1e300)", "-inf"},
      {"hyperg(0.5, -2147483647.5, 1e17)", "inf"},
      {"hyperg(1e-300, -1e-300, 1e17)", "-inf"},
      {"hyperg(1e17, -2147483647.5, -1e300)", "0"},
      {"hyperg(1e17, 1e-300, -1e300)", "0"},
      {"hyperg(-2147483647.5, -0.5, -1e300)", "-inf"},
      // A whole b - a = -n towards -inf: Kummer's e^x times a polynomial whose last term (-1)^n
      // (-x)^n / (b)_n leads, n odd at both (mpmath: -2.9e(-4.3e299) at the first); and the
      // polynomial of a whole a = -n with b below 0, (b)_n of one negative factor.
      {"hyperg(2147483647.5, 0.5, -1e300)", "-0"},
      {"hyperg(2147483647.5, -2147483647.5, -1e300)", "-0"},
      // Nearer in, where the last term need not lead, e^x still outweighs each term's size, at
      // most 4^n (-x)^n over the square of b's distance from a whole number (mpmath: 5.8e(-4.3e16)
      // at the first).
      {"hyperg(0.5, -2147483647.5, -1e17)", "0"},
      {"hyperg(2147483647.5, 0.5, -2^53)", "0"},
      {"hyperg(-1e17, -0.5, 1e300)", "-inf"},
      {"hyperg(-1e17, -2147483647.5, -1e300)", "inf"},
      // Towards +inf where b - a rounds and a is not whole, so the sign of Gamma(b - a) is not
      // known: the algebraic form needs only a bound there, 1 / |Gamma(t)| at most Gamma(1 - t) /
      // pi (mpmath: -2.0e932640003 at the first).
      {"hyperg(1e-300, -0.5, 2147483647.5)", "-inf"},
      {"hyperg(-1e-300, -2147483647.5, 2^53)", "-inf"},
      {"hyperg(-1e-300, -0.5, 1e300)", "inf"},
      // Far out towards -inf with a small beside a huge b: Gamma(b) / Gamma(b - a) (-x)^-a times
      // the sum of Watson's lemma, within its next term (the beta law's (1 - t)^(b-a-1) by Taylor's
      // polynomial); a below 0 from a + 1 and a + 2 by the recurrence in a (mpmath to the bit, the
      // last two from the beta law's integral where its series does not settle).
      {"hyperg(0.5, 2147483647.5, -1e17)", "0.00014654294935728367"},
      {"hyperg(0.5, 1e17, -1e300)", "3.1622776601683794e-142"},
      {"hyperg(0.5, 2^53, -1e17)", "0.28745329711861467"},
      {"hyperg(-0.5, 2147483647.5, -2^53)", "2048.0002444982383"},
      {"hyperg(-0.5, 1e9, -1e300)", "3.162277660563664e+145"},
      {"hyperg(0.5, 1e9, -2147483647.5)", "0.56366135290021779"},
      {"hyperg(-0.5, 1e9, -2147483647.5)", "1.7741148913941001"},
      // a = -b vanishing: each term's (a)_k / (b)_k is -1 to within some |b| log k, so the sum is 2 -
      // e^x (mpmath: 2 to the bit).
      {"hyperg(1e-300, -1e-300, -1e17)", "2"},
      {"hyperg(-1e-300, 1e-300, -1e300)", "2"},
      {"hyperg(1e-300, -1e-300, -2^53)", "2"},
      // A vanishing a far towards -inf for b below 1/4: Gamma(b) / Gamma(b - a) (-x)^-a, 1 to within
      // some a (psi(b) + log(-x)) (mpmath: 1).
      {"hyperg(1e-300, -0.5, -1e300)", "1"},
      {"hyperg(-1e-300, -0.5, -1e300)", "1"},
      // -1 < a < 0 with b and x above 0: every term past the first is negative, the sum 1 less a term
      // past the doubles (mpmath: -1.8e(3.0e16) at the first).
      {"hyperg(-0.5, 2^53, 1e17)", "-inf"},
      {"hyperg(-1e-300, 2^53, 1e17)", "-inf"},
      {"hyperg(-0.5, 1e9, 2147483647.5)", "-inf"},
      // a huge, b small and -x past 64 times a: Gamma(b) / Gamma(b - a) (-x)^-a times a series at
      // most e^(4 a^2 / -x), some (2a / -x)^a in all (mpmath: 3.9e(-8.4e9) at the first).
      {"hyperg(1e9, 0.5, -1e17)", "0"},
      {"hyperg(1e9, -0.5, -1e17)", "0"},
      {"hyperg(2147483647.5, 1e-300, -1e300)", "0"},
      // a huge below 0, b small and x past 64 |a|: Gamma(b) / Gamma(a) e^x x^(a - b) times a series
      // of positive terms leads (mpmath: 3.3e(4.3e16) at the first).
      {"hyperg(-2147483647.5, 1e-300, 1e17)", "inf"},
      {"hyperg(-2147483647.5, -1e-300, 1e17)", "-inf"},
      {"hyperg(-2147483647.5, -0.5, 2^53)", "-inf"},
      // a of 1e-300 exactly with b from -1e6 to -1.07 answers (mpmath: 1), where it ended the program.
      {"hyperg(1e-300, -146.47969409929087, 3.240397515029243)", "1"},
      // 2F1(a, b; b; x) = (1 - x)^-a, whatever the size of b.
      {"hyp2f1(0.5, 1e17, 1e17, -1e17)", "3.1622776601683795e-09"},
      {"hyp2f1(1e9, 0.5, 1e9, -1e9)", "3.1622776585872407e-05"},
      {"hyp2f1(2147483647.5, 1e17, 1e17, -1e17)", "0"},
      {"hyp2f1(1e-300, 2^53, 2^53, -2^53)", "1"},
  };
  for (const Case& c : cases) {
    const std::string command = std::string("disp(sprintf(\"%.17g\", ") + c.expression + "));";
    EXPECT_EQ(commandOutput(command, true), std::vector<std::string>{c.shown}) << c.expression;
  }
  EXPECT_TRUE(interruptWaiting());
}

// Gauss's 2F1 with parameters from 1e3 to 1e17, where its gamma factors and series overflow alone:
// mpmath's values (60 digits), within 1e-13 of them; a zero or an infinity exactly.
TEST_F(SpecialHostileArgs, HugeParametersOf2F1AnswerMpmathsValue) {
  struct Case {
    const char* expression;
    double reference;
  };
  const Case cases[] = {
      // x = 1: Gauss's sum, its four gamma functions as two ratios across the smaller parameter.
      {"hyp2f1(1.5, 10.5, 1e17, 1)", 1.0000000000000002},
      {"hyp2f1(0.5, -1.5, 2147483648, 1)", 0.999999999650754},
      {"hyp2f1(1e6, 1000, 1e9, 1)", 2.719643578987574},
      {"hyp2f1(1e9, -1.5, 2147483648, 1)", 0.3905934532813232},
      {"hyp2f1(1e6, 1e9, 2147483648, 1)", HUGE_VAL},
      {"hyp2f1(-10.5, 1e17, 1e17, 1)", 0},
      // Out on the negative axis, by the connection to 1 / (1 - x): a huge a against small b and c,
      // a huge b against a c of 1e6, the answer's sign from the reflected gamma functions.
      {"hyp2f1(1e9, -0.5, 0.5, -1e6)", 56049912.15697305},
      {"hyp2f1(1000, -10.5, 1.5, -10)", 2.360161379177895e+34},
      {"hyp2f1(1000, -10.5, -0.5, -1e6)", -3.2466130767878875e+89},
      {"hyp2f1(1e6, 1.5, 10.5, -1e6)", 2.810715560108071e-17},
      {"hyp2f1(0.5, 2147483648, 1e6, -10)", 0.006823776485491194},
      {"hyp2f1(-1.5, 1e17, 1e6, -1e6)", 3.1622764743148742e+25},
      {"hyp2f1(1e9, 10.5, 1e6, -1e6)", 3.162086900427456e-95},
      // a - b whole, where the connection formula takes logarithms: Pfaff's series in x / (x - 1).
      {"hyp2f1(10.5, 10.5, 1000, -10)", 0.3678414744073388},
      {"hyp2f1(-10.5, 10.5, 1000, -10)", 2.9821241999553068},
      // a - b whole with a and b large: the two terms bound the function on a small circle about b
      // to far below the least subnormal.
      {"hyp2f1(1000, 1000, 1.5, -10)", 0},
      {"hyp2f1(1e6, 1e9, 10.5, -1e6)", 0},
      // a and b large and positive, c beyond one of them: Euler's integral, the mean of (1 - x T)^-a
      // over a beta law, bounds the function below the least subnormal, either parameter the law's.
      {"hyp2f1(1000, 1e6, 1e9, -1e6)", 0},
      {"hyp2f1(1e9, 1e6, 2147483648, -1e6)", 0},
      {"hyp2f1(1000, 2147483648, 1e9, -1)", 0},
      // a = b large, c small and off the whole numbers: the continuation to 1 / x, its two gamma
      // factors merged, (-x)^-a times a digamma series of at most e^(2 (a + K) / sqrt(-x)) (mpmath:
      // -0 at the first, some e^-1.4e7).
      {"hyp2f1(1e6, 1e6, 0.5, -1e6)", 0},
      {"hyp2f1(1e6, 1e6, -10.5, -1e6)", 0},
      {"hyp2f1(1e6, 1e6, 1.5, -1e6)", 0},
      // a - b whole far out with c large: Pfaff's transformation in its logarithmic case about
      // 1 / (1 - x), its finite sum leading where a - b is large (the second), its digamma series
      // alone where a = b, cancelling to some 3e4 times the sum in the fourth.
      {"hyp2f1(0.5, 1.5, 1000, -1e6)", 0.03554935109702513},
      {"hyp2f1(10.5, -10.5, 1e6, -1e6)", 3605112070621.0796},
      {"hyp2f1(-10.5, -10.5, 1e6, -1e6)", -2807945.132872545},
      {"hyp2f1(10.5, 10.5, 1e6, -1e6)", 2.466086428805674e-09},
      {"hyp2f1(-1.5, -0.5, 1000, -1e6)", -9007.1316446328},
      // A gap of 1e17 - 1000 between the parameters, rounded by 8 beside a c of 1000: that moves
      // the gamma ratios' logarithm by some |a| 8 / 1e17, not |a| 8 / 1000.
      {"hyp2f1(1e17, 0.5, 1000, -10)", 3.1610916330809674e-08},
      {"hyp2f1(-10.5, 1e17, 1000, -1e6)", 9.515057261440194e+209},
      // c far beyond a, which is far beyond b: Pfaff's series in x / (x - 1) near 1, its terms
      // falling as (1 - a / c)^n over some 40,000 of them, taken in long double (the third's
      // first terms of both signs).
      {"hyp2f1(1e6, 0.5, 1e9, -1e6)", 0.031606988879174555},
      {"hyp2f1(1e6, 10.5, 2147483648, -1e6)", 9.451646309987834e-29},
      {"hyp2f1(1e6, -1.5, 1e9, -1e6)", 31670.234463913912},
      // The same in long double where the terms of b's series cancel past what doubles hold,
      // and inside the unit circle the series itself, its terms near (-5)^n / n!.
      {"hyp2f1(1e9, -10.5, 2147483648, -10)", 79770591.43296915},
      {"hyp2f1(1e9, 1e9, 1e17, -0.5)", 0.006737947167534142},
      // The same in multiple precision where the terms rise to some e^500 and fall to a sum near
      // e^-500 (the first), or cancel past a long double's digits beside a c of 1e17.
      {"hyp2f1(1e6, 1e6, 1e9, -0.5)", 9.145093736686426e-218},
      {"hyp2f1(2147483648, 2147483648, 1e17, -0.5)", 9.679460617327841e-11},
      // Pfaff's series so in multiple precision, its x / (x - 1) formed there too (rounded to a
      // double it would move the first some 17 units in the last place, its terms cancelling to
      // 1e-14 of their sizes).
      {"hyp2f1(-10.5, -10.5, 1000, -10)", 0.29045686230860857},
      {"hyp2f1(1e9, -10.5, 2147483648, -1e6)", 3.271494659371448e+59},
      // Near x / (x - 1) = 1 with c far beyond a the ratios of its terms stay below |w| (1 - a / 2c)
      // up to c, which bounds the rest by some 2000 terms' sizes, not 1e6.
      {"hyp2f1(1e6, -10.5, 1e9, -1e6)", 3.1957986505097232e+31},
      // c far beyond a b x: the series up to its smallest term, an expansion in 1 / c.
      {"hyp2f1(1e6, 0.5, 1e9, -0.5)", 0.9997500937110482},
      {"hyp2f1(10.5, -0.5, 1000, -10)", 1.0510789922311436},
  };
  for (const Case& c : cases) {
    const std::string command = std::string("disp(sprintf(\"%.17g\", ") + c.expression + "));";
    const std::vector<std::string> shown = commandOutput(command, true);
    ASSERT_EQ(shown.size(), 1u) << c.expression;
    const double got = std::strtod(shown[0].c_str(), nullptr);
    if (c.reference == 0 || std::isinf(c.reference))
      EXPECT_EQ(got, c.reference) << c.expression;
    else
      EXPECT_LE(std::fabs(got - c.reference), 1e-13 * std::fabs(c.reference)) << c.expression << " = " << shown[0];
  }
  EXPECT_TRUE(interruptWaiting());
}

// igami(a, y) for a subnormal a: Q(a, x) = a E1(x) to far below a unit in the last place, so the
// root solves E1(x) = y / a (mpmath's root, the nearest double), or is 0 where that puts it below
// half the least subnormal.
TEST_F(SpecialHostileArgs, IgamiOfASubnormalParameter) {
  struct Case {
    const char* expression;
    const char* shown;
  };
  const Case cases[] = {
      {"igami(4.9e-324, 0.5)", "0"},
      {"igami(4.9e-324, 1e-320)", "0"},
      {"igami(2.2250738585072009e-308, 0.999999)", "0"},
      {"igami(1e-310, 4.9e-324)", "27.297105511725459"},
      {"igami(2.5e-320, 1e-320)", "0.66460608103640695"},
      {"igami(2.2250738585072009e-308, 1e-310)", "3.8574082322421597"},
      {"igami(1e-323, 4.9e-324)", "0.55322150359301003"},
      {"igami(4.9e-324, 0)", "inf"},
      {"igami(4.9e-324, 1)", "0"},
  };
  for (const Case& c : cases) {
    const std::string command = std::string("disp(sprintf(\"%.17g\", ") + c.expression + "));";
    EXPECT_EQ(commandOutput(command, true), std::vector<std::string>{c.shown}) << c.expression;
  }
  EXPECT_TRUE(interruptWaiting());
}

// The values at orders beyond what the recurrences can take: the limits, and the expansions in
// the order (J_v(v) = 0.4473 v^(-1/3) to first order; Hankel's far beyond v^2).
TEST_F(SpecialHostileArgs, HugeOrdersAnswerByTheirLimits) {
  struct Case {
    const char* command;
    const char* shown;
  };
  const Case cases[] = {
      {"jv(-2147483648, 8)", "0"},      {"jv(1e300, 3)", "0"},           {"jv(inf, 3)", "0"},
      {"iv(inf, 3)", "0"},              {"iv(-1e300, 3)", "0"},          {"iv(-inf, 3)", "nan"},
      {"jv(-inf, 3)", "nan"},           {"jv(nan, 3)", "nan"},           {"iv(2.5, nan)", "nan"},
      {"jv(2e7, 2e7)", "0.00164789"},          {"iv(-10000000.5, 3)", "inf"},   {"iv(-10000001.5, 3)", "-inf"},
      {"jn(2147483647, 1e300)", "1.36814e-151"}, {"jn(-2147483648, 8)", "0"},     {"yn(2147483647, 8)", "-inf"},
      {"yn(-2147483647, 8)", "inf"},    {"airy(inf)", "(0, inf)"},      {"ellie(-inf, 1.2)", "inf"},
      // A negative order of a whole part past 2^31 and a half: J_-v = -sin(pi v) Y_v and I_-v = I_v +
      // (2/pi) sin(pi v) K_v, where sin(pi v) is -1 for an odd whole part and 1 for an even one, and
      // Y_v and -K_v are past the doubles below 0 for v beyond x.
      {"jv(-2147483649.5, 1e9)", "-inf"}, {"iv(-2147483649.5, 1e9)", "-inf"},
      {"jv(-2147483650.5, 1e9)", "inf"},  {"iv(-4294967297.5, 1e9)", "-inf"},
      // Gamma below -2^31 off the whole numbers: far below the least subnormal, a zero of its sign,
      // negative where the whole part below x is odd; 1/Gamma the infinity of that sign.
      {"gamma(-3e9 - 0.5)", "-0"},       {"gamma(-2147483649.5)", "0"},   {"rgamma(-3e9 - 0.5)", "-inf"},
      {"rgamma(-2147483649.5)", "inf"},  {"gamma([-3e9 - 0.5, -2147483649.5])", "-0 0"},
      // The negative bases of a whole power taken from their positive mirror images: the sum
      // over every half-integer, π².
      {"zeta(-1e15 - 0.5, 2)", "9.8696"},
      // zeta(1 - 2k) - 1 at the odd negative whole numbers, -B(2k) / 2k: finite to x = -259,
      // past the doubles with the sign (-1)^k beyond, to 1 - x = 2^31 and on.
      {"zetac(-259)", "8.76016e+306"},  {"zetac(-261)", "-inf"},         {"zetac(-299)", "inf"},
      {"zetac(-2147483645)", "-inf"},   {"zetac(-2147483647)", "inf"},   {"zetac(-2147483649)", "-inf"},
      // The incomplete gamma of a parameter past 2^960: the normal limit, 1/2 at the mean and the
      // ends a relative 1e-10 off it (10^140 standard deviations).
      {"igam(1e300, 1e300)", "0.5"},    {"igamc(1e305, 1e305)", "0.5"},  {"igam(1e305, 1.0000000001e305)", "1"},
      {"igamc(1e305, 0.9999999999e305)", "1"},
      // The normal distribution far in its lower tail, where erfc has underflowed: 0, not -0
      // or NaN from the correction for the rounded argument.
      {"ndtr(-40)", "0"},               {"ndtr(-1e10)", "0"},            {"ndtr(-1e300)", "0"},
      // 1F1 at an infinite argument: Gamma(b)/Gamma(a) e^x x^(a-b) and Gamma(b)/Gamma(b-a)
      // (-x)^(-a) for large |x|, a polynomial for whole negative a; no function at a pole of b
      // (signs as mpmath gives them at +-1000).
      {"hyperg(0.5, 1.5, inf)", "inf"}, {"hyperg(0.5, 1.5, -inf)", "0"}, {"hyperg(-1, 1.5, inf)", "-inf"},
      {"hyperg(-1, 1.5, -inf)", "inf"}, {"hyperg(-2.5, 1.5, inf)", "-inf"}, {"hyperg(2, 1.5, -inf)", "-0"},
      {"hyperg(-3, -1.5, inf)", "-inf"}, {"hyperg(-0.5, 2.5, -inf)", "inf"}, {"hyperg(1, -2, inf)", "nan"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(commandOutput(c.command, true), std::vector<std::string>{c.shown}) << c.command;
  EXPECT_TRUE(interruptWaiting());
}
