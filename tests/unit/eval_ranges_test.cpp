// Ranges, intervals and set algebra; lengths and last indices (# and $); membership.
#include <cmath>
#include <string>
#include <vector>
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/eval/index_limits.h"
#include "eval_test_support.h"
#include "support/values_builders.h"
#include "values/hash.h"
#include "values/setmember.h"

namespace {

using evaltest::EvalTest;
using evaltest::poolUse;

// Before each test the fixture rebinds these four variables, so a test may rely on them whatever
// an earlier test stored. Other variables a test reads must be set in its own body.
class RangesTest : public EvalTest {
 protected:
  void SetUp() override {
    setVar("x", newRealScalarMat(4));
    setVar("a", vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}));
    // Named apart from the constants: the variables outlive the test, and a later one reads the
    // constants by their names.
    setVar("infv", newRealScalarMat(INFINITY));
    setVar("nanv", newRealScalarMat(NAN));
  }

  // The comparison is by pointer: a membership test must hand back the shared true or false value
  // itself, and a fresh scalar holding 1 or 0 would fail here.
  void expectMembers(const std::vector<std::pair<const char*, bool>>& cases) {
    for (const auto& [text, expected] : cases)
      EXPECT_EQ(eval(text), expected ? theTrueMat() : theFalseMat()) << text;
  }
};

// The count picks the shape expected, and fields that shape lacks are not compared: the start is
// ignored when count is 0, and the step unless count is 2 or more.
struct RangeCase {
  const char* text;
  double start, step;
  uint32_t count;  // 0: the empty value; 1: a real scalar holding start
};

// A range is checked without expanding it, since its first two doubles are the start and the step
// and the number of elements is kept in ncols and len. A failed ASSERT leaves only this helper, so
// the caller still goes on to release the value.
void expectRange(Value* r, const RangeCase& c) {
  if (c.count == 0) {
    EXPECT_EQ(r, theEmptyMat()) << c.text;
  } else if (c.count == 1) {
    ASSERT_EQ(r->l2type, L2_REAL_SCALAR) << c.text;
    EXPECT_EQ(r->rdata[0], c.start) << c.text;
  } else {
    ASSERT_EQ(r->l2type, L2_RANGE) << c.text;
    EXPECT_EQ(r->nrows, 1u) << c.text;
    EXPECT_EQ(r->ncols, c.count) << c.text;
    EXPECT_EQ(r->len, c.count) << c.text;
    EXPECT_EQ(r->rdata[0], c.start) << c.text;
    EXPECT_EQ(r->rdata[1], c.step) << c.text;
  }
}

TEST_F(RangesTest, EvenlySpacedVectors) {
  // With three parts the middle one is the step: 10:-2:1 spans 4.5 steps, so it has 4 + 1 = 5
  // elements, ending at 2. A NaN or infinite limit gives the empty value, as does 0:1e-300:1,
  // whose 1e300 or so elements no 32-bit count could hold.
  const RangeCase cases[] = {
      {"1:5", 1, 1, 5},       {"1:3.5", 1, 1, 3},      {"1.5:3", 1.5, 1, 2},
      {"3:1", 0, 0, 0},       {"2:2", 2, 0, 1},        {"1:infv", 0, 0, 0},
      {"nanv:3", 0, 0, 0},    {"-infv:3", 0, 0, 0},    {"2Z:4Z", 2, 1, 3},
      {"10:-2:1", 10, -2, 5}, {"1:-1:5", 0, 0, 0},     {"0:0.5:2", 0, 0.5, 5},
      {"5:2:5", 5, 0, 1},     {"1:2:nanv", 0, 0, 0},   {"0:1e-300:1", 0, 0, 0},
      {"200B:202B", 200, 1, 3},
  };
  for (const RangeCase& c : cases) {
    Value* r = eval(c.text);
    expectRange(r, c);
    releaseMat(r);
  }
}

// A fractional step's quotient falls a few ulps short of the whole number of steps; the end
// written is still in the range. Ranges whose end lies between two steps, or whose step is
// whole, are counted as before.
TEST_F(RangesTest, FractionalStepsKeepTheEndWritten) {
  // In doubles 0.3 / 0.1 is 2.9999999999999996, so plain truncation would count 3 elements where 4
  // are expected. An end of 0.29999999999999 is short by about 1e-13 of a step, far more than
  // rounding explains, and stays at 3. For 0:3:8.999999999999998 the quotient is just as close to
  // 3, but the step is whole, so only 0, 3 and 6 count.
  const RangeCase cases[] = {
      {"0:0.1:0.3", 0, 0.1, 4},         {"0:0.1:0.7", 0, 0.1, 8},
      {"0:0.1:0.6", 0, 0.1, 7},         {"0:0.2:1.4", 0, 0.2, 8},
      {"0:0.1:1", 0, 0.1, 11},          {"-1:0.1:0", -1, 0.1, 11},
      {"0:0.7:4.9", 0, 0.7, 8},         {"0:0.1:1000.1", 0, 0.1, 10002},
      {"0.3:-0.1:0", 0.3, -0.1, 4},     {"1:-0.1:0.3", 1, -0.1, 8},
      {"0:-0.1:-0.7", 0, -0.1, 8},      {"2.2:-0.2:0.2", 2.2, -0.2, 11},
      // No element gained: the end falls between steps, or the step is whole.
      {"0:0.1:0.29999999999999", 0, 0.1, 3}, {"1:0.5:2.9999999", 1, 0.5, 4},
      {"0:0.25:0.7", 0, 0.25, 3},       {"0:0.1:0.35", 0, 0.1, 4},
      {"0:-0.1:-0.25", 0, -0.1, 3},     {"0.5:1:2.4999999999999996", 0.5, 1, 2},
      {"0:3:8.999999999999998", 0, 3, 3}, {"0.5:2.4999999999999996", 0.5, 1, 2},
      {"0:0.1:-0.3", 0, 0, 0},          {"0:-0.1:0.3", 0, 0, 0},
  };
  for (const RangeCase& c : cases) {
    Value* r = eval(c.text);
    expectRange(r, c);
    releaseMat(r);
  }
}

TEST_F(RangesTest, OneElementRangeOfALinkedStartIsTheStartItself) {
  // The variable's own record comes back, not a copy. In the second expression the start is a
  // temporary and the end, 4.5, lies less than one step away, so the single element must be an
  // unlinked temporary.
  EXPECT_EQ(eval("x:x"), varValue("x"));
  Value* r = eval("(x + 0):(x + 0.5)");
  EXPECT_NE(r, varValue("x"));
  EXPECT_EQ(r->rdata[0], 4);
  EXPECT_EQ(r->status, MAT_TEMP);
}

TEST_F(RangesTest, RangeErrors) {
  struct Case {
    const char* text;
    std::string message;
  };
  // The wording depends on the form: the end is an "end value" with two parts and an "ending
  // value" with three. For 'ab':a the message names the matrix at the end, although the start is a
  // string.
  const Case cases[] = {
      {"a:3", "invalid range starting value type real matrix, scalar expected"},
      {"1:a", "invalid range end value type real matrix, scalar expected"},
      {"'ab':a", "invalid range end value type real matrix, scalar expected"},
      {"a:1:3", "invalid range starting value type real matrix, scalar expected"},
      {"1:a:3", "invalid range step value type real matrix, scalar expected"},
      {"1:2:a", "invalid range ending value type real matrix, scalar expected"},
  };
  for (const Case& c : cases) EXPECT_EQ(evalError(c.text), c.message) << c.text;
  // A zero step is refused rather than making an endless vector.
  EXPECT_NE(evalError("5:0:5"), "no error");
}

TEST_F(RangesTest, IntervalsWithOpenAndClosedEnds) {
  struct Case {
    const char* text;
    double lo, hi, loClosed, hiClosed;
  };
  // A + after the lower limit or a - after the upper one opens that end, which clears its flag in
  // the third or fourth double. Equal limits are accepted as a one-point interval, and infinite
  // limits keep their closed flags.
  const Case cases[] = {
      {"0 to 1", 0, 1, 1, 1},
      {"0 + to 1", 0, 1, 0, 1},
      {"0 to 1 -", 0, 1, 1, 0},
      {"0 + to 1 -", 0, 1, 0, 0},
      {"2Z to x", 2, 4, 1, 1},
      {"x to x", 4, 4, 1, 1},
      {"-infv to infv", -INFINITY, INFINITY, 1, 1},
  };
  for (const Case& c : cases) {
    Value* r = eval(c.text);
    ASSERT_EQ(r->l2type, L2_INTERVAL) << c.text;
    EXPECT_EQ(vt::doubles(r), (std::vector<double>{c.lo, c.hi, c.loClosed, c.hiClosed})) << c.text;
    releaseMat(r);
  }
  EXPECT_EQ(evalError("2 to 1"), "interval left limit 2 greater than right limit 1");
  // NaN compares false with every number, so a test for left greater than right would not catch
  // it; it has its own message.
  EXPECT_EQ(evalError("nanv to 1"), "interval limit not a number");
  EXPECT_EQ(evalError("a to 1"), "invalid interval limit value type real matrix");
  EXPECT_EQ(evalError("1 to 'ab'"), "invalid interval limit value type string");
}

// Builds a finite set of real scalars, added one by one in the order given.
Value* rangeSetOf(std::initializer_list<double> xs) {
  Value* s = newSetMat(newXSet());
  for (double x : xs) addSetMember(xsetOf(s), newRealScalarMat(x));
  return s;
}

// Lists the members in entry order, so the comparisons below depend on that order too. It reads
// rdata[0] directly and therefore fits only sets whose members hold reals.
std::vector<double> members(Value* s) {
  std::vector<double> r;
  for (uint32_t i = 0; i < hashEntryCount(xsetOf(s)); ++i) r.push_back(setMemberAt(xsetOf(s), i)->rdata[0]);
  return r;
}

TEST_F(RangesTest, UnionsAndIntersections) {
  setVar("s12", rangeSetOf({1, 2}));
  setVar("s23", rangeSetOf({2, 3}));
  Value* u = eval("s12 \\/ s23");
  ASSERT_EQ(u->l2type, L2_FINITE_SET);
  EXPECT_EQ(members(u), (std::vector<double>{1, 2, 3}));
  Value* i = eval("s12 /\\ s23");
  EXPECT_EQ(members(i), (std::vector<double>{2}));
  struct Case {
    const char* text;
    std::vector<double> pieces;
  };
  // These are [0, 1), (1, 2] and [1, 2]. Joining the first two leaves out the point 1, so two
  // pieces remain; the third includes 1, so its union with the first closes the gap and gives [0,
  // 2].
  setVar("rg_i1", newItvMat(0, 1, 1, 0));
  setVar("i2", newItvMat(1, 2, 0, 1));
  setVar("i3", newItvMat(1, 2, 1, 1));
  // Each piece is a row of four doubles: lower limit, upper limit and the two closed flags. Pieces
  // come out ordered by lower limit whichever operand was written first, and overlapping ones are
  // merged.
  const Case cases[] = {
      {"(0 to 1) \\/ (2 to 3)", {0, 1, 1, 1, 2, 3, 1, 1}},
      {"(2 to 3) \\/ (0 to 1)", {0, 1, 1, 1, 2, 3, 1, 1}},
      {"(0 to 2) \\/ (1 to 3)", {0, 3, 1, 1}},
      {"rg_i1 \\/ i2", {0, 1, 1, 0, 1, 2, 0, 1}},
      {"rg_i1 \\/ i3", {0, 2, 1, 1}},
  };
  for (const Case& c : cases) {
    Value* r = eval(c.text);
    ASSERT_EQ(r->l2type, L2_INTERVAL) << c.text;
    EXPECT_EQ(r->nrows * 4, r->len) << c.text;
    EXPECT_EQ(vt::doubles(r), c.pieces) << c.text;
    releaseMat(r);
  }
  // Other pairs make a membership function value.
  Value* f = eval("s12 \\/ (0 to 1)");
  ASSERT_EQ(f->l2type, L2_BFUNC);
  EXPECT_STREQ(bfName(bfOf(f)), "union");
  releaseMat(f);
}

TEST_F(RangesTest, ListLengths) {
  setVar("l3", vt::listOf({newRealScalarMat(1), newRealScalarMat(2), newRealScalarMat(3)}));
  Value* n = eval("#l3");
  ASSERT_EQ(n->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(n->rdata[0], 3);
  // A value that is no list has length 1, even the 2 by 3 matrix, and the empty value has length
  // 0. These two lengths come back as the shared true and false values, hence the pointer
  // comparisons.
  EXPECT_EQ(eval("#5"), theTrueMat());
  EXPECT_EQ(eval("#[]"), theFalseMat());
  EXPECT_EQ(eval("#a"), theTrueMat());
}

// The end-marker node of an index expression: the first node of the opcodes "$" stands for.
PcNode* endNode(PcNode* n) {
  // The range test needs the opcodes of "$" to be numbered together between these two. The search
  // is depth first with operands from left to right, and a literal counts as a leaf, so its
  // operands are not walked.
  if (n->opcode >= OP_MAX_INDEX && n->opcode <= OP_MAX_INDEX_DIAG) return n;
  if (n->opcode == OP_LITERAL) return nullptr;
  for (uint32_t i = 0; i < n->noperands; ++i)
    if (PcNode* e = endNode(n->operands[i])) return e;
  return nullptr;
}

TEST_F(RangesTest, LastIndexValues) {
  setVar("sq", vt::realMat(2, 2, {1, 2, 3, 4}));
  setVar("str", newStrMatCopy("hello"));
  setVar("l2", vt::listOf({newRealScalarMat(1), newRealScalarMat(2)}));
  setVar("c", newCompScalarMat(1, 1));
  setVar("big", vt::bigIntsOf(1, 2, {"1", "2"}));
  setVar("ev", theEmptyMat());
  struct Case {
    const char* text;
    uint32_t opcode;
    double value;
  };
  // The value is that of the "$" node alone, so a[$ - 1] still expects 6, the element count of the
  // 2 by 3 matrix. With two subscripts the node gives the row or column count by its position, and
  // a scalar under #[ ] counts as a list of one.
  const Case cases[] = {
      {"a[$]", OP_MAX_INDEX, 6},       {"a[$ - 1]", OP_MAX_INDEX, 6},
      {"a[$, 1]", OP_MAX_INDEX_ROW, 2}, {"a[1, $]", OP_MAX_INDEX_COL, 3},
      {"a[$; 1]", OP_MAX_INDEX_ROW, 2}, {"str[$]", OP_MAX_INDEX, 5},
      {"c[$]", OP_MAX_INDEX, 1},       {"sq[\\, $]", OP_MAX_INDEX_DIAG, 1},
      {"l2#[$]", OP_MAX_LIST_INDEX, 2}, {"x#[$]", OP_MAX_LIST_INDEX, 1},
      {"(1:4)[$]", OP_MAX_INDEX, 4},   {"big[$]", OP_MAX_INDEX, 2},
  };
  for (const Case& c : cases) {
    PcNode* e = endNode(parseExpr(c.text));
    ASSERT_NE(e, nullptr) << c.text;
    EXPECT_EQ(e->opcode, c.opcode) << c.text;
    Value* r = e->fn(e);
    // A last index of 1 may come back as the shared true value, so that record is recognised by
    // pointer before the number is read from rdata.
    double v = r == theTrueMat() ? 1 : r->rdata[0];
    EXPECT_EQ(v, c.value) << c.text;
    releaseMat(r);
  }
  PcNode* nullEnd = endNode(parseExpr("ev[$]"));
  // For a plain index into the empty value "$" is 0, given as the shared false value; the diagonal
  // form on the same value is an error, as the loop below checks.
  EXPECT_EQ(nullEnd->fn(nullEnd), theFalseMat());
  // These parse without trouble and fail only when the node runs: a row and column index into a
  // string, a diagonal of a matrix that is not square, a plain index into a list, and a diagonal
  // of the empty value.
  for (const char* text : {"str[1, $]", "a[\\, $]", "l2[$]", "ev[\\, $]"}) {
    PcNode* e = endNode(parseExpr(text));
    ASSERT_NE(e, nullptr) << text;
    try {
      // The error leaves by exception, so reaching the next line means the index was wrongly
      // accepted.
      e->fn(e);
      ADD_FAILURE() << text;
    } catch (const CommandLoopJump&) {
      EXPECT_TRUE(recentLinesContain("invalid index value", 1)) << text;
    }
  }
}

TEST_F(RangesTest, Membership) {
  setVar("half", newItvMat(0, 1, 0, 1));
  // Room for two pieces is allocated and then filled by hand with [0, 1] and [2, 3], eight doubles
  // in all. The gap between them is what makes 1.5 a non-member while 2.5 belongs.
  Value* two = allocItvMat(2);
  double pieces[8] = {0, 1, 1, 1, 2, 3, 1, 1};
  std::copy(pieces, pieces + 8, two->rdata);
  setVar("two", two);
  setVar("s12", rangeSetOf({1, 2}));
  setVar("all", theCompleteMat());
  setVar("rg_iv", vt::intMat(1, 3, {1, 2, 3}));
  // The interval half is (0, 1], so 0 is out and 1 is in, and -) takes the set on its left. A
  // plain scalar on the right of (- is not compared for equality: 2 (- 3 is true and 2 (- 0 false.
  // With "in", an integer matrix is searched by element.
  expectMembers({
      {"0 (- half", false}, {"0.5 (- half", true}, {"1 (- half", true}, {"1Z (- half", true},
      {"2.5 (- two", true}, {"1.5 (- two", false}, {"half -) 0.5", true},
      {"2 (- s12", true}, {"3 (- s12", false}, {"'x' (- all", true},
      {"[1, 2] (- [3, 4]", false}, {"2 (- 3", true}, {"2 (- 0", false}, {"[1; 2] (- [3, 4]", true},
      {"2 in rg_iv", true}, {"4 in rg_iv", false}, {"2.5 in half", false}, {"0.5 in half", true},
      {"2 in s12", true},
  });
}

}  // namespace
