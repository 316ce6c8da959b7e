// factorial and gamma at whole numbers against n! formed exactly and rounded once
// (tools/factorial_reference.py): a product rounded at every step is off by up to 6 ulp.
#include <gtest/gtest.h>
#include <string>
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "values/matrix.h"

namespace {

const double kFactorialRows[] = {
#include "factorial_reference_rows.inc"
};

class FactorialReference : public ParsedCommandTest {};

TEST_F(FactorialReference, EveryFiniteEntryIsTheNearestDouble) {
  ASSERT_EQ(commandError("fac_v = factorial(0:170);"), "");
  const Value* f = topValue("fac_v");
  ASSERT_TRUE(f && f->l2type == L2_REAL_MATRIX && f->len == 171);
  for (int n = 0; n <= 170; ++n) {
    EXPECT_EQ(f->rdata[n], kFactorialRows[n]) << "factorial(" << n << ")";
    // gamma reads the same table at whole numbers.
    ASSERT_EQ(commandError("fac_g = gamma(" + std::to_string(n + 1) + ");"), "");
    const Value* g = topValue("fac_g");
    ASSERT_TRUE(g && g->l2type == L2_REAL_SCALAR);
    EXPECT_EQ(g->rdata[0], kFactorialRows[n]) << "gamma(" << n + 1 << ")";
  }
}

}  // namespace
