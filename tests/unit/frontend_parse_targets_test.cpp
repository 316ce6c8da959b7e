// Indices with "$", holes and diagonals; list and hash entries; assignment and increment
// targets; running loop counters as targets and as stored values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/opcodes.h"
#include "frontend/globals.h"
#include "frontend/index.h"
#include "frontend/symbols.h"
#include "frontend/tree.h"
#include "support/tree_text.h"

namespace {

class ParseTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"x", "y", "s", "t", "h", "L", "p", "a", "b", "cf"})
      ASSERT_EQ(parseCommand(std::string(n) + " = 0").error, "") << n;
  }
  void TearDown() override { resetParseState(); }
};

TEST_F(ParseTargetsTest, IndicesAndTheEndOfADimension) {
  expectTrees({
      {"x[1]", "41(x, #1)"},
      {"x[$]", "41(x, 128(x))"},
      {"x[$ - 1]", "41(x, 63(128(x), #1))"},
      {"x[$, 1]", "42(x, 75:1(129(x), #1))"},
      {"x[1, $]", "42(x, 75:1(#1, 130(x)))"},
      {"x[y[$]]", "41(x, 41(y, 128(y)))"},
      {"x[y[$], $]", "42(x, 75:1(41(y, 128(y)), 130(x)))"},
      {"x[1; $]", "108(x, 75:2(#1, 130(x)))"},
      {"x[1, 2, 3]", "43(x, 75:3(#1, #2, #3))"},
      {"x[1, 2, 3, 4]", "44(x, 75:3(#1, #2, #3, #4))"},
      {"x[.]", "109(x, 75(207))"},
      {"x[., 2]", "111(x, 75:1(#:, #2))"},
      {"x[2, .]", "112(x, 75:1(#2, #:))"},
      {"x[., .]", "110(x, 75:1(#:, #:))"},
      {"x[\\]", "120(x, 75(206))"},
      {"x[\\, 1]", "121(x, 75:1(206, #1))"},
      {"x[\\, $]", "121(x, 75:1(206, 132(x)))"},
      {"x[:]", "41(x, #:)"},
      {"$", "error: Error t.vm 0: unexpected token '$'"},
      {"x[]", "error: Error t.vm 0: empty index expression"},
      {"x[1; 2; 3]", "error: Error t.vm 0: indexing expression has too many items"},
      {"x[1, , 2]", "error: Error t.vm 0: token expected before ','"},
      {"x[1, ]", "error: Error t.vm 0: token expected after ','"},
  });
  // The "$" of an inner index is the inner limit node itself, shared with no copy.
  ParseResult r = parseCommand("x[$]");
  const PcNode* ref = commandExpr(r.head);
  EXPECT_EQ(ref->operands[1]->operands[0], ref->operands[0]);
}

TEST_F(ParseTargetsTest, IndexListsNestOnlySoDeep) {
  std::string deep = "x";
  for (int i = 0; i <= REFSTACK_DEPTH; ++i) deep += "[x";
  deep += std::string(REFSTACK_DEPTH + 1, ']');
  EXPECT_EQ(parsedTree(deep), "error: Error t.vm 0: index expressions nested more than 128 deep");
  // The stack is emptied with the next command.
  EXPECT_EQ(parsedTree("x[$]"), "41(x, 128(x))");
}

TEST_F(ParseTargetsTest, ListAndHashEntries) {
  expectTrees({
      {"L#2", "45(L, #2)"},
      {"L#$", "45(L, 131(L))"},
      {"L#[1 + a]", "45(L, 62(#1, a))"},
      {"L#[1, 2]", "error: Error t.vm 0: too many items in list indexing expression"},
      {"h@\"k\"", "49(h, #\"k\")"},
      {"h@default", "50(h)"},
      {"h@[1, 2]", "error: Error t.vm 0: comma unexpected"},
  });
}

TEST_F(ParseTargetsTest, AssignmentTargets) {
  int g = findGv(findSymbolIndex("gtarget"));
  if (g == NO_INDEX) g = addGv(findSymbolIndex("gtarget"), theEmptyMat());
  std::string gi = std::to_string(g);
  expectTrees({
      {"x[1] = 2", "5(41(x, #1), #2)"},
      {"x[1, 2] = 3", "6(42(x, 75:1(#1, #2)), #3)"},
      {"x[1; 2] = 3", "7(108(x, 75:2(#1, #2)), #3)"},
      {"x[1, 2, 3] = 4", "8(43(x, 75:3(#1, #2, #3)), #4)"},
      {"x[1, 2, 3, 4] = 5", "9(44(x, 75:3(#1, #2, #3, #4)), #5)"},
      {"x[\\] = 1", "18(120(x, 75(206)), #1)"},
      {"x[\\, 1] = 1", "19(121(x, 75:1(206, #1)), #1)"},
      {"newx[1] = 2", "5(41(newx, #1), #2)"},
      {"s.f = 1", "20:f(46:f(s), #1)"},
      {"s.f.g = 1", "20:g(46:g(46:f(s)), #1)"},
      {"s.f[2] = 1", "5(41(46:f(s), #2), #1)"},
      {"parent.f = 1", "22:f(46:f(135), #1)"},
      {"s :: t . f = 1", "21:f(46:f(190(s, t)), #1)"},
      {"L#2 = 1", "17(45(L, #2), #1)"},
      {"h@\"k\" = 1", "23(49(h, #\"k\"), #1)"},
      {"h@default = 0", "24(50(h), #0)"},
      {"p>> = 3", "13(14(p), #3)"},
      {"global.gtarget = 1", "124:" + gi + "(g.gtarget, #1)"},
      {"(x) = 1", "0:x(#1)"},
      {"((x)) = 1", "0:x(#1)"},
      {"x[1] += 2", "5(41(x, #1), 62(41(x, #1), #2))"},
      {"s.f *= 2", "20(46:f(s), 64(46:f(s), #2))"},
      {"x =>> y", "0:x(28:y)"},
      {"s.f =>> y", "20:f(46:f(s), 28:y)"},
      {"x =>> 1", "error: Error t.vm 1: attempt to take address of non-variable '1.000000'"},
      {"nosuch.f = 1", "error: Error t.vm 0: variable not defined"},
      {"s.\"k\" = 2", "error: Error t.vm 0: invalid field name 'k'"},
      {"1 = 2", "error: Error t.vm 0: invalid lvalue8 '1.000000'"},
      {"x + 1 = 2", "error: Error t.vm 0: invalid lvalue11 'x + 1.000000'"},
      {"x' = 2", "error: Error t.vm 0: invalid lvalue10 'x ''"},
      {"() = 2", "error: Error t.vm 0: invalid lvalue '()'"},
      {"(x + 1)[2] = 3", "error: Error t.vm 0: invalid lvalue15 'x + 1.000000'"},
  });
}

TEST_F(ParseTargetsTest, SeveralTargetsAtOnce) {
  // The value of the target list names the variable whose fields are assigned.
  std::string slotS = std::to_string(parseCommand("s = 0").head->operands[0]->operands[0]->value);
  expectTrees({
      {"(a, b) = (1, 2)", "25(199(a, b), 90:2(#1, #2))"},
      {"[a, b] = cf", "25(199(a, b), cf)"},
      {"(a, b) = (1, 2, ~)", "25(199(a, b), 91:3(#1, #2, 207))"},
      {"(a, b) = (1, ~)", "error: Error t.vm 0: lhs and rhs in assignment have unequal number of items"},
      {"(s.x, s.y) = (1, 2)", "25:" + slotS + "(199:" + slotS + "(46:x(s), 46:y(s)), 90:2(#1, #2))"},
      {"(s.x, a) = cf", "25:" + slotS + "(199:" + slotS + "(46:x(s), a), cf)"},
      {"(parent.x, parent.y) = cf", "25:2147483646(199:2147483646(46:x(135), 46:y(135)), cf)"},
      {"(a, b) = (1, 2, 3)", "error: Error t.vm 0: lhs and rhs in assignment have unequal number of items"},
      {"(s.x, t.y) = cf", "error: Error t.vm 0: lvalue item inside bracket not a variable"},
      {"(a, s.x) = cf", "error: Error t.vm 0: lvalue item inside bracket not a variable"},
      {"(x[1], a) = cf", "error: Error t.vm 0: lvalue item inside bracket not a variable"},
  });
}

TEST_F(ParseTargetsTest, Increments) {
  expectTrees({
      {"++x", "10:x"},
      {"--x", "11:x"},
      {"x++", "51:x"},
      {"x--", "52:x"},
      {"(x)++", "51:x"},
      {"++x[1]", "5(41(x, #1), 62(41(x, #1), #1))"},
      {"x[1]--", "34(5(41(x, #1), 63(41(x, #1), #1)))"},
      {"s.f++", "34(20:f(46:f(s), 62(46:f(s), #1)))"},
      {"++nosuchinc", "error: Error t.vm 1: variable 'nosuchinc' cannot be defined"},
      {"++1", "error: Error t.vm 1: lvalue '1.000000' is not identifier"},
      {"++s.\"k\"", "error: parse Error t.vm 0: identifier expected"},
      {"++(x + 1)", "error: Error t.vm 0: invalid lvalue3 'x + 1.000000'"},
  });
}

// Statements of a loop body: the body's first statement, its expression.
const PcNode* bodyExpr(const ParseResult& r) {
  const PcNode* test = r.head->next;
  return commandExpr(test->operands[1]);
}

TEST_F(ParseTargetsTest, RunningLoopCountersAreNeverAssigned) {
  const char* refused[] = {
      "lc = 2",        "lc += 1",      "lc .*= 2",     "lc[2] = 1",      "lc.f = 1",
      "lc#1 = 2",      "lc@1 = 2",     "lc>> = 2",     "(lc, b) = cf",   "(lc) = 1",
      "lc =>> y",      "lc[1]++",      "lc = 1 in [1]", "lc.f.g = 2",    "lc :: t . f = 1",
  };
  for (const char* body : refused) {
    std::string text = std::string("for lc = 1:3, ") + body + ", end";
    EXPECT_EQ(parsedTree(text), "error: Error t.vm 0: attempt to change protected variable 'lc'") << body;
  }
  EXPECT_EQ(parsedTree("for lc = 1:3, ++lc, end"), "error: Error t.vm 0: variable 'lc' cannot be defined");
  EXPECT_EQ(parsedTree("for lc = 1:3, lc--, end"), "error: Error t.vm 0: variable 'lc' cannot be defined");
  EXPECT_EQ(parsedTree("for lc = 1:3, for lc = 1:2, end, end"), "error: Error t.vm 0: loop counter reused");
  // After the loop the counter is an ordinary variable again.
  EXPECT_EQ(parsedTree("lc = 2"), "0:lc(#2)");
}

TEST_F(ParseTargetsTest, StoredReadsOfALoopCounterAreCopies) {
  struct BodyCase {
    const char* body;
    const char* tree;
  };
  const BodyCase cases[] = {
      {"y = lk", "0:y(137:lk)"},
      {"y = (lk)", "0:y(137:lk)"},
      {"y = +lk", "0:y(137:lk)"},
      {"x[1] = lk", "5(41(x, #1), 137:lk)"},
      {"s.f = lk", "20:f(46:f(s), 137:lk)"},
      {"(a, b) = (lk, lk)", "25(199(a, b), 90:2(137:lk, 137:lk))"},
      {"y = (lk, 2)", "0:y(90:2(137:lk, #2))"},
      {"y = (lk; 2)", "0:y(90:1(137:lk, #2))"},
      {"y = {f = lk}", "0:y(92(195:f(137:lk)))"},
      {"y = {lk => lk}", "0:y(93(194(137:lk, 137:lk)))"},
      {"y = {lk}", "0:y(94(137:lk))"},
      {"cf(lk)", "30:cf(137:lk)"},
      {"cf{a = lk}", "103(cf, 92(195:" "a" "(137:lk)))"},
      {"yd = 1 in lk", "0:yd(117(#1, lk))"},
      {"y = lk + 1", "0:y(62(lk, #1))"},
      {"y = lk[1]", "0:y(41(lk, #1))"},
  };
  for (const BodyCase& c : cases) {
    ParseResult r = parseCommand(std::string("for lk = 1:3, ") + c.body + ", end");
    ASSERT_EQ(r.error, "") << c.body;
    std::string tree = treeText(bodyExpr(r));
    std::string want = c.tree;
    // Named-argument items carry the name's symbol, structure items its field index.
    size_t at = want.find("195:a(");
    if (at != std::string::npos) want.replace(at, 6, "195:" + std::to_string(findSymbolIndex("a")) + "(");
    at = want.find("195:f(");
    if (at != std::string::npos) want.replace(at, 6, "195:" + std::to_string(findFieldIndex(findSymbolIndex("f"))) + "(");
    EXPECT_EQ(tree, want) << c.body;
  }
}

TEST_F(ParseTargetsTest, CountersOfIncompatibleDomainsAreRefused) {
  ASSERT_EQ(parseCommand("lcd = 1 in [1]").error, "");
  EXPECT_EQ(parsedTree("for lcd = 1:2, end"), "error: Error t.vm 0: cannot use 'lcd' as loop counter");
}

}  // namespace
