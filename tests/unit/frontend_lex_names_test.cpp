// Keyword lookups and the printable names of tokens and opcodes.
#include <gtest/gtest.h>

#include <string>

#include "core/opcodes.h"
#include "frontend/keywords.h"
#include "core/symbols.h"
#include "frontend/token.h"
#include "support/velmo_env.h"

namespace {

// The whole text must match, in the same case: "End", "iff" and "until " with its trailing space
// are all refused. "until" and "untill" are two spellings of one code.
TEST(Keywords, WholeWordLookup) {
  struct Case { const char* text; int code; };
  const Case cases[] = {
      {"if", KW_IF}, {"elseif", KW_ELSEIF}, {"else", KW_ELSE}, {"for", KW_FOR},
      {"while", KW_WHILE}, {"end", KW_END}, {"cases", KW_CASES}, {"global", KW_GLOBAL},
      {"break", KW_BREAK}, {"continue", KW_CONTINUE}, {"return", KW_RETURN},
      {"function", KW_FUNCTION}, {"do", KW_DO}, {"until", KW_UNTIL}, {"untill", KW_UNTIL},
      {"switch", KW_SWITCH}, {"case", KW_CASE}, {"unless", KW_UNLESS}, {"default", KW_DEFAULT},
      {"in", KW_IN}, {"try", KW_TRY}, {"catch", KW_CATCH}, {"throw", KW_THROW},
      {"parent", KW_PARENT}, {"builtin", KW_BUILTIN}, {"to", KW_TO}, {"class", KW_CLASS},
      {"as", KW_AS}, {"on", KW_ON}, {"public", KW_PUBLIC}, {"private", KW_PRIVATE},
      {"readonly", KW_READONLY}, {"common", KW_COMMON}, {"auto", KW_AUTO}, {"this", KW_THIS},
      {"yield", KW_YIELD}, {"self", KW_SELF}, {"automaton", KW_AUTOMATON}, {"stop", KW_STOP},
      {"conditional", KW_CONDITIONAL},
      {"End", KW_NONE}, {"iff", KW_NONE}, {"", KW_NONE}, {"end_x", KW_NONE}, {"until ", KW_NONE},
  };
  for (const Case& c : cases) EXPECT_EQ(isKeyword(c.text), c.code) << c.text;
  // Every keyword's name leads back to its code.
  for (const Case& c : cases) {
    if (c.code != KW_NONE) {
      // The way back compares codes and not texts, because "untill" returns as "until". KW_NONE is
      // left out, having no word to return to.
      EXPECT_EQ(isKeyword(getKeywordName(c.code)), c.code) << c.text;
    }
  }
  EXPECT_STREQ(getKeywordName(KW_UNTIL), "until");
  // Plain numbers are used here on purpose of the check: 47 pins the value of a code, while 34, a
  // gap, and -1, below the range, give an empty string and not null.
  EXPECT_STREQ(getKeywordName(47), "readonly");
  EXPECT_STREQ(getKeywordName(34), "");
  EXPECT_STREQ(getKeywordName(-1), "");
}

// Here the keyword only has to begin the text, and a letter or digit right after it spoils the
// match. An underscore does not: "end_x" is KW_END here, though the whole-word lookup above
// refuses it. The longer word wins, so "elseif a" is not taken for "else", nor "automaton" for
// "auto".
TEST(Keywords, KeywordAtTheStartOfText) {
  struct Case { const char* text; int code; };
  const Case cases[] = {
      {"end_x", KW_END}, {"endx", KW_NONE}, {"end2", KW_NONE}, {"elseif a", KW_ELSEIF},
      {"else if", KW_ELSE}, {"automaton", KW_AUTOMATON}, {"untill(x)", KW_UNTIL},
      {"until;", KW_UNTIL}, {"en", KW_NONE}, {"", KW_NONE}, {"for=1", KW_FOR},
      {"conditionally", KW_NONE}, {"do\n", KW_DO},
  };
  for (const Case& c : cases) EXPECT_EQ(isKeywordH(c.text), c.code) << c.text;
}

TEST(TokenNames, EveryKindHasAName) {
  initVelmoForTests();
  Token t{};
  // A null token is allowed and prints as one space.
  EXPECT_STREQ(tok2str(nullptr), " ");
  struct Case { uint32_t kind; const char* name; };
  const Case cases[] = {
      {TK_EOF, "EOF"}, {TK_WORD, "(string)"}, {TK_AMP, "&"}, {TK_LARROW_HALF, "<-"},
      {TK_RARROW_HALF, ">-"}, {TK_LPAR, "("}, {TK_LPAR_MINUS, "(-"}, {TK_LPAR_MINUS_SPACE, "(-"},
      {TK_COLON_ASSIGN, ":="}, {TK_SHL3, "<<<"}, {TK_SHR3, ">>>"}, {TK_WEDGE, "/\\"},
      {TK_VEE, "\\/"}, {TK_BSL_ASSIGN, "\\="}, {TK_NEWLINE, "NEWLINE"}, {TK_IMAG, "(...numeric literal)"},
      {TK_NUMBER_CONT, "(...numeric literal)"}, {TK_MPF, "(...numeric literal)"},
      {TK_PAREN_GROUP, "()"}, {TK_BRACKET_GROUP, "[]"}, {TK_BRACE_GROUP, "{}"},
      {TK_AS, "as"}, {TK_FUNCDEF, "function"}, {TK_OF, "of"}, {TK_CLUBDEF, "conditional"},
      {TK_PROCDEF, "automaton"}, {17, "???"}, {39, "???"}, {93, "???"}, {95, "???"},
      {182, "???"}, {188, "???"}, {204, "???"}, {TK_COMMA, ","}, {TK_SEMICOLON, ";"},
      {TK_DOLLAR, "$"}, {TK_TRANSPOSE, "'"}, {TK_GT_RPAR, ">)"},
  };
  for (const Case& c : cases) {
    t.kind = c.kind;
    EXPECT_STREQ(tok2str(&t), c.name) << c.kind;
  }
  // From here on the kind decides which member of the value is read, so the two must be set
  // together. A number prints with six decimals, 2.5 as "2.500000".
  t.kind = TK_NUMBER;
  t.value.num = 2.5;
  EXPECT_STREQ(tok2str(&t), "2.500000");
  t.kind = TK_IDENT;
  // An identifier carries only the index of its symbol; the text is looked up from it.
  t.value.symbol = findSymbolIndex("velocity");
  EXPECT_STREQ(tok2str(&t), "velocity");
  t.kind = TK_KEYWORD;
  t.value.code = KW_WHILE;
  EXPECT_STREQ(tok2str(&t), "while");
  char text[] = "abc";
  t.kind = TK_STRING;
  t.value.text = text;
  EXPECT_STREQ(tok2str(&t), "abc");
  // The text set for TK_STRING is still in place, and this kind reads the same member.
  t.kind = TK_SUBST;
  EXPECT_STREQ(tok2str(&t), "abc");
}

TEST(OpcodeNames, PrintedNamesAndGaps) {
  struct Case { int opcode; const char* name; };
  // A printed name does not identify its opcode: "=", "[]", "-" and "#" each stand for two here.
  // Opcodes without a name of their own give "undefined", and so do N_OPCODES and -1, the values
  // just past either end of the range, so the lookup must check its index before using it.
  const Case cases[] = {
      {OP_ASGN, "="}, {OP_NAMED_ITEM, "="}, {OP_REF, "[]"}, {OP_LITERAL, "[]"}, {OP_SUB, "-"},
      {OP_NEG, "-"}, {OP_LIST_ENTRY, "#"}, {OP_LIST_LENGTH, "#"}, {OP_OR, "||"}, {OP_BSL, "\\"},
      {OP_INTERSECT, "/\\"}, {OP_UNION, "\\/"}, {OP_GVAR_ASGN, "global"},
      {OP_VAR_CALL_2, "calling user function"}, {OP_GV_CALL_2, "calling user function"},
      {OP_MBF_CALL_3, "member function call"}, {OP_CHECK_OUTPUT_1, "domain check"},
      {OP_CMDLIST_7, "command list"}, {OP_PREP_FOR_1B, "loop preparing"}, {OP_CALL_GROUP, "()"},
      {OP_FORMAL_ARG, "formal arg"}, {OP_UPD_STATE, "upd state"}, {OP_REV_CONNECT, "<-<"},
      {OP_DIAG_ASGN, "undefined"}, {OP_DIAGM_ASGN, "undefined"}, {OP_POST_INCDEC, "undefined"},
      {OP_DIAG, "undefined"}, {OP_DIAGM, "undefined"}, {OP_REV_MEMBER, "undefined"},
      {OP_YIELD, "undefined"}, {OP_RESERVED_185, "undefined"}, {OP_RESERVED_205, "undefined"},
      {OP_OPERAND, "undefined"}, {static_cast<int>(N_OPCODES), "undefined"}, {-1, "undefined"},
  };
  for (const Case& c : cases) EXPECT_STREQ(opr2str(c.opcode), c.name) << c.opcode;
}

}  // namespace
