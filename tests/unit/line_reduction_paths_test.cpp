// The row and column forms of the extrema, sums, means and variances, the whole-value extrema and
// the NaN and finiteness masks on every vector path against the baseline path's, bit for bit:
// the column loops take as many columns at a time as a register of the path holds and finish the
// rest one by one, the contiguous extrema read four registers a step and finish element by
// element, so the shapes and the places of NaN, infinities and signed zeros that fall before,
// inside and after a vector are what shows a path going its own way.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "kernels/elements/vector_math.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/vec_paths.h"
#include "values/matrix.h"
#include "values/payload.h"

namespace {

class LineReductionPaths : public ParsedCommandTest {};

// The kind, shape and element bytes of a numeric result (both parts of a complex one); empty
// for any other kind.
std::string lineResultBytes(const char* name) {
  Value* v = const_cast<Value*>(topValue(name));
  if (!v) return {};
  std::string out = std::to_string(v->l2type) + ":" + std::to_string(v->nrows) + "x" + std::to_string(v->ncols) + ":";
  auto raw = [&out](const void* p, size_t bytes) { out.append(static_cast<const char*>(p), bytes); };
  switch (v->l2type) {
    case L2_REAL_SCALAR:
    case L2_REAL_MATRIX: raw(v->rdata, v->len * sizeof(double)); break;
    case L2_INT_SCALAR:
    case L2_INT_MATRIX: raw(intData(v), v->len * sizeof(int32_t)); break;
    case L2_COMPLEX_SCALAR:
    case L2_COMPLEX_MATRIX: {
      const CompParts* parts = compParts(v);
      raw(parts->re->rdata, parts->re->len * sizeof(double));
      raw(parts->im->rdata, parts->im->len * sizeof(double));
      break;
    }
    default: return {};
  }
  return out;
}

TEST_F(LineReductionPaths, EveryPathGivesTheBaselineBits) {
  const std::vector<VecPath> paths = availableVecPaths();
  ASSERT_EQ(paths.front(), VecPath::Sse2);
  // Widths and heights below, at and past two, four and eight lanes and the extrema's four
  // registers (8, 16, 32 elements a step), past the sums' eight rows a block and their block
  // of 4096 columns; one row, one column, one element; NaN, infinities, signed zeros,
  // subnormal and overflowing elements in the first and last rows and columns and inside a
  // vector; columns wholly NaN or wholly -0, +0 after -0, sums that overflow or cancel.
  const char* data[] = {
      "lr_m = rand(37, 29) - 0.5; lr_m[1, 1] = nan; lr_m[37, 29] = nan; lr_m[5, 3] = nan; lr_m[:, 11] = nan * "
      "ones(37, 1); lr_m[4, 12] = inf; lr_m[30, 12] = -inf; lr_m[6, 13] = inf; lr_m[20, 14] = 4.9e-324; "
      "lr_m[21, 15] = 1e308; lr_m[22, 15] = 1e308; lr_m[:, 17] = -0 * ones(37, 1); lr_m[:, 18] = 0 * ones(37, 1); "
      "lr_m[1, 18] = -0; lr_m[12, 19] = -0; lr_m[1:3, 20] = [1e100; 1; -1e100]; lr_m[2, 28] = -0; lr_m[3, 28] = 0",
      "lr_m = rand(5, 3) - 0.5; lr_m[2, 2] = -0; lr_m[5, 3] = nan",
      "lr_m = rand(9, 7) - 0.5; lr_m[9, 7] = -inf; lr_m[1, 4] = -0",
      "lr_m = rand(8, 16) - 0.5; lr_m[8, 9] = nan; lr_m[:, 16] = -0 * ones(8, 1)",
      "lr_m = rand(13, 17) * 1e-300; lr_m[13, 17] = nan; lr_m[6, 9] = -4.9e-324; lr_m[7, 1] = inf",
      "lr_m = (rand(17, 33) - 0.5) .* 10 .^ round(60 * rand(17, 33) - 30); lr_m[:, 33] = nan * ones(17, 1)",
      "lr_m = (rand(3, 1013) - 0.5) * 1e200; lr_m[2, 500] = nan; lr_m[3, 1013] = -inf; lr_m[:, 9] = [0; -0; 0]",
      "lr_m = rand(1013, 3) - 0.5; lr_m[500, 2] = nan; lr_m[1013, 3] = inf; lr_m[1, 1] = -0",
      "lr_m = rand(2, 4100) - 0.5; lr_m[2, 4097] = nan; lr_m[1, 4096] = -0",
      "lr_m = -0 * ones(6, 10); lr_m[4, 2] = 0; lr_m[6, 10] = nan",
      "lr_m = nan * ones(4, 5)",
      "lr_m = rand(1, 33) - 0.5; lr_m[32] = nan; lr_m[3] = -0",
      "lr_m = rand(1, 70) - 0.5; lr_m[65] = -0; lr_m[66] = 0",
      "lr_m = rand(23, 1) - 0.5; lr_m[17] = nan",
      "lr_m = [-0]",
      "lr_m = []",
      "lr_m = round(100 * rand(11, 9)); lr_m = convert(lr_m, \"Z\")",
      "lr_m = rand(7, 9) - 0.5 + 1i * (rand(7, 9) - 0.5); lr_m[3, 9] = nan; lr_m[7, 2] = -0",
  };
  const char* forms[] = {
      "columnmax",    "columnmin",     "columnmax[1]", "columnmin[1]",  "rowmax",     "rowmin[1]",
      "columnrange",  "rowrange",      "max",          "min",           "max[1]",     "min[1]",
      "range",        "columnsum",     "columnsum[1]", "columnmean",    "columnmean[1]", "rowsum",
      "rowmean[1]",   "columnvar",     "columnvar[1]", "columnstddev",  "rowvar",     "rowstddev[1]",
      "isnan",        "isfinite",      "hasnan",
  };
  const VecPath before = vecPath();
  for (const char* make : data) {
    ASSERT_EQ("", statementsError(make)) << make;
    for (const char* form : forms) {
      const std::string command = std::string("lr_v = ") + form + "(lr_m)";
      const std::string where = std::string(make) + "; " + command;
      std::string baseline, baselineError;
      for (VecPath p : paths) {
        ASSERT_TRUE(setVecPath(p));
        // A refusal (an empty value) is the same refusal on every path.
        const std::string error = statementsError(command);
        const std::string got = error.empty() ? lineResultBytes("lr_v") : std::string();
        if (error.empty()) {
          ASSERT_FALSE(got.empty()) << where << " on " << vecPathName(p);
        }
        if (p == VecPath::Sse2) {
          baseline = got;
          baselineError = error;
        } else {
          EXPECT_EQ(error, baselineError) << where << " on " << vecPathName(p);
          EXPECT_TRUE(got == baseline) << where << " on " << vecPathName(p);
        }
      }
    }
  }
  setVecPath(before);
}

}  // namespace
