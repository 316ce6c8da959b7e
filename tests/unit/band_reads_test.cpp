// Reads of band and sparse matrices past 2^32 elements (diagonals, rows, columns, blocks and
// pairs of positions at the far end) against a table written by tools/band_reads_reference.py
// from a model of the stored entries: the plain and the position-weighted sum of each read.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "support/command_fixtures.h"
#include "support/console_harness.h"

namespace {

struct BandReadRow {
  L2Type kind;
  const char* setup;  // makes br_A of order br_n
  const char* read;
  double sum;
  double weighted;
};

const BandReadRow kBandReadRows[] = {
#include "band_reads_rows.inc"
};

class BandReads : public ParsedCommandTest {};

TEST_F(BandReads, FarEndReadsAsTheModel) {
  std::string made;
  for (const BandReadRow& row : kBandReadRows) {
    if (made != row.setup) {
      made = row.setup;
      ASSERT_EQ(statementsError(row.setup), "") << row.setup;
      ASSERT_EQ(topValue("br_A")->l2type, row.kind) << row.setup;
    }
    std::string read = std::string("br_x = ") + row.read + "; br_s = sum(br_x[:]); br_w = sum(br_x[:] .* (1:length(br_x))');";
    ASSERT_EQ(statementsError(read), "") << read;
    EXPECT_EQ(topNumber("br_s"), row.sum) << row.read << " of " << row.setup;
    EXPECT_EQ(topNumber("br_w"), row.weighted) << row.read << " of " << row.setup;
  }
}

}  // namespace
