// References and indexed assignments run from parsed commands over values set directly.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/exec/exec.h"
#include "core/exits.h"
#include "runtime/exec/routine_table.h"
#include "runtime/frames/variables.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/builtin_records.h"
#include "support/command_fixtures.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

using vt::doubles;
using vt::ints;
using vt::bytes;

// Tests put values straight into variables with set, run command text through eval, run or error,
// and read the variables back with var. Only the index and assignment commands go through the
// parser, so element kinds that are awkward to write as command text, such as bytes or bands, can
// be tested as well.
class IndexStatements : public LiteralStandInSuite {
 protected:
  void TearDown() override {
    resetParseState();
    cleanTempMats();
  }

  // The value of a one-expression command computed by its node's routine (the caller's
  // temporary or a value held elsewhere); null after an error.
  static Value* eval(const std::string& text) {
    // The parse error is checked with EXPECT, which records a failure and carries on, so the null
    // check below is what keeps a failed parse from being dereferenced. The result is not released
    // here; a test that counts records has to do that itself.
    ParseResult r = parseCommand(text);
    EXPECT_EQ(r.error, "") << text;
    if (!r.head) return nullptr;
    PcNode* n = const_cast<PcNode*>(commandExpr(r.head));
    return n->fn(n);
  }
  // The message of a failing command, "" when it succeeds.
  static std::string error(const std::string& text) { return commandError(text); }
  static void run(const std::string& text) { EXPECT_EQ(error(text), "") << text; }

  // Gives the variable's index, creating the variable when needed: the text "name = 0" is parsed
  // but not run, and the second lookup relies on the parse having entered the name. The name must
  // therefore be one that the parser accepts as a variable.
  static uint32_t slotOf(const std::string& name) {
    if (findVarIndex(findSymbolIndex(name.c_str())) == NO_INDEX) {
      EXPECT_EQ(parseCommand(name + " = 0").error, "");
    }
    return static_cast<uint32_t>(findVarIndex(findSymbolIndex(name.c_str())));
  }
  static Value* set(const std::string& name, Value* value) { return updVar(slotOf(name), value); }
  static Value* var(const std::string& name) { return getVarMat(slotOf(name)); }

  static std::string shape(const Value* m) {
    return std::to_string(m->nrows) + "x" + std::to_string(m->ncols);
  }
};

// Records handed out by the value pools: a lost link or an early release changes it.
uint64_t recordsInUse() {
  // For each bucket the count is total minus freeInAll, so records waiting on a free list do not
  // count. Equal sums before and after some work mean that every record taken was given back.
  uint64_t n = 0;
  for (int b = 0; b < REAL_BUCKETS; ++b) n += realPoolStat(b).total - realPoolStat(b).freeInAll;
  for (int b = 0; b < GMAT_BUCKETS; ++b) n += gmatPoolStat(b).total - gmatPoolStat(b).freeInAll;
  return n + barePoolStat().total - barePoolStat().freeInAll;
}

// A builtin whose parameters must be positive real scalars: spawning keeps them.
Value* noBody(Value*, Vector*, PcNode*) { return theEmptyMat(); }
// All parameters are checked before anything is cloned, so a refusal has nothing to undo. For [1,
// -1] the second value fails the test and null is returned, which the caller reports as a failed
// spawn. Writing the test as !(x > 0) also refuses NaN.
Bfunc* spawnPositive(Bfunc* bf, Vector* parms) {
  for (uint32_t i = 0; i < parms->count; ++i) {
    Value* v = static_cast<Value*>(elementAt(parms, i));
    if (v->l2type != L2_REAL_SCALAR || !(v->rdata[0] > 0)) return nullptr;
  }
  Bfunc* f = cloneBfunc(bf);
  // The vector that the clone holds is freed before its pointer is overwritten, or it would be
  // lost. The clone then keeps parms itself, not a copy, so after a success the vector belongs to
  // the clone.
  freeVector(f->attrValues, ucFreeMatrix);
  f->attrValues = parms;
  return f;
}
const BfMaintainerSteps kPositiveSteps = {nullptr, spawnPositive};
const BfListing kPositiveLine = {"positive", noBody, bfArgs(), &kPositiveSteps};
// The parameter count is set on the builtin after it is made, so a single listing serves both the
// one-parameter and the two-parameter builtin.
Value* builtinWithParameters(const char* name, uint32_t nparams) {
  Bfunc* bf = makeTestBuiltin(name, noBody, &kPositiveLine);
  bf->nparams = nparams;
  return newBfMat(bf);
}

Value* row(std::initializer_list<double> xs) {
  return vt::realMat(1, static_cast<uint32_t>(xs.size()), xs);
}
Value* col(std::initializer_list<double> xs) {
  return vt::realMat(static_cast<uint32_t>(xs.size()), 1, xs);
}

// ---- one-index reference ----

TEST_F(IndexStatements, OneIndexResultFollowsAVectorValueElseTheIndexShape) {
  set("A", row({1, 2, 3}));
  set("ci", vt::intMat(2, 1, {3, 1}));
  // The index is a 2x1 column but A is a row, and the shape of a vector value wins: the result is
  // 1x2.
  Value* r = eval("A[ci]");
  EXPECT_EQ(shape(r), "1x2");
  EXPECT_EQ(doubles(r), (std::vector<double>{3, 1}));

  set("B", vt::realMat(2, 2, {1, 2, 3, 4}));
  set("ci", vt::intMat(2, 1, {4, 1}));
  // B is 2x2 and so no vector, which lets the index decide the shape. Positions count row by row:
  // 4 is the last element and 1 the first.
  r = eval("B[ci]");
  EXPECT_EQ(shape(r), "2x1");
  EXPECT_EQ(doubles(r), (std::vector<double>{4, 1}));

  set("C", vt::realMat(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
  set("q", vt::intMat(2, 2, {9, 1, 5, 5}));
  r = eval("C[q]");
  EXPECT_EQ(shape(r), "2x2");
  EXPECT_EQ(doubles(r), (std::vector<double>{9, 1, 5, 5}));

  // The whole index is a column range, and a 2 x 3 value is no vector.
  set("D", vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}));
  r = eval("D[:]");
  EXPECT_EQ(shape(r), "6x1");
  EXPECT_EQ(doubles(r), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST_F(IndexStatements, OneIndexReadsEveryElementKind) {
  set("k", vt::intMat(1, 2, {3, 1}));
  set("ix_im", vt::intMat(1, 3, {7, 8, 9}));
  // Position 3 comes before position 1 in the index, so the results below appear in reversed
  // order, which shows that the order of the index is kept.
  EXPECT_EQ(ints(eval("ix_im[k]")), (std::vector<int32_t>{9, 7}));
  EXPECT_EQ(eval("ix_im[2]")->l2type, L2_INT_SCALAR);

  set("r", newRngMat(1, 5, 0, 0.5));
  // The range holds 0, 0.5, 1, 1.5, 2, so positions 3 and 1 give 1 and 0. Picked elements need not
  // form a range, and the result is a plain real matrix.
  Value* x = eval("r[k]");
  EXPECT_EQ(x->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(x), (std::vector<double>{1, 0}));

  set("b", vt::byteMat(1, 3, {1, 0, 1}, true));
  x = eval("b[k]");
  EXPECT_EQ(x->l2type, L2_BINARY_MATRIX);
  EXPECT_EQ(bytes(x), (std::vector<int>{1, 1}));
  set("y", vt::byteMat(1, 3, {10, 20, 30}));
  x = eval("y[2]");
  EXPECT_EQ(x->l2type, L2_BYTE_MATRIX);
  EXPECT_EQ(bytes(x), (std::vector<int>{20}));

  set("s", newStrMatCopy("abc"));
  EXPECT_STREQ(strData(eval("s[k]")), "ca");
  EXPECT_STREQ(strData(eval("s[2]")), "b");

  set("z", newCompMat(row({1, 2, 3}), row({4, 5, 6})));
  x = eval("z[k]");
  EXPECT_EQ(x->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(vt::reParts(x), (std::vector<double>{3, 1}));
  EXPECT_EQ(vt::imParts(x), (std::vector<double>{6, 4}));

  set("g", vt::bigIntsOf(1, 3, {"5", "123456789012345678901234567890", "7"}));
  x = eval("g[2]");
  ASSERT_EQ(x->l2type, L2_BIGINT);
  EXPECT_EQ(vt::bigIntText(x, 0), "123456789012345678901234567890");
  EXPECT_TRUE(vt::bigIntAt(x, 0) != vt::bigIntAt(var("g"), 1));  // a copy

  // Storage goes diagonal by diagonal, the upper one first, with one slot per column. Slots 0 to 2
  // belong to the diagonal above and slots 3 to 5 to the main one, so (1,2) is slot 1 with value
  // 2, and (2,2) is slot 4 with value 5.
  Value* band = newBandMat(3, 0, 1);  // diagonal and one above
  for (int j = 0; j < 6; ++j) band->rdata[j] = j + 1;
  set("bandv", band);
  set("k3", vt::intMat(1, 3, {2, 4, 5}));  // (1,2), (2,1) outside the band, (2,2)
  // Position 4 is (2,1), which has no slot and reads as 0. The result is a column although both
  // the index and the expected values were given as a row.
  x = eval("bandv[k3]");
  EXPECT_EQ(shape(x), "3x1");
  EXPECT_EQ(doubles(x), (std::vector<double>{2, 0, 5}));
}

TEST_F(IndexStatements, OneIndexNullIndexGivesTheEmptyValue) {
  set("ix_no", theEmptyMat());
  set("A", row({1, 2, 3}));
  set("s", newStrMatCopy("abc"));
  set("z", newCompScalarMat(1, 2));
  set("bandv", newBandMat(2, 0, 0));
  // The comparison is by address: an empty index must give the one shared empty value, whatever
  // the kind of the indexed value.
  for (const char* t : {"A[ix_no]", "s[ix_no]", "z[ix_no]", "bandv[ix_no]"}) EXPECT_EQ(eval(t), theEmptyMat()) << t;
}

TEST_F(IndexStatements, OneIndexPositionsAndTheirErrors) {
  set("A", row({1, 2, 3}));
  set("k", newRealScalarMat(2.9));
  // A real index is cut to its whole part, not rounded: 2.9 selects element 2, both from a
  // variable and as a literal.
  EXPECT_EQ(doubles(eval("A[k]")), (std::vector<double>{2}));
  EXPECT_EQ(doubles(eval("A[2.9]")), (std::vector<double>{2}));
  set("k", newRealScalarMat(3.5));  // truncates to 3, inside
  EXPECT_EQ(doubles(eval("A[k]")), (std::vector<double>{3}));

  set("k", newRealScalarMat(0));
  EXPECT_EQ(error("A[k]"), "index value 0 out of bound 1-3 -- xxvv");
  set("k", newRealScalarMat(4));
  EXPECT_EQ(error("A[k]"), "index value 4 out of bound 1-3 -- xxvv");
  // The fast routine names the index itself.
  EXPECT_EQ(error("A[4]"), "index value 4 out of bound 1-3");
  set("k", vt::byteMat(1, 1, {3}));
  EXPECT_EQ(doubles(eval("A[k]")), (std::vector<double>{3}));
  set("k", vt::byteMat(1, 1, {3}, true));
  // A byte matrix flagged as binary is refused as an index even when it holds a usable number,
  // while the plain byte 3 just above is accepted.
  EXPECT_EQ(error("A[k]"), "invalid index value");
  set("k", newRngMat(1, 3, 1, 0.5));  // 1, 1.5, 2
  // Range elements are truncated one by one: 1, 1.5, 2 become positions 1, 1, 2, so the first
  // element is read twice.
  EXPECT_EQ(doubles(eval("A[k]")), (std::vector<double>{1, 1, 2}));
  set("k", newRngMat(1, 5, 1, 0.5));  // runs to 3 on a value of 3: fine; on 2 not
  set("B", row({1, 2}));
  EXPECT_EQ(error("B[k]"), "index value 3 out of bound 1-2 -- xxvv");
}

TEST_F(IndexStatements, OneIndexSetsHashesAndRefusedKinds) {
  // A set is indexed by position, so S[2] gives the second member, 7, and not a membership answer.
  // Unlike a real matrix, a set refuses the fraction 1.5 instead of truncating it.
  Xset* set5 = newXSet();
  for (double x : {5.0, 7.0, 9.0}) addSetMember(set5, newRealScalarMat(x));
  set("S", newSetMat(set5));
  EXPECT_EQ(doubles(eval("S[2]")), (std::vector<double>{7}));
  EXPECT_EQ(error("S[4]"), "index value 4 out of bound 1-3");
  set("k", newRealScalarMat(1.5));
  EXPECT_EQ(error("S[k]"), "invalid index value");

  HashTable* h = newHashTable(4);
  addHashData(h, newStrMatCopy("a"), newRealScalarMat(1));
  addHashData(h, newStrMatCopy("b"), newRealScalarMat(2));
  set("H", newHashMat(h));
  // Indexing a hash by position gives a two-entry list, with the key first and its data second.
  Value* pair = eval("H[2]");
  ASSERT_EQ(pair->l2type, L2_VLIST);
  ASSERT_EQ(pair->len, 2u);
  EXPECT_STREQ(strData(listData(pair)[0]), "b");
  EXPECT_EQ(listData(pair)[1]->rdata[0], 2);

  set("L", vt::listOf({newRealScalarMat(1)}));
  EXPECT_EQ(error("L[1]"), "(list)[] undefined");
}

TEST_F(IndexStatements, IndexExpressionThatReplacesTheValueReadsTheOldOne) {
  set("A", row({4, 5, 6}));
  Value* old = var("A");
  // The index expression runs first and leaves A as the scalar 2. The result 5 is the second
  // element of the former row; if the new value were indexed, position 2 would be out of bounds.
  Value* r = eval("A[(A = 2)]");
  EXPECT_EQ(doubles(r), (std::vector<double>{5}));
  EXPECT_NE(var("A"), old);
  EXPECT_EQ(var("A")->rdata[0], 2);
}

TEST_F(IndexStatements, BracketsOnABuiltinSpawnAConfiguredCopy) {
  set("two", builtinWithParameters("tspawn2", 2));
  set("one", builtinWithParameters("tspawn1", 1));
  Value* b = eval("two[1, 2]");
  ASSERT_EQ(b->l2type, L2_BFUNC);
  ASSERT_EQ(bfOf(b)->attrValues->count, 2u);
  EXPECT_EQ(static_cast<Value*>(elementAt(bfOf(b)->attrValues, 1))->rdata[0], 2);
  // The message comes from spawnPositive returning null: -1 is not above zero here, and neither is
  // the 0 used with the one-parameter builtin below.
  EXPECT_EQ(error("two[1, -1]"), "spawning built-in function 'tspawn2' failed");
  EXPECT_EQ(error("one[1, 1]"), "spawning built-in function 'tspawn1' failed");
  b = eval("one[3]");
  ASSERT_EQ(b->l2type, L2_BFUNC);
  EXPECT_EQ(static_cast<Value*>(elementAt(bfOf(b)->attrValues, 0))->rdata[0], 3);
  EXPECT_EQ(error("one[0]"), "spawning built-in function 'tspawn1' failed");
  // One parameter given to a builtin that wants two is not taken as a spawn at all. Only the tail
  // of the message is compared, so the kind name in front of it may change freely.
  EXPECT_NE(error("two[1]").find(")[] undefined"), std::string::npos);
}

// ---- two-index reference ----

TEST_F(IndexStatements, TwoIndicesSelectRowsAndColumns) {
  set("A", vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}));
  // Each row gives the command, the expected shape and the values row by row. A repeated index
  // repeats its row, $ stands for the last row or column, and fractions are truncated, so [1.9,
  // 2.2] reads row 1, column 2.
  struct Case {
    const char* text;
    const char* shape;
    std::vector<double> values;
  } cases[] = {
      {"A[2, 3]", "1x1", {6}},
      {"A[1, [3, 1]]", "1x2", {3, 1}},
      {"A[[2, 2], 1]", "2x1", {4, 4}},
      {"A[1:2, 2:3]", "2x2", {2, 3, 5, 6}},
      {"A[:, 2]", "2x1", {2, 5}},
      {"A[2, :]", "1x3", {4, 5, 6}},
      {"A[:, :]", "2x3", {1, 2, 3, 4, 5, 6}},
      {"A[$, $]", "1x1", {6}},
      {"A[$, :]", "1x3", {4, 5, 6}},
      {"A[1.9, 2.2]", "1x1", {2}},
  };
  for (const Case& c : cases) {
    Value* r = eval(c.text);
    ASSERT_NE(r, nullptr) << c.text;
    EXPECT_EQ(shape(r), c.shape) << c.text;
    EXPECT_EQ(doubles(r), c.values) << c.text;
    // Even A[:, :], which selects everything, must give a value separate from the one the variable
    // holds.
    EXPECT_NE(r, var("A")) << c.text;
  }
  set("T", vt::realMat(3, 1, {10, 20, 30}));
  EXPECT_EQ(doubles(eval("T[3:-1:1, 1]")), (std::vector<double>{30, 20, 10}));
  // The row index runs 1, 1.5, 2 and truncates to 1, 1, 2, which is why 10 appears twice.
  EXPECT_EQ(doubles(eval("T[1:0.5:2, 1]")), (std::vector<double>{10, 10, 20}));
  set("R", row({7, 8, 9}));
  EXPECT_EQ(eval("R[:, 2]")->l2type, L2_REAL_SCALAR);
}

TEST_F(IndexStatements, TwoIndexErrorsComeRowFirstAndNullIndicesGiveEmpty) {
  set("A", vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(eval("A[[], 2]"), theEmptyMat());
  // An empty row index does not end the checks early: the column 9 is still tested and reported
  // before an empty result could be given.
  EXPECT_EQ(error("A[[], 9]"), "index value 9 out of bound 1-3 -- xxvv");
  set("k", newRealScalarMat(0));
  EXPECT_EQ(error("A[k, 1]"), "index value 0 out of bound 1-2 -- xxvv");
  set("k", newRealScalarMat(3));
  // Both indices are out of range here, and only the row is reported, which fixes the order of the
  // checks.
  EXPECT_EQ(error("A[k, 9]"), "index value 3 out of bound 1-2 -- xxvv");
  set("k", newRealScalarMat(4));
  EXPECT_EQ(error("A[1, k]"), "index value 4 out of bound 1-3 -- xxvv");
  // The fast routine refuses out-of-range literals with the kind's message.
  EXPECT_EQ(error("A[3, 1]"), "(real matrix)[] undefined");
  set("L", vt::listOf({newRealScalarMat(1)}));
  set("s", newStrMatCopy("ab"));
  EXPECT_EQ(error("L[1, 1]"), "(list)[] undefined");
  EXPECT_EQ(error("s[1, 1]"), "(string)[] undefined");
}

TEST_F(IndexStatements, TwoIndicesKeepTheElementKind) {
  set("ix_im", vt::intMat(2, 2, {1, 2, 3, 4}));
  EXPECT_EQ(eval("ix_im[2, 1]")->l2type, L2_INT_SCALAR);
  EXPECT_EQ(ints(eval("ix_im[:, 2]")), (std::vector<int32_t>{2, 4}));
  set("y", vt::byteMat(2, 2, {1, 2, 3, 4}));
  Value* x = eval("y[2, 2]");
  EXPECT_EQ(x->l2type, L2_BYTE_MATRIX);
  EXPECT_EQ(bytes(x), (std::vector<int>{4}));
  set("r", newRngMat(1, 5, 0, 0.5));
  EXPECT_EQ(doubles(eval("r[1, 3]")), (std::vector<double>{1}));
  x = eval("r[1, :]");
  EXPECT_EQ(x->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(x), (std::vector<double>{0, 0.5, 1, 1.5, 2}));
  // With one diagonal below and none above, the main diagonal fills slots 0 to 2 and the lower one
  // slots 3 to 5.
  Value* band = newBandMat(3, 1, 0);
  for (int k = 0; k < 6; ++k) band->rdata[k] = k + 1;
  set("bandv", band);
  EXPECT_EQ(doubles(eval("bandv[1, 3]")), (std::vector<double>{0}));
  x = eval("bandv[2:3, 1:2]");
  EXPECT_EQ(x->l2type, L2_REAL_MATRIX);
  // Row by row these are (2,1) in slot 3, (2,2) in slot 1, (3,1) outside the band, and (3,2) in
  // slot 4: 4, 2, 0, 5.
  EXPECT_EQ(doubles(x), (std::vector<double>{band->rdata[3], band->rdata[1], 0, band->rdata[4]}));
  set("z", newCompMat(vt::realMat(1, 2, {1, 2}), vt::realMat(1, 2, {0, 0})));
  // The imaginary part is zero, yet the element stays complex: the kind follows the indexed value,
  // not the number that is read.
  EXPECT_EQ(eval("z[1, 2]")->l2type, L2_COMPLEX_SCALAR);
}

// ---- one-index assignment ----

TEST_F(IndexStatements, OneIndexAssignmentGrowsByTheRowOrColumnRule) {
  // Rows and scalars grow sideways, columns grow downwards, and other matrices gain whole rows.
  // For a 2x3 target, position 8 needs a third row; position 7 and position 9 are filled with
  // zero. When an index repeats, the last value written stays, so [1, 1] = [5, 6] leaves 6.
  struct Case {
    Value* start;
    const char* text;
    const char* shape;
    std::vector<double> values;
  } cases[] = {
      {row({1, 2, 3}), "x[5] = 9", "1x5", {1, 2, 3, 0, 9}},
      {col({1, 2}), "x[4] = 7", "4x1", {1, 2, 0, 7}},
      {vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}), "x[8] = 9", "3x3", {1, 2, 3, 4, 5, 6, 0, 9, 0}},
      {newRealScalarMat(5), "x[3] = 1", "1x3", {5, 0, 1}},
      {row({1, 2, 3, 4}), "x[[2, 4]] = [7, 8]", "1x4", {1, 7, 3, 8}},
      {row({1, 2}), "x[[1, 1]] = [5, 6]", "1x2", {6, 2}},
      {row({0, 0, 0}), "x[3:-1:1] = [1, 2, 3]", "1x3", {3, 2, 1}},
      {row({1, 2, 3}), "x[:] = 0", "1x3", {0, 0, 0}},
      {row({1, 2}), "x[2] = 3:3", "1x2", {1, 3}},
  };
  for (Case& c : cases) {
    set("x", c.start);
    run(c.text);
    EXPECT_EQ(shape(var("x")), c.shape) << c.text;
    EXPECT_EQ(doubles(var("x")), c.values) << c.text;
  }
}

TEST_F(IndexStatements, OneIndexCountRuleFailsBeforeAnyChange) {
  set("x", row({1, 2, 3, 4}));
  Value* before = var("x");
  EXPECT_EQ(error("x[[2, 4]] = [7, 8, 9]"), "sizes don't match");
  // Position 9 would also need growth, but the count of three values for two positions is checked
  // first. The unchanged address and contents below show that nothing was enlarged before the
  // failure.
  EXPECT_EQ(error("x[[2, 9]] = [7, 8, 9]"), "sizes don't match");
  EXPECT_EQ(var("x"), before);
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(IndexStatements, OneIndexConversionsOfElements) {
  set("x", vt::intMat(1, 2, {1, 2}));
  // An integer target keeps its kind and truncates toward zero, so 2.7 becomes 2 and -2.7 becomes
  // -2.
  run("x[1] = 2.7");
  run("x[2] = -2.7");
  EXPECT_EQ(var("x")->l2type, L2_INT_MATRIX);
  EXPECT_EQ(ints(var("x")), (std::vector<int32_t>{2, -2}));
  set("x", newIntScalarMat(5));
  run("x[3] = 7");
  EXPECT_EQ(var("x")->l2type, L2_INT_MATRIX);
  EXPECT_EQ(ints(var("x")), (std::vector<int32_t>{5, 0, 7}));

  set("b", vt::byteMat(1, 1, {255}));
  set("x", row({1, 2}));
  run("x[1] = b");
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{255, 2}));
  set("x", vt::intMat(1, 2, {1, 2}));
  run("x[2] = b");
  EXPECT_EQ(ints(var("x")), (std::vector<int32_t>{1, 255}));

  set("s", newStrMatCopy("AB"));
  set("x", row({0, 0, 0}));
  run("x[1:3] = s");  // the NUL fills the extra position
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{65, 66, 0}));
  // Here the two characters fit exactly and no NUL is written. The leading 65 is left over from
  // the assignment before. Four positions, in the next check, are one more than the characters and
  // their NUL can fill.
  run("x[2:3] = s");
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{65, 65, 66}));
  EXPECT_EQ(error("x[1:4] = s"), "sizes don't match");

  set("g", vt::bigIntsOf(1, 1, {"12"}));
  set("x", row({0, 0}));
  // A single big integer is spread over all selected positions, while two of them for three
  // positions are refused below.
  run("x[1:2] = g");
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{12, 12}));
  set("g", vt::bigIntsOf(1, 2, {"1", "2"}));
  EXPECT_EQ(error("x[1:3] = g"), "sizes don't match");

  set("L", vt::listOf({newRealScalarMat(1)}));
  EXPECT_EQ(error("x[1] = L"), "'[]=' cannot be evaluated");
}

TEST_F(IndexStatements, OneIndexComplexValueMakesTheTargetComplex) {
  set("c", newCompScalarMat(1, 2));
  set("x", row({1, 2}));
  // The target is converted and grown in one statement: the old elements get a zero imaginary
  // part, and only the new third element carries the 2.
  run("x[3] = c");
  Value* x = var("x");
  ASSERT_EQ(x->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(vt::reParts(x), (std::vector<double>{1, 2, 1}));
  EXPECT_EQ(vt::imParts(x), (std::vector<double>{0, 0, 2}));
  set("x", vt::intMat(1, 2, {3, 4}));
  run("x[1] = c");
  x = var("x");
  ASSERT_EQ(x->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(vt::reParts(x), (std::vector<double>{1, 4}));
  EXPECT_EQ(vt::imParts(x), (std::vector<double>{2, 0}));
}

TEST_F(IndexStatements, SharedTargetsAreCopiedAndTheOtherHolderKeepsItsValue) {
  set("x", row({1, 2, 3}));
  // After this, both names hold the same value, so the write to x has to go to a copy. The sharing
  // is set up again below to check the same rule when a two-index assignment also grows the
  // target.
  run("y = x");
  run("x[1] = 0");
  EXPECT_EQ(doubles(var("y")), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{0, 2, 3}));
  run("y = x");
  run("x[2, 5] = 7");
  EXPECT_EQ(shape(var("y")), "1x3");
  EXPECT_EQ(shape(var("x")), "2x5");
  // An unshared target grows where it lies when its buffer has room.
  set("x", vt::realMat(1, 2, {1, 2}));
  Value* before = var("x");
  run("x[3] = 3");
  EXPECT_EQ(var("x"), before);
}

TEST_F(IndexStatements, ValueOrIndexThatIsTheTargetItselfIsReadBeforeTheWrite) {
  set("x", row({1, 2, 3}));
  // Writing in place while reading would spoil the source: position 3 gets 1, position 2 keeps 2,
  // and position 1 would then read the new third element, giving 1, 2, 1 instead of 3, 2, 1.
  run("x[3:-1:1] = x");
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{3, 2, 1}));
  set("x", newRealScalarMat(2));
  run("x[3] = x");
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{2, 0, 2}));
  set("x", vt::intMat(1, 2, {2, 1}));
  // The index is the target as well. The first write puts 5 into position 2, where the second
  // index, 1, is stored, so the index must be read completely before anything is written.
  run("x[x] = 5");
  EXPECT_EQ(ints(var("x")), (std::vector<int32_t>{5, 5}));
  // The value's evaluation replaces the target: the assignment goes to the new value.
  set("x", row({1, 2}));
  // The inner assignment makes x the scalar 5, which then grows to three elements. If the former
  // row had been used, the result would start with 1, 2.
  run("x[3] = (x = 5)");
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{5, 0, 5}));
}

TEST_F(IndexStatements, IntegerGrowthPastTheAddressableSizeIsTheAllocationError) {
  set("x", vt::intMat(1, 2, {1, 2}));
  // With four-byte elements this position needs 4294967300 bytes, just above 2 to the power 32.
  // The request must end in the allocation error, and the old contents must survive it.
  std::string e = error("x[1073741825] = 1");
  EXPECT_NE(e.find("Attempt to allocate"), std::string::npos) << e;
  EXPECT_EQ(ints(var("x")), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(error("x[0] = 1"), "invalid index 0");
  // This index is refused as such, before any attempt to allocate, and the message shows the
  // number in its short real form.
  EXPECT_EQ(error("x[3e9] = 1"), "invalid index 3e+09");
}

// ---- two-index assignment ----

TEST_F(IndexStatements, TwoIndexAssignmentGrowsRowsAndColumns) {
  // Growth keeps each old element at its row and column, so in the 3x4 case the 3 moves from the
  // third stored place to the fifth. The value's own shape does not matter, only its count: a row,
  // a column and a 3x2 matrix of six elements all fill the 2x3 target row by row.
  struct Case {
    Value* start;
    const char* text;
    const char* shape;
    std::vector<double> values;
  } cases[] = {
      {vt::realMat(2, 2, {1, 2, 3, 4}), "x[3, 4] = 9", "3x4", {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 9}},
      {newRealScalarMat(5), "x[1, 3] = 7", "1x3", {5, 0, 7}},
      {vt::realMat(2, 3, {0, 0, 0, 0, 0, 0}), "x[1:2, 1:3] = [1, 2, 3, 4, 5, 6]", "2x3", {1, 2, 3, 4, 5, 6}},
      {vt::realMat(2, 3, {0, 0, 0, 0, 0, 0}), "x[1:2, 1:3] = [1; 2; 3; 4; 5; 6]", "2x3", {1, 2, 3, 4, 5, 6}},
      {vt::realMat(2, 3, {0, 0, 0, 0, 0, 0}), "x[1:2, 1:3] = [1, 2; 3, 4; 5, 6]", "2x3", {1, 2, 3, 4, 5, 6}},
      {vt::realMat(2, 2, {0, 0, 0, 0}), "x[[1, 1], 2] = [5; 6]", "2x2", {0, 6, 0, 0}},
      {vt::realMat(3, 1, {0, 0, 0}), "x[3:-1:1, 1] = [1; 2; 3]", "3x1", {3, 2, 1}},
      {vt::realMat(3, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), "x[:, 2] = 0", "3x4",
       {1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1}},
      {vt::realMat(2, 2, {1, 2, 3, 4}), "x[3, :] = 5", "3x2", {1, 2, 3, 4, 5, 5}},
  };
  for (Case& c : cases) {
    set("x", c.start);
    run(c.text);
    EXPECT_EQ(shape(var("x")), c.shape) << c.text;
    EXPECT_EQ(doubles(var("x")), c.values) << c.text;
  }
}

TEST_F(IndexStatements, TwoIndexSizeRuleAndKindErrors) {
  set("x", vt::realMat(2, 2, {1, 2, 3, 4}));
  Value* before = var("x");
  // Column 3 does not exist yet, so the target would have to grow. The count is checked before
  // that, and the value keeps its address and its 2x2 shape.
  EXPECT_EQ(error("x[1, [2, 3]] = [7, 8, 9]"), "sizes don't match");
  EXPECT_EQ(var("x"), before);
  EXPECT_EQ(shape(before), "2x2");
  set("g", vt::bigIntsOf(1, 2, {"1", "2"}));
  // Two big integers for four positions give the kind error here, not the size error of the
  // one-index form. A single one is spread over the block, as the next assignment shows.
  EXPECT_EQ(error("x[1:2, 1:2] = g"), "'[,]=' cannot be evaluated");
  set("g", vt::bigIntsOf(1, 1, {"8"}));
  run("x[1:2, 1:2] = g");
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{8, 8, 8, 8}));
  set("s", newStrMatCopy("ab"));
  EXPECT_EQ(error("x[1, 1] = s"), "'[,]=' cannot be evaluated");
}

TEST_F(IndexStatements, TwoIndexConversionsAndComplexTargets) {
  set("x", vt::intMat(2, 2, {1, 2, 3, 4}));
  run("x[3, 1:2] = [1.5, 2.5]");
  EXPECT_EQ(var("x")->l2type, L2_INT_MATRIX);
  EXPECT_EQ(shape(var("x")), "3x2");
  EXPECT_EQ(ints(var("x")), (std::vector<int32_t>{1, 2, 3, 4, 1, 2}));
  set("b", vt::byteMat(1, 1, {255}));
  run("x[1, 1] = b");
  EXPECT_EQ(ints(var("x"))[0], 255);

  set("c", newCompScalarMat(0, 1));
  set("x", vt::realMat(1, 2, {1, 2}));
  // The 1x2 target becomes complex and grows to 2x3 in one step. Only the new corner has an
  // imaginary part, and all other added elements are zero in both parts.
  run("x[2, 3] = c");
  Value* z = var("x");
  ASSERT_EQ(z->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(shape(z), "2x3");
  EXPECT_EQ(vt::reParts(z), (std::vector<double>{1, 2, 0, 0, 0, 0}));
  EXPECT_EQ(vt::imParts(z), (std::vector<double>{0, 0, 0, 0, 0, 1}));

  // The upper diagonal lies first, one slot per column, and slot 0 belongs to no element because
  // column 1 has nothing above the diagonal. Element (2,1) is outside the band and must arrive in
  // the target as 0.
  Value* band = newBandMat(2, 0, 1);
  band->rdata[1] = 5;  // (1,2)
  band->rdata[2] = 6;  // (1,1)
  band->rdata[3] = 7;  // (2,2)
  set("bandv", band);
  set("x", vt::realMat(2, 4, {0, 0, 0, 0, 0, 0, 0, 0}));
  run("x[1:2, 3:4] = bandv");
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{0, 0, 6, 5, 0, 0, 0, 7}));
}

// ---- statements around the kernels ----

TEST_F(IndexStatements, EmptyIndexStoresNothingAndReturnsTheTarget) {
  set("x", row({1, 2, 3}));
  set("ix_no", theEmptyMat());
  // An empty index is not an error, even though a value is supplied for it. The two-index form
  // below behaves the same when just one of its indices is empty.
  run("x[ix_no] = 5");
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{1, 2, 3}));
  run("x[ix_no, 2] = 5");
  EXPECT_EQ(doubles(var("x")), (std::vector<double>{1, 2, 3}));
}

TEST_F(IndexStatements, DomainFailureRollsTheWholeTargetBack) {
  // The domain stays with the variable, so later indexed writes are judged by the whole resulting
  // value. Storing at position 3 would give 1, 0, 4, which is refused, and the scalar has to come
  // back in place of the enlarged matrix.
  run("dx = 1 in [1, 4]");  // one of the two numbers
  EXPECT_EQ(error("dx[3] = 4"), "assignment justification failed");
  EXPECT_EQ(var("dx")->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(doubles(var("dx")), (std::vector<double>{1}));
  EXPECT_EQ(error("dx[1] = 5"), "assignment justification failed");
  EXPECT_EQ(doubles(var("dx")), (std::vector<double>{1}));
  run("dx[1] = 4");
  EXPECT_EQ(doubles(var("dx")), (std::vector<double>{4}));
  // The result would be 1, 4, and both numbers are allowed, yet it fails: the domain wants one
  // number, not a matrix of allowed ones.
  EXPECT_EQ(error("dx[1, 2] = 4"), "assignment justification failed");
  EXPECT_EQ(doubles(var("dx")), (std::vector<double>{4}));
}

TEST_F(IndexStatements, ReferencesAndAssignmentsKeepNoRecordBehind) {
  set("A", vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}));
  set("k", vt::intMat(1, 2, {2, 1}));
  set("x", row({1, 2, 3}));
  set("s", newStrMatCopy("abc"));
  set("c", newCompScalarMat(1, 1));
  // Sharing between z and x is part of the starting state. The baseline is counted only after the
  // parse state and temporaries are cleared, so that it covers just what the variables and the
  // rest of the program hold.
  run("z = x");
  resetParseState();
  cleanTempMats();
  uint64_t before = recordsInUse();
  for (int round = 0; round < 3; ++round) {
    // eval leaves its result to the caller, so each one is released here. The texts include a
    // temporary as the indexed value and an index expression that assigns the variable to itself.
    for (const char* t : {"A[2, 3]", "A[:, k]", "A[k]", "s[k]", "(A + 1)[k, 2]", "A[(A = A)]"})
      releaseMat(eval(t));
    // Failing commands must give back what they had already built, including cases where one index
    // was accepted before the other failed.
    for (const char* t : {"A[0]", "A[k, 9]", "x[0] = 1", "x[[1, 2]] = [1, 2, 3]", "x[1] = s#1"})
      EXPECT_NE(error(t), "") << t;
    // Copies made for shared targets are dropped again by the last statement.
    for (const char* t : {"x[7] = 1", "x[2, 9] = 4", "x[k] = [5, 6]", "x = z", "x[2] = c",
                          "z[1, 1:3] = z", "x = z"})
      run(t);
  }
  // The last commands have left x sharing z's value again, as at the start. Clearing the same
  // state as before the baseline makes the two counts comparable.
  resetParseState();
  cleanTempMats();
  EXPECT_EQ(recordsInUse(), before);
}

TEST_F(IndexStatements, DiagonalAssignment) {
  set("A", vt::realMat(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The command text is A[\] = 7; the second backslash is only C++ escaping. The form selects the
  // main diagonal and takes either one value or exactly as many as there are rows.
  run("A[\\] = 7");
  EXPECT_EQ(doubles(var("A")), (std::vector<double>{7, 0, 0, 0, 7, 0, 0, 0, 7}));
  run("A[\\] = [1, 2, 3]");
  EXPECT_EQ(doubles(var("A")), (std::vector<double>{1, 0, 0, 0, 2, 0, 0, 0, 3}));
  EXPECT_EQ(error("A[\\] = [1, 2]"), " sizes don't match");
  set("B", vt::realMat(2, 3, {0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(error("B[\\] = 1"), ", 'B' not a square matrix");
  set("c", newCompScalarMat(0, 2));
  set("A", vt::realMat(2, 2, {1, 1, 1, 1}));
  run("A[\\] = c");
  Value* z = var("A");
  ASSERT_EQ(z->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(vt::reParts(z), (std::vector<double>{0, 1, 1, 0}));
  EXPECT_EQ(vt::imParts(z), (std::vector<double>{2, 0, 0, 2}));
  set("ix_im", vt::intMat(2, 2, {0, 0, 0, 0}));
  run("ix_im[\\] = 2.5");
  EXPECT_EQ(ints(var("ix_im")), (std::vector<int32_t>{2, 0, 0, 2}));
  set("y", vt::byteMat(2, 2, {9, 9, 9, 9}));
  set("k", vt::intMat(1, 2, {257, 3}));
  // Byte elements keep only the low eight bits of an integer, so 257 is stored as 1, while 3 fits
  // unchanged. Elements off the diagonal keep their 9.
  run("y[\\] = k");
  EXPECT_EQ(bytes(var("y")), (std::vector<int>{1, 9, 9, 3}));
}

TEST_F(IndexStatements, ListEntryAssignment) {
  set("L", vt::listOf({newRealScalarMat(1), newRealScalarMat(2), newRealScalarMat(3)}));
  EXPECT_EQ(error("L#4 = 0"), "index value 4 out of bound 1-3 -- xxvv");
  run("L#2 = 9");
  EXPECT_EQ(listData(var("L"))[1]->rdata[0], 9);
  // The pointer is kept so that the entries can be compared by address: one value assigned to two
  // list entries is shared by both, not copied.
  Value* v = newRealScalarMat(5);
  set("v", v);
  run("L#[1:2] = v");
  EXPECT_EQ(listData(var("L"))[0], v);
  EXPECT_EQ(listData(var("L"))[1], v);

  // The list is filled by hand, so every entry is linked to give the list its own hold on the
  // value, and len is advanced with each store.
  Value* vl = newVListMat(3);
  for (double x : {1.0, 2.0, 3.0}) listData(vl)[vl->len++] = linkMat(newRealScalarMat(x));
  set("V", vl);
  // Unlike the list above, which refuses position 4 of 3, this kind grows on assignment. The
  // skipped entry 4 is filled with the shared empty value.
  run("V#5 = 8");
  ASSERT_EQ(var("V")->len, 5u);
  EXPECT_EQ(listData(var("V"))[3], theEmptyMat());
  EXPECT_EQ(listData(var("V"))[4]->rdata[0], 8);
  set("pair", vt::listOf({newRealScalarMat(6), newRealScalarMat(7)}));
  // A list assigned to several entries is spread over them one by one, and the counts must then
  // agree. Assigned to a single entry, as in V#1 below, the list goes in whole as one nested
  // entry.
  run("V#[1:2] = pair");
  EXPECT_EQ(listData(var("V"))[0]->rdata[0], 6);
  EXPECT_EQ(listData(var("V"))[1]->rdata[0], 7);
  EXPECT_EQ(error("V#[1:3] = pair"), "assigning 2 items to 3 array entries");
  run("V#1 = pair");
  EXPECT_EQ(listData(var("V"))[0], var("pair"));
  set("x", row({1, 2}));
  EXPECT_EQ(error("x#1 = 0"), "data is a real matrix but used as a list");
}

}  // namespace
