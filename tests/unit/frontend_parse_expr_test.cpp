// Expressions: split points and priorities, signs, folding, fast routines, calls, fields and
// the shell-command form.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/exits.h"
#include "core/opcodes.h"
#include "core/output.h"
#include "frontend/start_tables.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/exec/routine_table.h"
#include "frontend/funccode.h"
#include "frontend/globals.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

// Command-line variables, made by assigning them.
void define(std::initializer_list<const char*> names) {
  for (const char* n : names) ASSERT_EQ(parseCommand(std::string(n) + " = 0").error, "") << n;
}

// The real-scalar class of the builtin layer, stood in for by a record of our own.
struct ParsedRealScalarClass {
  Value* previous = startTables().Class_D;
  ParsedRealScalarClass() { startTables().Class_D = linkMat(newStrMatCopy("_D")); }
  ~ParsedRealScalarClass() { startTables().Class_D = previous; }
};

class ParseExprTest : public ::testing::Test {
 protected:
  void SetUp() override { define({"a", "b", "c", "d", "s", "x", "cf"}); }
  // Cases swap in stand-in services; the session's own ones come back for later tests.
  void TearDown() override {
    parseServices = registered_;
    resetParseState();
  }

 private:
  // Taken once the session is up: kept from before start-up, they would put empty services
  // back for every test that runs after this suite in the same process.
  static ParseServices startedServices() {
    initVelmoForTests();
    return parseServices;
  }
  ParseServices registered_ = startedServices();
};

TEST_F(ParseExprTest, PrioritiesAndGrouping) {
  expectTrees({
      {"a + b * c", "ADD(a, MUL(b, LIST:1(c)))"},
      {"a - b - c", "SUB(SUB(a, b), c)"},
      {"a / b * c", "MUL(DIV(a, b), LIST:1(c))"},
      {"!!a", "NOT(NOT(a))"},
      {"-a ^ 2", "NEG(POW:2(a, #2))"},
      {"a ^ 3", "POW:3(a, #3)"},
      {"a ^ 0.5", "POW:12(a, #0.5)"},
      {"a ^ b", "POW(a, b)"},
      {"a == b || c && d", "OR(EQ(a, b), AND(c, d))"},
      {"a < b", "LT(a, b)"},
      {"a : b", "RANGE(a, b)"},
      {"a : b : c", "RANGE_STEP(a, b, c)"},
      {"a' - b", "SUB(TRANSPOSE(a), b)"},
      {"#a", "LIST_LENGTH(a)"},
      {"a # 2", "LIST_ENTRY(a, #2)"},
      {"(a + b)(2)", "MUL(ADD(a, b), #2)"},
      {"a /\\ b \\/ c", "UNION(INTERSECT(a, b), c)"},
      {"a <> b", "COMPOSE(a, b)"},
      {"a &* b", "FUNC_MUL(a, b)"},
      {"a in b", "IN(a, b)"},
      {"b -) a", "MEMBER(a, b)"},
      {"a (= b", "SUBSET(a, b)"},
      {"a >-< b", "LIST_JOIN(a, b)"},
      {"a >-> b", "CONNECT(a, b)"},
      {"a <-< b", "CONNECT(b, a)"},
      {"a <-> b", "CONNECT2(a, b)"},
      {"a :: b", "DCOLON(a, b)"},
      {"a >>", "DEREF(a)"},
      {"+a", "a"},
      {"a +", "a"},
      {"a = b = c", "ASGN:a(ASGN:b(c))"},
  });
}

TEST_F(ParseExprTest, SignsAfterAnOperatorBelongToTheOperandAfterThem) {
  expectTrees({
      {"a - -b", "SUB(a, NEG(b))"},
      {"a - +b", "SUB(a, b)"},
      {"a * -b", "MUL(a, LIST:1(NEG(b)))"},
      {"a ^ -b", "POW(a, NEG(b))"},
      {"a * -b + c", "ADD(MUL(a, LIST:1(NEG(b))), c)"},
      {"- -a", "NEG(NEG(a))"},
      {"a : -1 : b", "RANGE_STEP(a, #-1, b)"},
      // After something that ends an operand the sign is the binary operator.
      {"a' - b", "SUB(TRANSPOSE(a), b)"},
      {"cf(1) - b", "SUB(VAR_CALL_1:cf(#1), b)"},
      {"a++ - b", "SUB(POST_INC:a, b)"},
      {"a>> - b", "SUB(DEREF(a), b)"},
      {"5 - -2", "#7"},
      {"2 - +3", "#-1"},
      {"a * -3", "MUL(a, LIST:1(#-3))"},
      {"a ^ -1", "POW(a, #-1)"},
      {"2 * -3", "#-6"},
      {"2 ^ -1", "#0.5"},
  });
}

TEST_F(ParseExprTest, ConstantsFoldAtParseTime) {
  expectTrees({
      {"2 + 3", "#5"},
      {"7 - 2 - 1", "#4"},
      {"-3", "#-3"},
      {"- -3", "#3"},
      {"2 * 3", "#6"},
      {"8 / 2 / 2", "#2"},
      {"2 ^ 10", "#1024"},
      // An exponent the power node shortcuts keeps its node; integers keep their routine.
      {"2 ^ 3", "POW:3(#2, #3)"},
      {"2Z * 3Z", "MUL(#2Z, LIST:1(#3Z))"},
      {"a + 2 + 3", "ADD(ADD(a, #2), #3)"},
  });
  // The shared true value is not negated in place; a literal of its own is.
  EXPECT_EQ(parsedTree("-1"), "#-1");
  EXPECT_EQ(theTrueMat()->rdata[0], 1.0);
  ParseResult r = parseCommand("-2.5");
  EXPECT_EQ(commandExpr(r.head)->literal->status, MAT_TEMP + MAT_LINK);
  // A matrix literal of constants is built once, at parse time.
  EXPECT_EQ(parsedTree("[1, 2]"), "#[1,2]");
  FoldingKernels kernels;
  expectTrees({
      {"[1, 2; 3, 4]", "#[1,2;3,4]"},
      {"[1, a]", "MAT_ROW(#1, a)"},
      {"[1 + 1, 3]", "#[2,3]"},
  });
}

TEST_F(ParseExprTest, RealScalarVariablesGetTheDirectRoutines) {
  VariantMarks marks;
  ParsedRealScalarClass realScalars;
  // Loop counters are the real-scalar variables.
  ASSERT_EQ(parseCommand("for prI = 1:2, end").error, "");
  ASSERT_EQ(parseCommand("for prJ = 1:2, end").error, "");
  struct VariantCase {
    const char* text;
    int variant;
  };
  const VariantCase cases[] = {
      {"prI + prJ", VR_getTreeSum_VDS_VDS},   {"prI + 2", VR_getTreeSum_VDS_MDS},
      {"2 + prI", VR_getTreeSum_MDS_VDS},     {"prI - prJ", VR_getTreeSub_VDS_VDS},
      {"prI - 2", VR_getTreeSub_VDS_MDS},     {"2 - prI", VR_getTreeSub_MDS_VDS},
      {"prI / prJ", VR_getTreeSlash_VDS_VDS}, {"prI / 2", VR_getTreeSlash_VDS_MDS},
      {"2 / prI", VR_getTreeSlash_MDS_VDS},   {"prI += prJ", VR_addAsgn_DD},
      {"prI -= 2", VR_subAsgn_DS},            {"prI *= prJ", VR_mulAsgn_DD},
      {"prI /= 2", VR_dvdAsgn_DS},            {"++prI", VR_doVarPreInc_D},
      {"--prI", VR_doVarPreDec_D},            {"prI++", VR_doVarPostInc_D},
      {"prI--", VR_doVarPostDec_D},           {"x[prI]", VR_getMatRef_v_vrs},
      {"x[2]", VR_getMatRef_v_vrs},           {"x[prI, 2]", VR_getMatRef2_v_vrs},
      {"prI = prI + 1", VR_doVarAsgnScalarExpr_D}, {"prI = prI + b[1:2]", VR_doVarAsgnChkDomain},
      {"a + b[1:2] * c", VR_getTreeQSum},
      {"a - b[$]", VR_getTreeQSub},           {"a * [1, 2]", VR_getTreeQProd},
      // Elements of variables and remainders are operands of such trees too.
      {"prI = prI + b[1]", VR_doVarAsgnScalarExpr_D}, {"a + b[1] * c", VR_getTreeScalarExpr},
      {"a - b[prI - 1, 2]", VR_getTreeScalarExpr}, {"a % 3", VR_getTreeScalarExpr},
      // Arithmetic over variables and real literals is tried in doubles first.
      {"a + b * c", VR_getTreeScalarExpr},    {"a - 1", VR_getTreeScalarExpr},
      {"a * b", VR_getTreeScalarExpr},        {"prI * 2 + prJ", VR_getTreeScalarExpr},
      {"s = s * 2 - prI", VR_doVarAsgnScalarExpr}, {"x[a]", -1},
      {"a += 1", -1},                         {"++a", -1},
      // Fields of variables are operands too; a field of a variable given such a tree is
      // written by its own routine, any other field target or value by the general one.
      {"a.f * 2 - b.g", VR_getTreeScalarExpr}, {"a.f = a.f - 9.81 * prI", VR_doFieldAsgnScalarExpr},
      {"a.f.g + 1", VR_getTreeQSum},          {"a.f = b", VR_doFieldAsgnScalarExpr},
      {"a.f = 2", VR_doFieldAsgnScalarExpr},  {"a.f = b.g", VR_doFieldAsgnScalarExpr},
      {"a.f = b[2]", VR_doFieldAsgnScalarExpr}, {"a.f = \"s\"", -1},
      {"a.f = (b, 1)", -1},                   {"a.f = b.g.h", -1},
      {"a.f.g = a.f.g + 1", -1},              {"a.f += prI", VR_doFieldAsgnScalarExpr},
      {"++a.f", VR_doFieldAsgnScalarExpr},    {"a.f.g *= 2", -1},
      // As a statement of its own (its value read by nothing), one of either kind of value.
      {"a.f = b + 1;", VR_doFieldAsgnScalarStmt}, {"a.f = \"s\";", VR_doFieldAsgnStmt},
      {"a.f = 1 in b;", -1},                  {"a.f.g = 1;", -1},
      // So are entries of variables under variables and literals, and their stores.
      {"a + x@b * 2", VR_getTreeScalarExpr},  {"x@b = x@b + 1", VR_doHashAsgnScalarExpr},
      {"x@\"w\" += prI", VR_doHashAsgnScalarExpr}, {"++x@b", VR_doHashAsgnScalarExpr},
      {"x@(b + 1) = 2", VR_doHashAsgnScalarExpr}, {"a + x@(b + 1)", VR_getTreeQSum},
      {"x@b = \"s\"", -1},                   {"a.f@b = 1", -1},
      // As statements of their own, with either kind of value, and of any table.
      {"x@b = x@b + 1;", VR_doHashAsgnScalarStmt}, {"x@b = \"s\";", VR_doHashAsgnStmt},
      {"a.f@b = 1;", VR_doHashAsgnStmt},
  };
  for (const VariantCase& c : cases) {
    ParseResult r = parseCommand(c.text);
    ASSERT_EQ(r.error, "") << c.text;
    EXPECT_EQ(VariantMarks::of(commandExpr(r.head)), c.variant) << c.text;
  }
}

namespace {
// Every node of a command: operands, and the statements that follow each (loops lead back).
void collectVariants(const PcNode* n, std::set<const PcNode*>& seen, std::set<int>& found) {
  if (!n || !seen.insert(n).second) return;
  if (int v = VariantMarks::of(n); v >= 0) found.insert(v);
  if (n->opcode != OP_LITERAL)
    for (uint32_t i = 0; i < n->noperands; ++i) collectVariants(n->operands[i], seen, found);
  else if (n->literal && n->literal->l2type == L2_UFUNC)  // a function written in the command: its body
    collectVariants(static_cast<FuncRec*>(n->literal->xdata)->code->code, seen, found);
  collectVariants(n->next, seen, found);
}
}  // namespace

// Each line of the variant list is reached by some command, on a node whose opcode the line
// names (VariantMarks::of checks the opcode wherever a test meets a variant).
TEST_F(ParseExprTest, EveryVariantStandsInForAnOpcodeItsLineNames) {
  VariantMarks marks;
  ParsedRealScalarClass realScalars;
  // Loop counters are the real-scalar variables; these are this test's own.
  ASSERT_EQ(parseCommand("for pvI = 1:2, end").error, "");
  ASSERT_EQ(parseCommand("for pvJ = 1:2, end").error, "");
  std::set<int> found;
  auto walk = [&](const char* text, bool inDefinition) {
    resetParseState();
    if (inDefinition) pushProgramFrame(20, nullptr, 'F');
    ParseResult r = parseCommand(text, "t.vm", !inDefinition);
    ASSERT_EQ(r.error, "") << text;
    std::set<const PcNode*> seen;
    collectVariants(r.head, seen, found);
  };
  for (const char* text :
       {"dom3 = 2 in [2]", "pvI + pvJ", "pvI + 2", "2 + pvI", "pvI - pvJ", "pvI - 2", "2 - pvI",
        "pvI / pvJ", "pvI / 2", "2 / pvI", "pvI += pvJ", "pvI += 2", "pvI -= pvJ", "pvI -= 2",
        "pvI *= pvJ", "pvI *= 2", "pvI /= pvJ", "pvI /= 2", "++pvI", "--pvI", "pvI++", "pvI--",
        "x[pvI]", "x[pvI, 2]", "x#pvI", "pvI = pvI + 1", "dom3 = a", "a + b[1:2]", "a - b[1:2]", "a * [1, 2]",
        "a * b", "s = s * 2 - a", "x = a", "(a, b) = (1, 2)", "while a < 2, a = a + 1; end",
        "until a > 2, a = a + 1; end", "do a = a + 1; while a < 2;", "do a = a + 1; until a > 2;",
        "x.f = x.f * 2 - a", "x.f = x.f * 2 - a;", "x.f = \"s\";", "x@b = x@b + 1", "x@b = x@b + 1;", "x@b = \"s\";", "pvF = function (x) -> (a, b), a = x; b = x; end", "x.run()", "x.output()"})
    walk(text, false);
  for (const char* text : {"dv1 = 2 in [2]", "dv4 = (1, 2) in [2]", "dv5 = 1 in (1, 2)"})
    walk(text, true);
  for (int v = 0; v < N_VARIANT_OPRNS; ++v)
    EXPECT_TRUE(found.count(v)) << "no command reaches variant " << v;
}

TEST_F(ParseExprTest, InPlaceAssignmentAndDomainTests) {
  VariantMarks marks;
  expectTrees({
      {"x = x + 1", "ADD_ASGN:x(#1)"},
      {"x = 1 + x", "ASGN:x(ADD(#1, x))"},  // not in place: + of texts is not commutative
      {"x = 1 - x", "ASGN:x(SUB(#1, x))"},
      {"x = x - a", "SUB_ASGN:x(a)"},
      {"x = x * a", "MUL_ASGN:x(LIST:1(a))"},
      {"x = x / 2", "DVD_ASGN:x(#2)"},
      {"x = a + 1", "ASGN:x(ADD(a, #1))"},
      {"x .*= 2", "ASGN:x(DOTMUL(x, #2))"},
      {"x ^= 2", "ASGN:x(POW(x, #2))"},
      {"x += 2", "ADD_ASGN:x(#2)"},
  });
  // A declared domain: x = v in S. A constant v outside a constant S is refused as it is read.
  EXPECT_EQ(parsedTree("dom0 = 1 in [2]"), "error: Error t.vm 1: default of variable is not in domain");
  ParseResult decl = parseCommand("dom1 = 2 in [2]");
  ASSERT_EQ(decl.error, "");
  EXPECT_EQ(treeText(commandExpr(decl.head)), "ASGN:dom1(IN(#2, #2))");
  EXPECT_EQ(VariantMarks::of(commandExpr(decl.head)), VR_initVarDomain_VV);
  EXPECT_EQ(parsedTree("dom1 = 3 in [4]"), "error: Error t.vm 1: resetting domain of 'dom1'");
  // Assigning a variable that has a domain tests it, so it cannot be done in place.
  ParseResult r = parseCommand("dom1 = dom1 + 1");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(VariantMarks::of(commandExpr(r.head)), VR_doVarAsgnChkDomain);
  EXPECT_EQ(treeText(commandExpr(r.head)), "ASGN:dom1(ADD(dom1, #1))");
  ParseResult dotted = parseCommand("dom1 .*= 2");
  EXPECT_EQ(VariantMarks::of(commandExpr(dotted.head)), VR_doVarAsgnChkDomain);
}

TEST_F(ParseExprTest, DeclarationsInsideDefinitionsChooseTheirRoutineByKind) {
  VariantMarks marks;
  auto routine = [](const char* text) {
    resetParseState();
    pushProgramFrame(20, nullptr, 'F');
    ParseResult r = parseCommand(text, "t.vm", false);
    EXPECT_EQ(r.error, "") << text;
    return r.head ? VariantMarks::of(commandExpr(r.head)) : -2;
  };
  EXPECT_EQ(routine("dv1 = 2 in [2]"), VR_initVarDomain_CC);
  // A default outside its domain is refused as the body is read.
  resetParseState();
  pushProgramFrame(20, nullptr, 'F');
  EXPECT_EQ(parseCommand("dv2 = 1 in [2]", "t.vm", false).error, "Error t.vm 1: default of variable is not in domain");
  EXPECT_EQ(routine("dv4 = (1, 2) in [2]"), VR_initVarDomain_VC);
  EXPECT_EQ(routine("dv5 = 1 in (1, 2)"), VR_initVarDomain_CV);
  EXPECT_EQ(routine("dv6 = (1, 2) in (3, 4)"), VR_initVarDomain_VV);
  // In an automaton every declaration is tested when it runs.
  resetParseState();
  pushProgramFrame(15, nullptr, 'P');
  ParseResult r = parseCommand("dv7 = 2 in [2]", "t.vm", false);
  EXPECT_EQ(VariantMarks::of(commandExpr(r.head)), VR_initVarDomain_VV);
}

TEST_F(ParseExprTest, LiteralsKnownToLieInTheDomainNeedNoTest) {
  VariantMarks marks;
  ASSERT_EQ(parseCommand("dom2 = 2 in [2]").error, "");
  ParseResult inside = parseCommand("dom2 = 2");
  EXPECT_EQ(VariantMarks::of(commandExpr(inside.head)), -1);
  ParseResult outside = parseCommand("dom2 = 3");
  EXPECT_EQ(VariantMarks::of(commandExpr(outside.head)), VR_doVarAsgnChkDomain);
}

TEST_F(ParseExprTest, CallsByWhatTheNameIs) {
  int g = addGv(findSymbolIndex("gfun"), theEmptyMat());
  std::string gi = std::to_string(g);
  expectTrees({
      {"cf()", "VAR_CALL_0:cf"},
      {"cf(1)", "VAR_CALL_1:cf(#1)"},
      {"cf(1, 2)", "VAR_CALL_2:cf(#1, #2)"},
      {"cf(1, 2, 3)", "VAR_CALL_3:cf(#1, #2, #3)"},
      {"cf(1, 2, 3, 4)", "VAR_CALL_N:cf(#1, #2, #3, #4)"},
      {"gfun(1, 2)", "GV_CALL_2:" + gi + "(#1, #2)"},
      {"gfun", "g.gfun"},
      {"s.f()", "MBF_CALL_0(FIELD:f(s), SEQ:1)"},
      {"s.f(1, 2, 3, 4)", "MBF_CALL_N(FIELD:f(s), SEQ:1(#1, #2, #3, #4))"},
      {"cf(1, *)", "VAR_CALL_2:cf(#1, DFLT_ARG:2(cf))"},
      {"cf(1, ~)", "VAR_CALL_1:cf(#1)"},
      {"cf(~)", "VAR_CALL_1:cf(OPERAND)"},
      {"cf(1, ., 3)", "PARTIAL_CALL:1(cf, SEQ:1(#1, OPERAND, #3), #1Z)"},
      {"cf(., 2, .)", "PARTIAL_CALL:2(cf, SEQ:1(OPERAND, #2, OPERAND), #Z[0,2])"},
      {"cf(., .)", "cf"},
      {"this.get(1)", "PROC_RECV(THIS, SEQ:1(#1))"},
      {"this.put(1, 2)", "PROC_SEND(THIS, SEQ:1(#1, #2))"},
      {"nosuch(1)", "error: Error t.vm 1: name 'nosuch' undefined"},
      {"this(1)", "error: Error t.vm 1: using keyword 'this' outside function"},
      {"f(1) 2", "error: Error t.vm 1: can't split token list4 'f () 2.000000'"},
  });
}

TEST_F(ParseExprTest, NamedArguments) {
  std::string ia = std::to_string(findSymbolIndex("a")), ib = std::to_string(findSymbolIndex("b"));
  expectTrees({
      {"cf{a = 1, b = 2}", "NP_CALL(cf, STRUCT(NAMED_ITEM:" + ia + "(#1), NAMED_ITEM:" + ib + "(#2)))"},
      {"s.m{a = 1}", "MBF_CALL_NP(FIELD:m(s), STRUCT(NAMED_ITEM:" + ia + "(#1)))"},
      {"cf{a = 1, a = 2}", "error: Error t.vm 1: duplicate field 'a'"},
      {"cf{}", "error: Error t.vm 1: empty argument list"},
      {"cf{a}", "error: Error t.vm 1: field 'a' not initialized"},
      {"cf{1}", "error: Error t.vm 1: '1.000000' is not valid field; identifier expected"},
      {"cf{a + 1}", "error: Error t.vm 1: 'a...' not a valid field or not initialized"},
      {"cf{a b = 1}", "error: Error t.vm 1: invalid lvalue'a b'"},
      {"(a){a = 1}", "error: Error t.vm 1: unable to parse '(){}'"},
  });
}

// Builtins are globals holding their builtin-function values.
Bfunc plainBf{}, volatileBf{}, parametrisedBf{};
int builtinValueIndex = -1;
int findFakeBuiltin(int symbol) { return symbol == findSymbolIndex("fakebf") ? builtinValueIndex : NO_INDEX; }
// Answers the number of arguments it was given, so a folded call shows what it was called with.
Value* countArgsBody(Value* args, Vector*, PcNode*) {
  if (ISEMPTY(args)) return newRealScalarMat(0);
  bool several = args->l2type == L2_VLIST || args->l2type == L2_LIST;
  return newRealScalarMat(several ? static_cast<double>(args->len) : 1.0);
}
int findFakeParameter(Token* t) { return t->value.symbol == findSymbolIndex("fakep") ? 3 : NO_INDEX; }

// The global gets a record of its own, which the reset between tests frees with the global.
int addBuiltin(Bfunc& b, const char* name) {
  Bfunc* f = newBfuncRecord();
  *f = b;
  f->name = findSymbolIndex(name);
  return addGv(f->name, newBfMat(f));
}

TEST_F(ParseExprTest, BuiltinCallsFoldOnConstantArguments) {
  plainBf.body = volatileBf.body = parametrisedBf.body = countArgsBody;
  int plain = addBuiltin(plainBf, "fakebf");
  volatileBf.is_volatile = 1;
  int vol = addBuiltin(volatileBf, "fakevol");
  parametrisedBf.nparams = 1;
  int par = addBuiltin(parametrisedBf, "fakepar");
  std::string bi = std::to_string(plain);
  EXPECT_EQ(parsedTree("fakebf(a, 2)"), "BF_CALL:" + bi + "(a, #2)");
  EXPECT_EQ(parsedTree("fakebf(1, 2)"), "#2");
  EXPECT_EQ(parsedTree("fakebf()"), "#0");
  EXPECT_EQ(parsedTree("fakebf(\"s\")"), "BF_CALL:" + bi + "(#\"s\")");
  EXPECT_EQ(parsedTree("fakebf(a, 2)"), "BF_CALL:" + bi + "(a, #2)");
  EXPECT_EQ(parsedTree("fakevol(1)"), "BF_CALL:" + std::to_string(vol) + "(#1)");
  EXPECT_EQ(parsedTree("fakepar(1)"), "BF_CALL:" + std::to_string(par) + "(#1)");
  // Read as a value through the builtin table.
  EXPECT_EQ(parsedTree("builtin.fakebf"), "error: Error t.vm 1: built-in name 'fakebf' undefined");
  builtinValueIndex = 7;
  parseServices.findBuiltin = findFakeBuiltin;
  EXPECT_EQ(parsedTree("builtin.fakebf"), "BUILTIN:7");
  parseServices.findBuiltin = nullptr;
}

// Bodies of constant calls that fail, speak, or build a value of a given number of doubles.
Value* refusingBody(Value*, Vector*, PcNode*) { xAbort("fake refusal"); }
Value* speakingBody(Value*, Vector*, PcNode*) {
  xMesg("a note");
  return newRealScalarMat(1);
}
Value* doublesBody(Value* args, Vector*, PcNode*) {
  uint32_t n = static_cast<uint32_t>(args->rdata[0]);
  Value* m = allocRealMat(n, n, 1);
  for (uint32_t k = 0; k < n; ++k) m->rdata[k] = k;
  return m;
}

TEST_F(ParseExprTest, FoldsThatFailSpeakOrGrowLargeAreLeftToRunTime) {
  Bfunc refusing{}, speaking{}, doubles{};
  refusing.body = refusingBody;
  speaking.body = speakingBody;
  doubles.body = doublesBody;
  std::string r = std::to_string(addBuiltin(refusing, "fakerefuse"));
  std::string s = std::to_string(addBuiltin(speaking, "fakespeak"));
  std::string d = std::to_string(addBuiltin(doubles, "fakedoubles"));
  const size_t linesBefore = recentLines(50).size();
  expectTrees({
      {"fakerefuse(1)", "BF_CALL:" + r + "(#1)"},
      {"fakespeak(1)", "BF_CALL:" + s + "(#1)"},
      // 4 MB is the most a fold may build; 8 MB waits for its statement.
      {"fakedoubles(1000000)", "BF_CALL:" + d + "(#1e+06)"},
  });
  EXPECT_EQ(commandExpr(parseCommand("fakedoubles(1000)").head)->opcode, static_cast<uint32_t>(OP_LITERAL));
  // Nothing was said while the commands were read.
  EXPECT_EQ(recentLines(50).size(), linesBefore);
  EXPECT_FALSE(recentLinesContain("fake refusal", 50));
  EXPECT_FALSE(recentLinesContain("a note", 50));
  // Operators on constants that raise keep their nodes too.
  FoldingKernels kernels;
  expectTrees({
      {"[1, 2] + [1, 2, 3]", "ADD(#[1,2], #[1,2,3])"},
      {"[1, 2] + [3, 4]", "#[4,6]"},
  });
}

TEST_F(ParseExprTest, ParametersOfTheDefinitionBeingRead) {
  parseServices.findParameter = findFakeParameter;
  parseServices.findAnyParameter = findFakeParameter;
  EXPECT_EQ(parsedTree("fakep"), "PARAM:3");
  EXPECT_EQ(parsedTree("fakep(2)"), "MUL(PARAM:3, SEQ:1(#2))");
  EXPECT_EQ(parsedTree("this.fakep"), "PARAM:3");
  parseServices.findParameter = nullptr;
  parseServices.findAnyParameter = nullptr;
  EXPECT_EQ(parsedTree("this.fakep"), "error: Error t.vm 1: parameter not found");
}

TEST_F(ParseExprTest, FieldsAndTheirRefusals) {
  addGv(findSymbolIndex("gfield"), theEmptyMat());
  expectTrees({
      {"s.f", "FIELD:f(s)"},
      {"s.f.g", "FIELD:g(FIELD:f(s))"},
      {"(s).f", "FIELD:f(s)"},
      {"parent.f", "PAR_FIELD:f(PARENT)"},
      {"a :: b . f", "FORCED_FIELD:f(DCOLON(a, b))"},
      {"global.gfield", "g.gfield"},
      {"global.nosuchg", "error: Error t.vm 1: global name 'nosuchg' undefined"},
      {"s.(k)", "error: Error t.vm 1: field name () is  par"},
      {"s.\"k\"", "error: Error t.vm 1: field name k not an identifier"},
      {"[1, 2].f", "error: Error t.vm 1: 'undefined' not a prefix unary operator"},
      {"{a = 1}.a", "error: Error t.vm 1: 'undefined' not a prefix unary operator"},
  });
}

TEST_F(ParseExprTest, IntervalsAndTheirOpenEnds) {
  expectTrees({
      {"0 to 1", "INTERVAL:3(#0, #1)"},
      {"0 + to 1", "INTERVAL:1(#0, #1)"},
      {"0 to 1 -", "INTERVAL:2(#0, #1)"},
      {"0 + to 1 -", "INTERVAL:0(#0, #1)"},
      {"a - 1 to b + 1", "INTERVAL:3(SUB(a, #1), ADD(b, #1))"},
  });
}

TEST_F(ParseExprTest, OperatorsInTheWrongPlace) {
  expectTrees({
      {"a ! b", "error: Error t.vm 1: '!' undefined as binary operator"},
      {"a !", "error: Error t.vm 1: '!' not a postfix unary operator"},
      {"* a", "error: Error t.vm 1: '*' not a prefix unary operator"},
      {">> 2", "error: Error t.vm 1: attempt to take address of non-variable"},
      {"a b", "error: Error t.vm 1: can't split token list3 'b'"},
  });
  // Two operands side by side: both halves are named, the left first.
  EXPECT_EQ(parsedTree("x = [1 2]"), "error: Error t.vm 1: can't split token list3 '2.000000'");
  EXPECT_TRUE(recentLinesContain("Error t.vm 1: can't split token list3 '1.000000'", 2));
  // A token that is no operator is reported and passed over.
  EXPECT_EQ(parsedTree("a ~ b"), "error: Error t.vm 1: can't split token list3 'b'");
  EXPECT_TRUE(recentLinesContain("Error t.vm 1: token '~' cannot be processed", 3));
}

TEST_F(ParseExprTest, ShellCommandLines) {
  expectTrees({
      {"cd \"dir\"", "SYSCMD:4(#\"dir\")"},
      {"ls", "SYSCMD:5"},
      {"exit", "SYSCMD:6"},
      {"help a 2", "SYSCMD:1(a, #2)"},
      {"cd nowhere", "error: Error t.vm 1: symbol \"nowhere\" not defined"},
      {"cd \"dir\" + 1", "ADD(SYSCMD:4(#\"dir\"), #1)"},
  });
}

TEST_F(ParseExprTest, SettingsAreLocalUnlessNamedThroughGlobal) {
  int g = addGvWithDomain(findSymbolIndex("set_ndigits"), theEmptyMat(), theCompleteMat());
  EXPECT_EQ(parsedTree("set_ndigits"), "g.set_ndigits");
  EXPECT_EQ(parsedTree("global.set_ndigits = 10"), "GVAR_ASGN:" + std::to_string(g) + "(g.set_ndigits, #10)");
  EXPECT_EQ(parsedTree("set_ndigits = 10"), "ASGN:set_ndigits(#10)");
  // Now a local of the command line hides the setting.
  EXPECT_EQ(parsedTree("set_ndigits"), "set_ndigits");
  // global.x = v makes the global when it does not exist yet.
  ParseResult made = parseCommand("global.newglobal1 = 1");
  ASSERT_EQ(made.error, "");
  EXPECT_NE(findGv(findSymbolIndex("newglobal1")), NO_INDEX);
}

}  // namespace
