// The reductions over hard data against a table written by tools/reduction_reference.py from
// exact arithmetic: sums that cancel, offsets with noise, overflow and underflow sets, NaN and
// infinity mixes, one element, rows and columns, complex, integer, range and sparse values,
// each row typed as a user types it.
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <string>
#include "support/command_fixtures.h"

namespace {

struct ReductionRow {
  const char* family;
  const char* setup;    // statements making the data
  const char* command;  // an expression, or statements ending in rr_v = ...
  double reference;
  int ulps;         // units in the last place of the reference allowed (0: the nearest double)
  double relative;  // or a tolerance relative to the reference, where not 0
  const char* note;
};

const ReductionRow kReductionRows[] = {
#include "reduction_reference_rows.inc"
};

bool matchesReference(const ReductionRow& row, double got) {
  const double ref = row.reference;
  if (std::isnan(ref)) return std::isnan(got);
  if (std::isinf(ref) || ref == 0) return got == ref;
  if (row.relative > 0) return std::fabs(got - ref) <= row.relative * std::fabs(ref);
  const double ulp = std::nextafter(std::fabs(ref), HUGE_VAL) - std::fabs(ref);
  return std::fabs(got - ref) <= row.ulps * ulp;
}

class ReductionReference : public ParsedCommandTest {};

TEST_F(ReductionReference, EveryRowAsExactArithmetic) {
  std::map<std::string, int> offByFamily;
  std::string made;
  for (const ReductionRow& row : kReductionRows) {
    if (made != row.setup) {
      std::string error = statementsError(row.setup);
      ASSERT_EQ("", error) << row.setup;
      made = row.setup;
    }
    const std::string command = std::string(row.command).find("rr_v =") == std::string::npos
                                    ? std::string("rr_v = ") + row.command
                                    : std::string(row.command);
    std::string error = statementsError(command);
    if (!error.empty()) {
      ADD_FAILURE() << row.family << ": " << command << ": " << error;
      continue;
    }
    const double got = topNumber("rr_v");
    if (matchesReference(row, got)) continue;
    ++offByFamily[row.family];
    ADD_FAILURE() << row.family << ": " << row.command << " = " << got << ", exact " << row.reference << " "
                  << row.note;
  }
  for (const auto& [family, n] : offByFamily) ADD_FAILURE() << family << ": " << n << " rows off";
}

}  // namespace
