// dsolve against closed-form solutions (tools/ode_reference.py, mpmath): both methods, values
// far from 1 in both directions and tolerances from loose to tight, each final value held
// within a multiple of the tolerance the call asked for.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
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

}  // namespace
