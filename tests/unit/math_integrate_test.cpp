// Numerical integration and initial-value problems: the G7/K15 rule, the substitutions of
// infinite ranges on known integrals, the stiff integrator on Robertson's problem with its
// counters and method switches, nesting inside the integrand, and the state left after an
// error inside the integrand.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "kernels/numeric/gauss_kronrod.h"
#include "kernels/numeric/lsoda.h"
#include "kernels/numeric/rk45.h"
#include "kernels/numeric/workbuf.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

using RealFn = std::function<double(double)>;

GkValue realEval(void* ctx, double x, double* re, double*) {
  re[0] = (*static_cast<RealFn*>(ctx))(x);
  return GkValue::Real;
}

TEST(GaussKronrodTest, RuleTablesAreTheG7K15Pair) {
  double sk = 0, sg = 0;
  for (int k = 0; k < 15; ++k) {
    sk += weights15[k];
    EXPECT_EQ(abscissa[k], -abscissa[14 - k]);
    EXPECT_EQ(weights15[k], weights15[14 - k]);
  }
  for (double w : weights7) sg += w;
  EXPECT_NEAR(sk, 2.0, 1e-15);
  EXPECT_NEAR(sg, 2.0, 1e-15);
  EXPECT_EQ(abscissa[7], 0.0);
  EXPECT_DOUBLE_EQ(abscissa[14], 0.9914553711208126);
  EXPECT_DOUBLE_EQ(abscissa[13], 0.9491079123427585);
}

// Kronrod is exact up to degree 22 and Gauss up to 13: the integrator's first halving (it
// always makes one) gives the integral, and through degree 13 an error estimate of nothing.
TEST(GaussKronrodTest, ExactDegreesOfBothRules) {
  for (int deg = 0; deg <= 22; ++deg) {
    RealFn f = [deg](double x) { return std::pow(x, deg); };
    double sum[2];
    GkOutcome out = quadgk_int({realEval, &f, 1}, numintfun_0, 0, 1, 0, 0, 2, 0, sum);
    EXPECT_EQ(out.intervals, 2u) << deg;
    EXPECT_NEAR(sum[0], 1.0 / (deg + 1), 1e-15) << deg;
    if (deg <= 13) {
      EXPECT_LT(out.error, 1e-15) << deg;
    }
  }
}

struct KnownIntegral {
  const char* what;
  GkDriver driver;
  double a, b, c;
  RealFn f;
  double value;
};

TEST(GaussKronrodTest, SubstitutionsOnKnownIntegrals) {
  const double pi = std::acos(-1.0);
  const KnownIntegral cases[] = {
      {"sin on [0, pi]", numintfun_0, 0, pi, 0, [](double x) { return std::sin(x); }, 2},
      {"exp(-x) on [0, inf)", numintfun_p, 0, 1, 0, [](double x) { return std::exp(-x); }, 1},
      {"1/x^2 on [1, inf)", numintfun_p, 0, 1, 1, [](double x) { return 1 / (x * x); }, 1},
      {"exp(x) on (-inf, 0]", numintfun_n, -1, 0, 0, [](double x) { return std::exp(x); }, 1},
      {"exp(x) on (-inf, 2]", numintfun_n, -1, 0, 2, [](double x) { return std::exp(x); }, std::exp(2.0)},
      {"1/(1+x^2) on R", numintfun_2, -1, 1, 0, [](double x) { return 1 / (1 + x * x); }, pi},
      {"exp(-x^2) on R", numintfun_2, -1, 1, 0, [](double x) { return std::exp(-x * x); }, std::sqrt(pi)},
      // Infinite values at nodes are left out of the sums.
      {"1/sqrt(x) on [0, 1]", numintfun_0, 0, 1, 0, [](double x) { return x == 0 ? INFINITY : 1 / std::sqrt(x); }, 2},
  };
  for (const KnownIntegral& k : cases) {
    RealFn f = k.f;
    double sum[2];
    GkOutcome out = quadgk_int({realEval, &f, 1}, k.driver, k.a, k.b, 1e-10, 1e-12, 500, k.c, sum);
    EXPECT_NEAR(sum[0], k.value, 1e-7 * std::fabs(k.value)) << k.what;
    EXPECT_FALSE(out.complex) << k.what;
    EXPECT_TRUE(out.metTolerance) << k.what;
  }
}

// exp(ix) on [0, pi] is 2i; a real value at the first nodes and complex ones later widen
// the kept estimates with zero imaginary parts.
TEST(GaussKronrodTest, ComplexValuesWidenTheSums) {
  auto eval = [](void*, double x, double* re, double* im) {
    if (x < 0.5) {
      re[0] = std::cos(x);
      return GkValue::Real;  // sin(x) is small there, but not 0: the sum must still be right
    }
    re[0] = std::cos(x);
    im[0] = std::sin(x);
    return GkValue::ComplexScalar;
  };
  double sum[2];
  GkOutcome out = quadgk_int({eval, nullptr, 1}, numintfun_0, 0.5, std::acos(-1.0), 1e-10, 1e-12, 500, 0, sum);
  EXPECT_TRUE(out.complex);
  EXPECT_NEAR(sum[0], -std::sin(0.5), 1e-9);
  EXPECT_NEAR(sum[1], 1 + std::cos(0.5), 1e-9);
}

TEST(GaussKronrodTest, DivergentIntegralStopsAtTheIntervalLimit) {
  RealFn f = [](double x) { return 1 / x; };
  double sum[2];
  GkOutcome out = quadgk_int({realEval, &f, 1}, numintfun_0, 0, 1, 1e-7, 1e-7, 500, 0, sum);
  EXPECT_FALSE(out.metTolerance);
  EXPECT_GT(sum[0], 10.0);
}

// The solvers build their results from the value pools.
class LsodaTest : public ParsedCommandTest {};
class OdeSolversTest : public ParsedCommandTest {};

// Robertson's chemical kinetics, stiff after a short transient.
struct Robertson {
  int calls = 0;
  static void eval(void* ctx, double, const double* y, double* dy) {
    ++static_cast<Robertson*>(ctx)->calls;
    dy[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
    dy[2] = 3e7 * y[1] * y[1];
    dy[1] = -dy[0] - dy[2];
  }
};

TEST_F(LsodaTest, RobertsonAtFortySwitchesToBdf) {
  Robertson rob;
  const double y0[3] = {1, 0, 0};
  LsodaStats stats;
  OdeEnd end;
  Value* y = lsoda_solve(3, 0, 40, y0, ODE_FINAL, 1e-6, 1e-10, {Robertson::eval, &rob}, &end, &stats);
  ASSERT_EQ(y->len, 3u);
  EXPECT_FALSE(end.early);
  EXPECT_EQ(end.t, 40.0);
  EXPECT_NEAR(y->rdata[0], 0.7158, 5e-5);
  EXPECT_NEAR(y->rdata[1], 9.185e-6, 5e-9);
  EXPECT_NEAR(y->rdata[2], 0.2842, 5e-5);
  releaseMat(y);
  // Every call of f is counted, the difference Jacobians included.
  EXPECT_EQ(stats.fCalls, rob.calls);
  EXPECT_GT(stats.jacobians, 0);
  ASSERT_GE(stats.switches, 1);
  EXPECT_EQ(stats.switchTo[0], ODE_BDF);
  EXPECT_LT(stats.switchTime[0], 1.0);
  // The first test comes with the 21st successful step, the next no sooner than 21 after.
  EXPECT_GE(stats.switchStep[0], 21);
  for (int k = 1; k < std::min(stats.switches, LsodaStats::kMaxSwitches); ++k)
    EXPECT_GE(stats.switchStep[k] - stats.switchStep[k - 1], 21) << k;
  // In BDF the steps grow far beyond what the Adams stability bound allows.
  EXPECT_LT(stats.steps, 1000);
}

// A non-stiff problem stays with Adams and needs no Jacobian.
TEST_F(LsodaTest, NonStiffStaysWithAdams) {
  auto eval = [](void*, double, const double* y, double* dy) {
    dy[0] = y[1];
    dy[1] = -y[0];
  };
  const double y0[2] = {0, 1};
  LsodaStats stats;
  OdeEnd end;
  Value* y = lsoda_solve(2, 0, 10, y0, ODE_FINAL, 1e-8, 1e-10, {eval, nullptr}, &end, &stats);
  EXPECT_NEAR(y->rdata[0], std::sin(10.0), 1e-6);
  EXPECT_NEAR(y->rdata[1], std::cos(10.0), 1e-6);
  releaseMat(y);
  EXPECT_EQ(stats.switches, 0);
  EXPECT_EQ(stats.jacobians, 0);
}

// y' = y^2 from y(0) = 1 blows up at t = 1: both solvers end early, short of the pole.
TEST_F(OdeSolversTest, BlowUpEndsEarly) {
  auto eval = [](void*, double, const double* y, double* dy) { dy[0] = y[0] * y[0]; };
  const double y0[1] = {1};
  for (bool stiff : {true, false}) {
    OdeEnd end;
    Value* y = stiff ? lsoda_solve(1, 0, 2, y0, ODE_ALL_STEPS, 1e-5, 1e-5, {eval, nullptr}, &end)
                      : rkf_solve(1, 0, 2, y0, ODE_ALL_STEPS, 1e-5, 1e-5, {eval, nullptr}, &end);
    EXPECT_TRUE(end.early) << stiff;
    EXPECT_NEAR(end.t, 1.0, 1e-3) << stiff;
    ASSERT_EQ(y->l2type, L2_VLIST);
    Value* T = listData(y)[0];
    EXPECT_EQ(T->rdata[T->len - 1], end.t) << stiff;
    releaseMat(y);
  }
}

TEST_F(OdeSolversTest, TablesEndExactlyAtTheEndOfTheSpan) {
  auto eval = [](void*, double, const double* y, double* dy) { dy[0] = -y[0]; };
  const double y0[1] = {1};
  for (bool stiff : {true, false})
    for (double t1 : {1.0, -1.0, 0.3}) {
      OdeEnd end;
      Value* r = stiff ? lsoda_solve(1, 0, t1, y0, ODE_ALL_STEPS, 1e-5, 1e-5, {eval, nullptr}, &end)
                        : rkf_solve(1, 0, t1, y0, ODE_ALL_STEPS, 1e-5, 1e-5, {eval, nullptr}, &end);
      Value* T = listData(r)[0];
      Value* Y = listData(r)[1];
      EXPECT_FALSE(end.early);
      EXPECT_EQ(T->rdata[0], 0.0);
      EXPECT_EQ(T->rdata[T->len - 1], t1) << stiff << " " << t1;
      EXPECT_NEAR(Y->rdata[Y->len - 1], std::exp(-t1), 1e-4) << stiff << " " << t1;
      for (uint32_t k = 1; k < T->len; ++k) EXPECT_GT((T->rdata[k] - T->rdata[k - 1]) * t1, 0.0);
      releaseMat(r);
    }
}

class IntegrateCommandTest : public ParsedCommandTest {};

// The number a command typed at the console displays (its last line before the prompt).
double consoleValue(const std::string& command) {
  resetConsole();
  std::vector<std::string> lines = runConsole(command + "\n");
  while (!lines.empty() && lines.back().rfind(">>", 0) == 0) lines.pop_back();
  if (lines.empty()) return NAN;
  try {
    return std::stod(lines.back());
  } catch (...) {
    ADD_FAILURE() << command << " printed " << lines.back();
    return NAN;
  }
}

// Every table lives in the call, so f may integrate and solve in its turn.
TEST_F(IntegrateCommandTest, NestedInsideTheIntegrand) {
  resetConsole();
  runConsole("global.it_in = (y) -> 2*y; global.it_rhs = (t, y) -> -y;\n");
  EXPECT_NEAR(consoleValue("int1d((x) -> x*int1d(global.it_in, 0, 1), 0, 1)"), 0.5, 1e-6);
  EXPECT_NEAR(consoleValue("int1d((s) -> dsolve(global.it_rhs, [0, s], 1, 1e-5, 1e-5, \"stiff\", \"final\"), 0, 1)"),
              1 - std::exp(-1.0), 1e-4);
  EXPECT_NEAR(consoleValue("dsolve((t, y) -> y*int1d(global.it_in, 0, 1), [0, 1], 1, 1e-5, 1e-5, \"nonstiff\", \"final\")"),
              std::exp(1.0), 1e-3);
  EXPECT_NEAR(consoleValue("dsolve((t, y) -> -y*dsolve(global.it_rhs, [1, 0], 1, 1e-5, 1e-5, \"stiff\", \"final\"), [0, 1], 1, "
                           "1e-5, 1e-5, \"stiff\", \"final\")"),
              std::exp(-std::exp(1.0)), 1e-4);
}

// An error raised inside f unwinds through the integrators; once the command loop has swept
// the command's temporaries, no table, state record or work array of theirs remains.
TEST_F(IntegrateCommandTest, NoStateLeftAfterAnErrorInsideF) {
  const char* failing[] = {
      "[1, 2] * [3, 4]",
      "int1d((x) -> [1, 2] * [3, 4], 0, 1)",
      "int1d((x) -> x + (x > 0.7) * [1, 2, 3] * [1, 2], 0, 1)",
      "dsolve((t, y) -> y + (t > 0.5) * [1, 2] * [1, 2], [0, 1], [1; 2])",
      "dsolve((t, y) -> y + (t > 0.5) * [1, 2] * [1, 2], [0, 1], [1; 2], 1e-5, 1e-5, \"nonstiff\")",
      "dsolve((t, y) -> [y; (t > 0.5) * y], [0, 1], 1)",
      "dsolve((t, y) -> y + (t > 0.5) * [1, 2] * [1, 2], [0, 1], 1, 1e-5, 1e-5, \"stiff\", \"interp\")",
  };
  auto fails = [](const char* cmd) {
    resetConsole();
    for (const std::string& line : runConsole(std::string(cmd) + "\n"))
      if (line.find("Error") != std::string::npos) return true;
    return false;
  };
  auto freeRecords = [] {
    std::vector<uint32_t> free;
    for (int b = 0; b < REAL_BUCKETS; ++b) free.push_back(realPoolStat(b).freeInAll);
    for (int b = 0; b < GMAT_BUCKETS; ++b) free.push_back(gmatPoolStat(b).freeInAll);
    free.push_back(barePoolStat().freeInAll);
    return free;
  };
  for (const char* cmd : failing) {
    // The first run interns the names and sizes the pools.
    EXPECT_TRUE(fails(cmd)) << cmd;
    std::vector<uint32_t> before = freeRecords();
    EXPECT_TRUE(fails(cmd)) << cmd;
    EXPECT_EQ(workBufsLive, 0) << cmd;
    EXPECT_EQ(odeIvpsLive(), 0) << cmd;
    EXPECT_EQ(freeRecords(), before) << cmd;
  }
}

}  // namespace
