// Comparison tables and nodes, logical nodes with short circuit, the condition evaluator and
// the subset tests.
#include <cmath>
#include <string>
#include <vector>
#include "runtime/eval/compare.h"
#include "runtime/eval/conditions.h"
#include "values/equality.h"
#include "eval_test_support.h"
#include "support/values_builders.h"
#include "values/hash.h"
#include "values/mpf.h"
#include "values/mpfconv.h"

namespace {

using evaltest::EvalTest;
using evaltest::poolUse;

class CompareTest : public EvalTest {
 protected:
  void SetUp() override {
    // Named apart from the constants: the variables outlive the test, and a later one reads the
    // constants by their names.
    setVar("nanv", newRealScalarMat(NAN));
    setVar("nanrow", vt::realMat(1, 2, {1, NAN}));
    setVar("b2", newByteScalarMat(2));
    setVar("c0", newCompScalarMat(2, 0));
    setVar("c1", newCompScalarMat(2, 1));
    setVar("r", newRngMat(1, 3, 1, 1));
    setVar("bi", vt::bigIntsOf(1, 3, {"1", "2", "3"}));
    setVar("bj", vt::bigIntsOf(1, 3, {"1", "5", "7"}));
    setVar("bk", vt::bigIntsOf(1, 3, {"2", "3", "4"}));
    setVar("zr", newRngMat(1, 2, 0, 0));
    setVar("zm", vt::realMat(1, 2, {0, 0}));
    setVar("es", newStrMatCopy(""));
    // 2^53 + 1 has no double: it is neither equal to nor below the double 2^53.
    setVar("bodd", vt::bigIntsOf(1, 1, {"9007199254740993"}));
    Value* mnan = allocMpfMat(1, 1);
    double_to_mpf(NAN, vt::mpfAt(mnan, 0));
    setVar("mnan", mnan);
  }

  void expectTruths(const std::vector<std::pair<const char*, bool>>& cases) {
    for (const auto& [text, expected] : cases) {
      Value* r = eval(text);
      EXPECT_EQ(r, expected ? theTrueMat() : theFalseMat()) << text;
      // The condition evaluator agrees with the node wherever the node's rules apply.
      EXPECT_EQ(conditionHolds(parseExpr(text)) != 0, expected) << text;
    }
  }
};

TEST_F(CompareTest, NumbersCompareElementByElement) {
  expectTruths({
      {"1 > 2", false}, {"2 > 1", true}, {"2 >= 2", true}, {"2 <= 1", false},
      {"1 == 1Z", true}, {"2 != 2", false}, {"3 != 2Z", true},
      {"3 < [4, 5, 6]", true}, {"[1, 2; 3, 4] < 5", true}, {"[1, 2] < [1, 3]", false},
      {"[1, 2] <= [1, 3]", true}, {"[1, 2] == [1, 2, 3]", false}, {"[1, 2] != [1, 2, 3]", true},
      {"[4, 5] > 3Z", true}, {"[1Z, 2Z] < [2, 3]", true}, {"[2Z, 2Z] == 2", true},
      // NaN: equal to itself only as two real scalars; a NaN element never makes an order
      // over many elements fail.
      {"nanv == nanv", true}, {"nanv < 2", false}, {"nanrow < 2", true}, {"nanrow == nanrow", false},
      // A one-element byte holding 2.
      {"2 < b2", false}, {"b2 < 2", false}, {"2 <= b2", true}, {"b2 >= 2", true},
      // A range is compared as the real matrix it stands for.
      {"r == [1, 2, 3]", true}, {"r < 4", true}, {"r <= [1, 2, 2]", false},
  });
}

TEST_F(CompareTest, ComplexStringsAndBigNumbers) {
  expectTruths({
      {"c0 == 2", true}, {"c0 != 2", false}, {"c1 == 2", false}, {"c1 == c1", true},
      {"c0 < 3", false},  // complex values have no order
      {"'A' == 65", true}, {"'A' == 65Z", false}, {"'A' < 66", true}, {"66 > 'A'", true},
      {"'abc' < 'abd'", true}, {"'abd' <= 'abc'", false}, {"'ab' == 'ab'", true},
      {"12L == 12", true}, {"12 == 12L", true}, {"12L < 13Z", true}, {"13 <= 12L", false},
      // Big integers against every other storage, in both directions.
      {"r == bi", true}, {"bi == r", true}, {"r < bk", true}, {"bk > r", true},
      // All elements must satisfy the order: (1, 2, 3) < (1, 5, 7) fails on its first pair.
      {"bi < bj", false}, {"bi < bk", true}, {"bi <= bj", true},
      {"1.5M < 2", true}, {"2 < 1.5M", false}, {"1.5M == 1.5", true}, {"1.5M <= 1.5M", true},
      {"1.5M > 12L", false}, {"12L > 1.5M", true},
  });
}

TEST_F(CompareTest, BigIntegersCompareExactlyWithReals) {
  expectTruths({
      {"bodd == 9007199254740992", false}, {"bodd < 9007199254740992", false},
      {"9007199254740992 < bodd", true}, {"bodd > 9007199254740992", true},
      {"bodd <= 9007199254740992", false}, {"9007199254740992 >= bodd", false},
      // A multiprecision NaN is ordered with nothing and equal to nothing.
      {"mnan == 0", false}, {"mnan <= 0", false}, {"0 <= mnan", false}, {"mnan < 0", false},
      {"0 > mnan", false}, {"mnan != 0", true},
  });
}

TEST_F(CompareTest, OrderingMatricesOfOtherShapesIsAnError) {
  // Ranges are the rows they stand for.
  for (const char* text : {"[1, 2] < [3, 4, 5]", "[1, 2] <= [1; 2]", "[1, 2] > [3, 4, 5]",
                           "r >= [1, 2]", "[1, 2] < r", "r < zr"})
    EXPECT_NE(evalError(text).find("sizes don't match"), std::string::npos) << text;
  // Equality never fails.
  EXPECT_EQ(eval("[1, 2] == [1; 2]"), theFalseMat());
  EXPECT_EQ(eval("r == zr"), theFalseMat());
}

TEST_F(CompareTest, LogicalOperatorsTakeTheTruthOfAnyValue) {
  expectTruths({
      {"!0", true}, {"!zm", true}, {"!es", true}, {"!zr", false}, {"![]", true},
      {"!'x'", false}, {"1 && 2", true}, {"1 && 0", false}, {"0 || [0, 1]", true},
      {"zm || zm", false},
  });
}

// The right operand runs only when it decides: here it would fail with a size error.
TEST_F(CompareTest, ShortCircuitSkipsTheRightOperand) {
  const char* failing = "([1, 2] < [1, 2, 3])";
  struct Case {
    std::string text;
    Value* result;
  };
  const Case cases[] = {
      {std::string("0 && ") + failing, theFalseMat()},
      {std::string("1 || ") + failing, theTrueMat()},
      {std::string("(1 > 2) && ") + failing, theFalseMat()},
      {std::string("!(1 > 2) || ") + failing, theTrueMat()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eval(c.text), c.result) << c.text;
    EXPECT_EQ(conditionHolds(parseExpr(c.text)) != 0, c.result == theTrueMat()) << c.text;
  }
  EXPECT_NE(evalError(std::string("1 && ") + failing).find("sizes don't match"), std::string::npos);
  EXPECT_NE(evalError(std::string("0 || ") + failing).find("sizes don't match"), std::string::npos);
}

// In a condition, x (- S asks whether S holds x; the node's own value is the truth of S * x.
TEST_F(CompareTest, MembershipInAConditionFollowsTheDomainRules) {
  EXPECT_EQ(eval("2 (- 3"), theTrueMat());
  EXPECT_EQ(conditionHolds(parseExpr("2 (- 3")), 0);
  EXPECT_EQ(conditionHolds(parseExpr("3 (- [1Z, 2Z, 3Z]")), 3);
  EXPECT_EQ(conditionHolds(parseExpr("4 (- [1Z, 2Z, 3Z]")), 0);
}

TEST_F(CompareTest, ComparisonsReleaseTheirTemporaries) {
  for (const char* text : {"(r + 1) < [5, 6, 7]", "[1, 2] == r", "!(r + 0)", "(r + 0) && (r + 1)",
                           "(r + 1) (- 2", "c0 == c0"}) {
    PcNode* node = parseExpr(text);
    releaseMat(node->fn(node));
    conditionHolds(node);
    std::vector<uint32_t> before = poolUse();
    for (int i = 0; i < 10000; ++i) {
      Value* r = node->fn(node);
      EXPECT_NE(r->status, MAT_FREE) << text;
      releaseMat(r);
      conditionHolds(node);
    }
    EXPECT_EQ(poolUse(), before) << text;
  }
  EXPECT_EQ(varValue("r")->status, MAT_TEMP + MAT_LINK);
}

// ---- subset tests ----

Value* setOf(std::initializer_list<double> xs) {
  Value* s = newSetMat(newXSet());
  for (double x : xs) addSetMember(xsetOf(s), newRealScalarMat(x));
  return s;
}

TEST_F(CompareTest, SubsetsOfFiniteSetsAndIntervals) {
  Value* s12 = setOf({1, 2});
  Value* s123 = setOf({1, 2, 3});
  Value* s01 = setOf({0, 1});
  Value* s510 = setOf({5, 10});
  Value* closed510 = newItvMat(5, 10, 1, 1);
  Value* open510 = newItvMat(5, 10, 0, 0);
  Value* closed01 = newItvMat(0, 1, 1, 1);
  Value* half02 = newItvMat(0, 2, 1, 0);
  Value* openLow01 = newItvMat(0, 1, 0, 1);
  Value* all = theCompleteMat();
  struct Case {
    const char* name;
    Value* a;
    Value* b;
    int subset, proper;
  };
  const Case cases[] = {
      {"{1, 2} in {1, 2, 3}", s12, s123, 1, 1},
      {"{1, 2} in itself", s12, s12, 1, 0},
      {"{1, 2, 3} in {1, 2}", s123, s12, 0, 0},
      {"a set in the universal set", s12, all, 1, 1},
      {"{0, 1} in the open 5 to 10", s01, open510, 0, 0},
      {"{5, 10} in the closed 5 to 10", s510, closed510, 1, 1},
      {"{5, 10} in the open 5 to 10", s510, open510, 0, 0},
      {"closed 0 to 1 in itself", closed01, closed01, 1, 0},
      {"closed 0 to 1 in [0, 2)", closed01, half02, 1, 1},
      {"(0, 1] in [0, 1]", openLow01, closed01, 1, 1},
      {"[0, 1] in (0, 1]", closed01, openLow01, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testMatSubset(c.a, c.b, nullptr), c.subset) << c.name;
    EXPECT_EQ(testMatTsubset(c.a, c.b, nullptr), c.proper) << c.name;
  }
  // Every piece of an interval counts, not only its first one.
  Value* twoPieces = allocItvMat(2);
  double pieces[8] = {0, 1, 1, 1, 2, 3, 1, 1};
  std::copy(pieces, pieces + 8, twoPieces->rdata);
  EXPECT_EQ(testMatSubset(newItvMat(2, 2.5, 1, 1), twoPieces, nullptr), 1);
  EXPECT_EQ(testMatSubset(setOf({0.5, 2.5}), twoPieces, nullptr), 1);
  EXPECT_EQ(testMatSubset(setOf({1.5}), twoPieces, nullptr), 0);
}

TEST_F(CompareTest, SubsetNodesAndUndecidablePairs) {
  setVar("s12", setOf({1, 2}));
  setVar("s123", setOf({1, 2, 3}));
  setVar("empty", newSetMat(newXSet()));
  setVar("c01", newItvMat(0, 1, 1, 1));
  setVar("h02", newItvMat(0, 2, 1, 0));
  setVar("o01", newItvMat(0, 1, 0, 1));
  expectTruths({
      {"s12 (= s123", true}, {"s123 =) s12", true}, {"s12 (< s12", false},
      {"s123 >) s12", true}, {"s123 (= s12", false}, {"empty (= 'ab'", true},
      {"c01 (= h02", true}, {"o01 (= (0 to 1)", true}, {"(0 + to 1) =) (0 to 1)", false},
      {"(0 to 1) (= o01", false}, {"(0 to 1) (< c01", false}, {"c01 (< h02", true},
  });
  const std::string undecided = "unable to determine if subset relation between the two arguments is true";
  EXPECT_EQ(evalError("s12 (= 'ab'"), undecided);
  EXPECT_EQ(evalError("'ab' (= s12"), undecided);
  EXPECT_EQ(evalError("(0 to 1) (< s12"), undecided);
}

}  // namespace
