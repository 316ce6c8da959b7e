// The operators of two last-class values: band beside full storage takes each operator's case,
// pairs without a kernel are refused, and the 32-bit helpers wrap.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "runtime/arith/class_tables.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/pf_roles.h"
#include "core/exits.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "values/kinds.h"

namespace {

class KindPairOperators : public vt::ValuesTest {};

Value* structured(L2Type kind, std::initializer_list<double> xs) {
  Value* m = vt::realMat(2, 2, xs);
  m->l1type = L1_PF;
  m->l2type = kind;
  return m;
}

Value* diagonalBand(double a, double b) {
  Value* m = newBandMat(2, 0, 0);
  m->rdata[0] = a;
  m->rdata[1] = b;
  return m;
}

void expectReals(Value* m, std::initializer_list<double> want, const std::string& where) {
  ASSERT_EQ(m->l2type, L2_REAL_MATRIX) << where;
  ASSERT_EQ(m->len, want.size()) << where;
  uint32_t k = 0;
  for (double w : want) EXPECT_DOUBLE_EQ(m->rdata[k++], w) << where << " element " << k - 1;
}

// A processed matrix beside a band one: + and - go through the band's dense copy, * walks the
// band; triangular beside band multiplies through the copy.
TEST_F(KindPairOperators, BandBesideFullStorageTakesEachOperatorsCase) {
  Value* p = structured(L2_PROCESSED, {1, 2, 3, 4});
  Value* u = structured(L2_UPPER, {1, 2, 0, 3});
  Value* b = diagonalBand(10, 20);
  expectReals(sumPF_PF(p, b, nullptr), {11, 2, 3, 24}, "processed + band");
  expectReals(sumPF_PF(b, p, nullptr), {11, 2, 3, 24}, "band + processed");
  expectReals(subPF_PF(p, b, nullptr), {-9, 2, 3, -16}, "processed - band");
  expectReals(subPF_PF(b, p, nullptr), {9, -2, -3, 16}, "band - processed");
  expectReals(mpyPF_PF(u, b, nullptr), {10, 40, 0, 60}, "upper * band");
  expectReals(mpyPF_PF(b, u, nullptr), {10, 20, 0, 60}, "band * upper");
  expectReals(mpyPF_PF(p, b, nullptr), {10, 40, 30, 80}, "processed * band");
  expectReals(mpyPF_PF(b, p, nullptr), {10, 20, 60, 80}, "band * processed");
}

// Pairs without a kernel are refused by all three operators.
TEST_F(KindPairOperators, PairsBuiltElsewhereAreUndefined) {
  struct Case { const char* what; std::function<Value*()> a, b; };
  const Case cases[] = {
      {"interval byte", [] { return newItvMat(0, 1, 1, 1); }, [] { return vt::byteMat(1, 1, {1}); }},
  };
  for (const Case& c : cases) {
    Value* a = c.a();
    Value* b = c.b();
    for (auto [f, op] : {std::pair<OprFunc, const char*>{sumPF_PF, "+"}, {subPF_PF, "-"}, {mpyPF_PF, "*"}}) {
      EXPECT_THROW(f(a, b, nullptr), CommandLoopJump) << c.what << " " << op;
      EXPECT_TRUE(recentLinesContain(std::string("Error: '") + op + "' cannot be evaluated", 2)) << c.what;
    }
  }
}

// The 32-bit helpers wrap instead of overflowing.
TEST(KindHelpers, IntegerArithmeticWraps) {
  constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
  EXPECT_EQ(wrapAdd(kMax, 1), kMin);
  EXPECT_EQ(wrapSub(kMin, 1), kMax);
  EXPECT_EQ(wrapMul(65536, 65536), 0);
  EXPECT_EQ(wrapMul(kMin, -1), kMin);
  EXPECT_EQ(wrapNeg(kMin), kMin);
  EXPECT_EQ(wrapDiv(kMin, -1), kMin);
  EXPECT_EQ(wrapDiv(-7, 2), -3);
  EXPECT_EQ(wrapMulAdd(kMax, 2, 1), kMin + 1);
}

}  // namespace
