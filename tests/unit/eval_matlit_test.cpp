// Matrix literals: element classes and their promotion, strings, sizes and their errors, and
// the literals built at run time, tables' and sets' among them.
#include <cmath>
#include <string>
#include <vector>
#include "eval_test_support.h"
#include "support/values_builders.h"
#include "values/payload.h"

namespace {

using evaltest::EvalTest;
using evaltest::expectReleasesTemporaries;

// Evaluates matrix, table and set literals written as source text and checks what they build:
// element kind, shape and contents for the accepted ones, the exact message for the refused ones.
// The variables set up here serve as operands, so literals are also built from stored values and
// from results computed out of them. The last tests check that building a literal gives back its
// temporaries and leaves those variables intact.
class MatLitTest : public EvalTest {
 protected:
  void SetUp() override {
    setVar("a", vt::realMat(2, 2, {1, 2, 3, 4}));
    setVar("s", newRealScalarMat(2.5));
    // The final true makes this a binary matrix rather than a byte one, so [bin, bin] stays binary
    // while [bin; 7B, 8B] widens to bytes.
    setVar("bin", vt::byteMat(1, 2, {1, 0}, true));
    // Named apart from the constants: the variables outlive the test, and a later one reads the
    // constants by their names.
    setVar("ev", theEmptyMat());
    setVar("t1", newStrMatCopy("ab"));
    setVar("t2", newStrMatCopy("cd"));
  }
};

// Element k of any numeric result as a double, for one table over every kind.
double elementAt(Value* m, uint32_t k) {
  switch (m->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: return intData(m)[k];
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return byteData(m)[k];
    case L2_BIGINT: return mpz_get_d(vt::bigIntAt(m, k));
    case L2_MPF: {
      Mpf* x = vt::mpfAt(m, k);
      // The value is the mantissa times two to the exponent: a mantissa of 5 with exponent -1
      // gives 2.5.
      return std::ldexp(mpz_get_d(x->mantissa), x->exponent);
    }
    // Whatever is left is read as plain doubles, so only real kinds may get here; the complex and
    // string tests read their results by other means.
    default: return m->rdata[k];
  }
}

std::vector<double> elementsOf(Value* m) {
  std::vector<double> r;
  // Elements come out row by row: [a, a] reads 1, 2, 1, 2 and then 3, 4, 3, 4. Comparing the
  // vectors also checks len, since vectors of different lengths are unequal.
  for (uint32_t k = 0; k < m->len; ++k) r.push_back(elementAt(m, k));
  return r;
}

TEST_F(MatLitTest, ElementClassesAndPromotion) {
  struct Case {
    const char* text;
    uint8_t kind;
    uint32_t rows, cols;
    std::vector<double> elements;
  };
  // The separator matters as well as the kinds: [2B; 3L] stacks into a real matrix, while [2B, 3L]
  // is refused in RefusedElementsAndSizeErrors. An empty value beside a number is skipped, so [ev,
  // 5] collapses to a real scalar.
  const Case cases[] = {
      {"[1, 2; 3, 4]", L2_REAL_MATRIX, 2, 2, {1, 2, 3, 4}},
      {"[1Z, 2Z]", L2_INT_MATRIX, 1, 2, {1, 2}},
      {"[1Z; 2.5]", L2_REAL_MATRIX, 2, 1, {1, 2.5}},
      {"[200B, 3B]", L2_BYTE_MATRIX, 1, 2, {200, 3}},
      {"[200B; 3Z]", L2_INT_MATRIX, 2, 1, {200, 3}},
      {"[bin, bin]", L2_BINARY_MATRIX, 1, 4, {1, 0, 1, 0}},
      {"[bin; 7B, 8B]", L2_BYTE_MATRIX, 2, 2, {1, 0, 7, 8}},
      {"[bin, 5Z]", L2_INT_MATRIX, 1, 3, {1, 0, 5}},
      {"[bin, s]", L2_REAL_MATRIX, 1, 3, {1, 0, 2.5}},
      {"[12L, 13L]", L2_BIGINT, 1, 2, {12, 13}},
      {"[12L; 1.5]", L2_REAL_MATRIX, 2, 1, {12, 1.5}},
      {"[1.5M, 2.5M]", L2_MPF, 1, 2, {1.5, 2.5}},
      {"[1.5M; 2Z]", L2_REAL_MATRIX, 2, 1, {1.5, 2}},
      {"[2B; 3L]", L2_REAL_MATRIX, 2, 1, {2, 3}},
      {"[1:3, 4]", L2_REAL_MATRIX, 1, 4, {1, 2, 3, 4}},
      {"[1:2; 3:4]", L2_REAL_MATRIX, 2, 2, {1, 2, 3, 4}},
      {"[a, a]", L2_REAL_MATRIX, 2, 4, {1, 2, 1, 2, 3, 4, 3, 4}},
      {"[a; a]", L2_REAL_MATRIX, 4, 2, {1, 2, 3, 4, 1, 2, 3, 4}},
      {"[a; s, s]", L2_REAL_MATRIX, 3, 2, {1, 2, 3, 4, 2.5, 2.5}},
      {"[ev, 5]", L2_REAL_SCALAR, 1, 1, {5}},
      {"[5; ev]", L2_REAL_SCALAR, 1, 1, {5}},
      {"[ev, 1Z, ev, 2Z]", L2_INT_MATRIX, 1, 2, {1, 2}},
  };
  for (const Case& c : cases) {
    Value* r = eval(c.text);
    // This must stop the test on a mismatch, because elementAt chooses how to read the storage
    // from the kind.
    ASSERT_EQ(r->l2type, c.kind) << c.text;
    EXPECT_EQ(r->nrows, c.rows) << c.text;
    EXPECT_EQ(r->ncols, c.cols) << c.text;
    EXPECT_EQ(elementsOf(r), c.elements) << c.text;
    releaseMat(r);
  }
}

TEST_F(MatLitTest, EmptyAndSingleElementLiterals) {
  EXPECT_EQ(eval("[]"), theEmptyMat());
  // Pointers are compared: a literal with a single element hands back the variable's own record,
  // not a copy.
  EXPECT_EQ(eval("[a]"), varValue("a"));
}

TEST_F(MatLitTest, ComplexElementsMakeTheWholeLiteralComplex) {
  Value* row = eval("[1, 3i, 2Z]");
  ASSERT_EQ(row->l2type, L2_COMPLEX_MATRIX);
  // Real and integer elements keep their value in the real part and get a zero imaginary part, so
  // 3i leaves 0 among the real parts.
  EXPECT_EQ(vt::reParts(row), (std::vector<double>{1, 0, 2}));
  EXPECT_EQ(vt::imParts(row), (std::vector<double>{0, 3, 0}));
  Value* stacked = eval("[3i; 2B]");
  ASSERT_EQ(stacked->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(stacked->nrows, 2u);
  EXPECT_EQ(vt::reParts(stacked), (std::vector<double>{0, 2}));
}

TEST_F(MatLitTest, StringsJoinSideBySideOnly) {
  Value* joined = eval("[\"ab\", \"cd\", \"\"]");
  ASSERT_EQ(joined->l2type, L2_STRING);
  EXPECT_EQ(std::string(strData(joined)), "abcd");
  // The empty string adds nothing and no terminator is counted: 2 + 2 + 0 = 4.
  EXPECT_EQ(joined->len, 4u);
}

TEST_F(MatLitTest, RefusedElementsAndSizeErrors) {
  struct Case {
    const char* text;
    std::string message;
  };
  // For mixed kinds the message names the element that does not fit what came before it, so
  // swapping "ab" and 5 changes the kind named. Sizes are settled within a row first: in [[1, 2],
  // 3; 4, 5] the first row is 3 columns wide, and the second is then reported as a block of 2.
  const Case cases[] = {
      {"[\"ab\"; \"cd\"]", "string cannot be used to build matrix"},
      {"[\"ab\", 5]", "real scalar cannot be used to build matrix"},
      {"[5, \"ab\"]", "string cannot be used to build matrix"},
      {"[ev, ev]", "null cannot be used to build matrix"},
      {"[ev; ev; ev]", "null cannot be used to build matrix"},
      {"[2B, 3L]", "arbitrary precision integer cannot be used to build matrix"},
      {"[bin, 1.5M]", "multiprecision floating point number cannot be used to build matrix"},
      {"[[1, 2], 3; 4, 5]", "building matrix using block with 2 columns, while 3 expected"},
      {"[[1; 2], 3]", "building matrix using block with 1 rows, while 2 expected"},
      {"[a, 1:3]", "building matrix using block with 1 rows, while 2 expected"},
      {"[a; 1:3]", "building matrix using block with 3 columns, while 2 expected"},
  };
  for (const Case& c : cases) EXPECT_EQ(evalError(c.text), c.message) << c.text;
}

TEST_F(MatLitTest, RunTimeLiteralsReleaseTheirBlocks) {
  // Operands that are variables and operands that are computed, such as a + 1, are mixed on
  // purpose: the computed record has to be released, the variable's record must survive.
  for (const char* text : {"[a, a; a, a]", "[a + 1, a]", "[1:3, s]", "[s, s; a + 0]", "[ev, 1:2]",
                           "[t1, t2]", "[3i, 1:2]"}) {
    expectReleasesTemporaries(parseExpr(text), text);
  }
  EXPECT_EQ(varValue("a")->status, MAT_TEMP + MAT_LINK);
  // The status alone would not reveal a literal that wrote its result into the record of a, so the
  // contents are compared too.
  EXPECT_EQ(vt::doubles(varValue("a")), (std::vector<double>{1, 2, 3, 4}));
}

// A table keeps a real number in its node, not the record it came in: the record a computed
// value made goes at once, and a loop that builds tables keeps none of them to its end.
TEST_F(MatLitTest, TableAndSetLiteralsKeepNoTemporaryTheyDoNotHold) {
  // Computed values appear as key, value, default, set member and inside a nested table, since
  // each place could hold on to a record. The matrix a + 1 covers a value that is not a single
  // real number.
  for (const char* text : {"{1 => s + 1}", "{s + 1 => s + 2}", "{\"k\" => s + 1, 2 => a + 1}",
                           "{1 => s + 1, default => s + 3}", "{s + 1, 3}", "{1 => {2 => s + 1}}"}) {
    expectReleasesTemporaries(parseExpr(text), text);
  }
  EXPECT_EQ(varValue("s")->status, MAT_TEMP + MAT_LINK);
}

}  // namespace
