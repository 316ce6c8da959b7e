// The special functions, distributions and elementary functions at the far ends of their
// arguments against a table written by tools/special_reference.py from mpmath, each row typed as
// a user types it; and the large-order Bessel functions, beyond mpmath's reach, by their
// recurrence.
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <string>
#include "support/command_fixtures.h"
#include "support/console_harness.h"

namespace {

struct ReferenceRow {
  const char* family;
  const char* command;
  double reference;
  double relative;  // tolerance relative to the reference, or 0
  int ulps;         // tolerance in units in the last place of the reference, or 0
  const char* note;
};

const ReferenceRow kReferenceRows[] = {
#include "special_reference_rows.inc"
};

// Runs the row's statements (an expression alone is stored in sr_v) and gives the number sr_v
// then holds.
double referenceResult(const std::string& command) {
  std::string rest = command.find("sr_v =") == std::string::npos ? "sr_v = " + command : command;
  while (!rest.empty()) {
    size_t end = rest.find("; ");
    std::string statement = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rest.substr(end + 2);
    std::string error = commandError(statement + ";");
    if (!error.empty()) {
      ADD_FAILURE() << command << ": " << error;
      return NAN;
    }
  }
  return topNumber("sr_v");
}

bool withinTolerance(const ReferenceRow& row, double got) {
  double ref = row.reference;
  if (std::isinf(ref)) return got == ref;
  if (std::isnan(got)) return false;
  // Below the normal doubles the last place is fixed: 2^-1074 at the least.
  double scale = std::fmax(std::fabs(ref), 2.2250738585072014e-308);
  if (row.ulps > 0) {
    double ulp = std::nextafter(std::fabs(ref), HUGE_VAL) - std::fabs(ref);
    return std::fabs(got - ref) <= row.ulps * ulp;
  }
  return std::fabs(got - ref) <= row.relative * scale;
}

class SpecialReference : public ParsedCommandTest {};

TEST_F(SpecialReference, EveryRowWithinItsTolerance) {
  std::map<std::string, int> failedByFamily;
  for (const ReferenceRow& row : kReferenceRows) {
    double got = referenceResult(row.command);
    if (withinTolerance(row, got)) continue;
    ++failedByFamily[row.family];
    ADD_FAILURE() << row.command << " = " << got << ", reference " << row.reference << " (relative error "
                  << std::fabs(got - row.reference) / std::fabs(row.reference) << ")" << row.note;
  }
  for (const auto& [family, n] : failedByFamily) ADD_FAILURE() << family << ": " << n << " rows off";
}

// The faults as reported, with the values mpmath gives.
TEST_F(SpecialReference, ReportedFarEnds) {
  const struct {
    const char* command;
    double reference;
    double relative;
  } rows[] = {
      {"hyp2f1(1, 1, 2, 0.999999)", 13.815524373459892, 1e-13},
      {"hyp2f1(1, 1, 2, 0.9999999999)", 23.025850849502675, 1e-13},
      {"hyp2f1(0.5, 0.5, 1, 0.9999999999)", 8.2118983632571888, 1e-13},
      {"hyp2f1(1, 1, 2, -1e10)", 2.3025850930040457e-09, 1e-13},
      {"igam(1e12, 1e12)", 0.5000001329807602, 1e-13},
      // P(X <= k) = Q(k + 1, mu), and 1e20 + 1 is 1e20 in doubles.
      {"sr_d = poisson[1e20]; sr_v = sr_d.cdf(1e20)", 0.49999999998670192, 1e-13},
      {"incbet(1e20, 1e20, 0.5)", 0.5, 1e-13},
      {"incbet(1e15, 1e15, 0.5)", 0.5, 1e-13},
      {"incbet(1e12, 1e12, 0.5)", 0.5, 1e-13},
      // Orders beyond mpmath's series: the reported values to the digits given.
      {"jn(100000000, 200000000)", 6.0120115e-05, 1e-7},
      {"jn(1000000000, 2000000000)", 1.6755337e-05, 1e-7},
      {"jv(1e8, 1e8)", 9.636944e-4, 1e-6},
      {"jv(1e10, 1e10)", 2.0762e-4, 1e-4},
      {"iv(1e10, 1e10)", HUGE_VAL, 0},
      // The limits at the ends: 1/Γ subnormal past Γ's overflow, Y0 and Y1 at the least
      // subnormal (Y0 by the approximations accurate to 1e-9), J and I of a negative
      // fractional order at 0, of the sign of Γ(v + 1).
      {"rgamma(171.7)", 3.7703988619342501e-309, 1e-9},
      {"y0(5e-324)", -473.99907342300431, 1e-8},
      {"y1(5e-324)", -HUGE_VAL, 0},
      {"jv(-2.5, 0)", HUGE_VAL, 0},
      {"iv(-2.5, 0)", HUGE_VAL, 0},
      {"jv(-3.5, 0)", -HUGE_VAL, 0},
  };
  for (const auto& r : rows) {
    ReferenceRow row{"reported", r.command, r.reference, r.relative, 0, ""};
    double got = referenceResult(r.command);
    EXPECT_TRUE(withinTolerance(row, got)) << r.command << " = " << got << ", reference " << r.reference;
  }
}

// J_(v-1) + J_(v+1) = (2v/x) J_v and I_(v-1) - I_(v+1) = (2v/x) I_v, at orders from 1e7 to 1e10
// below, at and beyond the turning point x = v. The three values come from the expansions
// separately, so the identity checks each; the tolerance grows with x, as the phase of the
// waves beyond the turning point carries an error of about x ulp(1).
TEST_F(SpecialReference, LargeOrdersKeepTheirRecurrence) {
  for (double v : {1.5e7, 2e8, 1e10 + 0.5}) {
    for (double f : {0.95, 0.9999, 1.0, 1.00001, 1.01, 1.5}) {
      double x = v * f;
      for (const char* fn : {"jv", "iv"}) {
        bool j = fn[0] == 'j';
        auto at = [&](double order) {
          char text[160];
          std::snprintf(text, sizeof text, "%s(%.17g, %.17g)", fn, order, x);
          return referenceResult(text);
        };
        double below = at(v - 1), mid = at(v), above = at(v + 1);
        if (std::isinf(mid) || mid == 0) continue;
        double lhs = j ? below + above : below - above, rhs = 2 * v / x * mid;
        double tol = 1e-13 + 4 * x * 2.220446049250313e-16 * (j && f > 1 ? 1 : 0);
        EXPECT_NEAR(lhs / rhs, 1.0, tol) << fn << " v = " << v << ", x = " << x;
      }
    }
  }
}

}  // namespace
