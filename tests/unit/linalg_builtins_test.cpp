// The factorization builtins and the factor caches they leave: which value carries the
// factor, what kind it has afterwards, and that a second call finds the factor made by the first.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "kernels/linalg/factor_cache.h"
#include "library/linalg/linalg_bf.h"
#include "support/values_builders.h"
#include "values/construct.h"
#include "values/payload.h"

using namespace vt;

namespace {

class LinalgBuiltins : public vt::ValuesTest {};

Value* kindOf(L2Type kind, uint32_t n, std::initializer_list<double> xs) {
  Value* m = realMat(n, n, xs);
  m->l1type = L1_PF;
  m->l2type = kind;
  m->xdata = nullptr;
  return m;
}

using Body = Value* (*)(Value*, Vector*, PcNode*);
enum class Held { None, LU, QR, SVD };

Value* heldMember(ProcessedMatrix* pm, Held h) {
  if (!pm) return nullptr;
  switch (h) {
    case Held::LU: return pm->lu;
    case Held::QR: return pm->qr;
    case Held::SVD: return pm->s;
    default: return nullptr;
  }
}

}  // namespace

TEST_F(LinalgBuiltins, CacheProtocol) {
  struct Case {
    const char* what;
    std::function<Value*()> make;
    bool linked;
    Body body;
    bool returnsArgument;  // the result is the argument itself (else a new carrier)
    L2Type kindAfter;      // of the argument
    Held held;             // what the carrier holds afterwards
  };
  const Case cases[] = {
      {"lu of a held real matrix", [] { return realMat(2, 2, {4, 3, 6, 3}); }, true, lu_bf, true, L2_PROCESSED, Held::LU},
      {"lu of a temporary", [] { return realMat(2, 2, {4, 3, 6, 3}); }, false, lu_bf, true, L2_PROCESSED, Held::LU},
      {"lu of an integer matrix", [] { return intMat(2, 2, {4, 3, 6, 3}); }, true, lu_bf, false, L2_INT_MATRIX, Held::LU},
      {"lu of a triangle", [] { return kindOf(L2_UPPER, 2, {1, 2, 0, 3}); }, true, lu_bf, true, L2_UPPER, Held::None},
      {"lu of a symmetric matrix", [] { return kindOf(L2_SYMM, 2, {4, 2, 2, 3}); }, true, lu_bf, true, L2_SYMM, Held::LU},
      {"qr of a lower triangle", [] { return kindOf(L2_LOWER, 2, {1, 0, 2, 3}); }, true, qr_bf, true, L2_LOWER, Held::QR},
      {"qr of an upper triangle", [] { return kindOf(L2_UPPER, 2, {1, 2, 0, 3}); }, true, qr_bf, true, L2_UPPER, Held::None},
      {"svd of a held real matrix", [] { return realMat(2, 3, {1, 2, 3, 4, 5, 6}); }, true, svd_bf, true, L2_PROCESSED, Held::SVD},
      {"svd of a symmetric matrix", [] { return kindOf(L2_SYMM, 2, {4, 2, 2, 3}); }, true, svd_bf, true, L2_SYMM, Held::SVD},
      {"svd of a byte matrix", [] { return byteMat(2, 2, {1, 2, 3, 4}); }, true, svd_bf, false, L2_BYTE_MATRIX, Held::SVD},
      {"rank of a held real matrix", [] { return realMat(2, 2, {1, 2, 2, 4}); }, true, rank_bf, false, L2_PROCESSED, Held::None},
      {"cond of an upper triangle", [] { return kindOf(L2_UPPER, 2, {1, 2, 0, 3}); }, true, cond_bf, false, L2_UPPER, Held::None},
  };
  for (const Case& c : cases) {
    Value* a = c.make();
    if (c.linked) linkMat(a);
    Value* r = c.body(a, nullptr, nullptr);
    EXPECT_EQ(r == a, c.returnsArgument) << c.what;
    EXPECT_EQ(a->l2type, c.kindAfter) << c.what;
    Value* carrier = c.returnsArgument ? a : r;
    Value* held = heldMember(cacheOf(carrier), c.held);
    if (c.held == Held::None) {
      EXPECT_EQ(held, nullptr) << c.what;
    } else {
      ASSERT_NE(held, nullptr) << c.what;
      // Asked again, the carrier keeps the factor it has.
      c.body(carrier, nullptr, nullptr);
      EXPECT_EQ(heldMember(cacheOf(carrier), c.held), held) << c.what;
    }
    if (c.linked) ucReleaseMat(a);
  }
}

// rank and cond of a held matrix leave their singular values with it; a second call reads them.
TEST_F(LinalgBuiltins, RankAndCondKeepTheSingularValuesOfAHeldMatrix) {
  Value* a = linkMat(realMat(2, 2, {1, 2, 2, 4}));
  EXPECT_EQ(intData(rank_bf(a, nullptr, nullptr))[0], 1);
  ASSERT_NE(cacheOf(a), nullptr);
  Value* s = cacheOf(a)->s;
  ASSERT_NE(s, nullptr);
  cond_bf(a, nullptr, nullptr);
  EXPECT_EQ(cacheOf(a)->s, s);
  ucReleaseMat(a);
}

// inverse leaves the LU with a real matrix, and det reads it.
TEST_F(LinalgBuiltins, DetReusesTheFactorOfInverse) {
  Value* a = linkMat(realMat(2, 2, {4, 7, 2, 6}));
  Value* inv = inverse_bf(a, nullptr, nullptr);
  const std::vector<double> want = {0.6, -0.7, -0.2, 0.4};
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(inv->rdata[k], want[k], 1e-15) << k;
  ASSERT_EQ(a->l2type, L2_PROCESSED);
  Value* lu = cacheOf(a)->lu;
  EXPECT_DOUBLE_EQ(det_bf(a, nullptr, nullptr)->rdata[0], 10.0);
  EXPECT_EQ(cacheOf(a)->lu, lu);
  ucReleaseMat(a);
}

// Complex values: Hermitian ones (real diagonal) take the Hermitian solver, whose eigenvalues
// are real; a non-real diagonal makes the matrix general.
TEST_F(LinalgBuiltins, HermitianEigenvaluesAreReal) {
  Value* h = newCompMat(realMat(2, 2, {2, 0, 0, 2}), realMat(2, 2, {0, 1, -1, 0}));
  Value* r = eig_bf(h, nullptr, nullptr);
  Value* w = listData(r)[0];
  EXPECT_EQ(w->l2type, L2_REAL_MATRIX);
  EXPECT_NEAR(w->rdata[0], 1.0, 1e-14);
  EXPECT_NEAR(w->rdata[1], 3.0, 1e-14);
  Value* g = newCompMat(realMat(2, 2, {2, 0, 0, 2}), realMat(2, 2, {1, 1, -1, 0}));
  EXPECT_EQ(listData(eig_bf(g, nullptr, nullptr))[0]->l2type, L2_COMPLEX_MATRIX);
  Value* d = det_bf(h, nullptr, nullptr);
  EXPECT_EQ(d->l2type, L2_COMPLEX_SCALAR);
  EXPECT_DOUBLE_EQ(compParts(d)->re->rdata[0], 3.0);
  Value* t = trace_bf(g, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(compParts(t)->re->rdata[0], 4.0);
  EXPECT_DOUBLE_EQ(compParts(t)->im->rdata[0], 1.0);
}

// sparsity counts what a compressed kind leaves out; dense kinds store everything.
TEST_F(LinalgBuiltins, SparsityByKind) {
  EXPECT_DOUBLE_EQ(sparsity_bf(newBandMat(10, 1, 1), nullptr, nullptr)->rdata[0], 0.7);
  EXPECT_DOUBLE_EQ(sparsity_bf(newRngMat(100, 1, 1, 1), nullptr, nullptr)->rdata[0], 0.98);
  EXPECT_EQ(sparsity_bf(kindOf(L2_SYMM, 2, {1, 2, 2, 1}), nullptr, nullptr), theFalseMat());
  Value* band = newBandMat(3, 0, 1);
  band->rdata[3] = 2;  // row ku of the band array is the diagonal: (1, 1), (2, 2), (3, 3)
  band->rdata[4] = 3;
  band->rdata[5] = 4;
  EXPECT_DOUBLE_EQ(trace_bf(band, nullptr, nullptr)->rdata[0], 9.0);
}
