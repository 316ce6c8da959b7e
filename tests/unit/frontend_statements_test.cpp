// Statements and blocks read from script sources: every statement form, nesting, errors, recovery.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/exits.h"
#include "runtime/exec/repl.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/lexer.h"
#include "frontend/scopes.h"
#include "frontend/statements.h"
#include "core/symbols.h"
#include "frontend/token.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/construct.h"

namespace {

// Pushes the text as a script source named `name`.
void pushStatementSource(const std::string& text, const char* name = "st.vm") { pushScript(text, name); }

// The tokens of an expression statement or head, as text.
std::string exprText(const InstNode* n) {
  std::string s;
  if (!n || !n->tokens) return s;
  for (const Token* t = n->tokens->next; t; t = t->next) {
    if (!s.empty()) s += ' ';
    s += t->kind == TK_NUMBER ? std::to_string(static_cast<int>(t->value.num)) : tok2str(t);
  }
  return s;
}

std::string shape(const InstNode* n);

// A body: its statements in order, command lists opened up.
std::string bodyShape(const InstNode* n) {
  std::string s;
  for (; n; n = n->next) {
    std::vector<const InstNode*> items;
    if (n->id == ST_CMDLIST) {
      for (int i = 0; i < n->nparts; ++i) items.push_back(n->parts[i]);
    } else {
      items.push_back(n);
    }
    for (const InstNode* it : items) {
      if (!s.empty()) s += "; ";
      s += shape(it);
    }
  }
  return s;
}

// A compact picture of a statement: id, head text, parts.
std::string shape(const InstNode* n) {
  if (!n) return "-";
  switch (n->id) {
    case ST_EXPR: return exprText(n);
    case ST_IF_ARM: case ST_FOR: case ST_WHILE: case ST_UNTIL: case ST_UNLESS: case ST_CASE: case ST_CASES:
      if (n->nparts == 2)
        return std::to_string(n->id) + "(" + exprText(n->parts[0]) + " | " + bodyShape(n->parts[1]) + ")";
      return std::string("kw:") + getKeywordName(n->id);
    case ST_WHILE_HEAD_END: case ST_UNTIL_HEAD_END:
      return std::to_string(n->id) + "(" + exprText(n) + ")";
    case ST_IF_ELSE:
      return "28(" + shape(n->parts[0]) + " else " + bodyShape(n->parts[1]) + ")";
    case ST_ARMS: case ST_ARMS_ELSE: {
      std::string s = std::to_string(n->id) + "[";
      int arms = n->id == ST_ARMS_ELSE ? n->nparts - 1 : n->nparts;
      for (int i = 0; i < arms; ++i) s += (i ? ", " : "") + shape(n->parts[i]);
      if (n->id == ST_ARMS_ELSE) s += " else " + bodyShape(n->parts[n->nparts - 1]);
      return s + "]";
    }
    case ST_SWITCH: case ST_SWITCH_DEFAULT:
      return std::to_string(n->id) + "(" + exprText(n->parts[0]) + " | " + shape(n->parts[1]) + ")";
    case ST_DO_UNTIL: case ST_DO_WHILE:
      return std::to_string(n->id) + "(" + bodyShape(n->parts[0]) + " | " + shape(n->parts[1]) + ")";
    case ST_TRY:
      return "23(" + bodyShape(n->parts[1]) + " catch " + exprText(n->parts[0]) + " | " +
             bodyShape(n->parts[2]) + ")";
    case ST_THROW: return std::string("throw ") + tok2str(n->tokens);
    case ST_YIELD: return "yield " + exprText(n->parts[0]);
    case ST_STOP: return std::string("stop") + tok2str(n->tokens);
    case ST_AUTOMATON:
      return "55(" + (n->parts[0]->id == ST_NO_HEADER ? std::string("-") : exprText(n->parts[0])) + " | " +
             bodyShape(n->parts[1]) + ")";
    case ST_FUNCTION:
      return "15(" + exprText(n->parts[0]) + " | " + bodyShape(n->parts[1]) + ")";
    default:
      return std::string("kw:") + getKeywordName(n->id);
  }
}

class StatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    recycleCompileState();
    resetFileList();
  }
  void TearDown() override {
    resetFileList();
    recycleCompileState();
  }
  // The first statement of the text, read from a fresh stack (what earlier sources handed
  // back to the console at their end is dropped).
  InstNode* first(const std::string& text) {
    resetFileList();
    pushStatementSource(text);
    return getInstNode();
  }
  std::string read(const std::string& text) { return shape(first(text)); }
  // The message of the parse error that reading the first statement raises ("" when none).
  std::string error(const std::string& text) {
    try {
      read(text);
    } catch (const CommandLoopJump&) {
      recycleCompileState();  // as the command loop does after every error
      std::vector<std::string> lines = recentLines(1);
      return lines.empty() ? "?" : lines.back().substr(3);
    }
    return "";
  }
};

TEST_F(StatementTest, ExpressionStatementsEndAtStopTokens) {
  InstNode* n = first("x = 1 + y, z\n");
  EXPECT_EQ(n->id, ST_EXPR);
  EXPECT_EQ(n->tokens->kind, TK_COMMA);
  EXPECT_EQ(exprText(n), "x = 1 + y");
  // The list ends at the last token.
  const Token* t = n->tokens->next;
  while (t->next) t = t->next;
  EXPECT_EQ(std::string(tok2str(t)), "y");
  EXPECT_EQ(shape(getInstNode()), "z");
  recycleCompileState();
  // Empty statements are skipped.
  EXPECT_EQ(read("\n;;,\n  a;"), "a");
  recycleCompileState();
  // Keywords without statements of their own begin expression statements.
  EXPECT_EQ(read("public x = 1\n"), "public x = 1");
}

TEST_F(StatementTest, IfForms) {
  EXPECT_EQ(read("if x, y = 1, end"), "0(x | y = 1)");
  EXPECT_EQ(read("if x\n a\n b\nend"), "0(x | a; b)");
  EXPECT_EQ(read("if x\n a\nelse\n b\nend"), "28(0(x | a) else b)");
  EXPECT_EQ(read("if x\nelse\nend"), "28(0(x | ) else )");
  EXPECT_EQ(read("if x\n a\nelseif y\n b\nend"), "29[0(x | a), 0(y | b)]");
  EXPECT_EQ(read("if x, a, elseif y, b, elseif z, c, else d, end"),
            "30[0(x | a), 0(y | b), 0(z | c) else d]");
  EXPECT_EQ(read("if x\n if y\n  a\n end\nelse\n b\nend"), "28(0(x | 0(y | a)) else b)");
}

TEST_F(StatementTest, LoopsAndUnless) {
  EXPECT_EQ(read("for i = 1:3\n s += i\nend"), "3(i = 1 : 3 | s += i)");
  EXPECT_EQ(read("while x > 0, x--, end"), "4(x > 0 | x --)");
  EXPECT_EQ(read("until x > 3\n x++\nend"), "17(x > 3 | x ++)");
  EXPECT_EQ(read("unless x\n y\nend"), "20(x | y)");
  EXPECT_EQ(read("for i = v\n unless i, break, end\nend"), "3(i = v | 20(i | kw:break))");
  // A head ended by ";" is the end of a do loop, whatever stands around it.
  EXPECT_EQ(read("while x > 0;"), "34(x > 0)");
  EXPECT_EQ(read("until done;"), "35(done)");
}

TEST_F(StatementTest, DoLoops) {
  EXPECT_EQ(read("do\n x++\nuntil x > 3;"), "32(x ++ | 35(x > 3))");
  EXPECT_EQ(read("do, x--, while x;"), "33(x -- | 34(x))");
  EXPECT_EQ(read("do\nwhile go;"), "33( | 34(go))");
  // An until line without ";" opens a block of its own that takes the next end.
  EXPECT_EQ(read("do\n until a\n  b\n end\n c\nuntil d;"), "32(17(a | b); c | 35(d))");
  // Other terminators are ordinary statements inside a do loop.
  EXPECT_EQ(read("do\n end\nwhile x;"), "33(kw:end | 34(x))");
}

TEST_F(StatementTest, SwitchForms) {
  EXPECT_EQ(read("switch x\ncase 1\n a\ncases v\n b\nend"), "18(x | 29[19(1 | a), 6(v | b)])");
  EXPECT_EQ(read("switch x\ncase 1, a\ndefault\n z\nend"), "31(x | 30[19(1 | a) else z])");
  // A case without statements keeps the keyword that ended it as its body.
  InstNode* n = first("switch x\ncase 1\ncase 2\n b\nend");
  InstNode* c1 = n->parts[1]->parts[0];
  EXPECT_EQ(c1->parts[1]->id, ST_CASE);
  recycleCompileState();
  EXPECT_EQ(error("switch x\n\ncase 1\n a\nend"), "Error st.vm 2: keyword 'case' expected, but got 61");
  EXPECT_EQ(error("switch x\n% note\ncase 1\nend"), "Error st.vm 2: keyword 'case' expected, but got 61");
}

TEST_F(StatementTest, TryCatchThrow) {
  EXPECT_EQ(read("try\n a\n b\ncatch e\n c\nend"), "23(a; b catch e | c)");
  EXPECT_EQ(read("try, a, catch\n e\n c\nend"), "23(a catch e | c)");
  InstNode* n = first("try\n a\ncatch e\nend");
  EXPECT_EQ(n->id, ST_TRY);
  EXPECT_EQ(n->parts[2]->id, ST_END);  // an empty catch body is the end itself
  recycleCompileState();
  n = first("try\ncatch e\n c\nend");
  EXPECT_EQ(n->parts[1], nullptr);
  EXPECT_EQ(n->tokens, nullptr);
  recycleCompileState();
  EXPECT_EQ(read("throw oops\n"), "throw oops");
  EXPECT_EQ(error("throw 5\n"), "Error st.vm 1: identifier expected after 'throw'");
  EXPECT_EQ(error("try\n a\ncatch e f\nend"), "Error st.vm 3: single identifier following 'catch' expected");
  EXPECT_EQ(error("try\n a\ncatch e, x\nend"), "Error st.vm 3: single identifier following 'catch' expected");
}

TEST_F(StatementTest, KeywordStatements) {
  EXPECT_EQ(read("return\n"), "kw:return");
  for (const char* k : {"else", "elseif", "end", "case", "cases", "default", "catch"}) {
    InstNode* n = first(std::string(k) + "\n");
    EXPECT_EQ(n->id, isKeyword(k)) << k;
    EXPECT_EQ(n->nparts, 0) << k;
    recycleCompileState();
  }
  EXPECT_EQ(read("stop\n"), "stopNEWLINE");
  EXPECT_EQ(read("stop;"), "stop;");
  EXPECT_EQ(error("stop x;"), "Error st.vm 1: unexpected token after 'stop'");
  EXPECT_EQ(error("stop, x\n"), "Error st.vm 1: only newline is supposed to follow 'stop'");
  EXPECT_EQ(error("stop end;"), "Error st.vm 1: only newline is supposed to follow 'stop'");
  EXPECT_EQ(read("yield x + 1\n"), "yield x + 1");
  EXPECT_NE(error("yield\n").find("Error st.vm"), std::string::npos);
  EXPECT_NE(error("yield end\n").find("Error st.vm"), std::string::npos);
}

TEST_F(StatementTest, BreakAndContinueNeedALoop) {
  EXPECT_EQ(error("break\n"), "Error st.vm 1: unexpected keyword 'break'");
  EXPECT_EQ(error("continue\n"), "Error: st.vm 1: unexpected keyword 'continue'");
  EXPECT_EQ(error("if x\n break\nend\n"), "Error st.vm 2: unexpected keyword 'break'");
  EXPECT_EQ(read("for i = v\n if i, break, end\n continue\nend"), "3(i = v | 0(i | kw:break); kw:continue)");
  EXPECT_EQ(read("do\n if x, break, end\nuntil y;"), "32(0(x | kw:break) | 35(y))");
  // The loop depth is back at 0 once a loop has been read.
  EXPECT_EQ(error("while x, y, end\nbreak\n").size(), 0u);
  EXPECT_EQ(error("break\n"), "Error st.vm 1: unexpected keyword 'break'");
}

TEST_F(StatementTest, BlockHeadAndTerminatorErrors) {
  EXPECT_EQ(error("for ;"), "Error st.vm 1: unexpected token ';' reading block header");
  EXPECT_EQ(error("while\nx\nend"), "Error st.vm 1: unexpected token 'NEWLINE' reading block header");
  EXPECT_EQ(error("if end;"), "Error st.vm 1: unexpected token 'end' reading block header");
  EXPECT_EQ(error("if x;"), "Error st.vm 1: token ';' unexpected");
  EXPECT_EQ(error("for i = v;"), "Error st.vm 1: token ';' unexpected");
  EXPECT_EQ(error("for i = v\n a\nelse\n"), "Error st.vm 3: 'end' expected");
  // The line of the else body's first statement.
  EXPECT_EQ(error("if x\n a\nelse\n b\nelse\n"), "Error st.vm 4: 'end' statement expected to match 'else'.");
  EXPECT_EQ(error("if x\nelse\nelseif y\n"), "Error st.vm 3: 'end' statement expected to match 'else'.");
}

TEST_F(StatementTest, DefinitionsAreReadWhole) {
  pushStatementSource("function y = f(x)\n if x, y = 1, end\n y = 2\nend\nz");
  Token* t = getToken(LEX_START_STMT);
  ASSERT_EQ(t->kind, TK_FUNCDEF);
  InstNode* def = t->value.inst;
  EXPECT_EQ(def->id, ST_FUNCTION);
  EXPECT_EQ(exprText(def->parts[0]), "y = f ()");
  // A function body is handed over as read, without command lists.
  EXPECT_EQ(def->parts[1]->id, ST_IF_ARM);
  EXPECT_EQ(def->parts[1]->next->id, ST_EXPR);
  // The definition is placed where it begins, its statements where they are.
  EXPECT_EQ(t->line, 1);
  EXPECT_EQ(def->parts[1]->tokens->line, 2);
  EXPECT_EQ(def->parts[1]->next->tokens->next->line, 3);
  recycleCompileState();
  resetFileList();

  // The "end" of a definition on a last line without a line end still ends it.
  pushStatementSource("class\n A\n x = 1\nend");
  t = getToken(LEX_START_STMT);
  ASSERT_EQ(t->kind, TK_CLASSDEF);
  EXPECT_EQ(bodyShape(t->value.inst), "A; x = 1");
  recycleCompileState();
  resetFileList();

  pushStatementSource("conditional\n C\nend");
  t = getToken(LEX_START_STMT);
  EXPECT_EQ(t->kind, TK_CLUBDEF);
  recycleCompileState();
  resetFileList();

  pushStatementSource("automaton\n s = 1\nend");
  t = getToken(LEX_START_STMT);
  ASSERT_EQ(t->kind, TK_PROCDEF);
  EXPECT_EQ(shape(t->value.inst), "55(- | s = 1)");
  recycleCompileState();
  resetFileList();

  pushStatementSource("automaton a(x)\n stop\nend");
  t = getToken(LEX_START_STMT);
  EXPECT_EQ(shape(t->value.inst), "55(a () | stopNEWLINE)");
  recycleCompileState();
  resetFileList();

  // A definition inside an if is read; its loop-free body may hold a loop with a break.
  EXPECT_EQ(error("if x\n function f\n  for i = v, break, end\n end\nend\n"), "");
}

TEST_F(StatementTest, DefinitionErrors) {
  EXPECT_EQ(error("for i = v\n function f\n end\nend"), "Error st.vm 2: function defined inside block");
  // A word ended by its line feed is completed on the next line.
  EXPECT_EQ(error("while 1\n class\n end\nend"), "Error st.vm 2: class defined inside block");
  EXPECT_EQ(error("do\n conditional\n end\nwhile 1;"), "Error st.vm 2: class defined inside block");
  EXPECT_EQ(error("until 0\n automaton\n end\nend"), "Error st.vm 2: automaton definition inside block");
  EXPECT_EQ(error("class\n if x, end\nend"), "Error st.vm 2: singlne line statement expected");
  EXPECT_EQ(error("automaton ;"), "Error st.vm 1: unexpected token ';' reading block header");
  EXPECT_EQ(error("function f\n x\nelse\n"), "Error st.vm 3: 'end' expected");
  // A definition that its script leaves open empties the stack; the message names the script
  // and the line where the definition began.
  const char* open[][2] = {
      {"function f\n x = 1\n", "1: unexpected EOF while reading token -- 'function' opened on line 1 is not closed"},
      {"x = 1\n\nclass\n A\n", "3: unexpected EOF while reading token -- 'class' opened on line 3 is not closed"},
      {"x = 1\nautomaton a(x)\n stop\n", "2: unexpected EOF while reading token -- 'automaton' opened on line 2 is not closed"},
      {"conditional\n C", "1: unexpected EOF while reading token -- 'conditional' opened on line 1 is not closed"},
      // A group closed inside the definition leaves the definition the open one.
      {"f = function (x) -> y,\n y = (x\n  + 1);\n", "1: unexpected EOF while reading token -- 'function' opened on line 1 is not closed"},
  };
  for (const auto& c : open) {
    pushStatementSource("y = 1\n", "outer.vm");
    pushStatementSource(c[0]);
    EXPECT_THROW(for (;;) getInstNode(), CommandLoopJump) << c[0];
    EXPECT_EQ(recentLines(1).back().substr(3), std::string("Error st.vm ") + c[1]) << c[0];
    EXPECT_TRUE(readingConsole()) << c[0];
    recycleCompileState();
  }
  recycleCompileState();
  resetFileList();
  pushStatementSource("function f\n x = 1\nend");
  // Ended by its last word: the definition is one statement.
  InstNode* n = getInstNode();
  EXPECT_EQ(n->id, ST_EXPR);
  EXPECT_EQ(n->tokens->next->kind, TK_FUNCDEF);
}

// After an error the script stays current and the next statement is read from where
// reading stopped.
TEST_F(StatementTest, AScriptGoesOnAfterAnError) {
  pushStatementSource("break\nx = 1\nthrow 5\ny = ? z\nw\n");
  std::vector<std::string> seen;
  for (int i = 0; i < 6 && !readingConsole(); ++i) {
    try {
      seen.push_back(shape(getInstNode()));
    } catch (const CommandLoopJump&) {
      seen.push_back("error");
      recycleCompileState();
    }
  }
  // What follows the unrecognized character is read as a statement of its own: the rest of
  // a failing line is the next command.
  EXPECT_EQ(seen, (std::vector<std::string>{"error", "x = 1", "error", "error", "z", "w"}));
}

// The command loop takes a failing script statement by statement.
TEST_F(StatementTest, CommandLoopGoesOnAfterAnErrorInAScript) {
  pushStatementSource("break\nbreak", "loop.vm");
  for (int i = 0; i < 4 && !readingConsole(); ++i) serviceStep();
  EXPECT_TRUE(readingConsole());
  std::vector<std::string> lines = recentLines(2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(3), "Error loop.vm 1: unexpected keyword 'break'");
  // The last word ends the script, so its message names the console.
  EXPECT_NE(lines[1].find("unexpected keyword 'break'"), std::string::npos);
}

// A block left open at the end of a script goes on in the source below it.
TEST_F(StatementTest, OpenBlockContinuesInTheSourceBelow) {
  pushStatementSource("  b\nend\nafter\n", "outer.vm");
  pushStatementSource("if x\n a\n");
  EXPECT_EQ(shape(getInstNode()), "0(x | a; b)");
  EXPECT_EQ(std::string(getCurrentFileName()), "outer.vm");
  EXPECT_EQ(shape(getInstNode()), "after");
}

}  // namespace
