// Every random distribution the library samples, drawn at the console with a fixed seed and
// held to its exact distribution by a chi-square test: the bins, their probabilities and the
// threshold come from tools/distribution_bins.py (SciPy, mpmath).
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "kernels/numeric/urand.h"
#include "platform/ranlib.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "values/matrix.h"

namespace {

struct BinnedDistribution {
  const char* what;
  const char* command;  // draws the sample into gof_x, a real column (statements split by "; ")
  uint32_t draws;
  std::vector<double> edges;  // bin k holds edges[k-1] < x <= edges[k]
  std::vector<double> probs;
  bool whole;        // every draw a whole number (or an infinity)
  double threshold;  // the chi-square quantile a correct sampler passes with probability 1e-6
};

const BinnedDistribution kDistributions[] = {
#include "goodness_of_fit_rows.inc"
};

// Runs the statements of a command, separated by "; ", one after another; "" or the first
// error.
std::string runStatements(const std::string& command) {
  std::string rest = command;
  while (!rest.empty()) {
    size_t end = rest.find("; ");
    std::string error = commandError(rest.substr(0, end) + ";");
    if (!error.empty()) return error;
    rest = end == std::string::npos ? "" : rest.substr(end + 2);
  }
  return "";
}

class GoodnessOfFit : public ParsedCommandTest {};

TEST_F(GoodnessOfFit, EveryDistributionMatchesItsExactProbabilities) {
  int row = 0;
  for (const BinnedDistribution& d : kDistributions) {
    // A stream of its own for each row, fixed, so that a row's outcome does not depend on the
    // rows before it.
    setall(90001 + 7 * row, 13 + 11 * row);
    gaussnForget();
    ++row;
    ASSERT_EQ(runStatements(d.command), "") << d.what;
    const Value* v = topValue("gof_x");
    ASSERT_TRUE(v && v->l2type == L2_REAL_MATRIX && v->len == d.draws) << d.what;
    std::vector<double> counts(d.probs.size(), 0.0);
    uint32_t notNumbers = 0, notWhole = 0;
    for (uint32_t i = 0; i < v->len; ++i) {
      double x = v->rdata[i];
      if (std::isnan(x)) {
        ++notNumbers;
        continue;
      }
      if (d.whole && std::isfinite(x) && x != std::floor(x)) ++notWhole;
      counts[std::lower_bound(d.edges.begin(), d.edges.end(), x) - d.edges.begin()] += 1;
    }
    EXPECT_EQ(notNumbers, 0u) << d.what << ": NaN draws";
    EXPECT_EQ(notWhole, 0u) << d.what << ": draws that are not whole";
    double chi2 = 0, worst = 0;
    size_t worstBin = 0;
    for (size_t k = 0; k < counts.size(); ++k) {
      double expected = d.probs[k] * d.draws;
      double term = (counts[k] - expected) * (counts[k] - expected) / expected;
      chi2 += term;
      if (term > worst) worst = term, worstBin = k;
    }
    EXPECT_LE(chi2, d.threshold) << d.what << ": chi-square " << chi2 << " over " << counts.size() - 1
                                 << " degrees of freedom; the worst bin, " << worstBin << ", holds " << counts[worstBin]
                                 << " draws against " << d.probs[worstBin] * d.draws << " expected";
  }
}

}  // namespace
