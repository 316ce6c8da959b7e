// Statement code: blocks and their jumps, loops, switch, try, the display and ans wrappers,
// generated statements of definitions, parser messages, and recycling of the node pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/exits.h"
#include "core/opcodes.h"
#include "frontend/parser_state.h"
#include "frontend/scopes.h"
#include "frontend/statements.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"

namespace {

// Parses statements and walks the resulting graph of nodes, since jumps are plain links: next
// leads to what follows, and a loop is a link back to its own test. The tree printer is used for
// single expressions, while links are checked by address. The later tests look at the builder
// itself: growth of operand arrays, wording and line numbers of messages, and the free lists that
// nodes and operand pods return to between commands. Those pool tests compare counts taken after a
// reset, when the commands' records have been handed back.
class ParseStatementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"a", "b", "c", "s"}) ASSERT_EQ(parseCommand(std::string(n) + " = 0").error, "") << n;
  }
  void TearDown() override { resetParseState(); }

  // Nodes are recycled as further commands are parsed, so a tree has to be read before the next
  // call.
  const PcNode* build(const std::string& text) {
    result_ = parseCommand(text);
    EXPECT_EQ(result_.error, "") << text;
    return result_.head;
  }
  std::string error(const std::string& text) { return parseCommand(text).error; }

  ParseResult result_;
};

// The single expression of a command-list node.
std::string stmt(const PcNode* list) { return treeText(commandExpr(list)); }

// The records on the front end's free lists, counted as the recycling tests see them.
uint32_t freeNodeCount() {
  // Free nodes are chained through plink, not through next, which links statements.
  uint32_t n = 0;
  for (PcNode* p = persistent().freepclibhead; p; p = p->plink) ++n;
  return n;
}
uint32_t podCount(const MemPod* list) {
  uint32_t n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

TEST_F(ParseStatementsTest, ExpressionStatementsAndTheirWrappers) {
  struct Case {
    const char* text;
    uint32_t wrapper;  // 0: bare
  };
  // A semicolon takes the display away. Assignments and plain variables are not copied to ans, but
  // other values are. That is why ++a is merely displayed while a++ also goes to ans.
  const Case cases[] = {
      {"3", OP_SET_DISP_ANS}, {"3;", OP_SET_ANS}, {"a + 1", OP_SET_DISP_ANS},
      {"a = 3", OP_DISP_ANS}, {"a = 3;", 0},      {"a", OP_DISP_ANS},
      {"a;", 0},              {"++a", OP_DISP_ANS}, {"a++", OP_SET_DISP_ANS},
      {"cd \"x\"", OP_SET_DISP_ANS}, {"parent", 0},  {"this;", 0},
  };
  for (const Case& c : cases) {
    const PcNode* head = build(c.text);
    ASSERT_EQ(head->opcode, OP_CMDLIST_1) << c.text;
    EXPECT_EQ(head->next, nullptr);
    const PcNode* e = head->operands[0];
    if (c.wrapper == 0) {
      // The wrapper opcodes form one run from OP_SET_ANS to OP_DISCARD, so a bare expression is
      // one whose opcode lies outside it. A new wrapper must be placed within the run for this
      // check to hold.
      EXPECT_TRUE(e->opcode < OP_SET_ANS || e->opcode > OP_DISCARD) << c.text;
    } else {
      EXPECT_EQ(e->opcode, c.wrapper) << c.text;
      EXPECT_EQ(e->value, 0u) << c.text;  // the slot of ans
    }
  }
  // Inside a definition nothing is kept in ans.
  for (const Case& c : {Case{"3", OP_DISP_DISCARD}, Case{"3;", OP_DISCARD}, Case{"z = 3", OP_DISP_ANS}}) {
    // Drops the frame pushed for the previous case, so each case is parsed exactly one frame deep.
    resetParseState();
    pushProgramFrame(20, nullptr, 'F');
    ParseResult r = parseCommand(c.text, "t.vm", false);
    ASSERT_EQ(r.error, "") << c.text;
    EXPECT_EQ(r.head->operands[0]->opcode, c.wrapper) << c.text;
  }
}

TEST_F(ParseStatementsTest, IfForms) {
  const PcNode* n = build("if a, b = 1, end");
  // Operand 0 is the condition and operand 1 the first node of the branch. The way past the branch
  // is next, and a null next means the command ends there.
  EXPECT_EQ(n->opcode, OP_TGOTO);
  EXPECT_EQ(treeText(n->operands[0]), "a");
  EXPECT_EQ(stmt(n->operands[1]), "ASGN:b(#1)");
  EXPECT_EQ(n->operands[1]->next, nullptr);
  EXPECT_EQ(n->next, nullptr);

  n = build("unless a, b = 1, end");
  // The negated form differs in the opcode alone, and the condition itself is not rewritten.
  EXPECT_EQ(n->opcode, OP_FGOTO);

  n = build("if a, b = 1, else, b = 2, end");
  EXPECT_EQ(n->opcode, OP_TGOTO);
  EXPECT_EQ(stmt(n->operands[1]), "ASGN:b(#1)");
  EXPECT_EQ(stmt(n->next), "ASGN:b(#2)");
  EXPECT_EQ(n->next->next, nullptr);

  n = build("if a, b = 1, elseif c, b = 2, elseif s, b = 3, end");
  // An elseif is another test reached through next of the one before, so a chain of conditions is
  // a chain of next links, with the else body as its last link.
  const PcNode* second = n->next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->opcode, OP_TGOTO);
  EXPECT_EQ(treeText(second->operands[0]), "c");
  EXPECT_EQ(stmt(second->operands[1]), "ASGN:b(#2)");
  EXPECT_EQ(second->next->opcode, OP_TGOTO);
  EXPECT_EQ(second->next->next, nullptr);

  n = build("if a, b = 1, elseif c, b = 2, else, b = 3, end");
  EXPECT_EQ(n->next->opcode, OP_TGOTO);
  EXPECT_EQ(stmt(n->next->next), "ASGN:b(#3)");
  EXPECT_EQ(n->next->next->next, nullptr);
}

TEST_F(ParseStatementsTest, WhileUntilAndDoLoops) {
  const PcNode* n = build("while a, b = 1, end");
  EXPECT_EQ(n->opcode, OP_TGOTO);
  // This link is the loop. Leaving it is the test's own next, which is null here because nothing
  // follows.
  EXPECT_EQ(n->operands[1]->next, n);  // the body goes back to the test
  EXPECT_EQ(n->next, nullptr);

  n = build("until a, b = 1, end");
  EXPECT_EQ(n->opcode, OP_FGOTO);
  EXPECT_EQ(n->operands[1]->next, n);

  // An empty body still has a node: a command list doing nothing.
  n = build("while a, end");
  EXPECT_EQ(treeText(n->operands[1]), "CMDLIST_1(OPERAND)");
  EXPECT_EQ(n->operands[1]->next, n);

  n = build("do\n b = 1\nuntil a;\n");
  // In a do loop the body comes first and is the entry point. The test follows it and jumps back
  // through operand 1, with while and until again choosing between OP_TGOTO and OP_FGOTO.
  EXPECT_EQ(stmt(n), "ASGN:b(#1)");
  const PcNode* test = n->next;
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->opcode, OP_FGOTO);
  EXPECT_EQ(treeText(test->operands[0]), "a");
  EXPECT_EQ(test->operands[1], n);
  EXPECT_EQ(test->next, nullptr);

  n = build("do\n b = 1\nwhile a;\n");
  EXPECT_EQ(n->next->opcode, OP_TGOTO);
  EXPECT_EQ(n->next->operands[1], n);
}

TEST_F(ParseStatementsTest, ForLoops) {
  const PcNode* n = build("for i = 1:3, b = i, end");
  // The preparing node runs once and the test node after it is where the body returns. Both carry
  // the counter's slot as their value. The star is a hidden variable for the end value, so the
  // range is not evaluated again on each pass.
  EXPECT_EQ(treeText(n), "PREP_FOR_1A:i(*, RANGE(#1, #3))");
  const PcNode* test = n->next;
  EXPECT_EQ(test->opcode, OP_FOR_1A);
  EXPECT_EQ(test->value, n->value);
  EXPECT_EQ(test->operands[0], n->operands[0]);  // the hidden end value, shared
  EXPECT_EQ(stmt(test->operands[1]), "ASGN:b(COPY_VAR:i)");
  EXPECT_EQ(test->operands[1]->next, test);
  EXPECT_EQ(test->next, nullptr);

  n = build("for i = 1:2:9, end");
  EXPECT_EQ(treeText(n), "PREP_FOR_1B:i(*, RANGE_STEP(#1, #2, #9))");
  EXPECT_EQ(n->next->opcode, OP_FOR_1B);

  n = build("for 3, b = 1, end");
  EXPECT_EQ(treeText(n), "PREP_FOR_3:*(#3)");
  EXPECT_EQ(n->next->opcode, OP_FOR_3);
  // A loop with a bare count has no end value to share, so the body is operand 0 here, not operand
  // 1 as in a range loop.
  EXPECT_EQ(n->next->operands[0]->next, n->next);

  // The parentheses make the expression a count. Without them the same a * 2 is taken for a
  // counter assignment and refused below.
  n = build("for (a * 2), end");
  EXPECT_EQ(treeText(n), "PREP_FOR_3:*(MUL(a, LIST:1(#2)))");

  // Nested loops keep their end values apart; loops side by side share one.
  n = build("for i = 1:3, for j = 1:2, end, end");
  // The outer test's operand 1 is its body, which begins directly with the inner preparing node.
  const PcNode* inner = n->next->operands[1];
  EXPECT_EQ(treeText(inner), "PREP_FOR_1A:j(**, RANGE(#1, #2))");

  EXPECT_EQ(error("for i = 1, end"), "Error t.vm 1: loop counter range invalid");
  EXPECT_EQ(error("for a * 2, end"), "Error t.vm 1: loop counter expression missing '='");
  EXPECT_EQ(error("for i = 1 + 2, end"), "Error t.vm 1: loop counter expression missing ':'");
  EXPECT_EQ(error("for 2 = 1:3, end"), "Error t.vm 1: loop counter not a variable");
  EXPECT_EQ(error("for (i = 5), end"), "Error t.vm 1, loop counter expression missing ':'");
}

TEST_F(ParseStatementsTest, SwitchCases) {
  const PcNode* n = build("switch a\ncase 1\n b = 1\ncases (2, 3)\n b = 2\nend\n");
  EXPECT_EQ(n->opcode, OP_SWITCH);
  EXPECT_EQ(treeText(n->operands[0]), "a");
  // The cases are test nodes collected in a list instead of being chained, and the value of each
  // tells case from cases.
  const PcNode* cases = n->operands[1];
  ASSERT_EQ(cases->opcode, OP_LIST);
  ASSERT_EQ(cases->noperands, 2u);
  EXPECT_EQ(cases->operands[0]->opcode, OP_TGOTO);
  EXPECT_EQ(cases->operands[0]->value, static_cast<uint32_t>(ST_CASE));
  EXPECT_EQ(treeText(cases->operands[0]->operands[0]), "#1");
  EXPECT_EQ(stmt(cases->operands[0]->operands[1]), "ASGN:b(#1)");
  EXPECT_EQ(cases->operands[1]->value, static_cast<uint32_t>(ST_CASES));
  EXPECT_EQ(n->next, nullptr);

  n = build("switch a\ncase 1\n b = 1\ndefault\n b = 3\nend\n");
  // The default branch is not in the list: it is the switch's next, reached when no case matches.
  EXPECT_EQ(n->operands[1]->noperands, 1u);
  EXPECT_EQ(stmt(n->next), "ASGN:b(#3)");

  // A case with no statements is refused.
  EXPECT_EQ(error("switch a\ncase 1\ncase 2\n b = 1\nend\n"), "Error t.vm 3: unexpected keyword 'case'");
}

TEST_F(ParseStatementsTest, JumpsOutOfLoops) {
  // The inner loop's break goes to the statement after the inner loop; continue to its test.
  const PcNode* outer = build("while a\n while b\n  if c, break, end\n  if s, continue, end\n end\n c = 1\nend\n");
  // The graph is followed by hand: the outer body starts with the inner test, whose body starts
  // with the if that holds the break.
  const PcNode* inner = outer->operands[1];
  ASSERT_EQ(inner->opcode, OP_TGOTO);
  const PcNode* ifBreak = inner->operands[1];
  const PcNode* brk = ifBreak->operands[1];
  EXPECT_EQ(brk->opcode, OP_UGOTO);
  // A break is an unconditional jump whose target is whatever follows the loop, so it must equal
  // the inner test's own next.
  EXPECT_EQ(brk->next, inner->next);
  EXPECT_EQ(stmt(inner->next), "ASGN:c(#1)");
  // The second if follows the first, and its branch holds the continue, which leads back to the
  // inner test.
  const PcNode* cont = ifBreak->next->operands[1];
  EXPECT_EQ(cont->opcode, OP_UGOTO);
  EXPECT_EQ(cont->next, inner);

  // At command level there is no function to return from, and else and end have no block to belong
  // to, so each is refused as a keyword.
  EXPECT_EQ(error("return"), "Error t.vm 1: keyword 'return' unexpected");
  EXPECT_EQ(error("else"), "Error t.vm 1: unexpected keyword 'else'");
  EXPECT_EQ(error("end"), "Error t.vm 1: unexpected keyword 'end'");
}

TEST_F(ParseStatementsTest, TryThrowYieldStop) {
  const PcNode* n = build("try\n b = 1\ncatch anything\n b = 2\nend\n");
  EXPECT_EQ(n->opcode, OP_TRY);
  // The exception name is turned into a numeric id that sits in the node's value. Operand 0 is the
  // guarded code and operand 1 the handler.
  EXPECT_EQ(n->value, static_cast<uint32_t>(findXexId(findSymbolIndex("anything"))));
  EXPECT_EQ(stmt(n->operands[0]), "ASGN:b(#1)");
  EXPECT_EQ(stmt(n->operands[1]), "ASGN:b(#2)");
  EXPECT_EQ(n->next, nullptr);

  n = build("throw oops");
  // A throw without a value carries the empty matrix, while a yield or stop leaves its missing
  // part null.
  EXPECT_EQ(treeText(n), "THROW:" + std::to_string(findXexId(findSymbolIndex("oops"))) + "(#[])");

  n = build("yield a");
  EXPECT_EQ(treeText(n), "YIELD(a, null)");
  n = build("stop\n");
  EXPECT_EQ(treeText(n), "STOP(null)");
}

TEST_F(ParseStatementsTest, RunsOfSimpleStatementsBecomeOneCommandList) {
  const PcNode* n = build("if a, b = 1, c = 2, s = 3, end");
  const PcNode* body = n->operands[1];
  EXPECT_EQ(body->opcode, OP_CMDLIST_3);
  // Three statements share one list node, yet each keeps its own display wrapper because commas
  // separate them.
  EXPECT_EQ(treeText(body), "CMDLIST_3(DISP_ANS:0(ASGN:b(#1)), DISP_ANS:0(ASGN:c(#2)), DISP_ANS:0(ASGN:s(#3)))");
  // Nine statements are more than the opcodes with a built-in count cover, so the general opcode
  // is used and the length is read from noperands.
  std::string nine = "if a";
  for (int i = 0; i < 9; ++i) nine += ", b = " + std::to_string(i);
  n = build(nine + ", end");
  EXPECT_EQ(n->operands[1]->opcode, OP_CMDLIST_N);
  EXPECT_EQ(n->operands[1]->noperands, 9u);
}

TEST_F(ParseStatementsTest, AddingOperandsMovesTheArrayToALargerPod) {
  // The node starts without room for operands, so forty additions force its array to move several
  // times. The loop after it checks that no move lost or reordered an entry.
  PcNode* n = newPcNode(OP_LIST, NO_VALUE, 0, 0);
  std::vector<PcNode*> kids;
  for (int i = 0; i < 40; ++i) {
    kids.push_back(newPcNode(OP_OPERAND, static_cast<uint32_t>(i), 0, 0));
    addPcCub(n, kids.back());
  }
  ASSERT_EQ(n->noperands, 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(n->operands[i], kids[static_cast<size_t>(i)]);
  // An array the compile context does not hold is a fault of the builder itself.
  PcNode* stray = newPcNode(OP_LIST, NO_VALUE, 2, 0);
  // This array lives on the stack and belongs to no pod. With both places taken, adding a third
  // operand needs a larger pod, and the old one cannot be found.
  PcNode* other[2] = {kids[0], kids[1]};
  stray->operands = other;
  EXPECT_THROW(addPcCub(stray, kids[2]), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Bug in addPcCub", 1));
}

TEST_F(ParseStatementsTest, MessagesNameTheSourceAndTheLine) {
  EXPECT_EQ(error("\n\nx = [1 2]\n"), "Error t.vm 3: can't split token list3 '2.000000'");
  EXPECT_EQ(error("b = 1 *\n"), "Error t.vm 1: '*' not a postfix unary operator");
  EXPECT_EQ(parseCommand("a b", "scripts/other.vm").error,
            "Error scripts/other.vm 1: can't split token list3 'b'");
  // At the console the source has no name.
  std::vector<std::string> out = runConsole("cq = [1 2]\n");
  bool seen = false;
  const std::string tail = ": can't split token list3 '2.000000'";
  for (const std::string& line : out) {
    // "   Error " and the empty name, then the console's line count.
    if (line.rfind("   Error  ", 0) != 0 || line.size() <= tail.size() + 10) continue;
    // The fixed prefix is 10 characters long, and what lies between it and the tail is the count:
    // with 12 as count, the line is 10 + 2 + tail long and substr takes 2 characters. The length
    // test above keeps this subtraction from going below zero.
    std::string count = line.substr(10, line.size() - tail.size() - 10);
    bool digits = !count.empty() && count.find_first_not_of("0123456789") == std::string::npos;
    // One matching line is enough, since the console prints other lines as well.
    seen = seen || (digits && line.compare(line.size() - tail.size(), tail.size(), tail) == 0);
  }
  EXPECT_TRUE(seen);
}

TEST_F(ParseStatementsTest, NodesAreRecycledWithEveryCommand) {
  // The mixture covers a parse that fails halfway, nested literals, a one-line function, a loop
  // and an indexing call, so nodes are given back on different paths.
  const char* commands[] = {
      "rc = [1, 2; 3, 4] + rc2(1, 2)",  // fails: rc2 is no name
      "rc = (1, 2, 3; 4, 5, 6)",
      "if rc, rc = {a = 1, b = (1, 2)}, else, rc = x -> x, end",
      "for ri = 1:10, rc[ri] = ri * 2, end",
      "rc = {1, 2, 3}",
      "rc(1, ., 3)",
  };
  // Warm the pools up with each command once.
  for (const char* c : commands) parseCommand(c);
  resetParseState();
  // The counts are taken after the reset, so nodes still held by the last command do not disturb
  // them. The second set is taken the same way, although the long loop ends on a different
  // command: 9999 % 6 = 3, the for loop.
  uint32_t made = persistent().nodesMade;
  uint32_t freeNodes = freeNodeCount();
  uint32_t freePods = podCount(persistent().free_mem_pod);
  for (int i = 0; i < 10000; ++i) parseCommand(commands[i % 6]);
  resetParseState();
  // An unchanged total means 10000 commands were served from recycled nodes. The equal free lists
  // below show that none of them was lost on the way.
  EXPECT_EQ(persistent().nodesMade, made);
  EXPECT_EQ(freeNodeCount(), freeNodes);
  EXPECT_EQ(podCount(persistent().free_mem_pod), freePods);
}

// One huge command must not leave its thousands of pods on the free list, where every later
// request for a larger pod would walk past them.
TEST_F(ParseStatementsTest, AHugeCommandLeavesABoundedFreeList) {
  std::string sum = "rh = rh";
  // Each of the 900 terms adds an index expression, a call and a product, so the operand arrays of
  // this one command run into the thousands.
  for (int i = 0; i < 900; ++i) sum += " + rh[" + std::to_string(i) + ", rh] * rh(rh, 1)";
  ASSERT_EQ(parseCommand("rh = 1").error, "");
  ASSERT_EQ(parseCommand(sum.c_str()).error, "");
  resetParseState();
  uint32_t most = 0, run = 0, size = 0;
  // Counts neighbours of equal size and keeps the longest run in most. The first pod gives a run
  // of 1 whatever its size.
  for (MemPod* p = persistent().free_mem_pod; p; p = p->next) {
    run = p->size == size ? run + 1 : 1;
    size = p->size;
    most = std::max(most, run);
  }
  EXPECT_LE(most, 64u);
  // Bounds the whole list at 64 * 64 = 4096 pods, in case the sizes vary so much that the runs
  // stay short.
  EXPECT_LE(podCount(persistent().free_mem_pod), 64u * 64u);
}

TEST_F(ParseStatementsTest, AnErrorInsideADefinitionLeavesTheCommandLineIntact) {
  // Counted with no definition open, so this is the number of command-line variables. The same
  // count after the unwinding shows that nothing leaked into them.
  int before = ctVarCount();
  resetParseState();
  pushProgramFrame(20, nullptr, 'F');
  cFindVarIndex(findSymbolIndex("insideOnly"));
  EXPECT_EQ(parserState().progstkdepth, 1);
  // No parse fails in this test: the reset alone has to drop the open frame, together with
  // insideOnly, and leave the variable a from SetUp in place.
  resetParseState();
  EXPECT_EQ(parserState().progstkdepth, 0);
  EXPECT_EQ(ctVarCount(), before);
  EXPECT_EQ(findVarIndex(findSymbolIndex("insideOnly")), NO_INDEX);
  EXPECT_NE(findVarIndex(findSymbolIndex("a")), NO_INDEX);
}

}  // namespace
