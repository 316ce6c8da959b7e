// Element fetchers and index extractors chosen from the per-kind tables.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/element.h"
#include "values/memory.h"

using namespace vt;

namespace {

// Reads elements and indexes through tables of functions selected by a value's kind. The small
// wrappers look up the function by l2type and call it, so a test names a value and a position and
// the kind picks the code. Flat positions count row by row, also for band and sparse storage,
// where they must first be split into row and column.
class ElementTest : public vt::ValuesTest {};

int indexOf(Value* index, uint32_t k) { return get_index_fun[index->l2type](index, k); }
double entryOf(Value* v, uint32_t k) { return mat_entry_fun[v->l2type](v, k); }
double entry2Of(Value* v, uint32_t i, uint32_t j) { return mat_entry2_fun[v->l2type](v, i, j); }

// A sparse value whose lines hold the given (index, value) entries.
Value* sparseOf(uint32_t rows, uint32_t cols, bool symmetric,
                 std::vector<std::vector<std::pair<int, double>>> lines) {
  // Copies the entries in the order given, without sorting. Each line gets its own pair of arrays,
  // in which slot p holds matching index and value.
  Value* m = newSparseMat(rows, cols, symmetric);
  SparseMatrix* sp = static_cast<SparseMatrix*>(m->xdata);
  for (uint32_t l = 0; l < lines.size(); ++l) {
    uint32_t n = static_cast<uint32_t>(lines[l].size());
    sp->counts[l] = n;
    sp->indices[l] = static_cast<int32_t*>(m_malloc(n * sizeof(int32_t)));
    sp->values[l] = static_cast<double*>(m_malloc(n * sizeof(double)));
    for (uint32_t p = 0; p < n; ++p) {
      sp->indices[l][p] = lines[l][p].first;
      sp->values[l][p] = lines[l][p].second;
    }
  }
  return m;
}

}  // namespace

TEST_F(ElementTest, IndexExtractorsAreZeroBased) {
  EXPECT_EQ(indexOf(intMat(1, 3, {4, 1, 0}), 0), 3);
  // An index of 0 comes back as -1; the extractor does no range check, so callers must.
  EXPECT_EQ(indexOf(intMat(1, 3, {4, 1, 0}), 2), -1);
  EXPECT_EQ(indexOf(newIntScalarMat(7), 5), 6);
  Value* reals = realMat(1, 5, {2.9, 0.5, 0, NAN, 1e10});
  EXPECT_EQ(indexOf(reals, 0), 1);
  // The 1 is subtracted before truncating: 0.5 - 1 = -0.5 becomes 0. The single-index function
  // below truncates first and gives -1 for the same number.
  EXPECT_EQ(indexOf(reals, 1), 0);
  EXPECT_EQ(indexOf(reals, 2), -1);
  EXPECT_EQ(indexOf(reals, 3), INT32_MIN);
  EXPECT_EQ(indexOf(reals, 4), INT32_MIN);
  EXPECT_EQ(indexOf(newRealScalarMat(3.99), 9), 2);
  EXPECT_EQ(indexOf(newRngMat(1, 4, 1.5, 2), 2), 4);  // 1.5 + 4 - 1 = 4.5
  EXPECT_EQ(indexOf(byteMat(1, 2, {0, 9}), 0), -1);
  EXPECT_EQ(indexOf(byteMat(1, 2, {0, 9}), 1), 8);
}

TEST_F(ElementTest, SingleIndexTruncatesBeforeSubtracting) {
  EXPECT_EQ(getIndexS(newRealScalarMat(0.5)), -1);
  EXPECT_EQ(getIndexS(newRealScalarMat(3.7)), 2);
  // Only the first element counts.
  EXPECT_EQ(getIndexS(intMat(1, 2, {5, 9})), 4);
  EXPECT_EQ(getIndexS(newIntScalarMat(1)), 0);
  EXPECT_EQ(getIndexS(byteMat(1, 1, {3})), 2);
  // Strings and ranges give 0 whatever they hold.
  EXPECT_EQ(getIndexS(newStrMatCopy("5")), 0);
  EXPECT_EQ(getIndexS(newRngMat(1, 2, 5, 1)), 0);
}

TEST_F(ElementTest, DenseFetchersByPositionAndByRowColumn) {
  Value* ints = intMat(2, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(entryOf(ints, 4), 5);
  EXPECT_EQ(entry2Of(ints, 1, 0), 4);
  Value* rng = newRngMat(1, 5, 1, 2);
  EXPECT_EQ(entryOf(rng, 3), 7);
  Value* rng2 = newRngMat(2, 3, 0, 0.5);
  // Position 1 * 3 + 2 = 5, so the element is 0 + 5 * 0.5 = 2.5.
  EXPECT_EQ(entry2Of(rng2, 1, 2), 2.5);
  // A scalar answers for any position.
  EXPECT_EQ(entryOf(newIntScalarMat(-3), 9), -3);
  EXPECT_EQ(entry2Of(newRealScalarMat(2.5), 4, 4), 2.5);
  Value* reals = realMat(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(entryOf(reals, 3), 4);
  EXPECT_EQ(entry2Of(reals, 0, 1), 2);
  EXPECT_EQ(entryOf(byteMat(1, 2, {250, 3}), 0), 250);
  EXPECT_EQ(entry2Of(byteMat(1, 2, {1, 0}, true), 0, 0), 1);
  Value* upper = newUpperMat(2);
  upper->rdata[1] = 8;
  EXPECT_EQ(entryOf(upper, 1), 8);
  EXPECT_EQ(entry2Of(upper, 0, 1), 8);
}

TEST_F(ElementTest, BandElementsOutsideTheBandAreZero) {
  Value* band = newBandMat(4, 1, 1);
  // Three storage rows of 4 get the distinct values 1 to 12, so a wrong slot cannot pass for a
  // right one or for a zero.
  for (int k = 0; k < 12; ++k) band->rdata[k] = k + 1;
  EXPECT_EQ(entry2Of(band, 0, 3), 0);
  EXPECT_EQ(entry2Of(band, 3, 0), 0);
  EXPECT_EQ(entry2Of(band, 2, 1), band->rdata[2 * 4 + 1]);  // sub-diagonal row of storage
  EXPECT_EQ(entry2Of(band, 1, 2), band->rdata[0 * 4 + 2]);  // super-diagonal
  EXPECT_EQ(entry2Of(band, 2, 2), band->rdata[1 * 4 + 2]);
  EXPECT_EQ(entryOf(band, 2 * 4 + 1), entry2Of(band, 2, 1));
  // Position 3 is element (0,3), outside the band. Storage slot 3 holds 4, so indexing rdata
  // directly would fail here.
  EXPECT_EQ(entryOf(band, 3), 0);
}

TEST_F(ElementTest, SparseLookupByLinesAndSymmetry) {
  // Symmetric 4 x 4: only entries at or past the line number are stored.
  Value* sym = sparseOf(4, 4, true, {{{0, 1}}, {{1, 2}, {3, 7.5}}, {}, {{3, 4}}});
  EXPECT_EQ(entry2Of(sym, 1, 3), 7.5);
  EXPECT_EQ(entry2Of(sym, 3, 1), 7.5);
  EXPECT_EQ(entry2Of(sym, 2, 2), 0);
  EXPECT_EQ(entryOf(sym, 3 * 4 + 1), 7.5);
  // More rows than columns: lines are columns, searched for the row.
  Value* tall = sparseOf(3, 2, false, {{{2, -1}}, {{0, 6}}});
  EXPECT_EQ(entry2Of(tall, 2, 0), -1);
  EXPECT_EQ(entry2Of(tall, 0, 1), 6);
  EXPECT_EQ(entry2Of(tall, 0, 0), 0);
  EXPECT_EQ(entryOf(tall, 2 * 2 + 0), -1);
  // With more columns than rows the lines are rows, searched for the column.
  Value* wide = sparseOf(2, 3, false, {{{1, 5}}, {}});
  EXPECT_EQ(entry2Of(wide, 0, 1), 5);
  EXPECT_EQ(entry2Of(wide, 1, 0), 0);
}
