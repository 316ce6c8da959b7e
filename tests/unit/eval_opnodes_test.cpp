// Operator nodes: values through the real parser and the operator tables, the power hints,
// the real-scalar fast paths, and the release of temporaries over many evaluations.
#include <cmath>
#include <string>
#include <vector>
#include "frontend/start_tables.h"
#include "runtime/eval/opnodes.h"
#include "eval_test_support.h"
#include "support/values_builders.h"
#include "values/extract.h"
#include "values/payload.h"

namespace {

using evaltest::EvalTest;
using evaltest::expectReleasesTemporaries;

class OpNodesTest : public EvalTest {
 protected:
  void SetUp() override {
    setVar("a", vt::realMat(2, 2, {1, 2, 3, 4}));
    setVar("w", vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}));
    setVar("s", newRealScalarMat(2.5));
    setVar("n", newIntScalarMat(7));
    setVar("z", newCompScalarMat(1, 2));
    setVar("im", vt::intMat(2, 2, {1, 1, 1, 0}));
  }
};

std::vector<double> realsOfResult(Value* m) { return vt::doubles(m); }

TEST_F(OpNodesTest, OperatorsComputeThroughTheirTables) {
  struct Case {
    const char* text;
    std::vector<double> elements;
    uint32_t rows;
  };
  const Case cases[] = {
      {"a + s", {3.5, 4.5, 5.5, 6.5}, 2},
      {"a - 1", {0, 1, 2, 3}, 2},
      {"s - a", {1.5, 0.5, -0.5, -1.5}, 2},
      {"-a", {-1, -2, -3, -4}, 2},
      {"a'", {1, 3, 2, 4}, 2},
      {"w'", {1, 4, 2, 5, 3, 6}, 3},
      {"a * a", {7, 10, 15, 22}, 2},
      {"(a + 1) * 2", {4, 6, 8, 10}, 2},
      {"(a + 1) + (a - 1)", {2, 4, 6, 8}, 2},
      {"a * w", {9, 12, 15, 19, 26, 33}, 2},
      {"a <> a", {7, 10, 15, 22}, 2},
  };
  for (const Case& c : cases) {
    Value* r = eval(c.text);
    EXPECT_EQ(realsOfResult(r), c.elements) << c.text;
    EXPECT_EQ(r->nrows, c.rows) << c.text;
    EXPECT_EQ(r->status, MAT_TEMP) << c.text;
    releaseMat(r);
  }
  // The operands keep their values and their single link.
  EXPECT_EQ(realsOfResult(varValue("a")), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(varValue("a")->status, MAT_TEMP + MAT_LINK);
}

TEST_F(OpNodesTest, PowerHintsForSquaresAndCubes) {
  Value* sq = eval("a ^ 2");
  EXPECT_EQ(realsOfResult(sq), (std::vector<double>{7, 10, 15, 22}));
  Value* cube = eval("s ^ 3");
  EXPECT_EQ(cube->rdata[0], 15.625);
  Value* n2 = eval("n ^ 2");
  ASSERT_EQ(n2->l2type, L2_INT_SCALAR);
  EXPECT_EQ(intData(n2)[0], 49);
  Value* n3 = eval("n ^ 3");
  EXPECT_EQ(intData(n3)[0], 343);
  Value* imsq = eval("im ^ 2");
  ASSERT_EQ(imsq->l2type, L2_INT_MATRIX);
  EXPECT_EQ(vt::ints(imsq), (std::vector<int32_t>{2, 1, 1, 1}));
  // Integer squares and cubes wrap modulo 2^32.
  setVar("big", newIntScalarMat(46341));
  Value* wrap = eval("big ^ 2");
  EXPECT_EQ(intData(wrap)[0], -2147479015);
  setVar("big", newIntScalarMat(2000));
  EXPECT_EQ(intData(eval("big ^ 3"))[0], -589934592);
  // (1 + 2i)^2 = -3 + 4i and (1 + 2i)^3 = -11 - 2i by the closed formulas.
  Value* z2 = eval("z ^ 2");
  ASSERT_EQ(z2->l2type, L2_COMPLEX_SCALAR);
  EXPECT_EQ(vt::reParts(z2)[0], -3);
  EXPECT_EQ(vt::imParts(z2)[0], 4);
  Value* z3 = eval("z ^ 3");
  EXPECT_EQ(vt::reParts(z3)[0], -11);
  EXPECT_EQ(vt::imParts(z3)[0], -2);
}

TEST_F(OpNodesTest, PowersOfLiteralsAreComputedEachRun) {
  PcNode* node = parseExpr("2 ^ 3");
  ASSERT_EQ(node->opcode, OP_POW);
  Value* two = node->operands[0]->literal;
  for (int i = 0; i < 3; ++i) {
    Value* r = node->fn(node);
    EXPECT_EQ(r->rdata[0], 8);
    releaseMat(r);
  }
  EXPECT_EQ(two->rdata[0], 2);
}

// A square hint on a value that is no square numeric matrix takes the power kernel, which
// refuses it as it refuses any power of such a value.
TEST_F(OpNodesTest, SquaresOfOtherValuesGoThroughThePowerKernel) {
  for (const char* text : {"w ^ 2", "\"ab\" ^ 2", "w ^ 3"})
    EXPECT_NE(evalError(text).find("'^' cannot be evaluated"), std::string::npos) << text;
}

TEST_F(OpNodesTest, TransposeKeepsALinkedScalarAndCopiesATemporary) {
  Value* s = varValue("s");
  EXPECT_EQ(eval("s'"), s);
  Value* t = eval("(s + 1)'");
  EXPECT_NE(t, s);
  EXPECT_EQ(t->rdata[0], 3.5);
  EXPECT_EQ(t->status, MAT_TEMP);
  EXPECT_EQ(s->status, MAT_TEMP + MAT_LINK);
}

TEST_F(OpNodesTest, KernelErrorsNameTheOperator) {
  EXPECT_NE(evalError("a + w").find("sizes don't match"), std::string::npos);
  EXPECT_NE(evalError("w * w").find("sizes don't match"), std::string::npos);
  // The function product is a value whose call multiplies the operands' results.
  EXPECT_EQ(evalError("a &* a"), "no error");
}

// The real-scalar class of the builtin layer, stood in for by one record of our own for the
// whole process, so counters declared by one test keep their domain in the next.
struct RealScalarClass {
  Value* previous = startTables().Class_D;
  RealScalarClass() {
    static Value* const record = linkMat(newStrMatCopy("_D"));
    startTables().Class_D = record;
  }
  ~RealScalarClass() { startTables().Class_D = previous; }
};

// Loop counters are the variables whose domain is the real scalars.
void declareCounter(const char* name) {
  if (findVarIndex(findSymbolIndex(name)) != NO_INDEX) return;
  ASSERT_EQ(parseCommand(std::string("for ") + name + " = 1:2, end").error, "") << name;
}

TEST_F(OpNodesTest, FastPathsReadRealScalarsDirectly) {
  RealScalarClass realScalars;
  declareCounter("dsI");
  declareCounter("dsJ");
  setVar("dsI", newRealScalarMat(6));
  setVar("dsJ", newRealScalarMat(4));
  struct Case {
    const char* text;
    PcOprn routine;
    double value;
  };
  const Case cases[] = {
      {"dsI + dsJ", getTreeSum_VDS_VDS, 10},   {"dsI + 2", getTreeSum_VDS_MDS, 8},
      {"2 + dsI", getTreeSum_MDS_VDS, 8},      {"dsI - dsJ", getTreeSub_VDS_VDS, 2},
      {"dsI - 2", getTreeSub_VDS_MDS, 4},      {"2 - dsI", getTreeSub_MDS_VDS, -4},
      {"dsI / dsJ", getTreeSlash_VDS_VDS, 1.5}, {"dsI / 2", getTreeSlash_VDS_MDS, 3},
      {"3 / dsI", getTreeSlash_MDS_VDS, 0.5},
  };
  for (const Case& c : cases) {
    PcNode* node = parseExpr(c.text);
    EXPECT_EQ(node->fn, c.routine) << c.text;
    Value* r = node->fn(node);
    ASSERT_EQ(r->l2type, L2_REAL_SCALAR) << c.text;
    EXPECT_EQ(r->rdata[0], c.value) << c.text;
    EXPECT_EQ(r->status, MAT_TEMP) << c.text;
    releaseMat(r);
  }
  // No division-by-zero test: IEEE gives the infinity.
  setVar("dsJ", newRealScalarMat(0));
  EXPECT_EQ(eval("dsI / dsJ")->rdata[0], INFINITY);
  // A counter holding something else is handed to the general routine.
  setVar("dsI", vt::realMat(1, 2, {1, 2}));
  Value* r = eval("dsI + 2");
  EXPECT_EQ(realsOfResult(r), (std::vector<double>{3, 4}));
  setVar("dsI", newIntScalarMat(3));
  double d = 0;
  ASSERT_TRUE(extract_RS(eval("dsI - 2"), &d));
  EXPECT_EQ(d, 1);
}

// Each expression runs ten thousand times; afterwards every pool hands out as many records
// as before and the variables' values are intact and linked once.
TEST_F(OpNodesTest, TemporariesAreReleasedAndOperandsKept) {
  RealScalarClass realScalars;
  declareCounter("dsI");
  setVar("dsI", newRealScalarMat(6));
  const char* texts[] = {
      "a + s", "a - 1", "-a", "-(a + 1)", "a'", "(a + 1)'", "s'", "a * a", "(a + 1) * (a - 1)",
      "(a + 1) * 2 + 1", "a ^ 2", "(a + 1) ^ 2", "s ^ 3", "n ^ 2", "z ^ 3", "z ^ 2",
      "dsI + 1", "2 - dsI", "dsI / dsI", "a <> (a + 1)", "(s + 1) ^ 2",
  };
  for (const char* text : texts) {
    expectReleasesTemporaries(parseExpr(text), text);
  }
  EXPECT_EQ(realsOfResult(varValue("a")), (std::vector<double>{1, 2, 3, 4}));
  for (const char* name : {"a", "s", "n", "z", "dsI"})
    EXPECT_EQ(varValue(name)->status, MAT_TEMP + MAT_LINK) << name;
}

}  // namespace
