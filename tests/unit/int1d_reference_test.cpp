// int1d on hard integrands against mpmath (tools/int1d_reference.py): singular ends and
// singularities inside the range, slow algebraic tails, narrow peaks, oscillation, divergent
// integrals and NaN values, at several tolerances. A result is within its promise,
// max(tol |I|, 1e-7), or comes with the message that the tolerance was not met.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "support/command_fixtures.h"
#include "support/console_harness.h"

namespace {

enum Int1dExpect { INT_MET, INT_EITHER, INT_FLAGGED };

struct Int1dRow {
  Int1dExpect expect;
  const char* command;
  double tol;
  double reference;  // NaN: the integral does not exist
};

const Int1dRow kInt1dRows[] = {
#include "int1d_reference_rows.inc"
};

class Int1dReference : public ParsedCommandTest {};

TEST_F(Int1dReference, RightWithinThePromiseOrFlagged) {
  for (const Int1dRow& row : kInt1dRows) {
    resetConsole();
    std::vector<std::string> lines = printedLines(std::string("ir_v = ") + row.command + ";");
    bool flagged = false;
    for (const std::string& line : lines) {
      if (line.find("int: tolerance not met after") != std::string::npos) flagged = true;
      else ADD_FAILURE() << row.command << " printed " << line;
    }
    double got = topNumber("ir_v");
    double promise = std::fmax(row.tol * std::fabs(row.reference), 1e-7);
    bool right = std::fabs(got - row.reference) <= promise;
    std::string what = std::string(row.command) + " = " + std::to_string(got) + (flagged ? " (flagged)" : "") +
                       ", reference " + std::to_string(row.reference) + ", error " +
                       std::to_string(std::fabs(got - row.reference)) + ", promise " + std::to_string(promise);
    switch (row.expect) {
      case INT_MET:
        EXPECT_TRUE(right && !flagged) << what;
        break;
      case INT_EITHER:
        EXPECT_TRUE(right || flagged) << what;
        break;
      case INT_FLAGGED:
        EXPECT_TRUE(flagged) << what;
        break;
    }
  }
}

}  // namespace
