// Triangular and symmetric matrices: substitution, symmetry tests,
// the operator kernels that keep the structure, and the factor cache a symmetric value holds.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <vector>
#include "runtime/arith/numeric_kernels.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/factor_cache.h"
#include "kernels/linalg/structured_solve.h"
#include "runtime/arith/structured_ops.h"
#include "kernels/linalg/symm_factor.h"
#include "kernels/linalg/triangular.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "values/construct.h"
#include "values/payload.h"

using namespace vt;

namespace {

class LinalgStructured : public vt::ValuesTest {};

Value* structuredKindOf(L2Type kind, uint32_t n, std::initializer_list<double> xs) {
  Value* m = realMat(n, n, xs);
  m->l1type = L1_PF;
  m->l2type = kind;
  m->xdata = nullptr;
  return m;
}

std::vector<double> denseProduct(Value* a, Value* b) {
  std::vector<double> c(size_t(a->nrows) * b->ncols, 0.0);
  matmul_dd(a->rdata, b->rdata, c.data(), a->nrows, a->ncols, b->ncols);
  return c;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tol, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " element " << k;
}

}  // namespace

// The substitutions read only their triangle (NaN stands in the other one), agree with
// the examples, and give the same answers in place as into a separate array.
TEST_F(LinalgStructured, SubstitutionReadsOnlyItsTriangleAndWorksInPlace) {
  const double N = NAN;
  const double L[] = {2, N, 1, 1};
  const double U[] = {2, 1, N, 1};
  struct Case {
    const char* what;
    void (*solve)(uint32_t, const double*, uint32_t, const double*, double*);
    const double* t;
    std::vector<double> b, want;
    uint32_t nrhs;
  };
  const Case cases[] = {
      {"forward", forwardsubs, L, {2, 3}, {1, 2}, 1},
      {"back", backsubs, U, {4, 2}, {1, 2}, 1},
      {"forward x A = b", forwardsubs_xAEb, U, {2, 3}, {1, 2}, 1},
      {"back x A = b", backsubs_xAEb, L, {4, 2}, {1, 2}, 1},
      // Two right-hand sides: columns of B for A X = B, rows of B for X A = B.
      {"forward, two columns", forwardsubs, L, {2, 4, 3, 5}, {1, 2, 2, 3}, 2},
      {"back x A = b, two rows", backsubs_xAEb, L, {4, 2, 6, 3}, {1, 2, 1.5, 3}, 2},
  };
  for (const Case& c : cases) {
    std::vector<double> x(c.b.size(), -1.0);
    c.solve(2, c.t, c.nrhs, c.b.data(), x.data());
    expectNear(x, c.want, 1e-15, c.what);
    std::vector<double> inPlace = c.b;
    c.solve(2, c.t, c.nrhs, inPlace.data(), inPlace.data());
    EXPECT_EQ(inPlace, x) << c.what;
  }
}

// Exact symmetry: NaN is never equal to its mirror; a Hermitian matrix has a real diagonal.
TEST_F(LinalgStructured, SymmetryTestsAreExact) {
  const double sym[] = {1, 2, 2, 1}, nearly[] = {1, 2, 2.0000001, 1}, withNaN[] = {1, NAN, NAN, 1};
  EXPECT_EQ(isSymMat(2, sym), 1);
  EXPECT_EQ(isSymMat(2, nearly), 0);
  EXPECT_EQ(isSymMat(2, withNaN), 0);
  EXPECT_EQ(isSymMat(1, withNaN), 1);
  const double re[] = {1, 2, 2, 1}, im[] = {0, 3, -3, 0}, imDiag[] = {5, 3, -3, 0}, imSym[] = {0, 3, 3, 0};
  EXPECT_EQ(isHermMat(2, re, im), 1);
  EXPECT_EQ(isHermMat(2, re, imDiag), 0);
  EXPECT_EQ(isHermMat(2, re, imSym), 0);
}

// The factor cache of a symmetric value, step by step: what each operation finds and leaves.
TEST_F(LinalgStructured, SymmetricFactorCacheProtocol) {
  Value* spd = linkMat(structuredKindOf(L2_SYMM, 2, {4, 2, 2, 3}));
  Value* indefinite = linkMat(structuredKindOf(L2_SYMM, 2, {1, 2, 2, 1}));
  Value* b = realMat(2, 1, {6, 5});
  Value* row = realMat(1, 2, {6, 5});
  struct Step {
    const char* what;
    Value* s;
    std::function<Value*()> run;
    uint32_t spd;
    bool sameFactor;  // the factor held before is still the one held
    bool pivots;
    std::vector<double> want;  // S x (a column x) or x S (a row x), when the step solves
  };
  const Step steps[] = {
      {"\\ by a positive definite matrix holds its Cholesky factor", spd,
       [&] { return bslStructured(b, spd, nullptr); }, 1, false, false, {6, 5}},
      {"/ reuses it", spd, [&] { return dvdStructured(row, spd, nullptr); }, 1, true, false, {6, 5}},
      {"lu reuses it", spd, [&] { lu_symm(spd); return static_cast<Value*>(nullptr); }, 1, true, false, {}},
      {"\\ by an indefinite matrix falls back to LDL'", indefinite,
       [&] { return bslStructured(b, indefinite, nullptr); }, 0, false, true, {6, 5}},
      {"a second \\ reuses factor and pivots", indefinite,
       [&] { return bslStructured(realMat(2, 1, {1, 0}), indefinite, nullptr); }, 0, true, true, {1, 0}},
  };
  for (const Step& st : steps) {
    ProcessedMatrix* before = cacheOf(st.s);
    Value* heldBefore = before ? before->lu : nullptr;
    Value* x = st.run();
    ProcessedMatrix* pm = cacheOf(st.s);
    ASSERT_NE(pm, nullptr) << st.what;
    EXPECT_EQ(st.s->l2type, L2_SYMM) << st.what;
    EXPECT_EQ(st.s->l1type, L1_PF) << st.what;
    EXPECT_EQ(pm->spd, st.spd) << st.what;
    EXPECT_EQ(pm->lu == heldBefore, st.sameFactor) << st.what;
    EXPECT_EQ(pm->pivots != nullptr, st.pivots) << st.what;
    if (x) expectNear(x->ncols == 1 ? denseProduct(st.s, x) : denseProduct(x, st.s), st.want, 1e-12, st.what);
  }
  // / by a symmetric value without a factor makes LDL' without trying Cholesky.
  Value* fresh = linkMat(structuredKindOf(L2_SYMM, 2, {4, 2, 2, 3}));
  Value* y = dvdStructured(row, fresh, nullptr);
  EXPECT_EQ(cacheOf(fresh)->spd, 0u);
  expectNear(denseProduct(y, fresh), {6, 5}, 1e-12, "LDL' right division");
  // Assignment drops the cache; the kind stays.
  reset_pm(spd);
  EXPECT_EQ(spd->xdata, nullptr);
  EXPECT_EQ(spd->l2type, L2_SYMM);
  // Triangles and symmetric values keep their kind when an SVD is held on them.
  Value* u = linkMat(structuredKindOf(L2_UPPER, 2, {3, 1, 0, 4}));
  EXPECT_EQ(svd_rm(u), u);
  EXPECT_EQ(u->l2type, L2_UPPER);
  ASSERT_NE(cacheOf(u), nullptr);
  EXPECT_NE(cacheOf(u)->s, nullptr);
  for (Value* m : {spd, indefinite, fresh, u}) ucReleaseMat(m);
}

// Several right-hand sides go to the library column-major and come back row-major.
TEST_F(LinalgStructured, SymmetricSolvesConvertBetweenRowAndColumnMajor) {
  Value* s = linkMat(structuredKindOf(L2_SYMM, 3, {4, 1, 0, 1, 3, 1, 0, 1, 2}));
  Value* B = realMat(3, 2, {1, 2, 3, 4, 5, 6});
  Value* X = bslStructured(B, s, nullptr);
  EXPECT_EQ(X->nrows, 3u);
  EXPECT_EQ(X->ncols, 2u);
  expectNear(denseProduct(s, X), doubles(B), 1e-12, "S X = B");
  Value* R = realMat(2, 3, {1, 2, 3, 4, 5, 6});
  Value* Y = dvdStructured(R, s, nullptr);
  expectNear(denseProduct(Y, s), doubles(R), 1e-12, "Y S = R");
  Value* inv = symm_inverse(s);
  EXPECT_EQ(inv->l2type, L2_SYMM);
  expectNear(denseProduct(inv, s), {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "inverse");
  ucReleaseMat(s);
}

// The explicit LU factors number their permutation from 1.
TEST_F(LinalgStructured, PermutationsAreOneBased) {
  Value* lu = get_rm_lu(realMat(2, 2, {0, 1, 1, 0}));
  Value* P = listData(lu)[2];
  EXPECT_EQ(ints(P), (std::vector<int32_t>{2, 1}));
}

TEST_F(LinalgStructured, OperatorsKeepTheStructureWhereItSurvives) {
  Value* u = structuredKindOf(L2_UPPER, 3, {1, 2, 3, 0, 4, 5, 0, 0, 6});
  Value* u2 = structuredKindOf(L2_UPPER, 3, {2, 0, 1, 0, 1, 3, 0, 0, 2});
  Value* l = structuredKindOf(L2_LOWER, 3, {1, 0, 0, 2, 3, 0, 4, 5, 6});
  Value* s1 = structuredKindOf(L2_SYMM, 2, {1, 2, 2, 3});
  Value* s2 = structuredKindOf(L2_SYMM, 2, {0, 1, 1, 0});
  Value* d = realMat(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Scalars: zero gives dense zeros; an infinite factor leaves zeros outside the triangle.
  Value* zero = structuredTimesScalar(u, 0.0);
  EXPECT_EQ(zero->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(zero), std::vector<double>(9, 0.0));
  Value* inf = structuredTimesScalar(u, INFINITY);
  EXPECT_EQ(inf->l2type, L2_UPPER);
  EXPECT_EQ(inf->rdata[3], 0.0);
  EXPECT_EQ(structuredTimesScalar(s1, 2)->l2type, L2_SYMM);
  // Same-kind products and sums.
  Value* uu = structuredSameKind(u, u2, nullptr, '*');
  EXPECT_EQ(uu->l2type, L2_UPPER);
  EXPECT_EQ(doubles(uu), denseProduct(u, u2));
  Value* ll = structuredSameKind(l, l, nullptr, '*');
  EXPECT_EQ(ll->l2type, L2_LOWER);
  EXPECT_EQ(doubles(ll), denseProduct(l, l));
  Value* ss = structuredSameKind(s1, s2, nullptr, '*');
  EXPECT_EQ(ss->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(ss), (std::vector<double>{2, 1, 3, 2}));
  EXPECT_EQ(structuredSameKind(s1, s2, nullptr, '-')->l2type, L2_SYMM);
  // Products with dense matrices on either side.
  EXPECT_EQ(doubles(triangleTimesDense(u, d, true, nullptr)), denseProduct(u, d));
  EXPECT_EQ(doubles(triangleTimesDense(u, d, false, nullptr)), denseProduct(d, u));
  EXPECT_EQ(doubles(triangleTimesDense(l, realMat(3, 1, {1, 1, 1}), true, nullptr)), (std::vector<double>{1, 5, 15}));
  // Element-wise: full, column and row shapes, the triangle kept.
  Value* dl = structuredDmu(d, l, nullptr);
  EXPECT_EQ(dl->l2type, L2_LOWER);
  EXPECT_EQ(doubles(dl), (std::vector<double>{1, 0, 0, 8, 15, 0, 28, 40, 54}));
  EXPECT_EQ(doubles(structuredDmu(realMat(3, 1, {1, 10, 100}), l, nullptr)),
            (std::vector<double>{1, 0, 0, 20, 30, 0, 400, 500, 600}));
  EXPECT_EQ(doubles(structuredDmu(u, realMat(1, 3, {1, 10, 100}), nullptr)),
            (std::vector<double>{1, 20, 300, 0, 40, 500, 0, 0, 600}));
  EXPECT_EQ(structuredDmu(s1, realMat(2, 2, {1, 1, 1, 1}), nullptr), nullptr);  // dense, elsewhere
  // Shapes that do not pair.
  for (auto f : std::vector<std::function<void()>>{
           [&] { structuredDmu(realMat(2, 2, {1, 2, 3, 4}), u, nullptr); },
           [&] { triangleTimesDense(u, realMat(2, 2, {1, 2, 3, 4}), true, nullptr); },
           [&] { bslStructured(realMat(2, 1, {1, 2}), u, nullptr); },
           [&] { dvdStructured(realMat(1, 2, {1, 2}), l, nullptr); },
           [&] { structuredSameKind(u, structuredKindOf(L2_UPPER, 2, {1, 1, 0, 1}), nullptr, '+'); }}) {
    EXPECT_TRUE(endsWithError(f));
    EXPECT_TRUE(recentLinesContain("sizes don't match", 2));
  }
}

TEST_F(LinalgStructured, TriangularDivisionsSolveBySubstitution) {
  Value* u = structuredKindOf(L2_UPPER, 2, {2, 1, 0, 1});
  Value* l = structuredKindOf(L2_LOWER, 2, {2, 0, 1, 1});
  EXPECT_EQ(doubles(bslStructured(realMat(2, 1, {4, 2}), u, nullptr)), (std::vector<double>{1, 2}));
  EXPECT_EQ(doubles(bslStructured(realMat(2, 1, {2, 3}), l, nullptr)), (std::vector<double>{1, 2}));
  Value* x = dvdStructured(realMat(1, 2, {2, 3}), u, nullptr);
  EXPECT_EQ(x->nrows, 1u);
  EXPECT_EQ(doubles(x), (std::vector<double>{1, 2}));
  EXPECT_EQ(doubles(dvdStructured(realMat(1, 2, {4, 2}), l, nullptr)), (std::vector<double>{1, 2}));
  EXPECT_EQ(u->xdata, nullptr);  // nothing is held on a triangle
}
