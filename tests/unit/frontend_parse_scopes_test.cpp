// Compile-time scopes: slots, declared kinds, loop counters and their protection, hidden loop
// variables, and the declared defaults filled in when a function value is made.
#include <gtest/gtest.h>

#include <string>

#include "core/exits.h"
#include "core/opcodes.h"
#include "frontend/parser.h"
#include "frontend/parser_state.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

// Exercises the tables that map names to variable slots while code is compiled, mostly by calling
// the scope functions directly and reading the slot records back. Tests of function scope push a
// program frame first, and names registered after that belong to the frame until resetParseState
// drops it. Declarations are built by hand as small nodes, so that a default or a domain can be a
// literal or a computed expression at will. Slot numbers follow the order of registration, and
// several checks rely on that.
int sym(const char* name) { return findSymbolIndex(name); }

class ParseScopesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTestsOnce();
    // Leaves no program frame open, so the tests can count the frame depth from zero.
    resetParseState();
  }
  void TearDown() override { resetParseState(); }
  // Parsing a trivial command brings the session up. It runs again before each test.
  static void initVelmoForTestsOnce() { parseCommand("0"); }

  // A literal node, as a declaration's default or domain.
  static PcNode* lit(Value* m) { return newMatPcNode(m, 0); }
  // A declaration node: symbol, default, domain.
  static PcNode* declared(const char* name, PcNode* dflt, PcNode* domain) {
    // The symbol index is the node's value. The two operands have fixed places, default first and
    // domain second, and are filled in by the lines below.
    PcNode* d = newPcNode(OP_FORMAL_ARG, static_cast<uint32_t>(sym(name)), 2, 0);
    d->operands[0] = dflt;
    d->operands[1] = domain;
    return d;
  }
};

TEST_F(ParseScopesTest, CommandLineVariablesKeepTheirSlots) {
  EXPECT_EQ(findVarIndex(sym("ans")), 0);
  // cFindVarIndex makes a slot when the name has none, while findVarIndex just looks and answers
  // NO_INDEX. The lookup after the reset therefore proves that the slot survived.
  int slot = cFindVarIndex(sym("keepMe"));
  resetParseState();
  EXPECT_EQ(findVarIndex(sym("keepMe")), slot);
  EXPECT_EQ(cFindVarIndex(sym("keepMe")), slot);
  EXPECT_EQ(getCtVar(slot)->kind, CTV_RUN_NO_DOMAIN);
  EXPECT_EQ(getCtVar(slot)->domain, theCompleteMat());
}

TEST_F(ParseScopesTest, InputsAndOutputsTakeTheKindOfTheirDeclaration) {
  pushProgramFrame(20, nullptr, 'F');
  Value* set = newStrMatCopy("S");
  // A list node is not a literal, so as a default or a domain it counts as something to be worked
  // out at run time.
  PcNode* computed = newPcNode(OP_LIST, NO_VALUE, 0, 0);
  struct Kind {
    const char* name;
    PcNode* declaration;
    uint8_t kind;
  };
  // A literal part is constant and a computed part is left to run time. The complete matrix as
  // domain means no restriction, so k4 and k5 are classed by their default alone. Without a
  // declaration, k6 gets the same kind as k4.
  const Kind kinds[] = {
      {"k0", declared("k0", lit(theTrueMat()), lit(set)), CTV_CONST_BOTH},
      {"k1", declared("k1", computed, computed), CTV_RUN_BOTH},
      {"k2", declared("k2", lit(theTrueMat()), computed), CTV_CONST_DEFAULT},
      {"k3", declared("k3", computed, lit(set)), CTV_CONST_DOMAIN},
      {"k4", declared("k4", lit(theTrueMat()), lit(theCompleteMat())), CTV_NO_DOMAIN},
      {"k5", declared("k5", computed, lit(theCompleteMat())), CTV_RUN_NO_DOMAIN},
      {"k6", nullptr, CTV_NO_DOMAIN},
  };
  for (const Kind& k : kinds) {
    int slot = registerVar(sym(k.name), k.declaration);
    ASSERT_NE(slot, NO_INDEX) << k.name;
    EXPECT_EQ(getCtVar(slot)->kind, k.kind) << k.name;
  }
  // A name can be registered once per frame. The second attempt is answered with NO_INDEX instead
  // of the old slot.
  EXPECT_EQ(registerVar(sym("k0"), nullptr), NO_INDEX);
}

TEST_F(ParseScopesTest, DeclaredDefaultsAreFilledWhenTheFunctionValueIsMade) {
  FoldingKernels kernels;  // literal nodes can be evaluated
  pushProgramFrame(20, nullptr, 'F');
  // The output is registered before the input, so out1 has slot 0 and in1 slot 1 in the checks
  // below.
  registerVar(sym("out1"), nullptr);
  registerVar(sym("in1"), nullptr);
  Vector* vars = parserState().topProgramFrame->variables;
  PcNode* outputs = newPcNode(OP_LIST, NO_VALUE, 1, 0);
  outputs->operands[0] = declared("out1", lit(theTrueMat()), lit(theCompleteMat()));
  PcNode* inputs = newPcNode(OP_LIST, NO_VALUE, 1, 4);
  Value* two = newRealScalarMat(2);
  inputs->operands[0] = declared("in1", lit(two), lit(theCompleteMat()));
  setCtVarVector(vars, outputs, inputs);
  EXPECT_EQ(getCtVar(0)->dflt, theTrueMat());
  // Compares addresses: the slot holds the very value of the literal node.
  EXPECT_EQ(getCtVar(1)->dflt, two);
  // A default outside its domain is a run-time error of the definition, not of the parse.
  inputs->operands[0] = declared("in1", lit(two), lit(newRealScalarMat(3)));
  // The default 2 is tested against a domain that holds 3. Null stands for a list with nothing to
  // fill in.
  EXPECT_THROW(setCtVarVector(vars, nullptr, inputs), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Error  4: default value of argument 'in1' outside domain", 1));
}

TEST_F(ParseScopesTest, LoopCountersAndTheirProtection) {
  pushProgramFrame(20, nullptr, 'F');
  int plain = cFindVarIndex(sym("wasPlain"));
  // A variable that already exists keeps its slot when it becomes a loop counter, but its kind and
  // domain are replaced by those of a counter.
  EXPECT_EQ(getLoopCounterIndex(sym("wasPlain"), 0), plain);
  EXPECT_EQ(getCtVar(plain)->kind, CTV_CONST_DOMAIN);
  EXPECT_EQ(getCtVar(plain)->domain, loopCounterDomain());
  int fresh = getLoopCounterIndex(sym("fresh"), 0);
  EXPECT_EQ(getCtVar(fresh)->kind, CTV_CONST_DOMAIN);
  // Protection is a flag, not a count: protecting twice fails, and so does lifting it twice. While
  // it is set, the name cannot become the counter of another loop either.
  protectvar(fresh);
  EXPECT_TRUE(isprotected(fresh));
  EXPECT_THROW(protectvar(fresh), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("loop counter reused", 1));
  EXPECT_THROW(getLoopCounterIndex(sym("fresh"), 0), CommandLoopJump);
  unprotectvar(fresh);
  EXPECT_FALSE(isprotected(fresh));
  EXPECT_THROW(unprotectvar(fresh), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("variable not protected", 1));
}

TEST_F(ParseScopesTest, HiddenLoopVariablesAreSharedByDepth) {
  ASSERT_EQ(parseCommand("hz = 0").error, "");
  ParseResult r = parseCommand("if hz, for 3, end, for 2, end, end");
  ASSERT_EQ(r.error, "");
  const PcNode* first = r.head->operands[1];
  // Each counted loop is a preparing node followed by its test node, so two steps along next lead
  // from the first loop to the second.
  const PcNode* second = first->next->next;
  ASSERT_EQ(first->opcode, OP_PREP_FOR_3);
  ASSERT_EQ(second->opcode, OP_PREP_FOR_3);
  EXPECT_EQ(first->value, second->value);
  // The hidden variable is named with a star, which no user variable can clash with in these
  // sources. A loop nested one level deeper uses two stars.
  EXPECT_EQ(std::string(getSymbolName(getCtVar(static_cast<int>(first->value))->symbol)), "*");
}

TEST_F(ParseScopesTest, FramesAreReusedAndUnwoundAfterErrors) {
  ProgramFrame* f = pushProgramFrame(20, nullptr, 'F');
  cFindVarIndex(sym("local1"));
  ProgramFrame* g = pushProgramFrame(5, nullptr, 'P');
  EXPECT_EQ(parserState().progstkdepth, 2);
  resetParseState();
  EXPECT_EQ(parserState().progstkdepth, 0);
  EXPECT_EQ(findVarIndex(sym("local1")), NO_INDEX);
  // The cached frames come back for the next definitions.
  EXPECT_EQ(pushProgramFrame(20, nullptr, 'F'), f);
  EXPECT_EQ(pushProgramFrame(20, nullptr, 'F'), g);
  EXPECT_EQ(parserState().topProgramFrame->kind, 'F');
  // A reused frame must start empty, or names of the earlier definition would be found in the new
  // one.
  EXPECT_EQ(findVarIndex(sym("local1")), NO_INDEX);
}

}  // namespace
