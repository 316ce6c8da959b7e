// dsolve against closed-form solutions (tools/ode_reference.py, mpmath): both methods, values
// far from 1 in both directions, long spans and tolerances from loose to tight, each final
// value held within a multiple of the tolerance the call asked for; and the "interp" function
// between the steps, of the closed forms, of problems of fast and slow phases (SciPy's DOP853
// at rtol 1e-13) and of the standard stiff problems (SciPy's Radau at rtol 1e-13), held to a
// small multiple of SciPy's own dense output's error, and the Runge-Kutta method's as close
// as its final values at the same points.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "values/matrix.h"

namespace {

struct OdeReferenceRow {
  const char* command;
  double reference[2];
  int components;
  double reltol, abstol;
};

const OdeReferenceRow kOdeRows[] = {
#include "ode_reference_rows.inc"
};

// The tolerances bound the error of each step; over a span the errors of the steps add up
// and are carried along, so the final error may be some tens of times the step's bound.
constexpr double kSpanFactor = 100;

class OdeReference : public ParsedCommandTest {};

TEST_F(OdeReference, FinalValuesWithinTheirTolerance) {
  for (const OdeReferenceRow& row : kOdeRows) {
    std::string error = commandError("ode_v = " + std::string(row.command) + ";");
    ASSERT_EQ(error, "") << row.command;
    const Value* v = topValue("ode_v");
    ASSERT_TRUE(v && (v->l2type == L2_REAL_SCALAR || v->l2type == L2_REAL_MATRIX)) << row.command;
    ASSERT_EQ(v->len, static_cast<uint32_t>(row.components)) << row.command;
    double size = 0;
    for (int i = 0; i < row.components; ++i) size = std::fmax(size, std::fabs(row.reference[i]));
    double bound = kSpanFactor * (row.abstol + row.reltol * size);
    for (int i = 0; i < row.components; ++i)
      EXPECT_LE(std::fabs(v->rdata[i] - row.reference[i]), bound)
          << row.command << " component " << i + 1 << " = " << v->rdata[i] << ", reference " << row.reference[i]
          << " (" << std::fabs(v->rdata[i] - row.reference[i]) / (bound / kSpanFactor) << " times the tolerance)";
  }
}

struct OdeInteriorRow {
  const char* command;  // sets ode_v, a row of components per point
  const char* atSteps;  // the Runge-Kutta method's: sets ode_w to the final values at the points
  int components, points;
  double reltol, abstol;
  double scipyUnits;  // the largest error of SciPy's dense output at the same points and tolerances
  std::vector<double> reference;
};

const OdeInteriorRow kOdeInteriorRows[] = {
#include "ode_interior_rows.inc"
};

// Between the steps the error is the interpolant's and the steps' before it: it may reach a
// few times SciPy's, whose steps differ, but not the hundreds to millions of units a cubic
// through the steps reached over long steps.
constexpr double kScipyFactor = 4;
constexpr double kUnitsFloor = 50;
// The Runge-Kutta method's extension is of the order of the solution it carries: between the
// steps it errs no more than a final value at the same points does, within a factor for the
// steps the two take apart (their errors differ in sign and size from point to point), and a
// unit where the final values happen to fall near the reference. An extension of fourth
// order, whose error is of the size of the step's estimate, is off by up to 35 times that here.
constexpr double kStepsFactor = 2;
constexpr double kStepsFloor = 1;

// The largest error of the named result against the row's reference, in units of
// abstol + reltol |y|.
double worstUnits(const char* name, const OdeInteriorRow& row) {
  const Value* v = topValue(name);
  EXPECT_TRUE(v && v->l2type == L2_REAL_MATRIX && v->len == static_cast<uint32_t>(row.components * row.points))
      << row.command << ": " << name;
  if (!v || v->l2type != L2_REAL_MATRIX || v->len != static_cast<uint32_t>(row.components * row.points)) return HUGE_VAL;
  double worst = 0;
  for (uint32_t k = 0; k < v->len; ++k) {
    double ref = row.reference[k];
    worst = std::fmax(worst, std::fabs(v->rdata[k] - ref) / (row.abstol + row.reltol * std::fabs(ref)));
  }
  return worst;
}

TEST_F(OdeReference, InterpolantBetweenTheStepsAsSciPysDenseOutput) {
  for (const OdeInteriorRow& row : kOdeInteriorRows) {
    std::string error = statementsError(row.command);
    ASSERT_EQ(error, "") << row.command;
    double worst = worstUnits("ode_v", row);
    double allowed = std::fmax(kScipyFactor * row.scipyUnits, kUnitsFloor);
    if (*row.atSteps != 0) {
      error = statementsError(row.atSteps);
      ASSERT_EQ(error, "") << row.atSteps;
      double atSteps = worstUnits("ode_w", row);
      EXPECT_LE(worst, kStepsFactor * std::fmax(atSteps, kStepsFloor))
          << row.command << ": " << worst << " tolerance units between the steps, " << atSteps << " at them";
      // Where the final values are already further off than SciPy's dense output, the method's
      // steps set the error there, and the test above holds the interpolant to them.
      allowed = std::fmax(allowed, kStepsFactor * atSteps);
    }
    EXPECT_LE(worst, allowed) << row.command << ": " << worst << " tolerance units between the steps, SciPy's dense output "
                              << row.scipyUnits;
  }
}

}  // namespace
