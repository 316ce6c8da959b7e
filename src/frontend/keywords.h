// Keyword codes and the printable names of tokens and keywords.
#pragma once
#include "frontend/token.h"

// The code of a keyword is also the id of its keyword statement.
enum : int {
  KW_IF = 0,
  KW_ELSEIF = 1,
  KW_ELSE = 2,
  KW_FOR = 3,
  KW_WHILE = 4,
  KW_END = 5,
  KW_CASES = 6,
  KW_GLOBAL = 11,
  KW_BREAK = 12,
  KW_CONTINUE = 13,
  KW_RETURN = 14,
  KW_FUNCTION = 15,
  KW_DO = 16,
  KW_UNTIL = 17,  // also spelled "untill"
  KW_SWITCH = 18,
  KW_CASE = 19,
  KW_UNLESS = 20,
  KW_DEFAULT = 21,
  KW_IN = 22,
  KW_TRY = 23,
  KW_CATCH = 24,
  KW_THROW = 25,
  KW_PARENT = 26,
  KW_BUILTIN = 38,
  KW_TO = 39,
  KW_CLASS = 40,
  KW_AS = 43,
  KW_ON = 44,
  KW_PUBLIC = 45,
  KW_PRIVATE = 46,
  KW_READONLY = 47,
  KW_COMMON = 48,
  KW_AUTO = 50,
  KW_THIS = 51,
  KW_YIELD = 52,
  KW_SELF = 54,
  KW_AUTOMATON = 55,
  KW_STOP = 62,
  KW_CONDITIONAL = 68,
};
constexpr int KW_NONE = 2147483647;

// Code of the keyword equal to the whole text, else KW_NONE.
int isKeyword(const char* text);
// Name of a keyword code; "" for a code that is no keyword.
const char* getKeywordName(int code);
// Code of the keyword that begins the text and is not followed by a letter or digit.
int isKeywordH(const char* text);
// Printable name of a token; a number's text stays valid until the next call.
const char* tok2str(const Token* t);
