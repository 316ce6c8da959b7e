// Function records: the choice of call entries, the link a call holds on its function and the
// sharing of compiled code between copies of a function value.
#include <gtest/gtest.h>
#include <stdexcept>
#include "runtime/compile/call_entries.h"
#include "runtime/frames/argdomains.h"
#include "runtime/frames/funcrec.h"
#include "runtime/exec/routine_table.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "frontend/funcdef.h"
#include "support/command_fixtures.h"
#include "support/function_defs_suite.h"
#include "support/velmo_env.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

class UfRecordsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initVelmoForTests(); }
  // A code record of nin inputs, nout outputs and n slots, with its entries chosen.
  static FuncCode* codeOf(int nin, int nout, uint32_t n) {
    FuncCode* c = new (m_malloc(sizeof(FuncCode))) FuncCode{};
    c->refs = 1;
    c->nin = nin;
    c->nout = nout;
    // Only the slot count matters here: the vector's count stands for it, with no records.
    c->ctvars = newVector(n);
    c->ctvars->count = n;
    setFuncExe(c);
    c->ctvars->count = 0;
    return c;
  }
  // Frees a code record through a function record of its own.
  static void dropCode(FuncCode* c) {
    FuncRec* r = newBlockOf<FuncRec>();
    *r = FuncRec{c, nullptr, 0, 0};
    freeFuncRec(r);
  }
};

TEST_F(UfRecordsTest, EntriesFollowTheInputCount) {
  // For each input count, which argument counts share one entry.
  for (int nin : {0, 1, 2, 3, 5}) {
    FuncCode* c = codeOf(nin, 1, 4);
    if (nin == 0) {
      // Every argument count is refused alike.
      EXPECT_EQ(c->entry[1], c->entry[4]);
      EXPECT_NE(c->entry[0], c->entry[1]);
    }
    if (nin == 1) {
      // Two or more arguments for one input all go through the packing entry.
      EXPECT_EQ(c->entry[2], c->entry[3]);
      EXPECT_EQ(c->entry[3], c->entry[4]);
      EXPECT_NE(c->entry[1], c->entry[2]);
    }
    if (nin == 3) {
      EXPECT_EQ(c->entry[0], c->entry[2]);
    }
    if (nin == 5) {
      EXPECT_EQ(c->entry[0], c->entry[2]);
      EXPECT_EQ(c->entry[0], c->entry[4]);
    }
    dropCode(c);
  }
}

// Typed calls: more arguments than the function has inputs are refused, except that one input
// takes any number of them.
class UfArgumentCounts : public FunctionDefinitionsSuite {
 protected:
  void TearDown() override {
    resetParseState();
    cleanTempMats();
  }
};

TEST_F(UfArgumentCounts, MoreArgumentsThanInputsAreRefusedButByOneInput) {
  struct Row {
    int nin;
    bool refused[5];  // called with 0 .. 4 arguments
  } rows[] = {
      {0, {false, true, true, true, true}}, {1, {false, false, false, false, false}},
      {2, {false, false, false, true, true}}, {3, {false, false, false, false, true}},
      {5, {false, false, false, false, false}},
  };
  for (const Row& r : rows) {
    std::string name = "uac" + std::to_string(r.nin), inputs;
    for (int i = 0; i < r.nin; ++i) inputs += (i ? ", a" : "a") + std::to_string(i);
    ASSERT_EQ(commandError(name + " = function (" + inputs + ") -> y, y = 0; end;"), "") << name;
    for (int k = 0; k < 5; ++k) {
      std::string args;
      for (int i = 0; i < k; ++i) args += (i ? ", " : "") + std::to_string(i + 1);
      std::string refusal = "calling function with " + std::to_string(k) + " arguments, should be " +
                            std::to_string(r.nin);
      EXPECT_EQ(commandError(name + "(" + args + ");").find(refusal) != std::string::npos, r.refused[k])
          << name << " with " << k;
    }
  }
}

TEST_F(UfRecordsTest, VariantsDependOnOutputsAndFrameSize) {
  FuncCode* plain = codeOf(1, 0, 4);
  FuncCode* withOut = codeOf(1, 1, 4);
  FuncCode* writesParentOnly = codeOf(1, NOUT_WRITES_PARENT, 4);
  EXPECT_NE(plain->entry[1], withOut->entry[1]);
  EXPECT_EQ(plain->entry[1], writesParentOnly->entry[1]);
  FuncCode* bigFrame = new (m_malloc(sizeof(FuncCode))) FuncCode{};
  bigFrame->refs = 1;
  bigFrame->nin = 1;
  bigFrame->nout = 1;
  bigFrame->ctvars = newVector(20);
  bigFrame->ctvars->count = 20;
  setFuncExe(bigFrame);
  EXPECT_NE(bigFrame->entry[1], withOut->entry[1]);
  bigFrame->ctvars->count = 0;
  for (FuncCode* c : {plain, withOut, writesParentOnly, bigFrame}) dropCode(c);
}

TEST_F(UfRecordsTest, ACallHoldsItsFunctionUntilItEnds) {
  Value* v = linkMat(newRealScalarMat(1.0));  // one holder
  uint32_t held = v->status;
  {
    CalleeHold hold(v);
    EXPECT_EQ(v->status, held + 2);
  }
  EXPECT_EQ(v->status, held);
  // Leaving by an error: the call's link becomes the temporary mark, so a value whose only
  // holder was the call survives until the sweep after the command.
  Value* w = newRealScalarMat(2.0);
  try {
    CalleeHold hold(w);
    throw std::runtime_error("leaving");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(w->status, 1u);
  releaseMat(w);
  ucReleaseMat(v);
}

TEST_F(UfRecordsTest, CopiesShareTheCodeUntilTheLastIsFreed) {
  FuncRec* r = newBlockOf<FuncRec>();
  r->code = codeOf(0, 1, 1);
  r->params = nullptr;
  r->nparams = 0;
  r->flag = 0;
  Value* copy = copyUf(r);
  FuncRec* c = static_cast<FuncRec*>(copy->xdata);
  EXPECT_EQ(c->code, r->code);
  EXPECT_EQ(r->code->refs, 2);
  FuncCode* code = r->code;
  freeFuncRec(r);
  EXPECT_EQ(code->refs, 1);
  copy->xdata = nullptr;
  freeFuncRec(c);
}

TEST_F(UfRecordsTest, DefaultArgumentValues) {
  FuncCode* c = codeOf(2, 1, 0);
  Value* d1 = newRealScalarMat(5.0);
  Value* d2 = newRealScalarMat(6.0);
  addElement(c->ctvars, newCtVar(findSymbolIndex(""), theEmptyMat(), theCompleteMat()));
  addElement(c->ctvars, newCtVar(findSymbolIndex("a"), d1, theCompleteMat()));
  addElement(c->ctvars, newCtVar(findSymbolIndex("b"), d2, theCompleteMat()));
  FuncRec* r = newBlockOf<FuncRec>();
  *r = FuncRec{c, nullptr, 0, 0};
  Value* fv = newUfMat(r);
  PcNode* lit = newMatPcNode(fv, 0);
  for (uint32_t k : {1u, 2u}) {
    PcNode* node = newPcNode(OP_DFLT_ARG, k, 1, 0);
    node->operands[0] = lit;
    EXPECT_EQ(getDfltArgVal(node), k == 1 ? d1 : d2);
  }
  // Slot 3 does not exist: the default-argument error.
  PcNode* beyond = newPcNode(OP_DFLT_ARG, 3, 1, 0);
  beyond->operands[0] = lit;
  EXPECT_ANY_THROW(getDfltArgVal(beyond));
  recycleCompileState();
}

}  // namespace
