// In-place kernels of compound assignment, run on values held by a variable: elements changed
// where they lie, results of the operators taking the variable's place, integer wrap and
// truncation, shape and divide-by-zero errors, complex values and strings.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/assign/inplace.h"
#include "runtime/arith/operator_entries.h"
#include "core/exits.h"
#include "core/symbols.h"
#include "runtime/frames/variables.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

class InplaceTest : public vt::ValuesTest {
 protected:
  void TearDown() override {
    for (Variable* v : vars_) freeVar(v);
    vars_.clear();
    vt::ValuesTest::TearDown();
  }

  // A variable holding the value with its one link, as a frame slot holds it.
  Variable* holding(Value* value) {
    Variable* v = newVar(findSymbolIndex("inplace_slot"), value);
    vars_.push_back(v);
    return v;
  }

  static Value* apply(const InplaceFun* table, Variable* v, Value* right) {
    return table[oprCell(v->value, right)](v->value, right, v, nullptr);
  }

  // The message of a failing kernel after its prefix; "no error" when it succeeds.
  static std::string failure(const InplaceFun* table, Variable* v, Value* right) {
    try {
      apply(table, v, right);
    } catch (const CommandLoopJump&) {
      std::vector<std::string> lines = recentLines(1);
      std::string line = lines.empty() ? "" : lines.back();
      size_t colon = line.find(": ");
      return colon == std::string::npos ? line : line.substr(colon + 2);
    }
    return "no error";
  }

 private:
  std::vector<Variable*> vars_;
};

TEST_F(InplaceTest, RealAndIntegerElementsChangeWhereTheyLie) {
  struct Case {
    const char* what;
    const InplaceFun* table;
    Value* left;
    Value* right;
    std::vector<double> reals;   // expected real elements, or
    std::vector<int32_t> ints;   // expected integer elements
  };
  const Case cases[] = {
      {"5 += 2", addfun, newRealScalarMat(5), newRealScalarMat(2), {7}, {}},
      {"2x2 -= 1", dedfun, vt::realMat(2, 2, {1, 2, 3, 4}), newRealScalarMat(1), {0, 1, 2, 3}, {}},
      {"2x2 += 2x2", addfun, vt::realMat(2, 2, {1, 2, 3, 4}), vt::realMat(2, 2, {1, 1, 1, 1}), {2, 3, 4, 5}, {}},
      {"2x2 -= int 2x2", dedfun, vt::realMat(2, 2, {1, 2, 3, 4}), vt::intMat(2, 2, {1, 1, 2, 2}), {0, 1, 1, 2}, {}},
      {"2x2 *= 2", mulfun, vt::realMat(2, 2, {1, 2, 3, 4}), newRealScalarMat(2), {2, 4, 6, 8}, {}},
      {"2x2 *= int 3", mulfun, vt::realMat(2, 2, {1, 2, 3, 4}), newIntScalarMat(3), {3, 6, 9, 12}, {}},
      {"2x2 /= int 2", divfun, vt::realMat(2, 2, {1, 2, 3, 4}), newIntScalarMat(2), {0.5, 1, 1.5, 2}, {}},
      {"1.5 -= int 1", dedfun, newRealScalarMat(1.5), newIntScalarMat(1), {0.5}, {}},
      {"1 /= 0", divfun, newRealScalarMat(1), newRealScalarMat(0), {INFINITY}, {}},
      // An integer stays an integer: a real operand is truncated toward zero first.
      {"int 5 += 2.7", addfun, newIntScalarMat(5), newRealScalarMat(2.7), {}, {7}},
      {"int 5 -= 2.7", dedfun, newIntScalarMat(5), newRealScalarMat(2.7), {}, {3}},
      {"int 5 *= 2.9", mulfun, newIntScalarMat(5), newRealScalarMat(2.9), {}, {10}},
      {"int 5 /= 2.5", divfun, newIntScalarMat(5), newRealScalarMat(2.5), {}, {2}},
      {"int [7,-7] /= 2.9", divfun, vt::intMat(1, 2, {7, -7}), newRealScalarMat(2.9), {}, {3, -3}},
      {"int [1,2] += NaN", addfun, vt::intMat(1, 2, {1, 2}), newRealScalarMat(NAN), {}, {-2147483647, -2147483646}},
      {"int max += 1", addfun, newIntScalarMat(2147483647), newIntScalarMat(1), {}, {-2147483647 - 1}},
      {"int [min,7] /= -1", divfun, vt::intMat(1, 2, {-2147483647 - 1, 7}), newIntScalarMat(-1), {}, {-2147483647 - 1, -7}},
      {"int [1,2] += int [3,4]", addfun, vt::intMat(1, 2, {1, 2}), vt::intMat(1, 2, {3, 4}), {}, {4, 6}},
      {"int 65536 *= int 65536", mulfun, newIntScalarMat(65536), newIntScalarMat(65536), {}, {0}},
  };
  for (const Case& c : cases) {
    Variable* v = holding(c.left);
    Value* result = apply(c.table, v, c.right);
    EXPECT_EQ(result, c.left) << c.what;
    EXPECT_EQ(v->value, c.left) << c.what;
    if (c.ints.empty()) EXPECT_EQ(vt::doubles(result), c.reals) << c.what;
    else EXPECT_EQ(vt::ints(result), c.ints) << c.what;
  }
}

TEST_F(InplaceTest, ShapeAndDivisorErrorsChangeNothing) {
  struct Case {
    const InplaceFun* table;
    Value* left;
    Value* right;
    const char* message;
  };
  const Case cases[] = {
      {addfun, vt::realMat(2, 2, {1, 2, 3, 4}), vt::realMat(1, 3, {1, 2, 3}), "cannot be evaluated"},
      {dedfun, vt::realMat(2, 2, {1, 2, 3, 4}), vt::intMat(1, 3, {1, 2, 3}), "cannot be evaluated"},
      {addfun, vt::intMat(2, 2, {1, 2, 3, 4}), vt::intMat(1, 3, {1, 2, 3}), "cannot be evaluated"},
      {divfun, newIntScalarMat(7), newIntScalarMat(0), "divide by zero"},
      {divfun, newIntScalarMat(7), newRealScalarMat(0.5), "divide by zero"},
      {divfun, vt::intMat(1, 2, {1, 2}), newRealScalarMat(-0.9), "divide by zero"},
  };
  for (const Case& c : cases) {
    Variable* v = holding(c.left);
    Value* before = cloneMatrix(c.left);
    EXPECT_NE(failure(c.table, v, c.right).find(c.message), std::string::npos) << c.message;
    EXPECT_EQ(v->value, c.left);
    if (c.left->l1type == L1_RM) EXPECT_EQ(vt::doubles(c.left), vt::doubles(before));
    else EXPECT_EQ(vt::ints(c.left), vt::ints(before));
  }
}

TEST_F(InplaceTest, OperatorResultsTakeTheVariablesPlace) {
  // A real scalar plus a matrix takes the matrix's shape; a temporary operand is the result.
  Value* row = vt::realMat(1, 3, {1, 2, 3});
  Variable* v = holding(newRealScalarMat(1.5));
  EXPECT_EQ(apply(addfun, v, row), row);
  EXPECT_EQ(v->value, row);
  EXPECT_EQ(vt::doubles(row), (std::vector<double>{2.5, 3.5, 4.5}));
  EXPECT_EQ(row->status, MAT_TEMP + MAT_LINK);

  // A linked operand is copied and keeps its elements.
  Variable* held = holding(vt::realMat(1, 3, {1, 2, 3}));
  Variable* w = holding(newRealScalarMat(10));
  Value* result = apply(addfun, w, held->value);
  EXPECT_NE(result, held->value);
  EXPECT_EQ(vt::doubles(result), (std::vector<double>{11, 12, 13}));
  EXPECT_EQ(vt::doubles(held->value), (std::vector<double>{1, 2, 3}));

  // Differences, products and integer scalars with integer matrices go to the operators.
  Variable* d = holding(newRealScalarMat(1));
  EXPECT_EQ(vt::doubles(apply(dedfun, d, vt::realMat(1, 2, {1, 4}))), (std::vector<double>{0, -3}));
  Variable* p = holding(vt::realMat(2, 2, {1, 2, 3, 4}));
  Value* product = apply(mulfun, p, vt::realMat(2, 2, {1, 2, 3, 4}));
  EXPECT_EQ(p->value, product);
  EXPECT_EQ(vt::doubles(product), (std::vector<double>{7, 10, 15, 22}));
  EXPECT_NE(failure(mulfun, p, vt::realMat(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9})), "no error");
  EXPECT_EQ(vt::doubles(p->value), (std::vector<double>{7, 10, 15, 22}));
  Variable* n = holding(newIntScalarMat(5));
  Value* spread = apply(addfun, n, vt::intMat(1, 2, {1, 2}));
  EXPECT_EQ(spread->l2type, L2_INT_MATRIX);
  EXPECT_EQ(vt::ints(spread), (std::vector<int32_t>{6, 7}));
}

TEST_F(InplaceTest, ComplexValuesChangeThroughTheirParts) {
  Value* z = newCompScalarMat(1, 2);
  Variable* v = holding(z);
  EXPECT_EQ(apply(mulfun, v, newCompScalarMat(0, 1)), z);  // (1 + 2i) i
  EXPECT_EQ(vt::reParts(z), (std::vector<double>{-2}));
  EXPECT_EQ(vt::imParts(z), (std::vector<double>{1}));
  EXPECT_EQ(apply(addfun, v, newRealScalarMat(6)), z);
  EXPECT_EQ(apply(divfun, v, newIntScalarMat(2)), z);
  EXPECT_EQ(vt::reParts(z), (std::vector<double>{2}));
  EXPECT_EQ(vt::imParts(z), (std::vector<double>{0.5}));
  EXPECT_EQ(apply(dedfun, v, newCompScalarMat(2, 0.5)), z);
  EXPECT_EQ(vt::reParts(z), (std::vector<double>{0}));
  EXPECT_EQ(vt::imParts(z), (std::vector<double>{0}));

  // A complex row divided by 1 + i, and a real row added to its real parts.
  Value* row = newCompMat(vt::realMat(1, 2, {1, 2}), vt::realMat(1, 2, {1, 0}));
  Variable* w = holding(row);
  EXPECT_EQ(apply(divfun, w, newCompScalarMat(1, 1)), row);
  EXPECT_EQ(vt::reParts(row), (std::vector<double>{1, 1}));
  EXPECT_EQ(vt::imParts(row), (std::vector<double>{0, -1}));
  EXPECT_EQ(apply(addfun, w, vt::intMat(1, 2, {3, 4})), row);
  EXPECT_EQ(vt::reParts(row), (std::vector<double>{4, 5}));
  EXPECT_EQ(vt::imParts(row), (std::vector<double>{0, -1}));
  EXPECT_EQ(apply(mulfun, w, newRealScalarMat(2)), row);
  EXPECT_EQ(vt::imParts(row), (std::vector<double>{0, -2}));
  EXPECT_NE(failure(addfun, w, vt::realMat(1, 3, {1, 2, 3})), "no error");
  EXPECT_EQ(vt::reParts(row), (std::vector<double>{8, 10}));
}

// x /= c for a complex scalar c divides where x lies, and gives the operator's quotient x / c bit
// for bit: divisors with either part larger, tiny, huge, zero or infinite.
TEST_F(InplaceTest, ComplexQuotientInPlaceIsTheOperators) {
  auto dividend = [] {
    return newCompMat(vt::realMat(1, 6, {1, -3.5, 1e300, 1e-300, 0.1, 7}),
                      vt::realMat(1, 6, {2, 0.25, -1e300, 3e-310, -0.7, 0}));
  };
  const double divisors[][2] = {{3, 4}, {0.1, -7}, {1e-310, 2e-308}, {1e308, 1e307}, {0, 0}, {INFINITY, 1}, {-2, 0}};
  for (const auto& c : divisors) {
    Value* quotient = getMatSlash(dividend(), newCompScalarMat(c[0], c[1]), nullptr);
    Value* x = dividend();
    Variable* v = holding(x);
    ASSERT_EQ(apply(divfun, v, newCompScalarMat(c[0], c[1])), x);
    const std::vector<double> qr = vt::reParts(quotient), qi = vt::imParts(quotient);
    const std::vector<double> xr = vt::reParts(x), xi = vt::imParts(x);
    ASSERT_EQ(xr.size(), qr.size());
    for (size_t k = 0; k < qr.size(); ++k) {
      EXPECT_EQ(std::memcmp(&qr[k], &xr[k], sizeof(double)), 0) << c[0] << " " << c[1] << " at " << k;
      EXPECT_EQ(std::memcmp(&qi[k], &xi[k], sizeof(double)), 0) << c[0] << " " << c[1] << " at " << k;
    }
  }
}

TEST_F(InplaceTest, StringsGrowByAppending) {
  Variable* v = holding(newStrMatCopy("ab"));
  Value* s = apply(addfun, v, newStrMatCopy("cde"));
  EXPECT_EQ(v->value, s);
  EXPECT_EQ(std::string(strData(s)), "abcde");
  EXPECT_EQ(s->len, 5u);
  // Appending a string to itself copies the characters it had before it grew; repeated, this
  // runs through buffers with room and through new records.
  std::string expected = "abcde";
  for (int i = 0; i < 8; ++i) {
    s = apply(addfun, v, v->value);
    expected += expected;
    ASSERT_EQ(std::string(strData(s)), expected) << i;
    ASSERT_EQ(s->len, expected.size());
    ASSERT_EQ(s->ncols, expected.size() + 1);
    ASSERT_EQ(v->value, s);
  }
  EXPECT_EQ(s->status, MAT_TEMP + MAT_LINK);
}

}  // namespace
