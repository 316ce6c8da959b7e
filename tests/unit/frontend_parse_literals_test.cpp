// Literals of every bracket kind, atoms of every token kind, definitions handed to their
// readers, and static parameter blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/frames/builtin_descriptors.h"
#include "core/exits.h"
#include "core/opcodes.h"
#include "frontend/literals.h"
#include "frontend/parser.h"
#include "frontend/statements.h"
#include "core/symbols.h"
#include "frontend/token.h"
#include "frontend/tree.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"
#include "runtime/frames/funcrec.h"
#include "values/memory.h"

namespace {

// Parses short pieces of source text and compares the printed tree, or the error text, with what
// each row expects. Ordinary literals go through the table helpers. Regular expressions and
// definitions go through parseServices, which two tests refill with fakes that record their
// arguments and return minimal results, then put back. Parameter blocks skip the command parser:
// their tokens are lexed and given straight to parseParameters, so a refusal shows up as a jump
// and its message is read from the recent console lines.
std::string field(const char* name) { return std::to_string(findFieldIndex(findSymbolIndex(name))); }

class ParseLiteralsTest : public ::testing::Test {
 protected:
  // The session comes up first, so that the services a case saves and puts back are its own.
  void SetUp() override {
    initVelmoForTests();
    // The names must exist before a case uses them: a bare name without a variable is an error, as
    // the zz row further down shows.
    for (const char* n : {"x", "a", "b"}) ASSERT_EQ(parseCommand(std::string(n) + " = 0").error, "") << n;
  }
  void TearDown() override { resetParseState(); }
};

TEST_F(ParseLiteralsTest, MatrixLiterals) {
  // A newline inside brackets does not start a new row. In the row with \n, the 2 and the 3
  // therefore stand side by side without a separator, and the literal is refused.
  expectTrees({
      {"[]", "#[]"},
      {"[1]", "#1"},
      {"[1, 2]", "#[1,2]"},
      {"[1; 2]", "#[1;2]"},
      {"[a, b]", "MAT_ROW(a, b)"},
      {"[a; b]", "MAT_ROWS(a, b)"},
      {"[a, b; x, a]", "MAT_ROWS(MAT_ROW(a, b), MAT_ROW(x, a))"},
      {"[1, 2\n 3, 4]", "error: Error t.vm 1: can't split token list3 '3.000000'"},
      {"[; 1]", "error: Error t.vm 1: token expected before ';'"},
  });
  // From here until the test ends, literal operands can be evaluated during the parse, so two
  // numeric rows join into one matrix and -1 becomes a plain number. A row holding a variable
  // stays a node: [1, x; 3, 4] gives a MAT_ROW beside the finished row #[3,4].
  FoldingKernels kernels;
  expectTrees({
      {"[1, 2; 3, 4]", "#[1,2;3,4]"},
      {"[1, x]", "MAT_ROW(#1, x)"},
      {"[1, x; 3, 4]", "MAT_ROWS(MAT_ROW(#1, x), #[3,4])"},
      {"[-1, 2]", "#[-1,2]"},
  });
}

// The number after LIST is the row width, while the operands run on row after row: (1, 2; 3, 4)
// has width 2 and four operands, and (1; 2; 3) has width 1 and three. A single parenthesised value
// is no list at all. A ~ item turns the list into a VLIST and counts towards its width.
TEST_F(ParseLiteralsTest, Lists) {
  expectTrees({
      {"()", "LIST"},
      {"(1)", "#1"},
      {"(1, 2)", "LIST:2(#1, #2)"},
      {"(1, 2, ~)", "VLIST:3(#1, #2, OPERAND)"},
      {"(1, ~)", "VLIST:2(#1, OPERAND)"},
      {"(~)", "VLIST:1(OPERAND)"},
      {"(1; 2; 3)", "LIST:1(#1, #2, #3)"},
      {"(1, 2; 3, 4)", "LIST:2(#1, #2, #3, #4)"},
      {"(1, 2; 3)", "error: Error t.vm 1: list with uneven rows"},
      {"(1, , 2)", "error: Error t.vm 1: token expected before ','"},
  });
}

// The items decide what the braces mean: name = value gives a structure, key => value a hash
// table, plain values a set, and empty braces a set. The first item settles the kind, so a mixture
// is reported in its terms: {a = 1, b} complains of a field without a value, but {1, a = 2} of a
// field inside a set.
TEST_F(ParseLiteralsTest, StructuresHashTablesAndSets) {
  // NAMED_ITEM prints the field's index, which depends on the symbol tables, so the expected text
  // is built from a lookup instead of a fixed number.
  std::string fa = field("a"), fb = field("b");
  expectTrees({
      {"{}", "SET"},
      {"{a = 1, b = 2}", "STRUCT(NAMED_ITEM:" + fa + "(#1), NAMED_ITEM:" + fb + "(#2))"},
      {"{\"x\" => 1, default => 0}", "HASH(KEY_VALUE(#\"x\", #1), DFLT_HASH_ASGN(#0))"},
      {"{a => b}", "HASH(KEY_VALUE(a, b))"},
      {"{1, 2, 3}", "SET(#1, #2, #3)"},
      {"{1 + 1, a}", "SET(#2, a)"},
      {"{a = 1, b}", "error: Error t.vm 1: struct field 'b' not initialized"},
      {"{a = 1, a = 2}", "error: Error t.vm 1: duplicate field 'a'"},
      {"{\"x\" => 1, 2}", "error: Error t.vm 1: hash entry expected but got '[]'"},
      {"{1, a = 2}", "error: Error t.vm 1: when definting a set, field or hash entry unexpected"},
      {"{1, default => 2}", "error: Error t.vm 1: when definting a set, field or hash entry unexpected"},
      {"{a + 1 = 2}", "error: Error t.vm 1: invalid lvalue'a + 1.000000'"},
      {"{, 1}", "error: Error t.vm 1: token expected before ','"},
  });
}

TEST_F(ParseLiteralsTest, NumbersStringsAndSpecialAtoms) {
  // Byte literals wrap modulo 256, so 300B becomes 300 - 256 = 44. Integer literals do not wrap:
  // 3000000000Z gives the lowest 32-bit integer, where wrapping would give -1294967296. The
  // regular expression rows run with the registered compiler, which is why the unclosed
  // parenthesis fails.
  expectTrees({
      {"2", "#2"},
      {"200B", "#200B"},
      {"300B", "#44B"},
      {"29Z", "#29Z"},
      {"3000000000Z", "#-2147483648Z"},
      {"3i", "#<complex scalar>"},
      {"\"str\"", "#\"str\""},
      {"'sq'", "#\"sq\""},
      {"x = :", "ASGN:x(#:)"},
      {"parent", "PARENT"},
      {"this", "THIS"},
      {"zz", "error: Error t.vm 1: symbol \"zz\" not defined"},
      {"global", "error: Error t.vm 1: unexpected keyword 'global'"},
      {"builtin", "error: Error t.vm 1: unexpected keyword 'builtin'"},
      {"12L", "#<arbitrary precision integer>"},
      {"1.5M", "#<multiprecision floating point number>"},
      {"~/ab/i", "#<built-in or system generated function>"},
      {"~/(/i", "error: Error t.vm 1: regular expression compile failed"},
  });
  // 0 and 1 are the shared false and true values; other numbers are values of their own.
  ParseResult zero = parseCommand("0");
  // Both checks compare addresses, not contents: a fresh matrix that merely held 0 or 1 would
  // fail.
  EXPECT_EQ(commandExpr(zero.head)->literal, theFalseMat());
  ParseResult one = parseCommand("1");
  EXPECT_EQ(commandExpr(one.head)->literal, theTrueMat());
}

// The fakes copy their arguments into these strings, so the checks do not depend on how long the
// parser keeps its buffers. Nothing clears them between parses, so each check has to follow the
// parse it is about.
std::string seenPattern, seenReplacement, seenOptions;
// A descriptor the literal's value can free like any builtin's.
Bfunc* fakeDescriptor() {
  // The assignment that follows gives each field its default, so the record does not depend on
  // what the fresh block contained.
  Bfunc* f = newBlockOf<Bfunc>();
  *f = Bfunc{};
  return f;
}
Bfunc* fakeRegexp(const char* pattern, const char* options) {
  seenPattern = pattern;
  seenOptions = options;
  return fakeDescriptor();
}
Bfunc* fakeRegsub(const char* pattern, const char* replacement, const char* options) {
  seenPattern = pattern;
  seenReplacement = replacement;
  seenOptions = options;
  return fakeDescriptor();
}

TEST_F(ParseLiteralsTest, LiteralsCompiledByOtherLayers) {
  // The whole table is copied, so the last line of the test restores each service in one
  // assignment.
  ParseServices registered = parseServices;
  parseServices.regexpMaintainer = fakeRegexp;
  parseServices.regsubMaintainer = fakeRegsub;
  // In the source text the slash is written \/, so it does not end the pattern. The backslash is
  // still there when the pattern reaches the compiler.
  EXPECT_EQ(parsedTree("~/a\\/b/gi"), "#<built-in or system generated function>");
  EXPECT_EQ(seenPattern, "a\\/b");
  EXPECT_EQ(seenOptions, "gi");
  EXPECT_EQ(parsedTree("~/ab/"), "#<built-in or system generated function>");
  EXPECT_EQ(seenPattern, "ab");
  // Missing options arrive as an empty string, not as null, which the fake could not assign to a
  // std::string.
  EXPECT_EQ(seenOptions, "");
  EXPECT_EQ(parsedTree("~s/a\\/b/c\\/d/g"), "#<built-in or system generated function>");
  EXPECT_EQ(seenPattern, "a\\/b");
  // The replacement loses its backslash, c\/d arriving as c/d, while the pattern beside it keeps
  // a\/b.
  EXPECT_EQ(seenReplacement, "c/d");
  EXPECT_EQ(seenOptions, "g");
  parseServices = registered;
}

// Definition readers: each hands back its nodes, which the parser wraps.
InstNode* seenDefinition = nullptr;
// The function record is the return value, and the three lists go out through the pointers.
// Together they become the four operands of FUNC_CLOSURE, in the order parameters, outputs,
// inputs, record.
FuncRec* fakeReadmap(InstNode* def, PcNode** params, PcNode** outputs, PcNode** inputs) {
  seenDefinition = def;
  *params = newPcNode(OP_STRUCT, NO_VALUE, 0, 0);
  *outputs = newPcNode(OP_LIST, NO_VALUE, 0, 0);
  *inputs = newPcNode(OP_LIST, NO_VALUE, 0, 0);
  FuncRec* f = newBlockOf<FuncRec>();  // freed with its value like any function's record
  *f = FuncRec{};
  return f;
}
// Reuses fakeReadmap for the nodes and passes no definition, so a one-line function sets
// seenDefinition back to null.
FuncRec* fakeOneLine(Token* args, Token* body, PcNode** params, PcNode** outputs, PcNode** inputs) {
  seenPattern = std::string(tok2str(args)) + " -> " + tok2str(body);
  return fakeReadmap(nullptr, params, outputs, inputs);
}
PcNode* fakeClass(InstNode*) { return newPcNode(OP_CLASS_DEF, NO_VALUE, 0, 0); }
Value* fakeProc(InstNode*, PcNode** params) {
  *params = newPcNode(OP_STRUCT, NO_VALUE, 0, 0);
  // The type mark on this otherwise plain value is what makes the tree text print it as
  // #<automaton>.
  Value* m = newPfMat();
  m->l2type = L2_AUTOMATON;
  return m;
}

TEST_F(ParseLiteralsTest, DefinitionsGoToTheirReaders) {
  ParseServices registered = parseServices;
  parseServices.readmap = nullptr;
  parseServices.readOneLineMap = nullptr;
  // Without a reader a definition is an atom nothing can parse.
  EXPECT_EQ(parsedTree("f = function (u) -> v, v = u, end"),
            "error: Error t.vm 1: unexpected token1 'function', type=193, NA=2147483647");
  // With no reader for one-line functions the arrow is treated as an operator, so this message
  // differs from that of the block form.
  EXPECT_EQ(parsedTree("f = u -> u"), "error: Error t.vm 1: '->' undefined as binary operator");
  parseServices.readmap = fakeReadmap;
  parseServices.readOneLineMap = fakeOneLine;
  parseServices.readClass = fakeClass;
  parseServices.readproc = fakeProc;
  ParseResult f = parseCommand("f = function (u) -> v, v = u, end");
  ASSERT_EQ(f.error, "");
  EXPECT_EQ(treeText(commandExpr(f.head)), "ASGN:f(FUNC_CLOSURE(STRUCT, LIST, LIST, #<user-defined function>))");
  // This has to be checked before the one-line function below is parsed, because that parse
  // overwrites seenDefinition with null.
  ASSERT_NE(seenDefinition, nullptr);
  EXPECT_EQ(seenDefinition->id, ST_FUNCTION);
  EXPECT_EQ(parsedTree("f = u -> u"), "ASGN:f(FUNC_CLOSURE(STRUCT, LIST, LIST, #<user-defined function>))");
  EXPECT_EQ(seenPattern, "u -> u");
  // The class reader's node is assigned as it is, whereas functions and automata are wrapped in a
  // closure together with their parameters.
  EXPECT_EQ(parsedTree("k = class\n x = 1\nend"), "ASGN:k(CLASS_DEF)");
  EXPECT_EQ(parsedTree("m = automaton\n stop\nend"), "ASGN:m(PROC_CLOSURE(STRUCT, #<automaton>))");
  parseServices = registered;
}

// The items of a bracket group read from the text.
Token* groupItems(const std::string& text) {
  // The text must lex to a bracket group. What is handed back is the first token inside it, which
  // is where parseParameters starts.
  Token* group = lexTokens(text);
  EXPECT_EQ(group->kind, TK_BRACKET_GROUP);
  return group->value.first;
}

// No parseCommand stands in between to turn a failure into an error string, so the jump is caught
// here and the caller looks up the message itself.
std::string parameters(const std::string& text) {
  try {
    return treeText(parseParameters(groupItems(text)));
  } catch (const CommandLoopJump&) {
    return "error";
  }
}

// Packs the field index and the access kind into one number. The access runs from 0 to 4, so five
// values per field keep them apart: field 7 with access 4 gives 7 * 5 + 4 = 39.
std::string item(const char* name, int access) {
  return std::to_string(findFieldIndex(findSymbolIndex(name)) * 5 + access);
}

TEST_F(ParseLiteralsTest, ParameterBlocks) {
  // Readonly and private parameters may lack a value and then get the empty matrix. Common and
  // auto parameters may not, as the first two refusals below show.
  EXPECT_EQ(parameters("[n = 3, private k = 0, common c = 1, auto t = 2, readonly r, private p]"),
            "STRUCT:6(NAMED_ITEM:" + item("n", 0) + "(#3), NAMED_ITEM:" + item("k", 4) + "(#0), NAMED_ITEM:" + item("c", 2) +
                "(#1), NAMED_ITEM:" + item("t", 3) + "(#2), NAMED_ITEM:" + item("r", 1) + "(#[]), NAMED_ITEM:" +
                item("p", 4) + "(#[]))");
  // The same name with another access is another parameter.
  EXPECT_EQ(parameters("[a, private a]"),
            "STRUCT:2(NAMED_ITEM:" + item("a", 0) + "(#[]), NAMED_ITEM:" + item("a", 4) + "(#[]))");
  struct Refusal {
    const char* text;
    const char* message;
  };
  const Refusal refusals[] = {
      {"[common c]", "Error t.vm 1: parameter 'c' has no value given"},
      {"[auto c]", "Error t.vm 1: parameter 'c' has no value given"},
      {"[else e]", "Error t.vm 1: unexpected keyword 'else'"},
      {"[public]", "Error t.vm 1: identifier expected as parameter name"},
      {"[1]", "Error t.vm 1: unexpected token '1.000000' in function parameter definition"},
      {"[a + 1]", "Error t.vm 1: parameter declaration missing '='"},
      {"[a, a = 2]", "Error t.vm 1: duplicate parameter 'a'"},
      {"[a = 1, ]", "Error t.vm 1: token expected after ','"},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(parameters(r.text), "error") << r.text;
    // Read straight after the refusal, while its message is still the latest line.
    std::vector<std::string> last = recentLines(1);
    ASSERT_FALSE(last.empty());
    // Console lines indent the message by three characters, which the expected texts leave out.
    EXPECT_EQ(last.back().substr(3), r.message) << r.text;
  }
}

}  // namespace
