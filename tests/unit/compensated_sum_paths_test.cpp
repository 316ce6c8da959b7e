// The compensated sums (sum, mean, dot, norm, var, stddev and their row and column forms, NaN
// left out or not) on every vector path against the baseline path's, bit for bit: each path
// keeps the eight lanes in registers of its own width, the AVX2 and AVX-512 paths take each
// square's addition error by a comparison of the two addends, the baseline by the form that
// takes addends of either sign, and only data of every kind shows that they agree.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "kernels/elements/vector_math.h"
#include "support/vec_paths.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "values/matrix.h"

namespace {

class CompensatedSumPaths : public ParsedCommandTest {};

// The doubles of a real result, NaN of any sign or payload read as one.
std::vector<double> sumPathResult(const char* name) {
  const Value* v = topValue(name);
  if (!v || (v->l2type != L2_REAL_SCALAR && v->l2type != L2_REAL_MATRIX)) return {};
  std::vector<double> r(v->rdata, v->rdata + v->len);
  for (double& d : r)
    if (d != d) d = __builtin_nan("");
  return r;
}

bool sumPathSameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

TEST_F(CompensatedSumPaths, EveryPathGivesTheBaselineBits) {
  const std::vector<VecPath> paths = availableVecPaths();
  ASSERT_EQ(paths.front(), VecPath::Sse2);
  // Lengths on both sides of the eight lanes and of the interrupt's chunk; squares that grow
  // past the running sum and fall below it, that overflow or fall below the normal range (the
  // rescaled pass), cancel nothing, cancel so far that the exact sum decides, or differ by many
  // powers of two; signed zeros, NaN, infinities and subnormal numbers among ordinary ones.
  const char* data[] = {
      "sq_x = rand(1, 1) - 0.5",
      "sq_x = rand(1, 7) - 0.5",
      "sq_x = rand(1, 8) - 0.5",
      "sq_x = rand(1, 9) - 0.5",
      "sq_x = rand(1, 17) - 0.5",
      "sq_x = rand(1, 63) - 0.5",
      "sq_x = rand(1, 65545) - 0.5",
      "sq_x = 1:70",
      "sq_x = 70:-1:1",
      "sq_x = 2 .^ (0:2:120)",
      "sq_x = 2 .^ (120:-3:-60)",
      "sq_x = (rand(1, 41) - 0.5) .* 10 .^ round(60 * rand(1, 41) - 30)",
      "sq_x = (rand(1, 23) - 0.5) * 1e200",
      "sq_x = (rand(1, 23) - 0.5) * 1e-200",
      "sq_x = [1e308, 1e308, -1e308, 3]",
      "sq_x = [4.9e-324, -4.9e-324, 2.2e-308, 0, -0, 1e-310, 7e-320, 1e-300, 5e-324]",
      "sq_x = rand(1, 19) - 0.5; sq_x[3] = -0; sq_x[11] = 0; sq_x[14] = 4.9e-324",
      "sq_x = rand(1, 26) - 0.5; sq_x[9] = nan",
      "sq_x = rand(1, 26) - 0.5; sq_x[2] = inf; sq_x[20] = -inf",
      "sq_x = rand(1, 26) - 0.5; sq_x[5] = inf; sq_x[6] = nan",
      "sq_x = [nan, nan, nan]",
      "sq_x = -0 * ones(1, 12)",
      "sq_x = -0 * ones(1, 13); sq_x[13] = nan",
      "sq_x = [1e100, 1, -1e100, 3, 1e-100, 2 ^ -60, -3, 0.5, 1e100, -1e100, 7]",
  };
  // Each on a row, then as columns of a matrix (strided sums), NaN counted or left out, and a
  // complex pair whose two parts the norm and the dot product take in two passes.
  const char* commands[] = {
      "sq_v = sum(sq_x)",
      "sq_v = sum[1](sq_x')",
      "sq_v = mean(sq_x)",
      "sq_v = mean[1](sq_x)",
      "sq_v = columnsum([sq_x; reverse(sq_x); sq_x * 3]')",
      "sq_v = columnmean[1]([sq_x; sq_x * 0.5]')",
      "sq_v = rowsum([sq_x; reverse(sq_x)])",
      "sq_v = dot(sq_x, reverse(sq_x))",
      "sq_v = dot(sq_x * 3, sq_x)",
      "sq_v = real(dot(sq_x + 1i * reverse(sq_x), reverse(sq_x) - 2i * sq_x))",
      "sq_v = imag(dot(sq_x + 1i * reverse(sq_x), reverse(sq_x) - 2i * sq_x))",
      "sq_v = norm(sq_x, 1)",
      "sq_v = norm(sq_x)",
      "sq_v = norm(sq_x')",
      "sq_v = norm(sq_x, \"fro\")",
      "sq_v = norm(sq_x + 1i * reverse(sq_x))",
      "sq_v = var(sq_x)",
      "sq_v = stddev(sq_x)",
      "sq_v = var[1](sq_x)",
      "sq_v = columnvar([sq_x; reverse(sq_x); sq_x * 3]')",
      "sq_v = rowvar([sq_x; reverse(sq_x)])",
      "sq_v = columnvar[1]([sq_x; sq_x * 0.5]')",
  };
  const VecPath before = vecPath();
  for (const char* make : data) {
    ASSERT_EQ("", statementsError(make)) << make;
    for (const char* command : commands) {
      const std::string where = std::string(make) + "; " + command;
      std::vector<double> baseline;
      for (VecPath p : paths) {
        ASSERT_TRUE(setVecPath(p));
        const std::string error = statementsError(command);
        ASSERT_EQ("", error) << where << " on " << vecPathName(p);
        const std::vector<double> got = sumPathResult("sq_v");
        ASSERT_FALSE(got.empty()) << where << " on " << vecPathName(p);
        if (p == VecPath::Sse2) baseline = got;
        else EXPECT_TRUE(sumPathSameBits(got, baseline)) << where << " on " << vecPathName(p);
      }
    }
  }
  setVecPath(before);
}

}  // namespace
