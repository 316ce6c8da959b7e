// Statement wrappers: a statement's value kept in ans, shown, both, or dropped.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "core/output.h"
#include "console/screen.h"
#include "core/symbols.h"
#include "runtime/frames/funcstack.h"
#include "runtime/eval/stmtval.h"
#include "core/opcodes.h"
#include "runtime/frames/variables.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"

namespace {

// The command-line variable of that name.
Variable* topVariable(const char* name) {
  int slot = findVarIndex(findSymbolIndex(name));
  EXPECT_NE(slot, NO_INDEX) << name;
  return static_cast<Variable*>(persistent().funcvec[0]->vars->slots[slot]);
}

// The expression under a wrapper: a new temporary each run, kept here to be looked at.
Value* made = nullptr;
Value* makeTemporary(PcNode*) { return made = newRealScalarMat(4); }

class StatementValues : public vt::ValuesTest {
 protected:
  void SetUp() override {
    vt::ValuesTest::SetUp();
    resetConsole();
    updVar(0, theEmptyMat());
  }
  void TearDown() override {
    updVar(0, theEmptyMat());
    recycleCompileState();
    vt::ValuesTest::TearDown();
  }
  // Runs a wrapper of the opcode over the expression; returns what it printed.
  std::vector<std::string> run(uint32_t opcode, PcNode* expr, Value** result) {
    PcNode* node = newPcNode(opcode, 0, 1, 1);
    node->operands[0] = expr;
    xPrintLineBrk(0, VS_OUTPUT_LINE);
    vsline* start = persistent().vscr.currentLine;
    *result = node->fn(node);
    std::vector<std::string> out;
    for (vsline* l = start->next; l; l = l->next) out.emplace_back(l->text, static_cast<size_t>(l->length));
    return out;
  }
  static PcNode* temporaryExpr() {
    PcNode* e = newPcNode(OP_ADD, NO_VALUE, 0, 1);
    e->fn = makeTemporary;
    return e;
  }
};

const std::vector<std::string> kShownFour = {"    4           "};

TEST_F(StatementValues, EachWrapperStoresShowsOrDropsATemporary) {
  struct Case {
    uint32_t opcode;
    bool stored, shown, released;
  };
  const Case cases[] = {
      {OP_SET_ANS, true, false, false},
      {OP_DISP_ANS, false, true, true},  // an entry store's record for a number its node keeps
      {OP_SET_DISP_ANS, true, true, false},
      {OP_DISP_DISCARD, false, true, true},
      {OP_DISCARD, false, false, true},
  };
  for (const Case& c : cases) {
    updVar(0, theEmptyMat());
    Value* result = nullptr;
    std::vector<std::string> lines = run(c.opcode, temporaryExpr(), &result);
    EXPECT_EQ(lines, c.shown ? kShownFour : std::vector<std::string>{}) << c.opcode;
    EXPECT_EQ(getVarMat(0), c.stored ? made : theEmptyMat()) << c.opcode;
    if (c.stored) {
      EXPECT_EQ(made->status, MAT_TEMP + MAT_LINK) << c.opcode;
    }
    if (c.released) {
      EXPECT_EQ(made->status, MAT_FREE) << c.opcode;
      EXPECT_EQ(result, theEmptyMat()) << c.opcode;
    } else {
      EXPECT_EQ(result, made) << c.opcode;
    }
  }
}

TEST_F(StatementValues, HeldValuesAreNeverFreedByTheWrappers) {
  Value* held = linkMat(newRealScalarMat(4));
  for (uint32_t opcode : {OP_SET_ANS, OP_DISP_ANS, OP_SET_DISP_ANS, OP_DISP_DISCARD, OP_DISCARD}) {
    Value* result = nullptr;
    run(opcode, newMatPcNode(held, 1), &result);
    EXPECT_GE(held->status, MAT_LINK) << opcode;
    EXPECT_EQ(held->rdata[0], 4.0) << opcode;
  }
  // Storing the value that ans already holds keeps it.
  updVar(0, held);
  Value* result = nullptr;
  run(OP_SET_ANS, newMatPcNode(held, 1), &result);
  EXPECT_EQ(getVarMat(0), held);
  updVar(0, theEmptyMat());
  ucReleaseMat(held);
}

TEST_F(StatementValues, ScreenModeStillSetsAnsButShowsNothing) {
  int saved = consoleState().cwmode;
  consoleState().cwmode = CWMODE_SCREEN;
  Value* result = nullptr;
  std::vector<std::string> lines = run(OP_SET_DISP_ANS, temporaryExpr(), &result);
  consoleState().cwmode = saved;
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(result, theNullMat());
  EXPECT_EQ(getVarMat(0), made);
}

// The same rules as typed at the console, where the front end chooses the wrapper.
TEST_F(StatementValues, TypedStatementsShowAndKeepTheirValues) {
  struct Case {
    const char* typed;
    std::vector<std::string> shown;  // the lines between the command and the next prompt
    double ans;                      // ans afterwards
  };
  const Case cases[] = {
      {"1 + 2", {"    3           "}, 3},
      {"1 + 5;", {}, 6},
      {"stmtx = 5", {"    5           "}, 6},
      {"stmtx = 7;", {}, 6},
      {"stmtx", {"    7           "}, 6},
      {"stmtx;", {}, 6},
      {"stmtx + 1", {"    8           "}, 8},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = runConsole(std::string(c.typed) + "\n");
    ASSERT_GE(lines.size(), 2u) << c.typed;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), c.shown) << c.typed;
    Value* ans = getVarMat(0);
    ASSERT_EQ(ans->l2type, L2_REAL_SCALAR) << c.typed;
    EXPECT_EQ(ans->rdata[0], c.ans) << c.typed;
  }
}

// A list that ans shares after each append is changed where it lies: a copy would be a new
// record. Only an append that outgrows the room moves the list.
TEST_F(StatementValues, AppendsTypedOneByOneChangeTheListWhereItLies) {
  runConsole("stL = newlist(0); stL.append(1);\n");
  Variable* list = topVariable("stL");
  int fitted = 0;
  for (int k = 0; k < 40; ++k) {
    Value* before = list->value;
    bool fits = before->cap >= (before->len + 1) * sizeof(Value*);
    runConsole(k % 2 ? "stL.append(2);\n" : "stL.append(2)\n");
    EXPECT_EQ(getVarMat(0), list->value) << k;
    EXPECT_EQ(list->value->status >> 1, 2u) << k;  // the variable and ans
    if (fits) {
      EXPECT_EQ(list->value, before) << k;
      ++fitted;
    }
  }
  EXPECT_GT(fitted, 30);
  EXPECT_EQ(list->value->len, 41u);
  // A statement that does not store into ans leaves ans its own link: the change copies.
  Value* before = list->value;
  runConsole("sty = stL.append(0);\n");
  EXPECT_NE(list->value, before);
  EXPECT_EQ(getVarMat(0), before);
  EXPECT_EQ(before->len, 41u);
}

// The change that ans made way for fails: ans holds the receiver again.
PcNode* failingCall = nullptr;
PcNode* failingReceiver = nullptr;
Value* releaseThenFail(PcNode* node) {
  releaseAnsHoldOnReceiver(node, failingReceiver, getVarMat(failingReceiver->value));
  EXPECT_EQ(getVarMat(0), theEmptyMat());
  throw std::runtime_error("the change failed");
}

TEST_F(StatementValues, AnErrorAfterAnsLetGoGivesItTheReceiverBack) {
  runConsole("stE = newlist(0); stE.append(1);\n");
  Variable* list = topVariable("stE");
  Value* held = list->value;
  ASSERT_EQ(getVarMat(0), held);
  failingReceiver = newPcNode(OP_VAR, static_cast<uint32_t>(findVarIndex(findSymbolIndex("stE"))), 0, 1);
  failingCall = newPcNode(OP_ADD, NO_VALUE, 0, 1);
  failingCall->fn = releaseThenFail;
  for (uint32_t opcode : {OP_SET_ANS, OP_SET_DISP_ANS}) {
    Value* result = nullptr;
    EXPECT_THROW(run(opcode, failingCall, &result), std::runtime_error) << opcode;
    EXPECT_EQ(getVarMat(0), held) << opcode;
    EXPECT_EQ(held->status >> 1, 2u) << opcode;
  }
  // Only the statement's own call may make ans let go.
  releaseAnsHoldOnReceiver(failingCall, failingReceiver, held);
  EXPECT_EQ(getVarMat(0), held);
}

}  // namespace
