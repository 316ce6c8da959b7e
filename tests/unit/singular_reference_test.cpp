// det, cond and rank of singular and regular matrices of every kind that can hold them (rank and
// cond of rectangular ones too), and the eigenvalues of the symmetric ones and of constant blocks,
// against a table written by tools/singular_reference.py from NumPy: 0 exactly, +inf as inf or past
// 1/eps, the rest to 1e-11 relative.
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <string>
#include "support/command_fixtures.h"
#include "support/console_harness.h"

namespace {

struct SingularRow {
  L2Type kind;         // what the setup must make
  const char* setup;   // commands that make sg_A
  const char* expr;    // the figure asked for
  double reference;    // NumPy's value
};

const SingularRow kSingularRows[] = {
#include "singular_reference_rows.inc"
};

bool singularAgrees(double ref, double got) {
  // A condition of +inf is a matrix singular in exact arithmetic; where the processor's LAPACK
  // kernels round its least singular value to a few units of rounding instead of 0 (NumPy on such
  // a processor does too), the condition passes 1/eps, which says the same.
  if (std::isinf(ref) && ref > 0 && got >= 1 / DBL_EPSILON) return true;
  if (ref == 0.0 || std::isinf(ref)) return got == ref;
  return std::fabs(got - ref) <= 1e-11 * std::fabs(ref);
}

class SingularReference : public ParsedCommandTest {};

TEST_F(SingularReference, EveryRowAsNumPy) {
  int off = 0;
  for (const SingularRow& row : kSingularRows) {
    std::string error = statementsError(row.setup);
    const Value* a = topValue("sg_A");
    if (!error.empty() || !a || a->l2type != row.kind) {
      ADD_FAILURE() << row.setup << " does not make the kind the row is for " << error;
      continue;
    }
    error = commandError(std::string("sg_v = ") + row.expr + ";");
    double got = error.empty() ? topNumber("sg_v") : NAN;
    if (singularAgrees(row.reference, got)) continue;
    if (++off <= 40)
      ADD_FAILURE() << row.setup << "  " << row.expr << " = " << got << " " << error << ", NumPy "
                    << row.reference;
  }
  EXPECT_EQ(off, 0);
}

// What a user sees: a zero determinant prints as 0, whatever sign the products left.
TEST_F(SingularReference, ZeroDeterminantsPrintAsZero) {
  for (const char* command : {"det([0, 0; 1, 1])", "det([1, 2; 2, 4])", "det([0, 1, 0; 0, 0, 1; 0, 0, 0])"})
    EXPECT_EQ(commandOutput(command, true), std::vector<std::string>{"0"}) << command;
  EXPECT_EQ(commandOutput("det([0, 0; 1i, 1])", true), std::vector<std::string>{"0 + 0i"});
}

}  // namespace
