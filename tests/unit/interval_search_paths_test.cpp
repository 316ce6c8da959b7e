// findall of a real matrix in one interval piece on every vector path: the positions of the
// elements the piece holds, as each end's own comparison gives them element by element (a NaN
// in no piece, -0 equal to 0), at lengths on either side of the widest path's groups of
// sixteen and of the interrupt's block, with no match, one, and many.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include "kernels/elements/vector_math.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/vec_paths.h"
#include "values/matrix.h"

namespace {

class IntervalSearchPaths : public ParsedCommandTest {};

// The positions a findall result holds: none for the empty value, else its integers.
std::vector<int32_t> intervalSearchPositions(const char* name) {
  const Value* v = topValue(name);
  if (!v || v->len == 0) return {};
  if (v->l2type != L2_INT_SCALAR && v->l2type != L2_INT_MATRIX) return {-1};
  const int32_t* p = intData(const_cast<Value*>(v));
  return std::vector<int32_t>(p, p + v->len);
}

std::vector<double> intervalSearchData(const char* name) {
  const Value* v = topValue(name);
  return v ? std::vector<double>(v->rdata, v->rdata + v->len) : std::vector<double>{};
}

struct PieceCase {
  const char* piece;  // as typed
  double lo, hi;
  bool loClosed, hiClosed;
};

TEST_F(IntervalSearchPaths, EveryPathGivesEachElementsOwnTest) {
  const std::vector<VecPath> paths = availableVecPaths();
  const PieceCase pieces[] = {
      {"0 to 0.5", 0, 0.5, true, true},
      {"0+ to 0.5-", 0, 0.5, false, false},
      {"0+ to 0.5", 0, 0.5, false, true},
      {"-0 to 0.5-", 0, 0.5, true, false},
      {"0.25 to 0.25000000000000006", 0.25, 0.25000000000000006, true, true},
      {"0.5 to inf", 0.5, INFINITY, true, true},
      {"-inf to 0.1", -INFINITY, 0.1, true, true},
      {"2 to 3", 2, 3, true, true},
  };
  // The ends themselves, both zeros, infinities and NaN of either sign among the others; the
  // last element in the piece, and lengths past the groups and the block.
  const char* specials = "is_x[1] = 0; is_x[2] = 0.5; is_x[3] = nan; is_x[5] = -0; is_x[6] = inf; is_x[7] = -inf; "
                         "is_x[8] = 0.25; is_x[9] = 0.25000000000000006; is_x[10] = -nan; is_x[length(is_x)] = 0.5";
  const std::vector<int> lengths = {1, 2, 15, 16, 17, 31, 33, 4097, 65553};
  const VecPath before = vecPath();
  for (int n : lengths) {
    std::string make = "is_x = rand(1, " + std::to_string(n) + ")";
    if (n >= 10) make += "; " + std::string(specials);
    ASSERT_EQ("", statementsError(make)) << make;
    const std::vector<double> x = intervalSearchData("is_x");
    ASSERT_EQ(x.size(), static_cast<size_t>(n));
    for (const PieceCase& c : pieces) {
      std::vector<int32_t> want;
      for (int k = 0; k < n; ++k) {
        const bool above = c.loClosed ? x[k] >= c.lo : x[k] > c.lo;
        const bool below = c.hiClosed ? x[k] <= c.hi : x[k] < c.hi;
        if (above && below) want.push_back(k + 1);
      }
      for (VecPath p : paths) {
        ASSERT_TRUE(setVecPath(p));
        ASSERT_EQ("", statementsError(std::string("is_p = findall(is_x, ") + c.piece + ")")) << c.piece;
        EXPECT_EQ(intervalSearchPositions("is_p"), want) << n << " elements, " << c.piece << " on " << vecPathName(p);
      }
    }
  }
  setVecPath(before);
}

}  // namespace
