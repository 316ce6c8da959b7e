// Runs of automata on the function stack: stop and resume, yield, ports, errors in mid-run and
// the link a running automaton keeps on itself.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "core/exits.h"
#include "core/symbols.h"
#include "runtime/automata/automaton.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/stackqueue.h"

namespace {

class AutomatonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetConsole();
  }
  void TearDown() override { dumpFuncStack(); }

  // A variable of the command line, or null.
  static Variable* commandVar(const char* name) {
    int symbol = findSymbolIndex(name);
    VarList* vars = persistent().funcvec[0]->vars;
    for (uint32_t i = 0; i < vars->count; ++i) {
      Variable* v = static_cast<Variable*>(vars->slots[i]);
      if (v->symbol == symbol) return v;
    }
    return nullptr;
  }
  static Value* commandValue(const char* name) {
    Variable* v = commandVar(name);
    return v ? v->value : nullptr;
  }
  // A variable of the automaton's own frame.
  static Value* procVar(Value* automaton, const char* name) {
    int symbol = findSymbolIndex(name);
    VarList* vars = procFrameOf(automaton)->vars;
    for (uint32_t i = 0; i < vars->count; ++i) {
      Variable* v = static_cast<Variable*>(vars->slots[i]);
      if (v->symbol == symbol) return v->value;
    }
    return nullptr;
  }
  static double procNumber(Value* automaton, const char* name) {
    Value* v = procVar(automaton, name);
    return v && v->l2type == L2_REAL_SCALAR ? v->rdata[0] : -12345;
  }
  // Runs as the command loop would, an error going back to the command loop's recovery.
  static bool runNamed(const char* name) {
    Value* a = commandValue(name);
    EXPECT_TRUE(a && a->l2type == L2_AUTOMATON) << name;
    if (!a || a->l2type != L2_AUTOMATON) return false;
    try {
      runAutoMaton(a);
      return true;
    } catch (const CommandLoopJump&) {
      dumpFuncStack();
      cleanTempMats();
      return false;
    }
  }
};

TEST_F(AutomatonTest, StopEndsARunAndTheNextRunResumesAfterIt) {
  runConsole("atu_a = automaton\natu_x = 1\nstop\natu_y = 2\nstop\natu_x = 9\nend;\n");
  Value* a = commandValue("atu_a");
  ASSERT_TRUE(runNamed("atu_a"));
  EXPECT_EQ(procNumber(a, "atu_x"), 1);
  EXPECT_EQ(procVar(a, "atu_y"), theEmptyMat());
  ASSERT_TRUE(runNamed("atu_a"));
  EXPECT_EQ(procNumber(a, "atu_y"), 2);
  EXPECT_EQ(procNumber(a, "atu_x"), 1);
  ASSERT_TRUE(runNamed("atu_a"));
  EXPECT_EQ(procNumber(a, "atu_x"), 9);
  // The end was reached: later runs do nothing.
  procVar(a, "atu_x")->rdata[0] = 5;
  ASSERT_TRUE(runNamed("atu_a"));
  EXPECT_EQ(procNumber(a, "atu_x"), 5);
  EXPECT_EQ(getStackDepth(), 0u);
  EXPECT_EQ(persistent().top, persistent().funcvec[0]);
}

TEST_F(AutomatonTest, StateBlocksSetStatesAndLoopsResumeWhereTheyStopped) {
  runConsole("atu_c = automaton [atu_n = 3, private atu_k = 10]\n"
             "for atu_i = 1:atu_n\nthis.put(atu_i + this.atu_k)\nstop\nend\nend;\n");
  Value* c = commandValue("atu_c");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(runNamed("atu_c"));
  Queue* out = getProcPort(procOf(c), 1)->output;
  ASSERT_EQ(out->count, 3u);
  std::vector<double> got;
  for (XlistNode* n = out->head; n; n = n->next) got.push_back(n->value->rdata[0]);
  EXPECT_EQ(got, (std::vector<double>{11, 12, 13}));
}

TEST_F(AutomatonTest, GetAndPutUseNumberedPortsMadeOnDemand) {
  runConsole("atu_p = automaton\natu_v = this.get()\nthis.put(atu_v * 2, 3)\nend;\n");
  Value* p = commandValue("atu_p");
  ASSERT_EQ(procOf(p)->ports->count, 1u);
  queInput(getProcPort(procOf(p), 1)->input, newRealScalarMat(21));
  ASSERT_TRUE(runNamed("atu_p"));
  ASSERT_EQ(procOf(p)->ports->count, 3u);
  Value* got = queOutput(getProcPort(procOf(p), 3)->output);
  ASSERT_EQ(got->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(got->rdata[0], 42);
  // An empty queue gives the empty value.
  EXPECT_EQ(queOutput(getProcPort(procOf(p), 2)->output), theEmptyMat());
}

TEST_F(AutomatonTest, YieldRunsTheOtherInPlaceAndResumesAfterTheYieldNextTime) {
  runConsole("atu_b = automaton\natu_s = 1\nstop\natu_s = 2\nend;\n");
  runConsole("atu_z = automaton [atu_other = 0]\natu_r = 1\nyield atu_other\natu_r = 2\nend;\n");
  Value* b = commandValue("atu_b");
  Value* z = commandValue("atu_z");
  Sfield* state = static_cast<Sfield*>(procOf(z)->params->slots[0]);
  Value* old = state->value;
  state->value = linkMat(b);
  ucReleaseMat(old);
  ASSERT_TRUE(runNamed("atu_z"));
  EXPECT_EQ(procNumber(z, "atu_r"), 1);
  EXPECT_EQ(procNumber(b, "atu_s"), 1);
  EXPECT_EQ(getStackDepth(), 0u);
  EXPECT_EQ(persistent().top, persistent().funcvec[0]);
  ASSERT_TRUE(runNamed("atu_z"));
  EXPECT_EQ(procNumber(z, "atu_r"), 2);
  EXPECT_EQ(procNumber(b, "atu_s"), 1);  // b was not run again
  ASSERT_TRUE(runNamed("atu_b"));
  EXPECT_EQ(procNumber(b, "atu_s"), 2);
  // Yield to a value that is not an automaton is refused.
  runConsole("atu_w = automaton\nyield 3\nend;\n");
  EXPECT_FALSE(runNamed("atu_w"));
  EXPECT_EQ(getStackDepth(), 0u);
}

TEST_F(AutomatonTest, AFailedRunKeepsItsVariablesAndRetriesTheFailingStatement) {
  runConsole("atu_e = automaton\natu_q = 1\natu_q = atu_q + [1, 2] * [3, 4]\natu_q = 3\nend;\n");
  Value* e = commandValue("atu_e");
  EXPECT_FALSE(runNamed("atu_e"));
  EXPECT_EQ(getStackDepth(), 0u);
  EXPECT_EQ(procNumber(e, "atu_q"), 1);
  // The spare frame went back: a function call at that depth works.
  EXPECT_FALSE(persistent().funcvec[1]->xproc);
  std::vector<std::string> out = runConsole("atu_f = function x -> y\ny = x + 1\nend; atu_f(1)\n");
  EXPECT_NE(std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("    2 ", 0) == 0; }), out.end())
      << ::testing::PrintToString(out);
  EXPECT_FALSE(runNamed("atu_e"));
  EXPECT_EQ(procNumber(e, "atu_q"), 1);
}

TEST_F(AutomatonTest, DroppingTheLastHolderDuringARunDoesNotFreeTheRunningFrame) {
  // The automaton's only holder is a state of its own ... that it clears while running.
  runConsole("atu_h = automaton [private atu_me = 0]\nthis.atu_me = 0\natu_t = 1\nend;\n");
  Value* h = commandValue("atu_h");
  Sfield* state = static_cast<Sfield*>(procOf(h)->params->slots[0]);
  Value* old = state->value;
  state->value = linkMat(h);
  ucReleaseMat(old);
  // Now drop the command line's hold: only the state holds it.
  Variable* var = commandVar("atu_h");
  var->value = linkMat(theEmptyMat());
  ucReleaseMat(h);
  ASSERT_TRUE(h->status >= 3u);
  runAutoMaton(h);  // frees it when the run ends, not before
  EXPECT_EQ(getStackDepth(), 0u);
}

TEST_F(AutomatonTest, AFailedRunWhoseAutomatonLostEveryHolderLeavesItToTheSweep) {
  runConsole("atu_l = automaton [private atu_me = 0]\nthis.atu_me = 0\natu_u = [1, 2] * [3, 4]\nend;\n");
  Value* l = commandValue("atu_l");
  Sfield* state = static_cast<Sfield*>(procOf(l)->params->slots[0]);
  Value* old = state->value;
  state->value = linkMat(l);
  ucReleaseMat(old);
  Variable* var = commandVar("atu_l");
  var->value = linkMat(theEmptyMat());
  ucReleaseMat(l);
  // The error unwinds through the run while the frame still stands on the stack; the frame
  // goes only after the stack is unwound, with the sweep.
  EXPECT_THROW(runAutoMaton(l), CommandLoopJump);
  EXPECT_EQ(l->status, 1u);
  EXPECT_EQ(persistent().funcvec[1], procFrameOf(l));
  dumpFuncStack();
  EXPECT_NE(persistent().funcvec[1], procFrameOf(l));
  cleanTempMats();
}

}  // namespace
