// The function stack, frame slots and local addresses, and the printed text of nodes.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/output.h"
#include "core/exits.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/printtree.h"
#include "frontend/tree.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

class ExecFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetConsole();
    ASSERT_EQ(getStackDepth(), 0u);
  }
  void TearDown() override {
    dumpFuncStack();
    g_interruptPending = 0;
  }
  void pushFrames(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) pushFrame(getNextFunc());
  }
  // Marks the end of the buffer: the lines printed after it are what linesSinceMark returns.
  void mark() { xMesg("--mark--"); }
  // The message lines printed after the newest mark, without the console's line marks.
  std::vector<std::string> linesSinceMark() {
    std::vector<std::string> all = bufferLines(), out;
    size_t i = all.size();
    while (i > 0 && all[i - 1] != "   --mark--") --i;
    for (; i < all.size(); ++i)
      if (!all[i].empty() && all[i] != "   ") out.push_back(all[i].size() >= 3 ? all[i].substr(3) : all[i]);
    return out;
  }
};

// A node whose routine hands out a value the test chose.
Value* g_given = nullptr;
Value* giveValue(PcNode*) { return g_given; }

struct AddressNodes {
  PcNode source{}, take{}, deref{};
  PcNode* ops[1] = {&source};
  explicit AddressNodes(uint32_t slot) {
    for (PcNode* n : {&source, &take, &deref}) {
      n->file = theEmptyMat();
      n->line = 1;
      n->value = NO_VALUE;
    }
    source.opcode = OP_OPERAND;
    source.fn = giveValue;
    take.opcode = OP_TAKE_ADDR;
    take.value = slot;
    deref.opcode = OP_DEREF;
    deref.noperands = 1;
    deref.operands = ops;
  }
};

}  // namespace

TEST_F(ExecFramesTest, RecursionStopsAtTheDeepestFrameAndTheStackIsTrimmedAfterwards) {
  pushFrames(2047);
  EXPECT_EQ(getStackDepth(), 2047u);
  EXPECT_EQ(persistent().fvcap, 2048u);
  EXPECT_THROW(getNextFunc(), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Error: recursion depth is too deep", 3));
  EXPECT_EQ(persistent().fvcap, 2048u);  // the stack stays usable
  mark();
  dumpFuncStack();
  EXPECT_EQ(linesSinceMark(), (std::vector<std::string>{"Call stack:", "   depth 0: user command"}));
  EXPECT_EQ(getStackDepth(), 0u);
  EXPECT_EQ(persistent().fvcap, FUNCVEC_TRIM);
  EXPECT_EQ(persistent().top, persistent().funcvec[0]);
}

TEST_F(ExecFramesTest, ADeepRunThatEndedNormallyIsTrimmedSilentlyByTheNextCommand) {
  pushFrames(1500);
  for (int i = 0; i < 1500; ++i) releaseMat(popFrame(16));
  EXPECT_EQ(persistent().fvcap, 2048u);
  mark();
  dumpFuncStack();
  EXPECT_TRUE(linesSinceMark().empty());
  EXPECT_EQ(persistent().fvcap, FUNCVEC_TRIM);
}

TEST_F(ExecFramesTest, UnwindingReleasesTheDroppedFramesValuesAndPrintsTheTwoLines) {
  pushFrames(1);
  Value* a = updVar(1, newRealScalarMat(1));
  pushFrames(2);
  Value* b = updVar(5, newRealScalarMat(2));
  Value* kept = linkMat(newRealScalarMat(3));  // held elsewhere too
  updVar(2, kept);
  mark();
  dumpFuncStackTo(1);
  EXPECT_EQ(linesSinceMark(), (std::vector<std::string>{"Call stack:", "   depth 1"}));
  EXPECT_EQ(getStackDepth(), 1u);
  EXPECT_EQ(b->status, MAT_FREE);
  EXPECT_EQ(kept->status, 3u);
  EXPECT_EQ(a->status, 3u);  // the frame that catches keeps its variables
  // Nothing happens at or above the current depth.
  mark();
  dumpFuncStackTo(1);
  dumpFuncStackTo(5);
  EXPECT_TRUE(linesSinceMark().empty());
  dumpFuncStack();
  EXPECT_EQ(a->status, MAT_FREE);
  ucReleaseMat(kept);
  // At the command line nothing is printed and frame 0 keeps its variables.
  Value* top0 = updVar(0, newRealScalarMat(4));
  mark();
  dumpFuncStack();
  EXPECT_TRUE(linesSinceMark().empty());
  EXPECT_EQ(getVarMat(0), top0);
}

TEST_F(ExecFramesTest, ACallHandsBackSlotZeroAsATemporary) {
  const uint32_t emptyLinks = theEmptyMat()->status;
  pushFrames(1);
  updVar(0, newRealScalarMat(9));
  Value* local = updVar(3, newRealScalarMat(1));
  Value* r = popFrame(4);
  EXPECT_EQ(getStackDepth(), 0u);
  EXPECT_EQ(r->status, MAT_TEMP);
  EXPECT_EQ(r->rdata[0], 9);
  EXPECT_EQ(static_cast<Variable*>(persistent().funcvec[1]->vars->slots[0])->value, theEmptyMat());
  EXPECT_EQ(static_cast<Variable*>(persistent().funcvec[1]->vars->slots[3])->value, theEmptyMat());
  // A real scalar no other place held stays with the frame for its next call, out of sight.
  EXPECT_EQ(persistent().funcvec[1]->keptScalar, local);
  EXPECT_NE(local->status, MAT_FREE);
  releaseMat(r);
  // Every emptied slot holds its link on the empty value again.
  EXPECT_EQ(theEmptyMat()->status, emptyLinks);
  pushFrames(2);
  updVar(4, newRealScalarMat(1));
  dumpFuncStack();
  EXPECT_EQ(theEmptyMat()->status, emptyLinks);
  // Between commands the kept scalars go back to the pool.
  EXPECT_EQ(local->status, MAT_FREE);
  EXPECT_EQ(persistent().funcvec[1]->keptScalar, nullptr);
}

TEST_F(ExecFramesTest, AFrameKeepsOnlyARealScalarNoOtherPlaceHolds) {
  pushFrames(1);
  Value* shared = linkMat(newRealScalarMat(2));
  updVar(1, shared);
  Value* matrix = updVar(2, allocRealMat(2, 1, 2));
  Value* own = updVar(3, newRealScalarMat(3));
  Value* second = updVar(4, newRealScalarMat(4));
  releaseMat(popFrame(5));
  EXPECT_EQ(shared->status, 3u);
  EXPECT_EQ(matrix->status, MAT_FREE);
  EXPECT_EQ(persistent().funcvec[1]->keptScalar, own);
  EXPECT_EQ(second->status, MAT_FREE);  // one kept scalar per frame
  ucReleaseMat(shared);
  dumpFuncStack();
  EXPECT_EQ(own->status, MAT_FREE);
}

TEST_F(ExecFramesTest, ARealScalarTemporaryLetGoOfIsKeptByTheIdleFrameAbove) {
  dumpFuncStack();  // no kept scalar from earlier commands
  Value* a = newRealScalarMat(1);
  Value* b = newRealScalarMat(2);
  Value* m = allocRealMat(2, 1, 2);
  Value* held = linkMat(newRealScalarMat(3));
  for (Value* v : {a, b, m, held}) releaseTemp(v);
  EXPECT_EQ(persistent().funcvec[1]->keptScalar, a);
  EXPECT_EQ(b->status, MAT_FREE);  // the frame keeps one temporary
  // The old values of variables losing their last link go to three spares beside it, as a call
  // of several outputs lets go of its targets' old values; taking the kept scalar puts the last
  // spare in its place.
  Value* spares[4];
  for (Value*& v : spares) v = linkMat(newRealScalarMat(7));
  for (Value* v : spares) dropLinkKeepScalar(v);
  EXPECT_EQ(persistent().funcvec[1]->spareCount, 3u);
  EXPECT_EQ(spares[3]->status, MAT_FREE);
  EXPECT_EQ(takeKeptScalar(persistent().funcvec[1]), a);
  EXPECT_EQ(persistent().funcvec[1]->keptScalar, spares[2]);
  ucReleaseMat(a);
  EXPECT_EQ(m->status, MAT_FREE);
  EXPECT_EQ(held->status, 3u);     // a linked value is not let go of
  ucReleaseMat(held);
  // So is a real scalar an assignment takes the last link of, one level further up.
  pushFrames(1);
  Value* old = updVar(2, newRealScalarMat(5));
  Value* shared = linkMat(updVar(3, newRealScalarMat(6)));
  updVar(2, theEmptyMat());
  updVar(3, theEmptyMat());
  EXPECT_EQ(persistent().funcvec[2]->keptScalar, old);
  EXPECT_EQ(shared->status, 3u);
  ucReleaseMat(shared);
  dumpFuncStack();
  EXPECT_EQ(a->status, MAT_FREE);
  for (Value* v : {spares[0], spares[1], spares[2]}) EXPECT_EQ(v->status, MAT_FREE);
  EXPECT_EQ(persistent().funcvec[1]->spareCount, 0u);
  EXPECT_EQ(old->status, MAT_FREE);
}

// The shared empty value counts the links of the slots that hold it; calls of every form
// must leave the count where it was, or a long session wraps it around.
TEST_F(ExecFramesTest, CallsLeaveTheSharedEmptyValuesLinksAsTheyFoundThem) {
  runConsole("ef1 = u -> u + 1; ef2 = function (a, b = 2) -> y, t = a * b; y = t - 1; end\n");
  runConsole("ef3 = function (n) -> y, y = n; if n > 1, y = this(n - 1) + this(n - 2); end; end\n");
  runConsole("es = 0\n");
  const char* loop = "for efi = 1:100, es = ef1(efi); es = ef2(efi) + ef2(efi, [1, 2]) + ef3(5); end\n";
  runConsole(loop);  // the frames and the variables exist now
  uint32_t before = theEmptyMat()->status;
  runConsole(loop);
  EXPECT_EQ(theEmptyMat()->status, before);
}

TEST_F(ExecFramesTest, StoringTheValueASlotHoldsKeepsItAlive) {
  pushFrames(1);
  Value* v = updVar(2, newRealScalarMat(6));
  updVar(2, v);
  EXPECT_EQ(v->status, 3u);
  EXPECT_EQ(getVarMat(2), v);
}

TEST_F(ExecFramesTest, AnAddressDiesWithItsCallEvenWhenTheFrameIsReused) {
  pushFrames(1);
  updVar(2, newRealScalarMat(8));
  AddressNodes nodes(2);
  Value* addr = linkMat(takeVarAddr(&nodes.take));
  g_given = addr;
  EXPECT_EQ(derefVarAddr(&nodes.deref)->rdata[0], 8);
  releaseMat(popFrame(4));
  EXPECT_THROW(derefVarAddr(&nodes.deref), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain(", dereferencing non-pointer", 2));
  pushFrames(1);
  updVar(2, newRealScalarMat(8));
  Value* other = takeVarAddr(&nodes.take);  // a new activation of the same frame
  EXPECT_THROW(derefVarAddr(&nodes.deref), CommandLoopJump);
  releaseMat(other);
  releaseMat(popFrame(4));
  ucReleaseMat(addr);
  g_given = nullptr;
}

TEST_F(ExecFramesTest, AnAddressTakenAtTheCommandLineSeesLaterStoresAndOutlivesUnwinding) {
  AddressNodes nodes(0);
  Value* addr = linkMat(takeVarAddr(&nodes.take));
  g_given = addr;
  updVar(0, newRealScalarMat(1));
  pushFrames(3);
  EXPECT_EQ(derefVarAddr(&nodes.deref)->rdata[0], 1);
  dumpFuncStack();
  updVar(0, newRealScalarMat(2));
  EXPECT_EQ(derefVarAddr(&nodes.deref)->rdata[0], 2);
  // Anything but an address or a pointer is refused.
  g_given = newStrMatCopy("p");
  EXPECT_THROW(derefVarAddr(&nodes.deref), CommandLoopJump);
  ucReleaseMat(addr);
  g_given = nullptr;
}

TEST_F(ExecFramesTest, AnAutomatonFrameKeepsItsStateAndItsPlaceGoesBackToTheSpare) {
  static char state;  // stands for the automaton record, which only marks the frame here
  CallFrame* automaton = newFunction(4);
  automaton->xproc = reinterpret_cast<Xproc*>(&state);
  CallFrame* spare = persistent().funcvec[1];
  parkSpareFrame(automaton, getNextFunc());
  pushFrame(automaton);
  Value* s = updVar(1, newRealScalarMat(5));
  pushFrames(1);
  dumpFuncStack();
  EXPECT_EQ(persistent().funcvec[1], spare);
  EXPECT_EQ(persistent().savedfuncs->count, 0u);
  EXPECT_EQ(static_cast<Variable*>(automaton->vars->slots[1])->value, s);
  EXPECT_EQ(s->status, 3u);
  destroyFunction(automaton);
  EXPECT_EQ(s->status, MAT_FREE);
}

TEST_F(ExecFramesTest, ParentIsTheReceiverOfTheRunningCall) {
  EXPECT_EQ(getParent(nullptr), nullptr);
  PcNode node{};
  node.opcode = OP_PARENT;
  node.file = theEmptyMat();
  node.line = 3;
  EXPECT_THROW(getParent(&node), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Error 3 \"parent\": 'parent' undefined", 2));
  pushFrames(1);
  Value receiver{};
  persistent().top->parent = &receiver;
  EXPECT_EQ(getParent(&node), &receiver);
  EXPECT_EQ(*getParentP(&node), &receiver);
  releaseMat(popFrame(16));
  EXPECT_EQ(persistent().funcvec[1]->parent, nullptr);
}

namespace {
class PrintTreeTest : public ::testing::Test {
 protected:
  // Names of no builtin: the variables stay after the test.
  void SetUp() override {
    for (const char* n : {"x", "y", "ti", "tj"}) ASSERT_EQ(parseCommand(std::string(n) + " = 0").error, "") << n;
  }
  void TearDown() override { resetParseState(); }
  std::string text(const std::string& command) {
    ParseResult r = parseCommand(command);
    EXPECT_EQ(r.error, "") << command;
    if (!r.head) return "<error>";
    Value* m = pcnode2str(const_cast<PcNode*>(commandExpr(r.head)));
    std::string s = strData(m);
    releaseMat(m);
    return s;
  }
};
}  // namespace

TEST_F(PrintTreeTest, ExpressionsPrintWithoutSpaces) {
  struct Case { const char* command; const char* text; };
  const Case cases[] = {
      {"x(1, 2) + y[3]", "x(1,2)+y[3]"}, {"x[ti; tj]", "x[[ti;tj]]"},    {"x[ti, tj]", "x[ti,tj]"},
      {"2.5", "2.5"},                    {"7Z", "7"},                  {"[1, 2]", "[1,2]"},
      {"\"hi\" + x", "hi+x"},            {"-x", "-x"},                 {"x'", "x'"},
      {"!x", "!x"},                      {"x = y - 2", "x=y-2"},       {"x += 2", "x+=2"},
      {"x:y", "x:y"},                    {"x:2:y", "x:2:y"},           {"(x, y)", "(x,y)"},
      {"{x, y}", "{x,y}"},               {"x#2", "x#2"},               {"x[$]", "x[$]"},
      {"x.length", "x.length"},          {"x < y && y >= 1", "x<y&&y>=1"},
      {"[x, y; 1, 2]", "[[x,y];[1,2]]"}, {"[1, 2; 3, 4]", "[1,2;3,4]"},  {"[1Z; 2Z]", "[1;2]"},
      {"2i", "2i"},                      {"1 - 2i", "1-2i"},           {"[1i, 2]", "[1i,2+0i]"},
      {"(1, \"a\", [2, 3])", "(1,a,[2,3])"}, {"sin((t, u) -> t + u)", "sin((t,u)->...)"},
      {"sin(function (t) -> r, r = t; end)", "sin((t)->...)"},
      // A long literal is named by its first elements.
      {"[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]", "[1,2,3,4,5,6,7,8,9,10,11,12,...]"},
      {"x[ti]", "x[ti]"},                  {"x[ti, tj, 2]", "x[ti,tj,2]"},   {"x[\\]", "x[\\]"},
      {"x[\\, 2]", "x[\\,2]"},       {"x++", "x++"},               {"--x", "--x"},
      {"x -= y", "x-=y"},                {"x * y / 2", "x*(y)/2"},       {"x .* y .^ 2", "x.*y.^2"},
      {"x ^ y", "x^y"},                  {"x % y", "x%y"},             {"x / y", "x/y"},             {"(x, y, ~)", "(x,y,~)"},
      {"{a = x, b = 2}", "{a=x,b=2}"},   {"{x => 1, default => 0}", "{x=>1,default=>0}"},
      {"sin(x)", "sin(x)"},              {"pi + x", "pi+x"},           {"x.f(1, y)", "x.f(1,y)"},
      {"x.f{a = 1}", "x.f({a=1})"},      {"x{a = y, b = 2}", ""},      {"x(:, 2)", "x(:,2)"},
      {"x[:, 2]", "x[:,2]"},             {"#x", "#x"},
      {"x || !y", "x||!y"},              {"x == y", "x==y"},           {"x != y", "x!=y"},
  };
  // The right operand of a product is a one-item list, so it prints in parentheses.
  for (const Case& c : cases) EXPECT_EQ(text(c.command), c.text) << c.command;
}

TEST_F(PrintTreeTest, StringLiteralsAreTheirOwnTextAndStatementsPrintNothing) {
  ParseResult r = parseCommand("\"abc\"");
  ASSERT_EQ(r.error, "");
  PcNode* literal = const_cast<PcNode*>(commandExpr(r.head));
  EXPECT_EQ(pcnode2str(literal), literal->literal);
  // The wrapper of the statement and the group around it have no text.
  PcNode* wrapper = r.head->operands[0];
  ASSERT_EQ(wrapper->opcode, OP_SET_DISP_ANS);
  EXPECT_EQ(pcnode2str(wrapper), theEmptyStrMat());
  EXPECT_EQ(pcnode2str(r.head), theEmptyStrMat());
}
