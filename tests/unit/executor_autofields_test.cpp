// The automatic-field table's shape and holes, and the fields of sparse, band and
// multidimensional values, which no script literal builds.
#include <gtest/gtest.h>
#include <vector>
#include "library/fields/autofields.h"
#include "frontend/start_tables.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

class AutoFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

// The field's value for v, as field access reads it; the caller releases it.
Value* field(Value* v, int f) {
  Value* r = lookupAutoField(v, f, nullptr);
  EXPECT_NE(r, theDneMat());
  return r;
}

std::vector<double> reals(Value* m) { return std::vector<double>(m->rdata, m->rdata + m->len); }

// A sparse value of the shape with the given (row, column, value) entries, stored along its
// lines in ascending order.
struct Entry {
  uint32_t r, c;
  double v;
};
Value* sparse(uint32_t rows, uint32_t cols, std::vector<Entry> entries) {
  Value* m = newSparseMat(rows, cols, 0);
  SparseMatrix* sp = static_cast<SparseMatrix*>(m->xdata);
  bool byRows = rows <= cols;
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    std::vector<Entry> mine;
    for (const Entry& e : entries)
      if ((byRows ? e.r : e.c) == line) mine.push_back(e);
    if (mine.empty()) continue;
    sp->counts[line] = static_cast<uint32_t>(mine.size());
    sp->indices[line] = static_cast<int32_t*>(m_malloc(mine.size() * sizeof(int32_t)));
    sp->values[line] = static_cast<double*>(m_malloc(mine.size() * sizeof(double)));
    for (size_t k = 0; k < mine.size(); ++k) {
      sp->indices[line][k] = static_cast<int32_t>(byRows ? mine[k].c : mine[k].r);
      sp->values[line][k] = mine[k].v;
    }
  }
  return m;
}

TEST_F(AutoFieldsTest, TableHasEveryEntryAndItsHolesStayEmpty) {
  int set = 0;
  for (auto& row : matfieldfunc)
    for (MatFieldFn fn : row) set += fn != nullptr;
  EXPECT_EQ(set, 419);
  for (MatFieldFn fn : matfieldfunc[L2_VLIST]) EXPECT_EQ(fn, nullptr);
  for (int f = 0; f < kAutoFieldCount; ++f)
    EXPECT_EQ(matfieldfunc[L2_STRING][f] != nullptr, f == startTables().FIELD_INDEX_LENGTH) << f;
  EXPECT_EQ(matfieldfunc[L2_COMPLEX_SCALAR][startTables().FIELD_INDEX_DIMS], nullptr);
  EXPECT_EQ(matfieldfunc[L2_BINARY_MATRIX][startTables().FIELD_INDEX_SUM], nullptr);
  EXPECT_NE(matfieldfunc[L2_BINARY_MATRIX][startTables().FIELD_INDEX_MAX], nullptr);
  EXPECT_EQ(matfieldfunc[L2_BIGINT][startTables().FIELD_INDEX_NORM], nullptr);
  EXPECT_EQ(matfieldfunc[L2_REAL_SCALAR][startTables().FIELD_INDEX_ROWMAX], nullptr);
  for (int f : {startTables().FIELD_INDEX_STATE, startTables().FIELD_INDEX_ARG, startTables().FIELD_INDEX_CEIL, startTables().FIELD_INDEX_DET})
    for (auto& row : matfieldfunc) EXPECT_EQ(row[f], nullptr) << f;
}

TEST_F(AutoFieldsTest, SparseFieldsCountUnstoredElementsAsZeros) {
  // [4 0; 0 0]
  Value* a = sparse(2, 2, {{0, 0, 4}});
  struct Case {
    int field;
    std::vector<double> want;
  } cases[] = {
      {startTables().FIELD_INDEX_VAR, {4}},          {startTables().FIELD_INDEX_ROWVAR, {8, 0}}, {startTables().FIELD_INDEX_SUM, {4}},
      {startTables().FIELD_INDEX_MEAN, {1}},         {startTables().FIELD_INDEX_MAX, {4}},       {startTables().FIELD_INDEX_MIN, {0}},
      {startTables().FIELD_INDEX_COLUMNSUM, {4, 0}}, {startTables().FIELD_INDEX_NORM, {4}},      {startTables().FIELD_INDEX_SPARSITY, {0.75}},
      {startTables().FIELD_INDEX_RANGE, {0, 4}},     {startTables().FIELD_INDEX_ROWMAX, {4, 0}}, {startTables().FIELD_INDEX_COLUMNRANGE, {0, 0, 4, 0}},
  };
  for (const Case& c : cases) {
    Value* r = field(a, c.field);
    EXPECT_EQ(reals(r), c.want) << c.field;
    releaseMat(r);
  }
  releaseMat(a);

  // Only negative values stored: the largest element is an unstored zero.
  Value* b = sparse(3, 3, {{0, 1, -1}, {2, 0, -2}});
  Value* mx = field(b, startTables().FIELD_INDEX_MAX);
  Value* mn = field(b, startTables().FIELD_INDEX_MIN);
  EXPECT_EQ(mx->rdata[0], 0);
  EXPECT_EQ(mn->rdata[0], -2);
  releaseMat(mx);
  releaseMat(mn);
  // abs is a new sparse value; the receiver keeps its signs.
  Value* ab = field(b, startTables().FIELD_INDEX_ABS);
  ASSERT_EQ(ab->l2type, L2_SPARSE);
  Value* s = field(ab, startTables().FIELD_INDEX_SUM);
  EXPECT_EQ(s->rdata[0], 3);
  releaseMat(s);
  releaseMat(ab);
  Value* sb = field(b, startTables().FIELD_INDEX_SUM);
  EXPECT_EQ(sb->rdata[0], -3);
  releaseMat(sb);
  releaseMat(b);
}

TEST_F(AutoFieldsTest, BandFieldsReadTheBandAndZerosOutsideIt) {
  // A full band of -1: no zero outside it.
  Value* full = newBandMat(3, 2, 2);
  for (uint32_t i = 0; i < 5 * 3; ++i) full->rdata[i] = -1;
  Value* mx = field(full, startTables().FIELD_INDEX_MAX);
  EXPECT_EQ(mx->rdata[0], -1);
  releaseMat(mx);
  releaseMat(full);
  // A diagonal of -1 in order 3: the rows also hold zeros.
  Value* diag = newBandMat(3, 0, 0);
  for (uint32_t i = 0; i < 3; ++i) diag->rdata[i] = -1;
  Value* rowmax = field(diag, startTables().FIELD_INDEX_ROWMAX);
  EXPECT_EQ(reals(rowmax), (std::vector<double>{0, 0, 0}));
  Value* colsum = field(diag, startTables().FIELD_INDEX_COLUMNSUM);
  // Column sums are a row, as the dense matrix's are.
  EXPECT_EQ(colsum->nrows, 1u);
  EXPECT_EQ(colsum->ncols, 3u);
  EXPECT_EQ(reals(colsum), (std::vector<double>{-1, -1, -1}));
  Value* ab = field(diag, startTables().FIELD_INDEX_ABS);
  ASSERT_EQ(ab->l2type, L2_BAND);
  EXPECT_EQ(ab->rdata[1], 1);
  for (Value* m : {rowmax, colsum, ab, diag}) releaseMat(m);
}

TEST_F(AutoFieldsTest, SizeOfAnArrayWithAnEmptyDimensionDoesNotDivideByZero) {
  // 2 x 0 x 3: the products after each dimension are 0, 3, 1.
  Vector* dims = newVector(3);
  dims->count = 3;
  setIndexAt(dims, 0, 0);
  setIndexAt(dims, 1, 3);
  setIndexAt(dims, 2, 1);
  Value* a = newRMDM_Mat(0, dims);
  Value* size = field(a, startTables().FIELD_INDEX_DIMS);
  ASSERT_EQ(size->len, 3u);
  EXPECT_EQ(intData(size)[1], 0);
  EXPECT_EQ(intData(size)[2], 3);
  releaseMat(size);
  releaseMat(a);
}

}  // namespace
