// find and findall over ranges, those of step 0 among them, against a table written by
// tools/range_search_reference.py from NumPy's positions of the matching elements.
#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "values/matrix.h"

namespace {

struct RangeSearchRow {
  const char* make;
  uint32_t length;
  const char* search;
  // A list, not a vector: the table is then constant data, where vectors made it a start-up
  // routine of thousands of allocations that took a minute to compile in the checked build.
  std::initializer_list<int32_t> positions;
};

const RangeSearchRow kRangeSearchRows[] = {
#include "range_search_rows.inc"
};

// The positions a search result holds: none for the empty value, else its integers.
std::vector<int32_t> rangeSearchPositions(const Value* v) {
  if (!v || v->len == 0) return {};
  if (v->l2type != L2_INT_SCALAR && v->l2type != L2_INT_MATRIX) return {-1};
  const int32_t* p = intData(const_cast<Value*>(v));
  return std::vector<int32_t>(p, p + v->len);
}

class RangeSearch : public ParsedCommandTest {};

TEST_F(RangeSearch, EveryRowAsNumPy) {
  std::string made;
  int off = 0;
  for (const RangeSearchRow& row : kRangeSearchRows) {
    if (made != row.make) {
      made = row.make;
      ASSERT_EQ(commandError(std::string("rs_r = ") + row.make + ";"), "") << row.make;
      ASSERT_EQ(topValue("rs_r")->l2type, L2_RANGE) << row.make;
      ASSERT_EQ(topValue("rs_r")->len, row.length) << row.make;
    }
    std::string error = commandError(std::string("rs_p = ") + row.search + ";");
    std::vector<int32_t> got = error.empty() ? rangeSearchPositions(topValue("rs_p")) : std::vector<int32_t>{-2};
    const std::vector<int32_t> expected(row.positions);
    if (got == expected) continue;
    if (++off <= 40)
      ADD_FAILURE() << row.make << ": " << row.search << " gives " << ::testing::PrintToString(got) << " " << error
                    << ", NumPy " << ::testing::PrintToString(expected);
  }
  EXPECT_EQ(off, 0);
}

}  // namespace
