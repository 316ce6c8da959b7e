// Indices with "$", holes and diagonals; list and hash entries; assignment and increment
// targets; running loop counters as targets and as stored values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/opcodes.h"
#include "frontend/globals.h"
#include "frontend/index.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/tree_text.h"
#include "values/vector.h"

namespace {

// Checks how single commands parse when they index, assign to or increment something, by comparing
// the printed parse tree or the error message with an expected string. Tests hand tables of source
// and result pairs to expectTrees, compare one text through parsedTree, or call parseCommand and
// walk the nodes where the printed text is not enough. Parser state carries over from one command
// to the next within a test: SetUp relies on this to define the variables the rows use, and
// TearDown clears it so that tests don't affect each other.
class ParseTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Names missing from this list, such as newx, nosuch and nosuchinc, are undefined on purpose
    // in later rows; adding them here would change what those rows test.
    for (const char* n : {"x", "y", "s", "t", "h", "L", "p", "a", "b", "cf"})
      ASSERT_EQ(parseCommand(std::string(n) + " = 0").error, "") << n;
  }
  void TearDown() override { resetParseState(); }
};

// The node chosen for "$" depends on its position: MAX_INDEX when it is the only index,
// MAX_INDEX_ROW or MAX_INDEX_COL as first or second of two, MAX_INDEX_DIAG after a backslash. It
// belongs to the innermost open bracket, so in x[y[$], $] the first "$" measures y and the second
// x.
TEST_F(ParseTargetsTest, IndicesAndTheEndOfADimension) {
  expectTrees({
      {"x[1]", "REF(x, #1)"},
      {"x[$]", "REF(x, MAX_INDEX(x))"},
      {"x[$ - 1]", "REF(x, SUB(MAX_INDEX(x), #1))"},
      {"x[$, 1]", "REF2(x, SEQ:1(MAX_INDEX_ROW(x), #1))"},
      {"x[1, $]", "REF2(x, SEQ:1(#1, MAX_INDEX_COL(x)))"},
      {"x[y[$]]", "REF(x, REF(y, MAX_INDEX(y)))"},
      {"x[y[$], $]", "REF2(x, SEQ:1(REF(y, MAX_INDEX(y)), MAX_INDEX_COL(x)))"},
      {"x[1; $]", "REFM(x, SEQ:2(#1, MAX_INDEX_COL(x)))"},
      {"x[1, 2, 3]", "REF3(x, SEQ:3(#1, #2, #3))"},
      {"x[1, 2, 3, 4]", "REFMD(x, SEQ:3(#1, #2, #3, #4))"},
      {"x[.]", "MAT_ENTRY1(x, SEQ(OPERAND))"},
      {"x[., 2]", "MAT_ENTRY_ROWS(x, SEQ:1(#:, #2))"},
      {"x[2, .]", "MAT_ENTRY_COLS(x, SEQ:1(#2, #:))"},
      {"x[., .]", "MAT_ENTRY2(x, SEQ:1(#:, #:))"},
      {"x[\\]", "DIAG(x, SEQ(NO_OPR))"},
      {"x[\\, 1]", "DIAGM(x, SEQ:1(NO_OPR, #1))"},
      {"x[\\, $]", "DIAGM(x, SEQ:1(NO_OPR, MAX_INDEX_DIAG(x)))"},
      {"x[:]", "REF(x, #:)"},
      {"$", "error: Error t.vm 1: unexpected token '$'"},
      {"x[]", "error: Error t.vm 1: empty index expression"},
      {"x[1; 2; 3]", "error: Error t.vm 1: indexing expression has too many items"},
      {"x[1, , 2]", "error: Error t.vm 1: token expected before ','"},
      {"x[1, ]", "error: Error t.vm 1: token expected after ','"},
  });
  // The "$" of an inner index is the inner limit node itself, shared with no copy.
  ParseResult r = parseCommand("x[$]");
  const PcNode* ref = commandExpr(r.head);
  // Compares pointers, because the printed tree reads REF(x, MAX_INDEX(x)) whether the node for x
  // is shared or duplicated.
  EXPECT_EQ(ref->operands[1]->operands[0], ref->operands[0]);
}

TEST_F(ParseTargetsTest, IndexListsNestOnlySoDeep) {
  std::string deep = "x";
  // The bound is inclusive, so this opens one bracket more than REFSTACK_DEPTH; with the 128 of
  // the message that makes 129.
  for (int i = 0; i <= REFSTACK_DEPTH; ++i) deep += "[x";
  // Closes as many brackets as were opened, which leaves the depth as the only thing wrong with
  // the text.
  deep += std::string(REFSTACK_DEPTH + 1, ']');
  EXPECT_EQ(parsedTree(deep), "error: Error t.vm 1: index expressions nested more than 128 deep");
  // The stack is emptied with the next command.
  EXPECT_EQ(parsedTree("x[$]"), "REF(x, MAX_INDEX(x))");
}

// After "#" or "@" a bracket holds a single expression: L#[1 + a] is one item, while a comma is
// refused, with a different message for lists and for hashes.
TEST_F(ParseTargetsTest, ListAndHashEntries) {
  expectTrees({
      {"L#2", "LIST_ENTRY(L, #2)"},
      {"L#$", "LIST_ENTRY(L, MAX_LIST_INDEX(L))"},
      {"L#[1 + a]", "LIST_ENTRY(L, ADD(#1, a))"},
      {"L#[1, 2]", "error: Error t.vm 1: too many items in list indexing expression"},
      {"h@\"k\"", "HASH_ENTRY(h, #\"k\")"},
      {"h@default", "DFLT_HASH_ENTRY(h)"},
      {"h@[1, 2]", "error: Error t.vm 1: comma unexpected"},
  });
}

TEST_F(ParseTargetsTest, AssignmentTargets) {
  // Looks the global up first and adds it only when it is absent, so an entry that already exists
  // is reused.
  int g = findGv(findSymbolIndex("gtarget"));
  if (g == NO_INDEX) g = addGv(findSymbolIndex("gtarget"), theEmptyMat());
  // The index is known only at run time and is printed in the tree, so the expected text is built
  // from it: index 3 would give GVAR_ASGN:3(g.gtarget, #1).
  std::string gi = std::to_string(g);
  // A plain variable is folded into the ASGN node, with or without parentheses, while other
  // targets stay as the first operand of their own assignment node. Compound forms repeat the
  // target as a read: x[1] += 2 becomes an assignment to x[1] of ADD(x[1], 2).
  expectTrees({
      {"x[1] = 2", "REF_ASGN(REF(x, #1), #2)"},
      {"x[1, 2] = 3", "REF2_ASGN(REF2(x, SEQ:1(#1, #2)), #3)"},
      {"x[1; 2] = 3", "REFM_ASGN(REFM(x, SEQ:2(#1, #2)), #3)"},
      {"x[1, 2, 3] = 4", "REF3_ASGN(REF3(x, SEQ:3(#1, #2, #3)), #4)"},
      {"x[1, 2, 3, 4] = 5", "REFMD_ASGN(REFMD(x, SEQ:3(#1, #2, #3, #4)), #5)"},
      {"x[\\] = 1", "DIAG_ASGN(DIAG(x, SEQ(NO_OPR)), #1)"},
      {"x[\\, 1] = 1", "DIAGM_ASGN(DIAGM(x, SEQ:1(NO_OPR, #1)), #1)"},
      {"newx[1] = 2", "REF_ASGN(REF(newx, #1), #2)"},
      {"s.f = 1", "FIELD_ASGN:f(FIELD:f(s), #1)"},
      {"s.f.g = 1", "FIELD_ASGN:g(FIELD:g(FIELD:f(s)), #1)"},
      {"s.f[2] = 1", "REF_ASGN(REF(FIELD:f(s), #2), #1)"},
      {"parent.f = 1", "PAR_FIELD_ASGN:f(FIELD:f(PARENT), #1)"},
      {"s :: t . f = 1", "FORCED_FIELD_ASGN:f(FIELD:f(DCOLON(s, t)), #1)"},
      {"L#2 = 1", "LIST_ASGN(LIST_ENTRY(L, #2), #1)"},
      {"h@\"k\" = 1", "HASH_ASGN(HASH_ENTRY(h, #\"k\"), #1)"},
      {"h@default = 0", "DFLT_HASH_ASGN(DFLT_HASH_ENTRY(h), #0)"},
      {"p>> = 3", "PTR_ASGN(DEREF(p), #3)"},
      {"global.gtarget = 1", "GVAR_ASGN:" + gi + "(g.gtarget, #1)"},
      {"(x) = 1", "ASGN:x(#1)"},
      {"((x)) = 1", "ASGN:x(#1)"},
      {"x[1] += 2", "REF_ASGN(REF(x, #1), ADD(REF(x, #1), #2))"},
      {"s.f *= 2", "FIELD_ASGN(FIELD:f(s), MUL(FIELD:f(s), #2))"},
      {"x =>> y", "ASGN:x(TAKE_ADDR:y)"},
      {"s.f =>> y", "FIELD_ASGN:f(FIELD:f(s), TAKE_ADDR:y)"},
      {"x =>> 1", "error: Error t.vm 1: attempt to take address of non-variable '1.000000'"},
      {"nosuch.f = 1", "error: Error t.vm 1: variable not defined"},
      {"s.\"k\" = 2", "error: Error t.vm 1: invalid field name 'k'"},
      {"1 = 2", "error: Error t.vm 1: invalid lvalue8 '1.000000'"},
      {"x + 1 = 2", "error: Error t.vm 1: invalid lvalue11 'x + 1.000000'"},
      {"x' = 2", "error: Error t.vm 1: invalid lvalue10 'x ''"},
      {"() = 2", "error: Error t.vm 1: invalid lvalue '()'"},
      {"(x + 1)[2] = 3", "error: Error t.vm 1: invalid lvalue15 'x + 1.000000'"},
  });
}

TEST_F(ParseTargetsTest, SeveralTargetsAtOnce) {
  // The value of the target list names the variable whose fields are assigned.
  std::string slotS = std::to_string(parseCommand("s = 0").head->operands[0]->operands[0]->value);
  // Item counts are compared when the right side is a written list; a trailing "~" is not counted,
  // so (1, 2, ~) fits two targets and (1, ~) does not. A bare cf has no count to compare. The
  // first target decides whether a field may appear: (s.x, a) is accepted, (a, s.x) is not.
  expectTrees({
      {"(a, b) = (1, 2)", "MULTI_ASGN(LVALUE_LIST(a, b), LIST:2(#1, #2))"},
      {"[a, b] = cf", "MULTI_ASGN(LVALUE_LIST(a, b), cf)"},
      {"(a, b) = (1, 2, ~)", "MULTI_ASGN(LVALUE_LIST(a, b), VLIST:3(#1, #2, OPERAND))"},
      {"(a, b) = (1, ~)", "error: Error t.vm 1: lhs and rhs in assignment have unequal number of items"},
      {"(s.x, s.y) = (1, 2)", "MULTI_ASGN:" + slotS + "(LVALUE_LIST:" + slotS + "(FIELD:x(s), FIELD:y(s)), LIST:2(#1, #2))"},
      {"(s.x, a) = cf", "MULTI_ASGN:" + slotS + "(LVALUE_LIST:" + slotS + "(FIELD:x(s), a), cf)"},
      {"(parent.x, parent.y) = cf", "MULTI_ASGN:2147483646(LVALUE_LIST:2147483646(FIELD:x(PARENT), FIELD:y(PARENT)), cf)"},
      {"(a, b) = (1, 2, 3)", "error: Error t.vm 1: lhs and rhs in assignment have unequal number of items"},
      {"(s.x, t.y) = cf", "error: Error t.vm 1: lvalue item inside bracket not a variable"},
      {"(a, s.x) = cf", "error: Error t.vm 1: lvalue item inside bracket not a variable"},
      {"(x[1], a) = cf", "error: Error t.vm 1: lvalue item inside bracket not a variable"},
  });
}

// A plain variable has its own increment nodes. Other targets are rewritten as an assignment of
// the target plus or minus 1, and the postfix forms wrap that in POST_INCDEC.
TEST_F(ParseTargetsTest, Increments) {
  expectTrees({
      {"++x", "PRE_INC:x"},
      {"--x", "PRE_DEC:x"},
      {"x++", "POST_INC:x"},
      {"x--", "POST_DEC:x"},
      {"(x)++", "POST_INC:x"},
      {"++x[1]", "REF_ASGN(REF(x, #1), ADD(REF(x, #1), #1))"},
      {"x[1]--", "POST_INCDEC(REF_ASGN(REF(x, #1), SUB(REF(x, #1), #1)))"},
      {"s.f++", "POST_INCDEC(FIELD_ASGN:f(FIELD:f(s), ADD(FIELD:f(s), #1)))"},
      {"++nosuchinc", "error: Error t.vm 1: variable 'nosuchinc' cannot be defined"},
      {"++1", "error: Error t.vm 1: lvalue '1.000000' is not identifier"},
      {"++s.\"k\"", "error: parse Error t.vm 1: identifier expected"},
      {"++(x + 1)", "error: Error t.vm 1: invalid lvalue3 'x + 1.000000'"},
  });
}

// Statements of a loop body: the body's first statement, its expression.
const PcNode* bodyExpr(const ParseResult& r) {
  // The command after the head carries the loop body as its second operand. The parse must have
  // succeeded, since neither pointer is checked.
  const PcNode* test = r.head->next;
  return commandExpr(test->operands[1]);
}

TEST_F(ParseTargetsTest, RunningLoopCountersAreNeverAssigned) {
  const char* refused[] = {
      "lc = 2",        "lc += 1",      "lc .*= 2",     "lc[2] = 1",      "lc.f = 1",
      "lc#1 = 2",      "lc@1 = 2",     "lc>> = 2",     "(lc, b) = cf",   "(lc) = 1",
      "lc =>> y",      "lc[1]++",      "lc = 1 in [1]", "lc.f.g = 2",    "lc :: t . f = 1",
  };
  // The body sits inside the loop text, between the header and "end", so lc is a running counter
  // when the body is parsed.
  for (const char* body : refused) {
    std::string text = std::string("for lc = 1:3, ") + body + ", end";
    EXPECT_EQ(parsedTree(text), "error: Error t.vm 1: attempt to change protected variable 'lc'") << body;
  }
  // Increments of the bare counter give a different message from the table above, whereas lc[1]++
  // is refused with the common one.
  EXPECT_EQ(parsedTree("for lc = 1:3, ++lc, end"), "error: Error t.vm 1: variable 'lc' cannot be defined");
  EXPECT_EQ(parsedTree("for lc = 1:3, lc--, end"), "error: Error t.vm 1: variable 'lc' cannot be defined");
  EXPECT_EQ(parsedTree("for lc = 1:3, for lc = 1:2, end, end"), "error: Error t.vm 1: loop counter reused");
  // After the loop the counter is an ordinary variable again.
  EXPECT_EQ(parsedTree("lc = 2"), "ASGN:lc(#2)");
}

// A counter gets COPY_VAR where its value itself is stored or passed on: assigned, placed in a
// list, set, hash or structure, or given as an argument. Where it is only an operand, as in lk +
// 1, lk[1] or 1 in lk, it stays a plain read.
TEST_F(ParseTargetsTest, StoredReadsOfALoopCounterAreCopies) {
  struct BodyCase {
    const char* body;
    const char* tree;
  };
  const BodyCase cases[] = {
      {"y = lk", "ASGN:y(COPY_VAR:lk)"},
      {"y = (lk)", "ASGN:y(COPY_VAR:lk)"},
      {"y = +lk", "ASGN:y(COPY_VAR:lk)"},
      {"x[1] = lk", "REF_ASGN(REF(x, #1), COPY_VAR:lk)"},
      {"s.f = lk", "FIELD_ASGN:f(FIELD:f(s), COPY_VAR:lk)"},
      {"(a, b) = (lk, lk)", "MULTI_ASGN(LVALUE_LIST(a, b), LIST:2(COPY_VAR:lk, COPY_VAR:lk))"},
      {"y = (lk, 2)", "ASGN:y(LIST:2(COPY_VAR:lk, #2))"},
      {"y = (lk; 2)", "ASGN:y(LIST:1(COPY_VAR:lk, #2))"},
      {"y = {f = lk}", "ASGN:y(STRUCT(NAMED_ITEM:f(COPY_VAR:lk)))"},
      {"y = {lk => lk}", "ASGN:y(HASH(KEY_VALUE(COPY_VAR:lk, COPY_VAR:lk)))"},
      {"y = {lk}", "ASGN:y(SET(COPY_VAR:lk))"},
      {"cf(lk)", "VAR_CALL_1:cf(COPY_VAR:lk)"},
      {"cf{a = lk}", "NP_CALL(cf, STRUCT(NAMED_ITEM:a(COPY_VAR:lk)))"},
      {"yd = 1 in lk", "ASGN:yd(IN(#1, lk))"},
      {"y = lk + 1", "ASGN:y(ADD(lk, #1))"},
      {"y = lk[1]", "ASGN:y(REF(lk, #1))"},
  };
  for (const BodyCase& c : cases) {
    ParseResult r = parseCommand(std::string("for lk = 1:3, ") + c.body + ", end");
    // Stops here on a failed parse, before bodyExpr follows the pointers of the result.
    ASSERT_EQ(r.error, "") << c.body;
    std::string tree = treeText(bodyExpr(r));
    std::string want = c.tree;
    // Named-argument items carry the name's symbol, structure items its field index.
    const std::string namedA = "NAMED_ITEM:a(", namedF = "NAMED_ITEM:f(";
    // Only the first match is replaced, so a row can hold at most one item of each name. Rows
    // without one are compared as written.
    size_t at = want.find(namedA);
    if (at != std::string::npos)
      want.replace(at, namedA.size(), "NAMED_ITEM:" + std::to_string(findSymbolIndex("a")) + "(");
    // Needs two lookups, name to symbol and symbol to field index, so a structure row must use f
    // and a named-argument row a.
    at = want.find(namedF);
    if (at != std::string::npos)
      want.replace(at, namedF.size(), "NAMED_ITEM:" + std::to_string(findFieldIndex(findSymbolIndex("f"))) + "(");
    EXPECT_EQ(tree, want) << c.body;
  }
}

TEST_F(ParseTargetsTest, CountersOfIncompatibleDomainsAreRefused) {
  // Must parse cleanly, because the refusal below depends on what this command leaves recorded for
  // lcd.
  ASSERT_EQ(parseCommand("lcd = 1 in [1]").error, "");
  EXPECT_EQ(parsedTree("for lcd = 1:2, end"), "error: Error t.vm 1: cannot use 'lcd' as loop counter");
}

}  // namespace
