// The lexer: the transition table, one step of the machine, tokens, bracket groups and values.
#include "frontend/lexer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/output.h"
#include "core/exits.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/parse_errors.h"
#include "frontend/parser_state.h"
#include "frontend/statements.h"
#include "core/symbols.h"
#include "values/memory.h"
#include "values/walk_depth.h"

int nestingLimit() {
  return static_cast<int>(std::min<uint32_t>(MAX_NESTING_DEPTH, stackNestingLevels()));
}

namespace {

// Intermediate states, numbered from 98 up. Only their count is visible outside.
enum : int {
  S_WORD = 98,
  // numbers
  S_DEC_INT, S_DEC_POINT, S_DEC_FRAC, S_EXP, S_EXP_SIGN, S_EXP_DIG,
  S_ZERO, S_BIN_INT, S_BIN_POINT, S_BIN_FRAC, S_OCT_INT, S_OCT_POINT, S_OCT_FRAC,
  S_HEX_INT, S_HEX_POINT, S_HEX_FRAC, S_NUM_DOT2, S_NUM_DOT3,
  // "." and its operators, line continuation
  S_DOT, S_DOT2, S_DOT3, S_DOTMUL, S_DOTDIV, S_DOTPOW,
  // strings
  S_DQ_OPEN, S_DQ_BODY, S_DQ_ESC, S_SQ_OPEN, S_SQ_BODY, S_SQ_ESC,
  // comments: block comments nest to five levels, three states per level
  S_LINE_COMMENT, S_BC_FIRST, S_BC_LAST = S_BC_FIRST + 14,
  // operators
  S_SLASH, S_PLUS, S_MINUS, S_STAR, S_BSL, S_PCT, S_BANG, S_LT, S_LT_MINUS, S_GT, S_GT_MINUS,
  S_EQ, S_EQ_GT, S_CARET, S_AMP, S_BAR, S_COLON, S_LPAR, S_LPAR_MINUS,
  S_TILDE, S_TILDE_S, S_TILDE_T, S_TILDE_TR,
  // regular-expression literals: parts, escapes inside them, flags
  S_RE_P1, S_RE_P1_ESC, S_RE_FLAGS,
  S_SUB_P1, S_SUB_P1_ESC, S_SUB_P2, S_SUB_P2_ESC, S_SUB_FLAGS,
  S_TR_P1, S_TR_P1_ESC, S_TR_P2, S_TR_P2_ESC, S_TR_FLAGS,
  S_END_OF_STATES
};
static_assert(S_END_OF_STATES <= LEX_NSTATES);

constexpr int BC_LEVELS = 5;
constexpr int bcBody(int level) { return S_BC_FIRST + 3 * (level - 1); }
constexpr int bcStar(int level) { return bcBody(level) + 1; }
constexpr int bcSlash(int level) { return bcBody(level) + 2; }
static_assert(bcSlash(BC_LEVELS) == S_BC_LAST);

// Bytes above 127 take the column of a character that no rule names: they are text inside
// strings, comments and regular expressions, end a word or number, and are refused elsewhere.
constexpr int HIGH_BYTE_COLUMN = '?';

// The machine: the next state for each state and character, and the states whose characters
// enter the token text.
struct LexTables {
  int32_t machine[LEX_NSTATES][128] = {};
  int32_t record[LEX_NSTATES] = {};
};

// The compiler builds the tables, so the program starts with them in its read-only pages,
// read from the file as the lexer first needs them.
class LexTableBuilder {
 public:
  constexpr LexTables build() {
    for (int s = 0; s < LEX_NSTATES; ++s) all(s, LEX_NO_TRANSITION);
    for (int s : {LEX_START_STMT, LEX_AFTER_OPERAND, LEX_AFTER_OPERATOR}) buildStartState(s);
    buildWords();
    buildNumbers();
    buildDot();
    buildStrings();
    buildComments();
    buildOperators();
    buildRegexLiterals();
    buildRecording();
    return t;
  }

 private:
  LexTables t;

  static constexpr bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }
  static constexpr bool isWordChar(int c) { return isLetter(c) || isDigit(c) || c == '_'; }

  constexpr void all(int s, int to) {
    for (int c = 0; c < 128; ++c) t.machine[s][c] = to;
  }
  constexpr void on(int s, const char* chars, int to) {
    for (const char* p = chars; *p; ++p) t.machine[s][static_cast<unsigned char>(*p)] = to;
  }
  constexpr void onRange(int s, int lo, int hi, int to) {
    for (int c = lo; c <= hi; ++c) t.machine[s][c] = to;
  }
  template <class Pred> constexpr void onIf(int s, Pred pred, int to) {
    for (int c = 0; c < 128; ++c)
      if (pred(c)) t.machine[s][c] = to;
  }

  constexpr void buildStartState(int s) {
    on(s, " \t", s);
    t.machine[s]['\n'] = TK_NEWLINE;
    t.machine[s][0] = TK_NEWLINE;
    on(s, "#", TK_HASH);
    on(s, ",", TK_COMMA);
    on(s, ";", TK_SEMICOLON);
    on(s, ")", TK_RPAR);
    on(s, "]", TK_RBRACKET);
    on(s, "$", TK_DOLLAR);
    on(s, "}", TK_RBRACE);
    on(s, "[", TK_LBRACKET);
    on(s, "{", TK_LBRACE);
    onIf(s, isLetter, S_WORD);
    on(s, "_`", S_WORD);
    onRange(s, '1', '9', S_DEC_INT);
    on(s, "0", S_ZERO);
    on(s, ".", S_DOT);
    on(s, "\"", S_DQ_OPEN);
    on(s, "+", S_PLUS);
    on(s, "-", S_MINUS);
    on(s, "*", S_STAR);
    on(s, "/", S_SLASH);
    on(s, "\\", S_BSL);
    on(s, "!", S_BANG);
    on(s, ">", S_GT);
    on(s, "&", S_AMP);
    on(s, "~", S_TILDE);
    on(s, ":", S_COLON);
    on(s, "(", S_LPAR);
    // The seven characters whose meaning depends on what came before.
    if (s == LEX_AFTER_OPERAND) {
      on(s, "'", TK_TRANSPOSE);
      on(s, "%", S_PCT);
    } else {
      on(s, "'", S_SQ_OPEN);
      on(s, "%", S_LINE_COMMENT);
    }
    if (s == LEX_START_STMT) {
      on(s, "^", S_WORD);
    } else {
      on(s, "^", S_CARET);
      on(s, "<", S_LT);
      on(s, "=", S_EQ);
      on(s, "@", TK_AT);
      on(s, "|", S_BAR);
    }
  }

  // A final state from 1 to 29 hands its last character back, so "otherwise" is a default.
  constexpr void buildOperators() {
    all(S_PLUS, TK_PLUS);
    on(S_PLUS, "+", TK_INC);
    on(S_PLUS, "=", TK_ADD_ASSIGN);

    all(S_MINUS, TK_MINUS);
    on(S_MINUS, "-", TK_DEC);
    on(S_MINUS, "=", TK_SUB_ASSIGN);
    on(S_MINUS, ">", TK_ARROW);
    on(S_MINUS, "<", TK_MINUS_LT);
    on(S_MINUS, "|", TK_MINUS_BAR);
    on(S_MINUS, ")", TK_MINUS_RPAR);

    all(S_STAR, TK_MUL);
    on(S_STAR, "=", TK_MUL_ASSIGN);

    all(S_SLASH, TK_DIV);
    on(S_SLASH, "=", TK_DIV_ASSIGN);
    on(S_SLASH, "\\", TK_WEDGE);
    on(S_SLASH, "/", S_LINE_COMMENT);
    on(S_SLASH, "*", bcBody(1));

    all(S_BSL, TK_BSL);
    on(S_BSL, "=", TK_BSL_ASSIGN);
    on(S_BSL, "/", TK_VEE);

    all(S_PCT, TK_REM);
    on(S_PCT, "=", TK_REM_ASSIGN);

    all(S_BANG, TK_NOT);
    on(S_BANG, "=", TK_NE);

    all(S_LT, TK_LT);
    on(S_LT, "=", TK_LE);
    on(S_LT, ">", TK_LTGT);
    on(S_LT, "-", S_LT_MINUS);
    all(S_LT_MINUS, TK_LARROW_HALF);
    on(S_LT_MINUS, ">", TK_LRARROW);
    on(S_LT_MINUS, "<", TK_LT_MINUS_LT);

    all(S_GT, TK_GT);
    on(S_GT, ">", TK_SHR);
    on(S_GT, "=", TK_GE);
    on(S_GT, ")", TK_GT_RPAR);
    on(S_GT, "-", S_GT_MINUS);
    all(S_GT_MINUS, TK_RARROW_HALF);
    on(S_GT_MINUS, "<", TK_GT_MINUS_LT);
    on(S_GT_MINUS, ">", TK_GT_MINUS_GT);

    all(S_EQ, TK_ASSIGN);
    on(S_EQ, "=", TK_EQ);
    on(S_EQ, ")", TK_EQ_RPAR);
    on(S_EQ, ">", S_EQ_GT);
    all(S_EQ_GT, TK_IMPLIES);
    on(S_EQ_GT, ">", TK_IMPLIES2);

    all(S_CARET, TK_POW);
    on(S_CARET, "=", TK_POW_ASSIGN);

    // There is no single "&" and no single "|".
    on(S_AMP, "&", TK_AND);
    on(S_AMP, "*", TK_AMP_MUL);
    on(S_AMP, "/", TK_AMP_DIV);
    on(S_BAR, "|", TK_OR);
    on(S_BAR, "-", TK_BAR_MINUS);

    all(S_COLON, TK_COLON);
    on(S_COLON, ":", TK_DCOLON);

    all(S_LPAR, TK_LPAR);
    on(S_LPAR, "=", TK_LPAR_EQ);
    on(S_LPAR, "<", TK_LPAR_LT);
    on(S_LPAR, "-", S_LPAR_MINUS);
    all(S_LPAR_MINUS, TK_LPAR_MINUS);
    on(S_LPAR_MINUS, " ", TK_LPAR_MINUS_SPACE);

    all(S_TILDE, TK_TILDE);
    on(S_TILDE, "/", S_RE_P1);
    on(S_TILDE, "sS", S_TILDE_S);
    on(S_TILDE, "tT", S_TILDE_T);
    on(S_TILDE_S, "/", S_SUB_P1);
    on(S_TILDE_T, "rR", S_TILDE_TR);
    on(S_TILDE_TR, "/", S_TR_P1);
  }

  // One part of a regular-expression literal: any character, a backslash protecting the next.
  constexpr void buildPatternPart(int part, int esc, int afterSlash) {
    all(part, part);
    on(part, "\\", esc);
    on(part, "/", afterSlash);
    all(esc, part);
  }

  constexpr void buildRegexLiterals() {
    buildPatternPart(S_RE_P1, S_RE_P1_ESC, S_RE_FLAGS);
    buildPatternPart(S_SUB_P1, S_SUB_P1_ESC, S_SUB_P2);
    buildPatternPart(S_SUB_P2, S_SUB_P2_ESC, S_SUB_FLAGS);
    buildPatternPart(S_TR_P1, S_TR_P1_ESC, S_TR_P2);
    buildPatternPart(S_TR_P2, S_TR_P2_ESC, S_TR_FLAGS);
    const int flags[3][2] = {{S_RE_FLAGS, TK_REGEX}, {S_SUB_FLAGS, TK_SUBST}, {S_TR_FLAGS, TK_TRANSLIT}};
    for (const auto& f : flags) {
      all(f[0], f[1]);
      onRange(f[0], 'a', 'z', f[0]);
    }
  }

  constexpr void buildStrings() {
    for (int s : {S_DQ_OPEN, S_DQ_BODY, S_DQ_ESC}) all(s, S_DQ_BODY);
    on(S_DQ_OPEN, "\"", TK_STRING);
    on(S_DQ_BODY, "\"", TK_STRING);
    on(S_DQ_OPEN, "\\", S_DQ_ESC);
    on(S_DQ_BODY, "\\", S_DQ_ESC);
    for (int s : {S_SQ_OPEN, S_SQ_BODY, S_SQ_ESC}) all(s, S_SQ_BODY);
    on(S_SQ_OPEN, "'", TK_SQSTRING);
    on(S_SQ_BODY, "'", TK_SQSTRING);
    on(S_SQ_OPEN, "\\", S_SQ_ESC);
    on(S_SQ_BODY, "\\", S_SQ_ESC);
  }

  constexpr void buildComments() {
    all(S_LINE_COMMENT, S_LINE_COMMENT);
    on(S_LINE_COMMENT, "\n", TK_NEWLINE);
    for (int k = 1; k <= BC_LEVELS; ++k) {
      all(bcBody(k), bcBody(k));
      on(bcBody(k), "*", bcStar(k));
      on(bcBody(k), "/", bcSlash(k));
      // A star or a slash is examined against the one character after it only.
      all(bcStar(k), bcBody(k));
      on(bcStar(k), "/", k == 1 ? LEX_START_STMT : bcBody(k - 1));
      all(bcSlash(k), bcBody(k));
      on(bcSlash(k), "*", k < BC_LEVELS ? bcBody(k + 1) : bcBody(k));
    }
  }

  constexpr void buildDot() {
    all(S_DOT, TK_DOT);
    onRange(S_DOT, '0', '9', S_DEC_FRAC);
    on(S_DOT, "*", S_DOTMUL);
    on(S_DOT, "/", S_DOTDIV);
    on(S_DOT, "^", S_DOTPOW);
    on(S_DOT, ".", S_DOT2);
    on(S_DOT2, ".", S_DOT3);
    on(S_DOT3, "\n", LEX_START_STMT);
    all(S_DOTMUL, TK_DOTMUL);
    on(S_DOTMUL, "=", TK_DOTMUL_ASSIGN);
    all(S_DOTDIV, TK_DOTDIV);
    on(S_DOTDIV, "=", TK_DOTDIV_ASSIGN);
    all(S_DOTPOW, TK_DOTPOW);
    on(S_DOTPOW, "=", TK_DOTPOW_ASSIGN);
  }

  constexpr void imagSuffix(int s) { on(s, "iIjJ", TK_IMAG); }
  // The suffixes an integer part takes besides the imaginary ones.
  constexpr void integerSuffixes(int s) {
    on(s, "zZ", TK_INTNUM);
    on(s, "B", TK_BYTENUM);
    on(s, "L", TK_BIGINT);
    on(s, "M", TK_MPF);
  }

  // Based numbers: digits, a point (which may begin "..." at a line end), a fraction.
  constexpr void buildBased(int intState, int pointState, int fracState, const char* intDigits, const char* fracDigits) {
    all(intState, TK_NUMBER);
    on(intState, intDigits, intState);
    on(intState, ".", pointState);
    on(intState, "i", TK_IMAG);
    integerSuffixes(intState);
    for (int s : {pointState, fracState}) {
      all(s, TK_NUMBER);
      on(s, fracDigits, fracState);
      on(s, "i", TK_IMAG);
    }
    on(fracState, "M", TK_MPF);
    on(pointState, ".", S_NUM_DOT2);
  }

  constexpr void buildNumbers() {
    all(S_DEC_INT, TK_NUMBER);
    onRange(S_DEC_INT, '0', '9', S_DEC_INT);
    on(S_DEC_INT, ".", S_DEC_POINT);
    on(S_DEC_INT, "Ee", S_EXP);
    imagSuffix(S_DEC_INT);
    integerSuffixes(S_DEC_INT);

    all(S_DEC_POINT, TK_NUMBER);
    onRange(S_DEC_POINT, '0', '9', S_DEC_FRAC);
    on(S_DEC_POINT, "Ee", S_EXP);
    imagSuffix(S_DEC_POINT);
    on(S_DEC_POINT, ".", S_NUM_DOT2);

    all(S_DEC_FRAC, TK_NUMBER);
    onRange(S_DEC_FRAC, '0', '9', S_DEC_FRAC);
    on(S_DEC_FRAC, "Ee", S_EXP);
    imagSuffix(S_DEC_FRAC);
    on(S_DEC_FRAC, "M", TK_MPF);

    on(S_EXP, "+-", S_EXP_SIGN);
    onRange(S_EXP, '0', '9', S_EXP_DIG);
    onRange(S_EXP_SIGN, '0', '9', S_EXP_DIG);
    all(S_EXP_DIG, TK_NUMBER);
    onRange(S_EXP_DIG, '0', '9', S_EXP_DIG);
    on(S_EXP_DIG, "i", TK_IMAG);
    on(S_EXP_DIG, "M", TK_MPF);

    on(S_NUM_DOT2, ".", S_NUM_DOT3);
    on(S_NUM_DOT3, "\n", TK_NUMBER_CONT);

    all(S_ZERO, TK_NUMBER);
    on(S_ZERO, "b", S_BIN_INT);
    onRange(S_ZERO, '0', '7', S_OCT_INT);
    on(S_ZERO, "xX", S_HEX_INT);
    on(S_ZERO, ".", S_DEC_POINT);
    // A lone zero is a decimal integer part and takes its suffixes, so 0i is the literal as 0.0i is.
    imagSuffix(S_ZERO);
    integerSuffixes(S_ZERO);

    buildBased(S_BIN_INT, S_BIN_POINT, S_BIN_FRAC, "01", "01");
    buildBased(S_OCT_INT, S_OCT_POINT, S_OCT_FRAC, "01234567", "01234567");
    // In a hexadecimal integer part the upper-case B is the byte suffix; in the fraction a digit.
    buildBased(S_HEX_INT, S_HEX_POINT, S_HEX_FRAC, "0123456789abcdefACDEF", "0123456789abcdefABCDEF");
  }

  constexpr void buildWords() {
    all(S_WORD, TK_WORD);
    onIf(S_WORD, isWordChar, S_WORD);
  }

  // Which characters enter the token text: words, numbers from the first digit or point,
  // the insides of strings, regular-expression literals from their first slash.
  constexpr void buildRecording() {
    const int recording[] = {S_WORD, S_DEC_INT, S_DEC_POINT, S_DEC_FRAC, S_EXP, S_EXP_SIGN, S_EXP_DIG,
                             S_ZERO, S_BIN_INT, S_BIN_POINT, S_BIN_FRAC, S_OCT_INT, S_OCT_POINT,
                             S_OCT_FRAC, S_HEX_INT, S_HEX_POINT, S_HEX_FRAC, S_DOT, S_DQ_BODY,
                             S_DQ_ESC, S_SQ_BODY, S_SQ_ESC, S_RE_P1, S_RE_P1_ESC, S_RE_FLAGS,
                             S_SUB_P1, S_SUB_P1_ESC, S_SUB_P2, S_SUB_P2_ESC, S_SUB_FLAGS, S_TR_P1,
                             S_TR_P1_ESC, S_TR_P2, S_TR_P2_ESC, S_TR_FLAGS};
    for (int s : recording) t.record[s] = 1;
  }
};

constexpr LexTables kLex = LexTableBuilder().build();

void appendTokChar(int c) {
  auto& p = persistent();
  uint32_t len = parserState().tokbufflen;
  if (len + 2 > p.tokbuffsize) {
    p.tokbuff = static_cast<char*>(m_realloc(p.tokbuff, p.tokbuffsize, size_t{p.tokbuffsize} * 2));
    p.tokbuffsize *= 2;
  }
  p.tokbuff[len] = static_cast<char>(c);
  persistent().tokbuff[len + 1] = 0;
  parserState().tokbufflen = len + 1;
}

// A group nested past the limit: the rest of its line goes unread, so that the inner part
// of the refused command is not read as commands of its own.
[[noreturn]] void nestingError() {
  // The place as the group was refused, before the rest of its line is read.
  std::string file = getCurrentFileName();
  int line = getCurrLineNum();
  bool lineDone = false;
  for (int c = getExtraCh(); c; c = getExtraCh()) lineDone |= c == '\n';
  for (int c = 0; !lineDone && c != '\n' && c != -1;) c = readch();
  parseFail({file.c_str(), line}, "%s", NESTED_TOO_DEEPLY);
}

bool isFinal(int state) { return state >= 0 && state < LEX_NFINAL; }
bool isStartState(int state) {
  return state == LEX_START_STMT || state == LEX_AFTER_OPERAND || state == LEX_AFTER_OPERATOR;
}

// What a token left open at the end of input is, when it has a name a user knows.
const char* openTokenName(int state) {
  if (state >= S_DQ_OPEN && state <= S_SQ_ESC) return "string";
  if (state >= S_BC_FIRST && state <= S_BC_LAST) return "comment";
  if (state >= S_RE_P1 && state <= S_TR_FLAGS) return "regular expression";
  return nullptr;
}

// End of input in the middle of something, in `state`: every script goes. The message names the
// script that ended and the line where the innermost open string, comment, group or definition
// began, taken before the scripts go.
[[noreturn]] void eofError(const char* what, int state) {
  auto& ps = parserState();
  std::string file = getCurrentFileName();
  int line = getCurrLineNum();
  const char* opened = isStartState(state) ? nullptr : openTokenName(state);
  if (opened) {
    line = ps.tokenStartLine;
  } else if (ps.token_reading_depth > 0 && ps.openConstruct) {
    opened = ps.openConstruct;
    line = ps.openConstructLine;
  } else if (!isStartState(state)) {
    line = ps.tokenStartLine;
  }
  ps.charcount = 0;
  resetFileList();
  if (opened) parseFail({file.c_str(), line}, "%s -- %s opened on line %d is not closed", what, opened, line);
  parseFail({file.c_str(), line}, "%s", what);
}

// Names the group or definition being read for the end-of-input message; the one around it
// comes back when it ends, by an error too.
class OpenConstructScope {
 public:
  OpenConstructScope(const char* what, int line)
      : outer_(parserState().openConstruct), outerLine_(parserState().openConstructLine) {
    parserState().openConstruct = what;
    parserState().openConstructLine = line;
  }
  ~OpenConstructScope() {
    parserState().openConstruct = outer_;
    parserState().openConstructLine = outerLine_;
  }
  OpenConstructScope(const OpenConstructScope&) = delete;
  OpenConstructScope& operator=(const OpenConstructScope&) = delete;

 private:
  const char* outer_;
  int outerLine_;
};

const char* groupOpening(int state) {
  return state == TK_LBRACKET ? "'['" : state == TK_LBRACE ? "'{'" : "'('";
}

const char* definitionOpening(int code) {
  switch (code) {
    case KW_FUNCTION: return "'function'";
    case KW_CLASS: return "'class'";
    case KW_CONDITIONAL: return "'conditional'";
    default: return "'automaton'";
  }
}
}  // namespace

int getCurrentTokenCount() { return parserState().tokencount; }
void resetTokenCount() { parserState().tokencount = 0; }

int lexMachine(int state, int ch) {
  int s = state & 0xffffff;
  if (s < 0 || s >= LEX_NSTATES) return LEX_NO_TRANSITION;
  if (ch < 0 || ch > 255) return LEX_NO_TRANSITION;
  return kLex.machine[s][ch < 128 ? ch : HIGH_BYTE_COLUMN];
}

namespace {

// One step of the machine: reads a character and advances *state.
void updateState(int* state) {
  int s = *state;
  if (isStartState(s)) {
    persistent().tokbuff[0] = 0;
    parserState().tokbufflen = 0;
  }
  int c = getExtraCh();
  bool atEof = false;
  if (!c) {
    c = readch();
    if (c == -1) {
      if (parserState().token_reading_depth > 0) {
        // A word that the end of a script completes (the "end" of a definition on a last line
        // without a line end) is still read; the source stays, and its next read meets the
        // end again, which is then the error.
        bool completes = !isStartState(s) && isFinal(lexMachine(s, '\n'));
        if (!completes) eofError("unexpected EOF while reading token", s);
        c = '\n';
      } else {
        // The script stays current until the next read, so that what its end completes is
        // still placed in it.
        markSourceEnded();
        c = '\n';
        atEof = true;
      }
    }
  }
  int next = lexMachine(s, c);
  if (atEof && (next == LEX_NO_TRANSITION || !isFinal(next))) eofError("unexpected EOF", s);
  if (isStartState(s) && !isStartState(next)) parserState().tokenStartLine = getCurrLineNum();
  if (next == LEX_NO_TRANSITION) parseFail(getCurrLineNum(), "unrecognized token");
  if (next >= 1 && next <= 29) {
    // The pending slot uses 0 for "none"; a zero byte goes back as the line end it stands for.
    setExtraCh(c ? c : '\n');
    if (next == TK_LARROW_HALF || next == TK_RARROW_HALF) {
      // "<-" and ">-" not followed by what makes an arrow: the '-' is read again first.
      setExtraCh('-');
      next = next == TK_LARROW_HALF ? TK_LT : TK_GT;
    }
  } else if (kLex.record[next]) {
    appendTokChar(c);
  }
  *state = next;
}

}  // namespace

// ---- tokens ----

int getTokCat(uint32_t kind) {
  switch (kind) {
    case TK_EOF: case TK_COMMA: case TK_SEMICOLON: case TK_NEWLINE:
      return LEX_START_STMT;
    case TK_NUMBER: case TK_REGEX: case TK_SUBST: case TK_TRANSLIT: case TK_IMAG: case TK_INTNUM:
    case TK_SQSTRING: case TK_INC: case TK_DEC: case TK_DOLLAR: case TK_TRANSPOSE: case TK_BYTENUM:
    case TK_BIGINT: case TK_MPF: case TK_STRING: case TK_IDENT: case TK_KEYWORD:
    case TK_PAREN_GROUP: case TK_BRACKET_GROUP: case TK_BRACE_GROUP: case TK_FUNCDEF:
    case TK_CLASSDEF: case TK_CLUBDEF: case TK_GLOBAL: case TK_BUILTIN: case TK_PARENT: case TK_THIS:
      return LEX_AFTER_OPERAND;
    default:
      return LEX_AFTER_OPERATOR;
  }
}

int isStopSignal(const Token* t) {
  switch (t->kind) {
    case TK_EOF: case TK_COMMA: case TK_SEMICOLON: case TK_NEWLINE: return 1;
    default: return 0;
  }
}

// An empty "()" is kept: it has no item to stand for it.
Token* stripPars(Token* t) {
  while (t && t->kind == TK_PAREN_GROUP && !t->next && t->value.first) t = t->value.first;
  return t;
}

namespace {
int digitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Based literals are accumulated in doubles: exact up to 53 bits and never divided by a
// wrapped-around power of the base.
static double retrieveNum(const char* text) {
  int base = 0;
  const char* p = text;
  if (p[0] == '0') {
    if (p[1] == 'b' || p[1] == 'B') { base = 2; p += 2; }
    else if (p[1] == 'x' || p[1] == 'X') { base = 16; p += 2; }
    else if (p[1] >= '0' && p[1] <= '7') { base = 8; p += 1; }
  }
  if (!base) return std::strtod(text, nullptr);
  double ip = 0;
  int ndigits = 0;
  for (; *p && *p != '.'; ++p) {
    int d = digitValue(*p);
    if (d < 0 || d >= base) break;
    ip = ip * base + d;
    ++ndigits;
  }
  double fp = 0;
  if (*p == '.') {
    const char* first = ++p;
    while (*p && digitValue(*p) >= 0 && digitValue(*p) < base) ++p;
    ndigits += static_cast<int>(p - first);
    for (const char* q = p; q > first;) fp = (fp + digitValue(*--q)) / base;
  }
  if (ndigits == 0) parseFail(getCurrLineNum(), "cannot convert token to number");
  return ip + fp;
}

// ---- value texts ----

namespace {

// Value texts of literals, allocated from the command's pods.
char* xstringCopy(const char* text) {
  const char* src = text[0] == '/' ? text + 1 : text;
  size_t n = std::strlen(src) + 1;
  char* out = static_cast<char*>(newTlMem(static_cast<uint32_t>(n)));
  std::memcpy(out, src, n);
  return out;
}

int octalDigit(int c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

char* xstringScan(const char* text) {
  size_t n = std::strlen(text) + 1;
  char* out = static_cast<char*>(newTlMem(static_cast<uint32_t>(n)));
  char* o = out;
  for (const char* p = text; *p;) {
    if (*p != '\\') { *o++ = *p++; continue; }
    ++p;
    char c = *p;
    if (!c) break;
    ++p;
    switch (c) {
      case '"': case '\'': case '?': case '\\': *o++ = c; break;
      case 'a': *o++ = 7; break;
      case 'b': *o++ = 8; break;
      case 'f': *o++ = 12; break;
      case 'n': *o++ = 10; break;
      case 'r': *o++ = 13; break;
      case 't': *o++ = 9; break;
      case 'v': *o++ = 11; break;
      case 'x': {
        int v = 0, k = 0;
        while (k < 2 && digitValue(*p) >= 0) { v = v * 16 + digitValue(*p++); ++k; }
        if (k) *o++ = static_cast<char>(v);
        break;
      }
      default:
        if (octalDigit(c) >= 0) {
          int v = octalDigit(c), k = 1;
          while (k < 3 && octalDigit(*p) >= 0) { v = v * 8 + octalDigit(*p++); ++k; }
          *o++ = static_cast<char>(v & 0xff);
        }
        break;  // any other escaped character is dropped with its backslash
    }
  }
  *o = 0;
  return out;
}

char* xstringSQScan(const char* text) {
  size_t n = std::strlen(text) + 1;
  char* out = static_cast<char*>(newTlMem(static_cast<uint32_t>(n)));
  char* o = out;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '\\' && p[1] == '\'') ++p;
    *o++ = *p;
  }
  *o = 0;
  return out;
}

// ---- making tokens ----

Token* makeToken(int state, const char* text) {
  Token* t = newToken();
  switch (state) {
    case TK_NUMBER: case TK_NUMBER_CONT:
      t->kind = TK_NUMBER;
      t->value.num = retrieveNum(text);
      break;
    case TK_IMAG: case TK_INTNUM: case TK_BYTENUM:
      t->kind = static_cast<uint32_t>(state);
      t->value.num = retrieveNum(text);
      break;
    case TK_BIGINT: case TK_MPF:
      t->kind = static_cast<uint32_t>(state);
      t->value.text = xstringScan(text);
      break;
    case TK_WORD: {
      int code = isKeyword(text);
      switch (code) {
        case KW_GLOBAL: t->kind = TK_GLOBAL; break;
        case KW_IN: t->kind = TK_IN; break;
        case KW_PARENT: t->kind = TK_PARENT; break;
        case KW_BUILTIN: t->kind = TK_BUILTIN; break;
        case KW_TO: t->kind = TK_TO; break;
        case KW_AS: t->kind = TK_AS; break;
        case KW_THIS: t->kind = TK_THIS; break;
        case KW_NONE:
          t->kind = TK_IDENT;
          t->value.symbol = findSymbolIndex(text);
          break;
        default:
          t->kind = TK_KEYWORD;
          t->value.code = code;
          break;
      }
      break;
    }
    case TK_REGEX: case TK_SUBST: case TK_TRANSLIT:
      t->kind = static_cast<uint32_t>(state);
      t->value.text = xstringCopy(text);
      break;
    case TK_SQSTRING:
      t->kind = TK_STRING;
      t->value.text = xstringSQScan(text);
      break;
    case TK_STRING:
      t->kind = TK_STRING;
      t->value.text = xstringScan(text);
      break;
    default:
      t->kind = static_cast<uint32_t>(state);
      break;
  }
  return t;
}

Token* newCompToken(uint32_t closer, Token* first, bool call) {
  // ((x)) is (x), except around a call's arguments, where the inner group is the one argument.
  if (closer == TK_RPAR && !call && first && first->kind == TK_PAREN_GROUP && !first->next) return first;
  Token* t = newToken();
  t->kind = closer == TK_RPAR ? TK_PAREN_GROUP : closer == TK_RBRACKET ? TK_BRACKET_GROUP : TK_BRACE_GROUP;
  t->value.first = first;
  return t;
}

// A call's argument group (`call`) keeps a group it holds alone: f((1, 2)) passes one list.
Token* getCompToken(uint32_t opener, bool call) {
  uint32_t closer = opener == TK_LBRACKET ? TK_RBRACKET : opener == TK_LBRACE ? TK_RBRACE : TK_RPAR;
  Token* first;
  Token* last;
  uint32_t prevKind;
  if (opener == TK_LPAR_MINUS) {
    first = last = newToken();
    first->kind = TK_MINUS;
    Token* t = getToken(LEX_AFTER_OPERATOR);
    if (t->kind == closer) parseFail(getCurrLineNum(), "unmatched right bracket ')'");
    if (t->kind != TK_NEWLINE) last = last->next = t;
    prevKind = t->kind;
  } else {
    Token* t;
    // Leading line breaks are skipped, each dropped as it comes.
    for (uint64_t step = 1;; ++step) {
      t = getToken(LEX_START_STMT);
      if (t->kind != TK_NEWLINE) break;
      dropNewestToken(t);
      pollEvery(step);
    }
    if (t->kind == closer) return newCompToken(closer, nullptr, call);
    first = last = t;
    prevKind = t->kind;
  }
  // "-)" is the reversed membership, but after "to" in the same item of a "()" group it is
  // the right-open mark of the interval's end and the group's end: "f(x, 0 to 5-)".
  bool afterTo = first->kind == TK_TO;
  for (uint64_t step = 1;; ++step) {
    pollEvery(step);  // a literal in brackets may hold millions of tokens
    Token* u = getToken(getTokCat(prevKind));
    if (u->kind == closer) break;
    if (u->kind == TK_MINUS_RPAR && closer == TK_RPAR && afterTo) {
      u->kind = TK_MINUS;
      last = last->next = u;
      break;
    }
    if (u->kind == TK_TO) afterTo = true;
    else if (u->kind == TK_COMMA || u->kind == TK_SEMICOLON) afterTo = false;
    prevKind = u->kind;
    if (u->kind == TK_NEWLINE) {  // a group may run over several lines
      dropNewestToken(u);
      continue;
    }
    last = last->next = u;
  }
  return newCompToken(closer, first, call);
}

}  // namespace

Token* getToken(int state) {
  auto& ps = parserState();
  // A group right after an operand is a call's arguments (or an index).
  bool call = state == LEX_AFTER_OPERAND;
  while (!isFinal(state)) updateState(&state);
  // A token is placed on the line of its first character; a group or definition on its opening's.
  const int startLine = ps.tokenStartLine;
  if (state == TK_WORD) {
    ++parserState().tokencount;
    int code = isKeyword(persistent().tokbuff);
    if (code == KW_FUNCTION || code == KW_CLASS || code == KW_CONDITIONAL || code == KW_AUTOMATON) {
      if (getLoopDepth() != 0) {
        parseFail(getCurrLineNum(), code == KW_FUNCTION ? "function defined inside block"
                 : code == KW_AUTOMATON ? "automaton definition inside block"
                                        : "class defined inside block");
      }
      OpenConstructScope open(definitionOpening(code), startLine);
      ++ps.token_reading_depth;
      Token* t = newToken();
      switch (code) {
        case KW_FUNCTION: t->kind = TK_FUNCDEF; t->value.inst = getInstBlock(KW_FUNCTION); break;
        case KW_CLASS: t->kind = TK_CLASSDEF; t->value.inst = getClassBlock(); break;
        case KW_CONDITIONAL: t->kind = TK_CLUBDEF; t->value.inst = getClubBlock(); break;
        default: t->kind = TK_PROCDEF; t->value.inst = getProcBlock(KW_AUTOMATON); break;
      }
      --ps.token_reading_depth;
      t->line = startLine;
      return t;
    }
  } else if (state == TK_LPAR || state == TK_LPAR_MINUS || state == TK_LBRACKET || state == TK_LBRACE) {
    ++parserState().tokencount;
    if (ps.token_reading_depth >= nestingLimit()) nestingError();
    OpenConstructScope open(groupOpening(state), startLine);
    ++ps.token_reading_depth;
    Token* t = getCompToken(static_cast<uint32_t>(state), call && state == TK_LPAR);
    --ps.token_reading_depth;
    t->line = startLine;
    return t;
  }
  Token* t = makeToken(state, persistent().tokbuff);
  if (t->kind != TK_COMMA && t->kind != TK_SEMICOLON && t->kind != TK_NEWLINE) ++parserState().tokencount;
  t->line = startLine;
  return t;
}
