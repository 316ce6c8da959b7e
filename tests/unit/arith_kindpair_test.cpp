// The kind-pair table and the numeric pair cases read from the kinds' roles: they agree with
// each other, and the operators of two last-class values take or refuse each case.
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <string>
#include "runtime/arith/class_tables.h"
#include "runtime/arith/kind_pair_codes.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/pf_roles.h"
#include "core/exits.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "values/kinds.h"

namespace {

unsigned code(unsigned l, unsigned r) { return num_type_match_code[l * NUM_TYPE_MATCH_KINDS + r]; }

TEST(KindPairTable, HoldsTheCodesOfItsEdgePairs) {
  EXPECT_EQ(code(L2_OBJECT, L2_INTERVAL), 86u);
  EXPECT_EQ(code(L2_RANGE, L2_OBJECT), 86u);
  EXPECT_EQ(code(L2_OBJECT, L2_RANGE), 69u);
  EXPECT_EQ(code(L2_STRING, L2_LIST), 10u);
  EXPECT_EQ(code(L2_LIST, L2_STRING), 63u);
  EXPECT_EQ(code(L2_RANGE, L2_RANGE), 0u);
  EXPECT_EQ(code(L2_BINARY_MATRIX, L2_BINARY_MATRIX), 14u);
  EXPECT_EQ(code(L2_INTERVAL, L2_INTERVAL), 82u);
  EXPECT_EQ(code(L2_LIST, L2_UFUNC), 63u);
  EXPECT_EQ(code(L2_UFUNC, L2_BFUNC), 85u);
  EXPECT_EQ(code(L2_RMDM, L2_RMDM), 72u);
  EXPECT_EQ(code(L2_RANGE, L2_RMDM), 86u);
  // The structured pairs run in their own order: upper, lower, symmetric, band, sparse,
  // processed on the right.
  EXPECT_EQ(code(L2_UPPER, L2_UPPER), 15u);
  EXPECT_EQ(code(L2_UPPER, L2_PROCESSED), 20u);
  EXPECT_EQ(code(L2_PROCESSED, L2_UPPER), 33u);
  EXPECT_EQ(code(L2_SYMM, L2_SYMM), 29u);
  EXPECT_EQ(code(L2_BAND, L2_BAND), 42u);
  EXPECT_EQ(code(L2_SPARSE, L2_SPARSE), 49u);
  EXPECT_EQ(code(L2_SPARSE, L2_PROCESSED), 50u);
  // The kinds with storage classes of their own never reach the table, on either side.
  for (unsigned k = 0; k < NUM_TYPE_MATCH_KINDS; ++k)
    for (unsigned own : {0u, 2u, 3u, 4u}) {
      EXPECT_EQ(code(own, k), 86u) << own << "," << k;
      EXPECT_EQ(code(k, own), 86u) << k << "," << own;
    }
  // Every code but 80 and 81 stands somewhere.
  std::set<unsigned> used(num_type_match_code.begin(), num_type_match_code.end());
  for (unsigned c = 0; c <= 86; ++c) EXPECT_EQ(used.count(c), c == 80 || c == 81 ? 0u : 1u) << c;
  // Kinds past the table pair with nothing, whichever side they stand on.
  Matrix hash{}, range{};
  hash.l2type = L2_HASH;
  range.l2type = L2_RANGE;
  EXPECT_EQ(kindPairCode(&hash, &range), KP_NONE);
  EXPECT_EQ(kindPairCode(&range, &hash), KP_NONE);
}

// The numeric cases are read from the kinds' roles, the codes from their own rules; each case
// covers exactly the codes the operators list for it.
TEST(KindPairTable, NumericPairCasesAgreeWithTheCodes) {
  auto expected = [](unsigned c) {
    switch (c) {
      case 0: return NumPair::RangeRange;
      case 1: case 39: case 40: case 41: case 44: case 45: case 46: case 47: case 50:
        return NumPair::CopyFull;
      case 2: return NumPair::RealMix;
      case 5: case 18: case 19: case 24: case 25: case 30: case 31: case 36: case 37:
        return NumPair::FullCopy;
      case 6: case 51: case 52: return NumPair::BigIntegers;
      case 12: return NumPair::Bytes;
      case 14: return NumPair::Binary;
      case 15: case 22: case 29: return NumPair::SameStructured;
      case 16: case 17: case 20: case 21: case 23: case 26: case 27: case 28: case 32: case 33:
      case 34: case 35: case 38:
        return NumPair::FullFull;
      case 42: case 43: case 48: case 49: return NumPair::CompactCompact;
      default: return NumPair::None;
    }
  };
  for (unsigned l = 0; l < NUM_TYPE_MATCH_KINDS; ++l)
    for (unsigned r = 0; r < NUM_TYPE_MATCH_KINDS; ++r)
      EXPECT_EQ(numPair(l, r), expected(code(l, r))) << getdatatypestr(l) << " x " << getdatatypestr(r);
  for (unsigned k = NUM_TYPE_MATCH_KINDS; k < 256; ++k) {
    EXPECT_EQ(numPair(k, L2_RANGE), NumPair::None) << k;
    EXPECT_EQ(numPair(L2_BYTE_MATRIX, k), NumPair::None) << k;
  }
}

class KindPairOperators : public vt::ValuesTest {};

Matrix* structured(L2Type kind, std::initializer_list<double> xs) {
  Matrix* m = vt::realMat(2, 2, xs);
  m->l1type = L1_PF;
  m->l2type = kind;
  return m;
}

Matrix* diagonalBand(double a, double b) {
  Matrix* m = newBandMat(2, 0, 0);
  m->rdata[0] = a;
  m->rdata[1] = b;
  return m;
}

void expectReals(Matrix* m, std::initializer_list<double> want, const std::string& where) {
  ASSERT_EQ(m->l2type, L2_REAL_MATRIX) << where;
  ASSERT_EQ(m->len, want.size()) << where;
  uint32_t k = 0;
  for (double w : want) EXPECT_DOUBLE_EQ(m->rdata[k++], w) << where << " element " << k - 1;
}

// A processed matrix beside a band one: + and - go through the band's dense copy, * walks the
// band; triangular beside band multiplies through the copy.
TEST_F(KindPairOperators, BandBesideFullStorageTakesEachOperatorsCase) {
  Matrix* p = structured(L2_PROCESSED, {1, 2, 3, 4});
  Matrix* u = structured(L2_UPPER, {1, 2, 0, 3});
  Matrix* b = diagonalBand(10, 20);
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
  struct Case { const char* what; std::function<Matrix*()> a, b; };
  const Case cases[] = {
      {"interval byte", [] { return newItvMat(0, 1, 1, 1); }, [] { return vt::byteMat(1, 1, {1}); }},
  };
  for (const Case& c : cases) {
    Matrix* a = c.a();
    Matrix* b = c.b();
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
