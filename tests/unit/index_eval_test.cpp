// Index evaluation: checks and conversions by kind, single positions and diagonal offsets.
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>
#include "runtime/eval/index_eval.h"
#include "core/exits.h"
#include "frontend/tree.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

using vt::ints;

// Builds index values by hand, hands them to the index checks either directly or wrapped in
// literal nodes, and compares the value returned, the largest index reported and the error
// printed. A wrapped value comes back through the node's function, so no parser is needed. Failing
// checks leave by a CommandLoopJump, which errorOf catches before it reads the message from the
// recent console lines. The variables that receive results are reused from call to call within a
// test, so an expectation about them belongs to the call just before it.
Value* literalValue(PcNode* n) { return n->literal; }

class IndexEvalTest : public vt::ValuesTest {
 protected:
  // A literal node holding the value, as an index expression.
  PcNode* literal(Value* value) {
    PcNode& n = nodes_.emplace_back();
    n.opcode = OP_LITERAL;
    n.value = NO_VALUE;
    n.literal = value;
    n.fn = literalValue;
    return &n;
  }
  // The message of a failing call, without its prefix; "no error" when it returns.
  template <class F>
  static std::string errorOf(F f) {
    try {
      f();
    } catch (const CommandLoopJump&) {
      // The message is taken from the last line printed, not from the exception. Text after
      // "Error: " is preferred, then text after a closing quote and colon; with neither, the whole
      // line is returned.
      std::vector<std::string> lines = recentLines(1);
      std::string line = lines.empty() ? "" : lines.back();
      size_t at = line.find("Error: ");
      if (at != std::string::npos) return line.substr(at + 7);
      at = line.find("\": ");
      return at == std::string::npos ? line : line.substr(at + 3);
    }
    return "no error";
  }
  // Lists the zero-based positions an index selects, and checks on the way that the running count
  // k goes 0, 1, 2 without a gap.
  static std::vector<uint32_t> positions(Value* index) {
    std::vector<uint32_t> out;
    forEachPosition(index, [&](uint32_t k, uint32_t p) {
      EXPECT_EQ(k, out.size());
      out.push_back(p);
    });
    return out;
  }

 private:
  // A deque keeps its elements in place when more are added at the end, so the pointers literal
  // has returned stay valid; a vector could move the nodes.
  std::deque<PcNode> nodes_;
};

TEST_F(IndexEvalTest, BoundedCheckByKind) {
  int max = -1;
  Value* im = vt::intMat(1, 3, {2, 5, 1});
  EXPECT_EQ(chkIndxMat(im, 5, &max, nullptr), im);
  EXPECT_EQ(max, 5);

  // The range runs 4, 3, 2, 1, so its largest index is the first element and not the last.
  Value* down = newRngMat(1, 4, 4, -1);
  EXPECT_EQ(chkIndxMat(down, 4, &max, nullptr), down);
  EXPECT_EQ(max, 4);
  EXPECT_EQ(positions(down), (std::vector<uint32_t>{3, 2, 1, 0}));

  Value* half = newRngMat(1, 5, 1, 0.5);  // 1, 1.5, 2, 2.5, 3
  EXPECT_EQ(errorOf([&] { chkIndxMat(half, 2, &max, nullptr); }), "index value 3 out of bound 1-2 -- xxvv");
  EXPECT_EQ(chkIndxMat(half, 3, &max, nullptr), half);
  // Fractions are cut before one is subtracted: 1.5 becomes 1 and then position 0, 2.5 becomes 2
  // and then position 1.
  EXPECT_EQ(positions(half), (std::vector<uint32_t>{0, 0, 1, 1, 2}));

  Value* rs = newRealScalarMat(2.7);
  EXPECT_EQ(chkIndxMat(rs, 3, &max, nullptr), rs);
  EXPECT_EQ(max, 2);
  EXPECT_EQ(positions(rs), (std::vector<uint32_t>{1}));
  // 0.5 is cut to 0 before the comparison, and the message names the cut number.
  EXPECT_EQ(errorOf([&] { chkIndxMat(newRealScalarMat(0.5), 3, &max, nullptr); }),
            "index value 0 out of bound 1-3 -- xxvv");
  EXPECT_EQ(errorOf([&] { chkIndxMat(newRealScalarMat(-1), 3, &max, nullptr); }),
            "index value -1 out of bound 1-3 -- xxvv");
  // A number past the int range is named as it was given, not as the int it would clamp to.
  EXPECT_EQ(errorOf([&] { chkIndxMat(newRealScalarMat(1e300), 3, &max, nullptr); }),
            "index value 1e+300 out of bound 1-3 -- xxvv");

  // A real matrix is converted to a new integer matrix of the same shape. 3.9 passes a bound of 3
  // because the cut value is the one compared.
  Value* rm = vt::realMat(2, 1, {3.9, 1});
  Value* converted = chkIndxMat(rm, 3, &max, nullptr);
  EXPECT_EQ(converted->l2type, L2_INT_MATRIX);
  EXPECT_EQ(converted->nrows, 2u);
  EXPECT_EQ(ints(converted), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(max, 3);

  converted = chkIndxMat(vt::byteMat(1, 1, {3}), 3, &max, nullptr);
  EXPECT_EQ(ints(converted), (std::vector<int32_t>{3}));
  converted = chkIndxMat(vt::bigIntsOf(1, 2, {"2", "1"}), 3, &max, nullptr);
  EXPECT_EQ(ints(converted), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(max, 2);
  EXPECT_EQ(errorOf([&] { chkIndxMat(vt::bigIntsOf(1, 1, {"99999999999999"}), 3, &max, nullptr); }),
            "index value 99999999999999 out of bound 1-3 -- xxvv");

  // The whole-dimension index becomes a column range 1 to 5 for a bound of 5. With a bound of 1
  // the shared theTrueMat stands for it, and an empty index passes with a maximum of 0.
  Value* whole = chkIndxMat(theRng0Mat(), 5, &max, nullptr);
  EXPECT_EQ(whole->l2type, L2_RANGE);
  EXPECT_EQ(whole->nrows, 5u);
  EXPECT_EQ(whole->ncols, 1u);
  EXPECT_EQ(max, 5);
  EXPECT_EQ(chkIndxMat(theRng0Mat(), 1, &max, nullptr), theTrueMat());
  EXPECT_EQ(chkIndxMat(theEmptyMat(), 3, &max, nullptr), theEmptyMat());
  EXPECT_EQ(max, 0);

  // The last argument makes the bytes binary, a kind refused here although 3 lies within the
  // bound.
  EXPECT_EQ(errorOf([&] { chkIndxMat(vt::byteMat(1, 1, {3}, true), 3, &max, nullptr); }),
            "invalid index value");
  EXPECT_EQ(errorOf([&] { chkIndxMat(newCompScalarMat(1, 0), 3, &max, nullptr); }),
            "invalid index value");
  EXPECT_EQ(errorOf([&] { chkIndxMat(vt::intMat(1, 2, {1, 0}), 3, &max, nullptr); }),
            "index value 0 out of bound 1-3 -- xxvv");
}

TEST_F(IndexEvalTest, EvaluatedIndexReleasesWhatItConverted) {
  int max = 0;
  Value* rm = vt::realMat(1, 2, {2, 1});
  // Marked temporary, the real matrix has no further use once its integer copy exists, so the
  // evaluation frees it.
  rm->status = MAT_TEMP;
  Value* r = chkEvalIndxMat(literal(rm), 2, &max);
  EXPECT_EQ(r->l2type, L2_INT_MATRIX);
  EXPECT_EQ(rm->status, MAT_FREE);
  Value* kept = vt::intMat(1, 2, {2, 1});
  // Nothing was converted, so the result is the argument itself; releasing it would hand the
  // caller a freed record.
  EXPECT_EQ(chkEvalIndxMat(literal(kept), 2, &max), kept);
  EXPECT_EQ(kept->status, MAT_TEMP);
}

TEST_F(IndexEvalTest, AssignmentTargetsHaveNoUpperBound) {
  int max = 0;
  Value* ten = newRealScalarMat(10);
  EXPECT_EQ(asgnIndxMat(ten, &max, nullptr), ten);
  EXPECT_EQ(max, 10);
  EXPECT_EQ(wholeDimIndex(1, &max), theTrueMat());
  Value* whole = wholeDimIndex(4, &max);
  EXPECT_EQ(whole->len, 4u);
  EXPECT_EQ(max, 4);
  // No dimension size is passed here, so the whole-dimension index comes back as it is;
  // wholeDimIndex above is given the size and builds the range.
  EXPECT_EQ(asgnIndxMat(theRng0Mat(), &max, nullptr), theRng0Mat());

  // Unlike the bounded check, a lone 0.5 is named as given and not as 0. 3e9 is past the int
  // range. The two ranges, 0, 1, 2 and 2, 1, 0, both touch 0 and are refused without naming a
  // number.
  struct Case {
    Value* index;
    const char* message;
  } cases[] = {
      {newRealScalarMat(0), "invalid index 0"},
      {newRealScalarMat(0.5), "invalid index 0.5"},
      {newRealScalarMat(3e9), "invalid index 3e+09"},
      {newIntScalarMat(-2), "invalid index -2"},
      {vt::intMat(1, 2, {3, 0}), "invalid index 0"},
      {vt::realMat(1, 2, {3, -1}), "invalid index -1"},
      {vt::byteMat(1, 2, {3, 0}), "invalid index 0"},
      {newRngMat(1, 3, 0, 1), "invalid index value"},
      {newRngMat(1, 3, 2, -1), "invalid index value"},
      {vt::byteMat(1, 1, {1}, true), "invalid index value"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(errorOf([&] { asgnIndxMat(c.index, &max, nullptr); }), c.message) << c.message;
}

TEST_F(IndexEvalTest, SinglePositions) {
  Value* mpf = allocMpfMat(1, 1);
  vt::setMpf(vt::mpfAt(mpf, 0), 5, -1);  // 2.5
  // Only the first element counts, so the bytes 5, 0 give 5 and the trailing 0 raises no error.
  // Fractions are cut, and the whole-dimension index gives 1.
  struct Case {
    Value* index;
    int position;
  } cases[] = {
      {newIntScalarMat(3), 3},
      {newRealScalarMat(2.9), 2},
      {vt::byteMat(1, 2, {5, 0}), 5},
      {vt::bigIntsOf(1, 1, {"7"}), 7},
      {mpf, 2},
      {theRng0Mat(), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(evalIndex(literal(c.index)), c.position);
  // Binary bytes are read as numbers here, so the complaint is about the leading 0 and not about
  // the kind, as it is in the bounded check.
  EXPECT_EQ(errorOf([&] { evalIndex(literal(vt::byteMat(1, 2, {0, 5}, true))); }), "invalid index 0");
  EXPECT_EQ(errorOf([&] { evalIndex(literal(newRealScalarMat(0.5))); }), "invalid index 0.5");
  EXPECT_EQ(errorOf([&] { evalIndex(literal(newStrMatCopy("a"))); }), "invalid index value");
}

TEST_F(IndexEvalTest, DiagonalOffsets) {
  int first = 99;
  uint64_t total = 0;
  // The 2 is the largest offset, as in a matrix of order 3. Offsets -2 to 2 are five diagonals
  // holding 1 + 2 + 3 + 2 + 1 = 9 elements.
  Value* all = chkEvalDiagIndxMat(literal(theRng0Mat()), 2, &first, &total);
  EXPECT_EQ(all->l2type, L2_RANGE);
  EXPECT_EQ(all->len, 5u);
  EXPECT_EQ(all->rdata[0], -2);
  EXPECT_EQ(total, 9u);

  chkEvalDiagIndxMat(literal(newIntScalarMat(-1)), 2, &first, &total);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(total, 2u);
  // Reset so that the -1 left by the call before cannot satisfy the check on first.
  first = 99;
  Value* big = chkEvalDiagIndxMat(literal(vt::bigIntsOf(1, 1, {"-1"})), 2, &first, &total);
  EXPECT_EQ(ints(big), (std::vector<int32_t>{-1}));
  EXPECT_EQ(first, -1);
  EXPECT_EQ(total, 2u);

  // Offsets 1 and -1 hold two elements each, 4 in all; the range -1 to 1 below adds the main
  // diagonal's three for 7.
  chkEvalDiagIndxMat(literal(vt::intMat(1, 2, {1, -1})), 2, &first, &total);
  EXPECT_EQ(total, 4u);
  chkEvalDiagIndxMat(literal(newRngMat(1, 3, -1, 1)), 2, &first, &total);
  EXPECT_EQ(total, 7u);
  EXPECT_EQ(errorOf([&] { chkEvalDiagIndxMat(literal(newIntScalarMat(3)), 2, &first, &total); }),
            "index value 3 out of bound 1-2 -- xxvv");
  EXPECT_EQ(errorOf([&] { chkEvalDiagIndxMat(literal(newStrMatCopy("a")), 2, &first, &total); }),
            "invalid index value");
}

}  // namespace
