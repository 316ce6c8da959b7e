// Stores into structured matrices: kinds kept while the store fits, caches dropped at once.
#include <gtest/gtest.h>
#include <vector>
#include "runtime/assign/specmat.h"
#include "support/values_builders.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

using vt::doubles;

// A slot holding its value with one link, as a variable does.
class Slot {
 public:
  explicit Slot(Value* m) : value(linkMat(m)) {}
  ~Slot() { ucReleaseMat(value); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  Value* value;
};

// A structured n x n matrix carrying a factorization cache, as a solve leaves it.
Value* withCache(Value* m) {
  m->xdata = newProcessedMatrix();
  return m;
}

class SpecmatTest : public vt::ValuesTest {};

TEST_F(SpecmatTest, TriangularStoresKeepTheKindButNotAStaleCache) {
  Slot u(withCache(newUpperMat(2)));
  ref2_asgn_specmat(&u.value, 0, 1, 5, nullptr);
  EXPECT_EQ(u.value->l2type, L2_UPPER);
  EXPECT_EQ(u.value->xdata, nullptr);  // the cached factors described the old elements
  EXPECT_EQ(doubles(u.value), (std::vector<double>{0, 5, 0, 0}));

  ref2_asgn_specmat(&u.value, 1, 0, 7, nullptr);
  EXPECT_EQ(u.value->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(u.value), (std::vector<double>{0, 5, 7, 0}));

  Slot l(withCache(newLowerMat(2)));
  diag_asgn_specmat_s(&l.value, 0, 3);
  EXPECT_EQ(l.value->l2type, L2_LOWER);
  EXPECT_EQ(l.value->xdata, nullptr);
  diag_asgn_specmat_s(&l.value, 1, 4);
  EXPECT_EQ(l.value->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(l.value), (std::vector<double>{3, 4, 0, 3}));
}

TEST_F(SpecmatTest, SymmetricStoresSetTheMirrorAndGrowAsPlainReal) {
  Slot s(withCache(newSymmMat(2)));
  ref2_asgn_specmat(&s.value, 0, 1, 7, nullptr);
  EXPECT_EQ(s.value->l2type, L2_SYMM);
  EXPECT_EQ(s.value->xdata, nullptr);
  EXPECT_EQ(doubles(s.value), (std::vector<double>{0, 7, 7, 0}));

  const double values[] = {8};
  diag_asgn_specmat(&s.value, -1, values);
  EXPECT_EQ(doubles(s.value), (std::vector<double>{0, 8, 8, 0}));

  // Outside the matrix only the element itself is written, in a grown plain real matrix.
  ref2_asgn_specmat(&s.value, 2, 0, 1, nullptr);
  EXPECT_EQ(s.value->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(s.value->nrows, 3u);
  EXPECT_EQ(doubles(s.value), (std::vector<double>{0, 8, 8, 0, 1, 0}));
}

TEST_F(SpecmatTest, ProcessedMatricesLoseTheirCacheAndKind) {
  Slot p(vt::realMat(2, 2, {1, 2, 3, 4}));
  p.value->l1type = L1_PF;
  p.value->l2type = L2_PROCESSED;
  p.value->xdata = newProcessedMatrix();
  diag_asgn_specmat_s(&p.value, 0, 9);
  EXPECT_EQ(p.value->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(p.value->l1type, L1_RM);
  EXPECT_EQ(p.value->xdata, nullptr);
  EXPECT_EQ(doubles(p.value), (std::vector<double>{9, 2, 3, 9}));
}

}  // namespace
