// The density of a distribution, typed as d.pdf(x), against the table of
// tools/density_reference.py (mpmath's closed forms): the points take each branch of the
// saddle-point forms under the poisson, binomial and student densities.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "support/command_fixtures.h"
#include "support/console_harness.h"

namespace {

struct DensityRow {
  const char* distribution;
  double x;
  double reference;
};

const DensityRow kDensityRows[] = {
#include "density_reference_rows.inc"
};

class DensityReference : public ParsedCommandTest {};

TEST_F(DensityReference, EveryRowAsTheReference) {
  for (const DensityRow& row : kDensityRows) {
    char x[32];
    std::snprintf(x, sizeof x, "%.17g", row.x);
    std::string command = std::string("dr_d = ") + row.distribution + "; dr_v = dr_d.pdf(" + x + ");";
    ASSERT_EQ(statementsError(command), "") << command;
    EXPECT_NEAR(topNumber("dr_v"), row.reference, 1e-13 * row.reference) << command;
  }
}

}  // namespace
