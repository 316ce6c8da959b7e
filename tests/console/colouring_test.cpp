// The colours the console draws code in: token classes, matched brackets and blocks across
// lines, misplaced keywords and error lines, read back from the terminal's cells.
#include <gtest/gtest.h>
#include <string>
#include "console/colouring.h"
#include "console/console_state.h"
#include "console/screen.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

class Colouring : public testing::Test {
 protected:
  void SetUp() override { resetConsole(); }
  void TearDown() override { resetConsole(); }

  // The class a cell was drawn in, read back from its attribute.
  static int classAt(int row, int col) {
    int attr = testTerminal().attrAt(row, col);
    for (int c = 0; c < N_SYNTAX_CLASSES; ++c)
      if (syntax_attrs[c] == attr) return c;
    return -1;
  }
  // The class of the n-th occurrence (0-based) of `token` on the window row.
  static int classOf(int row, const std::string& token, int n = 0) {
    std::string text = testTerminal().rowText(row);
    size_t at = text.find(token);
    while (at != std::string::npos && n-- > 0) at = text.find(token, at + 1);
    if (at == std::string::npos) return -100;
    // Every character of the token has the token's class.
    int cls = classAt(row, static_cast<int>(at));
    for (size_t k = 1; k < token.size(); ++k)
      if (classAt(row, static_cast<int>(at + k)) != cls) return -200;
    return cls;
  }
  // The window row whose text starts with the given text, searched from the bottom.
  static int rowStarting(const std::string& start) {
    for (int r = persistent().vscr.rows - 1; r >= 0; --r)
      if (testTerminal().rowText(r).rfind(start, 0) == 0) return r;
    return -1;
  }
  // Types the text on a fresh prompt without completing it; the row it is on.
  static int typed(const std::string& text) {
    resetConsole();
    runKeyLoop(KeySeq().text(text));
    return persistent().vscr.cursorRow;
  }
};

struct TokenCase {
  const char* line;
  const char* token;
  int occurrence;
  int cls;
};

TEST_F(Colouring, SingleTokensTakeTheirClassWhileTyped) {
  const TokenCase cases[] = {
      {"alpha2 = beta", "alpha2", 0, SC_IDENT},
      {"x = 12.5e3", "12.5e3", 0, SC_NUMBER},
      {"x = 3i + 7z", "3i", 0, SC_SUFFIXED_NUMBER},
      {"x = 3i + 7z", "7z", 0, SC_SUFFIXED_NUMBER},
      {"x = 255B", "255B", 0, SC_OPERATOR},
      {"s = \"a b\"", "\"a b\"", 0, SC_STRING},
      {"s = 'q'", "'q'", 0, SC_STRING},
      {"r = ~/a+b/i", "~/a+b/i", 0, SC_REGEX},
      {"x = 1 % rest of it", "% rest of it", 0, SC_COMMENT},
      {"x = 1 // note", "// note", 0, SC_COMMENT},
      {"x /* c */ y", "/* c */", 0, SC_COMMENT},
      {"x /* c */ y", "y", 0, SC_IDENT},
      {"global g", "global", 0, SC_KEYWORD},
      {"a + b", "+", 0, SC_OPERATOR},
      {"a, b", ",", 0, SC_OPERATOR},
      {"a; b", ";", 0, SC_SEMICOLON},
      // The statement start has no "=", "@", "<" or "|"; they are operators all the same.
      {"a = b", "=", 0, SC_OPERATOR},
      {"h @ k", "@", 0, SC_OPERATOR},
      {"a < b", "<", 0, SC_OPERATOR},
      {"a || b", "||", 0, SC_OPERATOR},
      {"a<-1", "<", 0, SC_OPERATOR},
      {"a<-1", "-", 0, SC_OPERATOR},
      {"a ? b", "?", 0, SC_ERROR},
      {"s = \"open", "\"open", 0, SC_UNFINISHED},
      {"x /* open", "/* open", 0, SC_COMMENT},
      {"a b", " ", 0, SC_WHITE},
      {"end", "end", 0, SC_END},
      {"until x;", "until", 0, SC_UNTIL},
      {"while x;", "while", 0, SC_WHILE},
      {"x = endx", "endx", 0, SC_IDENT},  // a keyword only as a whole word
      {"x = 12+y", "12", 0, SC_NUMBER},
      {"x = a & b", "&", 0, SC_ERROR},    // no single "&"
      {"s = \"a\\\"b\" + c", "\"a\\\"b\"", 0, SC_STRING},  // an escaped quote stays inside
  };
  for (const TokenCase& c : cases) {
    int row = typed(c.line);
    EXPECT_EQ(classOf(row, c.token, c.occurrence), c.cls) << c.line << " / " << c.token;
    EXPECT_EQ(classOf(row, ">> "), SC_WHITE) << c.line;  // the prompt is plain
  }
}

TEST_F(Colouring, BracketsMatchOrShowWhereTheyDoNot) {
  const TokenCase cases[] = {
      {"f(a[1], {2})", "(", 0, SC_MATCHED_PAIR},
      {"f(a[1], {2})", ")", 0, SC_MATCHED_PAIR},
      {"f(a[1], {2})", "[", 0, SC_MATCHED_PAIR},
      {"f(a[1], {2})", "}", 0, SC_MATCHED_PAIR},
      {"f(a", "(", 0, SC_ERROR},
      {"a)", ")", 0, SC_RPAR},
      {"a]", "]", 0, SC_RBRACKET},
      {"a}", "}", 0, SC_RBRACE},
      // A nested group is skipped whole, so the outer pair still matches.
      {"((a) (b))", "(", 0, SC_MATCHED_PAIR},
      {"((a) (b))", ")", 2, SC_MATCHED_PAIR},
      // A bracket of another kind inside does not end the search.
      {"(a ] b)", "(", 0, SC_MATCHED_PAIR},
      {"(a ] b)", "]", 0, SC_RBRACKET},
      {"[ ( ]", "[", 0, SC_MATCHED_PAIR},
      {"[ ( ]", "(", 0, SC_ERROR},
      // "(-" opens a group: the bracket matches and the minus is an operator.
      {"(-x)", "(", 0, SC_MATCHED_PAIR},
      {"(-x)", "-", 0, SC_OPERATOR},
      // Open brackets of one kind: each is unmatched, and the closer goes to the innermost.
      {"((( a", "(", 0, SC_ERROR},
      {"((( a", "(", 2, SC_ERROR},
      {"{ { a }", "{", 0, SC_ERROR},
      {"{ { a }", "{", 1, SC_MATCHED_PAIR},
      {"[ [ ( ] [", "[", 0, SC_ERROR},
      {"[ [ ( ] [", "[", 1, SC_MATCHED_PAIR},
  };
  for (const TokenCase& c : cases) {
    int row = typed(c.line);
    EXPECT_EQ(classOf(row, c.token, c.occurrence), c.cls) << c.line << " / " << c.token << " #" << c.occurrence;
  }
}

TEST_F(Colouring, BlocksAndMisplacedKeywords) {
  const TokenCase cases[] = {
      {"if x", "if", 0, SC_ERROR},
      {"if x end", "if", 0, SC_MATCHED_BLOCK},
      {"if x end", "end", 0, SC_MATCHED_BLOCK},
      {"for i = 1:2 y = i; end", "for", 0, SC_MATCHED_BLOCK},
      {"while x y = 1 end", "while", 0, SC_MATCHED_BLOCK},
      // The tail of a do block keeps its own class and closes the do.
      {"do x = x + 1; until x > 3;", "do", 0, SC_MATCHED_BLOCK},
      {"do x = x + 1; until x > 3;", "until", 0, SC_MATCHED_BLOCK},
      {"do x = x - 1; while x > 0", "while", 0, SC_MATCHED_BLOCK},
      // A loop inside a do block is skipped whole.
      {"do while y y = 0 end until x;", "while", 0, SC_MATCHED_BLOCK},
      {"do while y y = 0 end until x;", "until", 0, SC_MATCHED_BLOCK},
      {"automaton", "automaton", 0, SC_ERROR},
      {"break", "break", 0, SC_ERROR},
      {"continue", "continue", 0, SC_ERROR},
      {"for i = 1:3 break end", "break", 0, SC_JUMP},
      // A jump inside a conditional inside a loop leaves the loop.
      {"for i = 1:3 if i > 1 break end end", "break", 0, SC_JUMP},
      {"while 1 if 1 continue end end", "continue", 0, SC_JUMP},
      {"if 1 break end", "break", 0, SC_ERROR},
      {"function y = f(x) if x return end end", "return", 0, SC_JUMP},
      {"function y = f(x) for i = 1:2 end break end", "break", 0, SC_ERROR},
      {"if a b else c end", "else", 0, SC_ELSE},
      {"if a b elseif c d end", "elseif", 0, SC_ELSEIF},
      {"else", "else", 0, SC_ERROR},
      {"for i = 1:2 else end", "else", 0, SC_ERROR},
      {"if a for i = 1:2 elseif end end", "elseif", 0, SC_ERROR},
  };
  for (const TokenCase& c : cases) {
    int row = typed(c.line);
    EXPECT_EQ(classOf(row, c.token, c.occurrence), c.cls) << c.line << " / " << c.token;
  }
}

TEST_F(Colouring, AnIfTurnsFromErrorToBlockWhenItsEndIsTyped) {
  int row = typed("if x > 1 y = 2");
  EXPECT_EQ(classOf(row, "if"), SC_ERROR);
  runKeyLoop(KeySeq().text(" end"));
  EXPECT_EQ(classOf(row, "if"), SC_MATCHED_BLOCK);
  EXPECT_EQ(classOf(row, "end"), SC_MATCHED_BLOCK);
}

TEST_F(Colouring, BlocksAndBracketsMatchAcrossTheLinesOfACommand) {
  runConsole("for ci = 1:2\ncq = [ci,\nci];\nif ci > 1 break end\nend\n");
  int forRow = rowStarting(">> for ci");
  ASSERT_GE(forRow, 0);
  EXPECT_EQ(classOf(forRow, "for"), SC_MATCHED_BLOCK);
  EXPECT_EQ(classOf(forRow + 1, "["), SC_MATCHED_PAIR);
  EXPECT_EQ(classOf(forRow + 2, "]"), SC_MATCHED_PAIR);
  EXPECT_EQ(classOf(forRow + 3, "break"), SC_JUMP);
  EXPECT_EQ(classOf(forRow + 4, "end"), SC_MATCHED_BLOCK);
}

TEST_F(Colouring, ABlockCommentIsACommentOnlyOnItsFirstLine) {
  runConsole("/* one\ncz = 5 */\n");
  int row = rowStarting(">> /* one");
  ASSERT_GE(row, 0);
  EXPECT_EQ(classOf(row, "/* one"), SC_COMMENT);
  EXPECT_EQ(classOf(row + 1, "cz"), SC_IDENT);
  EXPECT_EQ(classOf(row + 1, "5"), SC_NUMBER);
}

TEST_F(Colouring, ErrorLinesShowTheirPrefixInTheErrorColour) {
  runConsole("no_such_name_cz\n");
  int row = rowStarting("   Error ");
  ASSERT_GE(row, 0);
  for (int c = 0; c < 9; ++c) EXPECT_EQ(classAt(row, c), SC_ERROR) << c;
  EXPECT_EQ(syntax_attrs[SC_ERROR], termAttr(9, true));  // bold red
  // The rest of the line is coloured as tokens.
  EXPECT_EQ(classOf(row, "symbol"), SC_IDENT) << testTerminal().rowText(row);
  EXPECT_EQ(classOf(row, "\"no_such_name_cz\""), SC_STRING);
}

TEST_F(Colouring, OutputLinesAreColouredAsTokens) {
  runConsole("cw = 12\n");
  int row = rowStarting(">> cw = 12");
  ASSERT_GE(row, 0);
  EXPECT_EQ(classOf(row + 1, "12"), SC_NUMBER) << testTerminal().rowText(row + 1);
}

}  // namespace
