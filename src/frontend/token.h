// Tokens: the pooled token record, token kinds, lexer start states and the lexer's entry points.
#pragma once
#include <cstdint>

struct InstNode;

// Token kinds. The lexer's final states 0..94 are the kinds it makes directly; 183 and up are
// made from them (names, keywords, bracket groups, whole definitions). Kinds marked "never
// made" exist only so that messages can name them.
enum : uint32_t {
  TK_EOF = 0,
  TK_NUMBER = 1,
  TK_WORD = 2,  // internal: becomes TK_IDENT, TK_KEYWORD or one of the special words
  TK_PLUS = 3,
  TK_MINUS = 4,
  TK_AMP = 5,  // never made
  TK_GT = 6,
  TK_LT = 7,
  TK_MUL = 8,
  TK_BSL = 9,
  TK_DIV = 10,
  TK_REM = 11,
  TK_DOTMUL = 12,
  TK_DOTDIV = 13,
  TK_POW = 14,
  TK_DOTPOW = 15,
  TK_NOT = 16,
  TK_DOT = 18,
  TK_COLON = 19,
  TK_REGEX = 20,
  TK_SUBST = 21,
  TK_TRANSLIT = 22,
  TK_LARROW_HALF = 23,  // internal: "<-" read back as "<" then "-"
  TK_RARROW_HALF = 24,  // internal: ">-" read back as ">" then "-"
  TK_LPAR = 25,
  TK_LPAR_MINUS = 26,
  TK_TILDE = 27,
  TK_IMPLIES = 28,
  TK_ASSIGN = 29,
  TK_SHR = 30,  // ">>"
  TK_IMAG = 31,
  TK_INTNUM = 32,
  TK_DCOLON = 33,
  TK_IMPLIES2 = 34,  // "=>>"
  TK_HASH = 35,
  TK_ADD_ASSIGN = 36,
  TK_SUB_ASSIGN = 37,
  TK_MUL_ASSIGN = 38,
  TK_DOTMUL_ASSIGN = 40,
  TK_REM_ASSIGN = 41,
  TK_BSL_ASSIGN = 42,
  TK_DIV_ASSIGN = 43,
  TK_DOTDIV_ASSIGN = 44,
  TK_POW_ASSIGN = 45,
  TK_DOTPOW_ASSIGN = 46,
  TK_OR = 47,
  TK_AND = 48,
  TK_EQ = 49,
  TK_NE = 50,
  TK_GE = 51,
  TK_LE = 52,
  TK_SQSTRING = 53,  // internal: delivered as TK_STRING
  TK_COMMA = 54,
  TK_SEMICOLON = 55,
  TK_RPAR = 56,
  TK_LBRACKET = 57,
  TK_RBRACKET = 58,
  TK_INC = 59,
  TK_DEC = 60,
  TK_NEWLINE = 61,
  TK_DOLLAR = 62,
  TK_NUMBER_CONT = 63,  // internal: number followed by "..." and a line feed; delivered as TK_NUMBER
  TK_LBRACE = 64,
  TK_RBRACE = 65,
  TK_AT = 66,
  TK_ARROW = 67,      // "->"
  TK_LTGT = 68,       // "<>"
  TK_AMP_MUL = 69,    // "&*"
  TK_AMP_DIV = 70,    // "&/"
  TK_MINUS_LT = 71,   // "-<"
  TK_BAR_MINUS = 72,  // "|-"
  TK_MINUS_BAR = 73,  // "-|"
  TK_COLON_ASSIGN = 74,  // ":=", never made
  TK_LRARROW = 75,    // "<->"
  TK_LT_MINUS_LT = 76,  // "<-<"
  TK_GT_MINUS_LT = 77,  // ">-<"
  TK_GT_MINUS_GT = 78,  // ">->"
  TK_SHL3 = 79,       // "<<<", never made
  TK_SHR3 = 80,       // ">>>", never made
  TK_WEDGE = 81,      // "/\"
  TK_VEE = 82,        // "\/"
  TK_TRANSPOSE = 83,
  TK_LPAR_MINUS_SPACE = 84,  // "(- " with its blank
  TK_LPAR_EQ = 85,    // "(="
  TK_MINUS_RPAR = 86, // "-)"
  TK_EQ_RPAR = 87,    // "=)"
  TK_LPAR_LT = 88,    // "(<"
  TK_GT_RPAR = 89,    // ">)"
  TK_BYTENUM = 90,
  TK_BIGINT = 91,
  TK_MPF = 92,
  TK_STRING = 94,
  TK_IDENT = 183,
  TK_KEYWORD = 184,
  TK_PAREN_GROUP = 185,
  TK_BRACKET_GROUP = 186,
  TK_BRACE_GROUP = 187,
  TK_AS = 192,
  TK_FUNCDEF = 193,
  TK_IN = 194,
  TK_TO = 195,
  TK_OF = 196,  // never made
  TK_CLASSDEF = 197,
  TK_CLUBDEF = 198,  // conditional class
  TK_GLOBAL = 199,
  TK_BUILTIN = 200,
  TK_PARENT = 201,
  TK_THIS = 202,
  TK_PROCDEF = 203,  // automaton
};

// Lexer states: 0..94 final (= token kind), 95..97 start states, the rest intermediate.
constexpr int LEX_NFINAL = 95;
constexpr int LEX_START_STMT = 95;
constexpr int LEX_AFTER_OPERAND = 96;
constexpr int LEX_AFTER_OPERATOR = 97;
constexpr int LEX_NSTATES = 205;
constexpr int LEX_NO_TRANSITION = 2147483647;

struct Token {
  uint32_t kind;
  union {
    double num;         // numeric kinds 1, 31, 32, 90
    char* text;         // strings, regular-expression kinds, digits of 91/92
    int symbol;         // identifier: symbol index
    int code;           // keyword: keyword code
    Token* first;       // bracket group: first item (none when empty)
    InstNode* inst;     // definition: statement node or statement list
  } value;
  int line;
  Token* next;
  Token* plink;  // pool list
};
static_assert(sizeof(((Token*)nullptr)->value) == 8);

// The token pool: tokens live until the next recycleTokLib (called by recycleCompileState).
Token* newToken();
void recycleTokLib();
// The token just made goes back to the pool at once (one read and dropped: a line end between
// statements); any other token stays until the recycle.
void dropNewestToken(Token* t);

// Reads one token; `state` is LEX_START_STMT at a statement start, else getTokCat(previous kind).
Token* getToken(int state);
int getTokCat(uint32_t kind);
// 1 for end of input, ",", ";" and newline.
int isStopSignal(const Token* t);
// Looks through redundant parentheses around a single item.
Token* stripPars(Token* t);

// Deepest nesting a command may have (groups while reading, subexpressions while parsing):
// past it the command is refused instead of running the stack out.
constexpr int MAX_NESTING_DEPTH = 1000;
// The nesting allowed: MAX_NESTING_DEPTH, or less where the stack is small.
int nestingLimit();
// The refusal for a command nested past MAX_NESTING_DEPTH.
constexpr const char* NESTED_TOO_DEEPLY = "expression nested too deeply";

// A buffer from the busy pods of the command being read (busy_tl_mem_pod); it lives until
// recycleCompileState gives those pods back.
void* newTlMem(uint32_t size);
