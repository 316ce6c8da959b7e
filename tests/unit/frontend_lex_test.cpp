// Tokens read from script sources: kinds, values, contexts, groups, comments, lines and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/exits.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/lexer.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/token.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

// Pushes the text as a script source named `name`.
void pushSource(const std::string& text, const char* name = "lex.vm") { pushScript(text, name); }

std::string describe(const Token* t);

std::string describeList(const Token* t) {
  std::string s;
  for (; t; t = t->next) {
    if (!s.empty()) s += ' ';
    s += describe(t);
  }
  return s;
}

// A readable form of a token: names carry their text, groups their items.
std::string describe(const Token* t) {
  char buf[64];
  switch (t->kind) {
    case TK_NUMBER: std::snprintf(buf, sizeof buf, "%g", t->value.num); return buf;
    case TK_IMAG: std::snprintf(buf, sizeof buf, "%gi", t->value.num); return buf;
    case TK_INTNUM: std::snprintf(buf, sizeof buf, "%gz", t->value.num); return buf;
    case TK_BYTENUM: std::snprintf(buf, sizeof buf, "%gB", t->value.num); return buf;
    case TK_BIGINT: return std::string(t->value.text) + "L";
    case TK_MPF: return std::string(t->value.text) + "M";
    case TK_STRING: return "\"" + std::string(t->value.text) + "\"";
    case TK_REGEX: return "re:" + std::string(t->value.text);
    case TK_SUBST: return "sub:" + std::string(t->value.text);
    case TK_TRANSLIT: return "tr:" + std::string(t->value.text);
    case TK_IDENT: return getSymbolName(t->value.symbol);
    case TK_KEYWORD: return "kw:" + std::string(getKeywordName(t->value.code));
    case TK_NEWLINE: return "NL";
    case TK_PAREN_GROUP: return "(" + describeList(t->value.first) + ")";
    case TK_BRACKET_GROUP: return "[" + describeList(t->value.first) + "]";
    case TK_BRACE_GROUP: return "{" + describeList(t->value.first) + "}";
    default: return tok2str(t);
  }
}

class LexTest : public ::testing::Test {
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

  // Every token of the text, read as the statement reader reads them, up to the end of the
  // script (the console is never read). The line end that the end of the script stands for
  // is left out, and so is what the end of the script hands back to the console.
  std::vector<Token*> lexTokens(const std::string& text) {
    pushSource(text);
    std::vector<Token*> out;
    int state = LEX_START_STMT;
    while (!readingConsole()) {
      Token* t = getToken(state);
      if (t->kind == TK_NEWLINE && readingConsole()) break;
      out.push_back(t);
      state = getTokCat(t->kind);
    }
    resetFileList();
    return out;
  }
  std::string lex(const std::string& text) {
    std::string s;
    for (Token* t : lexTokens(text)) {
      if (!s.empty()) s += ' ';
      s += describe(t);
    }
    return s;
  }
  // The message of the parse error that reading the text raises ("" when none).
  std::string lexError(const std::string& text) {
    try {
      lex(text);
    } catch (const CommandLoopJump&) {
      resetFileList();
      recycleCompileState();
      std::vector<std::string> lines = recentLines(1);
      return lines.empty() ? "?" : lines.back();
    }
    return "";
  }
};

// The console's lines carry a three-character mark before the message.
std::string msg(const std::string& line) { return line.size() >= 3 ? line.substr(3) : line; }

TEST_F(LexTest, EveryOperatorSpelling) {
  struct Case { const char* text; uint32_t kind; };
  const Case cases[] = {
      {"+", TK_PLUS}, {"-", TK_MINUS}, {">", TK_GT}, {"<", TK_LT}, {"*", TK_MUL},
      {"\\", TK_BSL}, {"/", TK_DIV}, {"%", TK_REM}, {".*", TK_DOTMUL}, {"./", TK_DOTDIV},
      {"^", TK_POW}, {".^", TK_DOTPOW}, {"!", TK_NOT}, {".", TK_DOT}, {":", TK_COLON},
      {"~", TK_TILDE}, {"=>", TK_IMPLIES}, {"=", TK_ASSIGN}, {">>", TK_SHR}, {"::", TK_DCOLON},
      {"=>>", TK_IMPLIES2}, {"#", TK_HASH}, {"+=", TK_ADD_ASSIGN}, {"-=", TK_SUB_ASSIGN},
      {"*=", TK_MUL_ASSIGN}, {".*=", TK_DOTMUL_ASSIGN}, {"%=", TK_REM_ASSIGN},
      {"\\=", TK_BSL_ASSIGN}, {"/=", TK_DIV_ASSIGN}, {"./=", TK_DOTDIV_ASSIGN},
      {"^=", TK_POW_ASSIGN}, {".^=", TK_DOTPOW_ASSIGN}, {"||", TK_OR}, {"&&", TK_AND},
      {"==", TK_EQ}, {"!=", TK_NE}, {">=", TK_GE}, {"<=", TK_LE}, {"++", TK_INC},
      {"--", TK_DEC}, {"$", TK_DOLLAR}, {"@", TK_AT}, {"->", TK_ARROW}, {"<>", TK_LTGT},
      {"&*", TK_AMP_MUL}, {"&/", TK_AMP_DIV}, {"-<", TK_MINUS_LT}, {"|-", TK_BAR_MINUS},
      {"-|", TK_MINUS_BAR}, {"<->", TK_LRARROW}, {"<-<", TK_LT_MINUS_LT},
      {">-<", TK_GT_MINUS_LT}, {">->", TK_GT_MINUS_GT}, {"/\\", TK_WEDGE}, {"\\/", TK_VEE},
      {"(- ", TK_LPAR_MINUS_SPACE}, {"(=", TK_LPAR_EQ}, {"-)", TK_MINUS_RPAR},
      {"=)", TK_EQ_RPAR}, {"(<", TK_LPAR_LT}, {">)", TK_GT_RPAR}, {")", TK_RPAR},
      {"]", TK_RBRACKET}, {"}", TK_RBRACE}, {"'", TK_TRANSPOSE},
  };
  for (const Case& c : cases) {
    // After an operand, then followed by a blank and another operand.
    std::vector<Token*> toks = lexTokens(std::string("x ") + c.text + " y");
    ASSERT_EQ(toks.size(), 3u) << c.text;
    EXPECT_EQ(toks[1]->kind, c.kind) << c.text;
    EXPECT_EQ(toks[2]->kind, TK_IDENT) << c.text;
    recycleCompileState();
  }
  // Stop tokens keep the statement start for what follows.
  EXPECT_EQ(lex("x , 'a' ; 'b'"), "x , \"a\" ; \"b\"");
}

TEST_F(LexTest, NumbersAndTheirSuffixes) {
  struct Case { const char* text; const char* tokens; };
  const Case cases[] = {
      {"12", "12"}, {"1.5", "1.5"}, {".5", "0.5"}, {"1.", "1"}, {"1e5", "100000"},
      {"1E-2", "0.01"}, {"2.5e+1", "25"}, {"3i", "3i"}, {"3j", "3i"}, {"3I", "3i"},
      {"2.5i", "2.5i"}, {"1.j", "1i"}, {"1e5i", "100000i"}, {"7z", "7z"}, {"7Z", "7z"},
      {"7B", "7B"}, {"123L", "123L"}, {"1.25M", "1.25M"}, {"1e3M", "1e3M"}, {"4M", "4M"},
      {"0", "0"}, {"0.5", "0.5"}, {"0z", "0z"}, {"0B", "0B"}, {"0i", "0i"}, {"0J", "0i"}, {"00i", "0i"},
      {"0x1B", "1B"}, {"0x1b", "27"}, {"0xFF", "255"}, {"0XaC", "172"}, {"0b101", "5"},
      {"017", "15"}, {"0x1.8", "1.5"}, {"0x1.B", "1.6875"}, {"0b1.1", "1.5"}, {"07.4", "7.5"},
      {"0x10z", "16z"}, {"0b11B", "3B"}, {"0x7fL", "0x7fL"}, {"0x2i", "2i"},
      // A number ends at the first character that cannot continue it.
      {"08", "0 8"}, {"0e1", "0 e1"}, {"1e5I", "100000 I"}, {"2.9Z", "2.9 Z"},
      {"1.M", "1 M"}, {"1e5j", "100000 j"}, {"0x1.8z", "1.5 z"},
      {"0x1I", "1 I"}, {"12abc", "12 abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lex(c.text), c.tokens) << c.text;
    recycleCompileState();
  }
}

// Based literals wider than 32 bits keep their value; long fractions divide by nothing bad.
TEST_F(LexTest, WideBasedLiteralsKeepTheirValue) {
  std::vector<Token*> t = lexTokens("0xFFFFFFFFF 0x0.000000001 0b100000000000000000000000000000000");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0]->value.num, 68719476735.0);
  EXPECT_EQ(t[1]->value.num, std::ldexp(1.0, -36));
  EXPECT_EQ(t[2]->value.num, 4294967296.0);
  // A fraction far beyond 32 bits of the base power.
  std::vector<Token*> far = lexTokens("0x0." + std::string(39, '0') + "1");
  ASSERT_EQ(far.size(), 1u);
  EXPECT_EQ(far[0]->value.num, std::ldexp(1.0, -160));
}

TEST_F(LexTest, MeaningDependsOnThePreviousToken) {
  EXPECT_EQ(lex("a'"), "a '");
  EXPECT_EQ(lex("a = 'x'"), "a = \"x\"");
  EXPECT_EQ(lex("[a 'b']"), "[a ' b ']");
  EXPECT_EQ(lex("x % 2"), "x % 2");
  EXPECT_EQ(lex("x %= 2"), "x %= 2");
  EXPECT_EQ(lex("% note\nx"), "NL x");
  EXPECT_EQ(lex("x = % note\ny"), "x = NL y");
  EXPECT_EQ(lex("^w"), "^w");
  EXPECT_EQ(lex("a ^ b"), "a ^ b");
  EXPECT_EQ(lex("a = ^ b"), "a = ^ b");
  EXPECT_EQ(lex("a<-1"), "a < - 1");
  EXPECT_EQ(lex("a<->b"), "a <-> b");
  EXPECT_EQ(lex("a>-1"), "a > - 1");
  EXPECT_EQ(lex("a>-<b"), "a >-< b");
  EXPECT_EQ(lex("x++ + y"), "x ++ + y");
  EXPECT_EQ(lex("f(x)' * 2"), "f (x) ' * 2");
  // After a closing bracket or a string the quote is a transpose too.
  EXPECT_EQ(lex("'ab''"), "\"ab\" '");
}

TEST_F(LexTest, KeywordsAndSpecialWords) {
  EXPECT_EQ(lex("if x"), "kw:if x");
  EXPECT_EQ(lex("End untill"), "End kw:until");
  std::vector<Token*> t = lexTokens("global in parent builtin to as this self");
  const uint32_t kinds[] = {TK_GLOBAL, TK_IN, TK_PARENT, TK_BUILTIN, TK_TO, TK_AS, TK_THIS, TK_KEYWORD};
  ASSERT_EQ(t.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(t[i]->kind, kinds[i]) << i;
  EXPECT_EQ(t[7]->value.code, KW_SELF);
  EXPECT_EQ(lex("_a1 `q x_y"), "_a1 `q x_y");
  // The backquote begins a word but does not continue one.
  EXPECT_EQ(lex("a`b"), "a `b");
}

TEST_F(LexTest, StringEscapes) {
  struct Case { const char* text; std::string value; };
  const Case cases[] = {
      {"\"\\101\"", "A"}, {"\"\\x41\"", "A"}, {"\"a\\qb\"", "ab"}, {"\"\\n\\t\"", "\n\t"},
      {"\"\\a\\b\\f\\v\\r\"", "\a\b\f\v\r"}, {"\"\\\"\\'\\?\\\\\"", "\"'?\\"},
      {"\"a\\xg\"", "ag"}, {"\"\\1011\"", "A1"}, {"\"\\x414\"", "A4"}, {"\"\\777\"", "\xff"},
      {"\"\\7z\"", "\az"}, {"\"ab\\0cd\"", "ab"}, {"\"\"", ""}, {"\"two\nlines\"", "two\nlines"},
      {"'it\\'s'", "it's"}, {"'a\\nb'", "a\\nb"}, {"'say \"hi\"'", "say \"hi\""}, {"''", ""},
  };
  for (const Case& c : cases) {
    std::vector<Token*> t = lexTokens(c.text);
    ASSERT_EQ(t.size(), 1u) << c.text;
    EXPECT_EQ(t[0]->kind, TK_STRING) << c.text;
    EXPECT_EQ(std::string(t[0]->value.text), c.value) << c.text;
    recycleCompileState();
  }
}

TEST_F(LexTest, RegularExpressionLiterals) {
  EXPECT_EQ(lex("~/ab/i"), "re:ab/i");
  EXPECT_EQ(lex("~s/a/b/g"), "sub:a/b/g");
  EXPECT_EQ(lex("~S/a/b/"), "sub:a/b/");
  EXPECT_EQ(lex("~tr/abc/xyz/"), "tr:abc/xyz/");
  EXPECT_EQ(lex("~TR/a/b/d"), "tr:a/b/d");
  EXPECT_EQ(lex("~/a\\/b/"), "re:a\\/b/");
  EXPECT_EQ(lex("~/a b\nc/"), "re:a b\nc/");
  // Flags are lower-case letters; anything else ends the literal and is read again.
  EXPECT_EQ(lex("~/a/iX"), "re:a/i X");
  EXPECT_EQ(lex("x = ~/a/ + 1"), "x = re:a/ + 1");
  EXPECT_EQ(msg(lexError("~sx")), "Error lex.vm 1: unrecognized token");
  EXPECT_EQ(msg(lexError("~ta/")), "Error lex.vm 1: unrecognized token");
}

TEST_F(LexTest, CommentsLineAndBlock) {
  EXPECT_EQ(lex("a // note\nb"), "a NL b");
  EXPECT_EQ(lex("a /* x /* y */ z */ b"), "a b");
  // Two stars and a slash do not end the comment there.
  EXPECT_EQ(lex("a /* x **/ still */ b"), "a b");
  // After a slash only the next character is looked at: "//*" opens nothing.
  EXPECT_EQ(lex("a /* x //* y */ z"), "a z");
  // Five levels nest; a sixth opener is plain text.
  EXPECT_EQ(lex("/* /* /* /* /* /* */ */ */ */ */ b"), "b");
  // After a block comment a statement begins again.
  EXPECT_EQ(lex("a /* c */ 'x'"), "a \"x\"");
  EXPECT_EQ(lex("a /* one\ntwo */ b"), "a b");
  EXPECT_EQ(msg(lexError("a /* c */ = 1")), "Error lex.vm 1: unrecognized token");
}

TEST_F(LexTest, LineContinuation) {
  EXPECT_EQ(lex("a + ...\n b"), "a + b");
  EXPECT_EQ(lex("a ...\n'x'"), "a \"x\"");
  std::vector<Token*> t = lexTokens("x = 1...\n+2");
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[2]->kind, TK_NUMBER);
  EXPECT_EQ(t[2]->value.num, 1.0);
  EXPECT_EQ(t[3]->kind, TK_PLUS);
  EXPECT_EQ(msg(lexError("1..2")), "Error lex.vm 1: unrecognized token");
  EXPECT_EQ(msg(lexError("a ...x")), "Error lex.vm 1: unrecognized token");
}

TEST_F(LexTest, BracketGroups) {
  EXPECT_EQ(lex("((x))"), "(x)");
  EXPECT_EQ(lex("(((x + 1)))"), "(x + 1)");
  EXPECT_EQ(lex("f()"), "f ()");
  EXPECT_EQ(lex("[\n1\n]"), "[1]");
  EXPECT_EQ(lex("[1, 2\n3; 4]"), "[1 , 2 3 ; 4]");
  EXPECT_EQ(lex("{a, [b (c)]}"), "{a , [b (c)]}");
  EXPECT_EQ(lex("[\n\n]"), "[]");
  EXPECT_EQ(lex("(-x)"), "(- x)");
  EXPECT_EQ(lex("(-\nx)"), "(- x)");
  EXPECT_EQ(lex("(- x"), "(- x");
  // A line break inside a group starts the next item in the statement start state.
  EXPECT_EQ(lex("[a\n'b']"), "[a \"b\"]");
  std::vector<Token*> t = lexTokens("(-x)");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->kind, TK_PAREN_GROUP);
  EXPECT_EQ(t[0]->value.first->kind, TK_MINUS);
  EXPECT_EQ(msg(lexError("(-)")), "Error lex.vm 1: unmatched right bracket ')'");
}

TEST_F(LexTest, StripParsLooksThroughRedundantParentheses) {
  std::vector<Token*> t = lexTokens("((a))");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(describe(stripPars(t[0])), "a");
  recycleCompileState();
  // A group followed by another token in its list stays.
  t = lexTokens("[(a) b]");
  Token* group = t[0]->value.first;
  EXPECT_EQ(stripPars(group), group);
  recycleCompileState();
  // Parentheses around a list stand for the list itself.
  t = lexTokens("(a + b)");
  EXPECT_EQ(describeList(stripPars(t[0])), "a + b");
  recycleCompileState();
  // Nothing stands for an empty group.
  t = lexTokens("()");
  EXPECT_EQ(stripPars(t[0]), t[0]);
}

TEST_F(LexTest, LineCountsAndLineEnds) {
  auto kindsAndLines = [this](const std::string& text) {
    std::vector<std::pair<uint32_t, int>> out;
    for (Token* k : lexTokens(text)) out.emplace_back(k->kind, k->line);
    recycleCompileState();
    return out;
  };
  // A token is on the line of its first character, however it ends; a line end on the line it
  // ends.
  auto lf = kindsAndLines("a\nb c\n\nd ");
  std::vector<int> lines;
  for (const auto& k : lf) lines.push_back(k.second);
  EXPECT_EQ(lines, (std::vector<int>{1, 1, 2, 2, 2, 3, 4}));
  // CR LF and a lone CR read exactly like LF.
  EXPECT_EQ(kindsAndLines("a\r\nb c\r\rd "), lf);
  EXPECT_EQ(kindsAndLines("a\r\nb c\r\n\r\nd "), lf);
  // A group takes the line where it opens, and its items their own.
  std::vector<Token*> t = lexTokens("x\n [1\n2\n]");
  EXPECT_EQ(t[2]->line, 2);
  EXPECT_EQ(t[2]->value.first->line, 2);
  EXPECT_EQ(t[2]->value.first->next->line, 3);
}

TEST_F(LexTest, HighBytesAndZeroBytes) {
  // The byte 255 is a character: inside a string it is kept, and the string goes on.
  std::vector<Token*> t = lexTokens("\"a\xff" "b\" c");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(std::string(t[0]->value.text), "a\xff" "b");
  recycleCompileState();
  EXPECT_EQ(lex("% caf\xc3\xa9\nx"), "NL x");
  EXPECT_EQ(lex("/* \xff */ x"), "x");
  EXPECT_EQ(msg(lexError("x = \xff")), "Error lex.vm 1: unrecognized token");
  // Outside strings a zero byte reads as a line end.
  EXPECT_EQ(lex(std::string("a\0b", 3)), "a NL b");
}

TEST_F(LexTest, LongTokensGrowTheBuffer) {
  std::string word(1000, 'w');
  std::string text(3000, 'q');
  std::vector<Token*> t = lexTokens(word + " \"" + text + "\"");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(std::string(getSymbolName(t[0]->value.symbol)), word);
  EXPECT_EQ(std::string(t[1]->value.text), text);
}

TEST_F(LexTest, TokenCountSkipsStopTokensAndCountsWordsTwice) {
  resetTokenCount();
  lexTokens("a + 1, [b]");
  // a:2, +:1, 1:1, ",":0, the group:1, b:2, its closer:1
  EXPECT_EQ(getCurrentTokenCount(), 8);
}

TEST_F(LexTest, ErrorsNameTheSourceAndLine) {
  EXPECT_EQ(msg(lexError("a\n\n?")), "Error lex.vm 3: unrecognized token");
  EXPECT_EQ(msg(lexError("a & b")), "Error lex.vm 1: unrecognized token");
  EXPECT_EQ(msg(lexError("x = 1 | 2")), "Error lex.vm 1: unrecognized token");
  EXPECT_EQ(msg(lexError("< b")), "Error lex.vm 1: unrecognized token");
  EXPECT_EQ(msg(lexError("1e+x")), "Error lex.vm 1: unrecognized token");
  EXPECT_EQ(msg(lexError("\n0x+1")), "Error lex.vm 2: cannot convert token to number");
  EXPECT_EQ(msg(lexError("0b;")), "Error lex.vm 1: cannot convert token to number");
}

// The failing character is consumed and reading goes on right after it.
TEST_F(LexTest, ReadingGoesOnAfterTheFailingCharacter) {
  pushSource("a ? b\nc");
  EXPECT_EQ(getToken(LEX_START_STMT)->kind, TK_IDENT);
  EXPECT_THROW(getToken(LEX_AFTER_OPERAND), CommandLoopJump);
  recycleCompileState();
  Token* t = getToken(LEX_START_STMT);
  EXPECT_EQ(describe(t), "b");
  EXPECT_EQ(getToken(LEX_AFTER_OPERAND)->kind, TK_NEWLINE);
  EXPECT_EQ(describe(getToken(LEX_START_STMT)), "c");
}

// End of input inside a token or a group empties the whole stack; the message names the
// script that ended and the line where the innermost open string, comment, group or definition
// began.
TEST_F(LexTest, EndOfInputInsideATokenOrGroup) {
  const char* cases[][2] = {
      {"\"open", "1: unexpected EOF -- string opened on line 1 is not closed"},
      {"x = 1\ny = 'op\nen", "2: unexpected EOF -- string opened on line 2 is not closed"},
      {"a\n/* open\n\n", "2: unexpected EOF -- comment opened on line 2 is not closed"},
      {"a\n/* a /* b */\n", "2: unexpected EOF -- comment opened on line 2 is not closed"},
      {"~/ab", "1: unexpected EOF -- regular expression opened on line 1 is not closed"},
      {"x\na &", "2: unexpected EOF"},
      {"[1, 2", "1: unexpected EOF while reading token -- '[' opened on line 1 is not closed"},
      {"x = 1\nf(a,\n", "2: unexpected EOF while reading token -- '(' opened on line 2 is not closed"},
      // A group closed inside the open one hands the message back to the one around it.
      {"{a,\n (b\n )\n", "1: unexpected EOF while reading token -- '{' opened on line 1 is not closed"},
      {"(a,\n [b,\n\n", "2: unexpected EOF while reading token -- '[' opened on line 2 is not closed"},
      // Inside a group, an open string or comment is the innermost.
      {"(a,\n \"b\n", "2: unexpected EOF while reading token -- string opened on line 2 is not closed"},
      {"[1,\n\n /* c", "3: unexpected EOF while reading token -- comment opened on line 3 is not closed"},
  };
  for (const auto& c : cases) {
    pushSource("x = 1\n", "outer.vm");
    EXPECT_EQ(msg(lexError(c[0])), std::string("Error lex.vm ") + c[1]) << c[0];
    EXPECT_TRUE(readingConsole()) << c[0];
    recycleCompileState();
  }
}

// The last line of a script needs no line end, and the script below goes on after it. What the
// end of a script completes is still read from it.
TEST_F(LexTest, EndOfScriptEndsItsLastToken) {
  pushSource("after", "outer.vm");
  pushSource("x = y");
  std::vector<std::string> seen;
  int state = LEX_START_STMT;
  for (int i = 0; i < 6; ++i) {
    Token* t = getToken(state);
    seen.push_back(describe(t) + "@" + getCurrentFileName());
    state = getTokCat(t->kind);
    if (readingConsole()) break;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"x@lex.vm", "=@lex.vm", "y@lex.vm", "NL@lex.vm",
                                             "after@outer.vm"}));
}

TEST_F(LexTest, PendingCharactersAreLimitedToThree) {
  pushSource("");
  setExtraCh('a');
  setExtraCh('b');
  setExtraCh('c');
  EXPECT_THROW(setExtraCh('d'), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Error lex.vm 1: too many extra characters", 1));
  EXPECT_EQ(getExtraCh(), 'c');
  EXPECT_EQ(getExtraCh(), 'b');
  EXPECT_EQ(getExtraCh(), 'a');
  EXPECT_EQ(getExtraCh(), 0);
}

TEST(LexTable, ColouringSeesTheSameMachine) {
  initVelmoForTests();
  EXPECT_EQ(lexMachine(LEX_START_STMT, 'a'), lexMachine(LEX_AFTER_OPERAND, 'a'));
  EXPECT_EQ(lexMachine(LEX_AFTER_OPERAND, '\''), static_cast<int>(TK_TRANSPOSE));
  EXPECT_EQ(lexMachine(LEX_START_STMT, '<'), LEX_NO_TRANSITION);
  EXPECT_EQ(lexMachine(LEX_START_STMT, '?'), LEX_NO_TRANSITION);
  EXPECT_EQ(lexMachine(LEX_START_STMT, '\n'), static_cast<int>(TK_NEWLINE));
  // The high bits of a state are not part of it.
  EXPECT_EQ(lexMachine(LEX_START_STMT | (7 << 24), '#'), static_cast<int>(TK_HASH));
}

}  // namespace
