// choose against a table written by tools/binomial_reference.py: whole arguments give the exact
// coefficient rounded once to a double (Python's math.comb), the others mpmath's binomial to
// 2 units in the last place.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "support/command_fixtures.h"
#include "support/console_harness.h"

namespace {

struct BinomialRow {
  const char* command;
  double reference;
  int ulps;  // 0: exactly
};

const BinomialRow kBinomialRows[] = {
#include "binomial_reference_rows.inc"
};

bool binomialAgrees(const BinomialRow& row, double got) {
  if (row.ulps == 0 || std::isinf(row.reference)) return got == row.reference;
  double ulp = std::nextafter(std::fabs(row.reference), HUGE_VAL) - std::fabs(row.reference);
  return std::fabs(got - row.reference) <= row.ulps * ulp;
}

class BinomialReference : public ParsedCommandTest {};

TEST_F(BinomialReference, EveryRowAsTheReference) {
  int off = 0;
  for (const BinomialRow& row : kBinomialRows) {
    std::string error = commandError(std::string("bn_v = ") + row.command + ";");
    double got = error.empty() ? topNumber("bn_v") : NAN;
    if (binomialAgrees(row, got)) continue;
    if (++off <= 40) ADD_FAILURE() << row.command << " = " << got << " " << error << ", reference " << row.reference;
  }
  EXPECT_EQ(off, 0);
}

// A refused big integer is named in the echo of the call and, counted from 1, in the note,
// which says how the message's own number counts.
TEST_F(BinomialReference, RefusedArgumentsAreNamed) {
  EXPECT_EQ(outputsWithoutLineNumbers({"choose(50L, 25L)", "choose(5, 2.5M)"}, true),
            (std::vector<std::string>{"Error N \"choose(50L,25L)\": calling 'choose', invalid value for argument No. 0 "
                                      "(argument 1 of choose (No. 0 counting from 0): a big integer)",
                                      "Error N \"choose(5,2.5M)\": calling 'choose', invalid value for argument No. 1 "
                                      "(argument 2 of choose (No. 1 counting from 0): a multiprecision number)"}));
}

}  // namespace
