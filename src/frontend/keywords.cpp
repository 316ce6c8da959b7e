// The keyword list and the printable names of tokens, keywords and opcodes.
#include "frontend/keywords.h"

#include <cstdio>
#include <cstring>

#include "frontend/symbols.h"

namespace {
struct Keyword {
  const char* name;
  int code;
};

// Shortest first: isKeywordH tries the lengths upwards.
const Keyword kKeywords[] = {
    {"if", KW_IF},           {"do", KW_DO},           {"in", KW_IN},
    {"to", KW_TO},           {"as", KW_AS},           {"on", KW_ON},
    {"for", KW_FOR},         {"end", KW_END},         {"try", KW_TRY},
    {"else", KW_ELSE},       {"case", KW_CASE},       {"this", KW_THIS},
    {"auto", KW_AUTO},       {"self", KW_SELF},       {"stop", KW_STOP},
    {"while", KW_WHILE},     {"cases", KW_CASES},     {"break", KW_BREAK},
    {"until", KW_UNTIL},     {"catch", KW_CATCH},     {"throw", KW_THROW},
    {"class", KW_CLASS},     {"yield", KW_YIELD},     {"elseif", KW_ELSEIF},
    {"global", KW_GLOBAL},   {"return", KW_RETURN},   {"switch", KW_SWITCH},
    {"unless", KW_UNLESS},   {"untill", KW_UNTIL},    {"parent", KW_PARENT},
    {"public", KW_PUBLIC},   {"common", KW_COMMON},   {"default", KW_DEFAULT},
    {"builtin", KW_BUILTIN}, {"private", KW_PRIVATE}, {"continue", KW_CONTINUE},
    {"function", KW_FUNCTION}, {"readonly", KW_READONLY}, {"automaton", KW_AUTOMATON},
    {"conditional", KW_CONDITIONAL},
};

bool isAlnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Spellings of the token kinds that have one; the rest are named in tok2str.
const char* const kTokenSpelling[] = {
    /*0*/ nullptr, nullptr, nullptr, "+", "-", "&", ">", "<", "*", "\\",
    /*10*/ "/", "%", ".*", "./", "^", ".^", "!", nullptr, ".", ":",
    /*20*/ nullptr, nullptr, nullptr, "<-", ">-", "(", "(-", "~", "=>", "=",
    /*30*/ ">>", nullptr, nullptr, "::", "=>>", "#", "+=", "-=", "*=", nullptr,
    /*40*/ ".*=", "%=", "\\=", "/=", "./=", "^=", ".^=", "||", "&&", "==",
    /*50*/ "!=", ">=", "<=", nullptr, ",", ";", ")", "[", "]", "++",
    /*60*/ "--", nullptr, "$", nullptr, "{", "}", "@", "->", "<>", "&*",
    /*70*/ "&/", "-<", "|-", "-|", ":=", "<->", "<-<", ">-<", ">->", "<<<",
    /*80*/ ">>>", "/\\", "\\/", "'", "(-", "(=", "-)", "=)", "(<", ">)",
    /*90*/ nullptr, nullptr, nullptr, nullptr, nullptr,
};

const char* const kDefinitionWordNames[] = {"as", "function", "in", "to", "of", "class",
                                            "conditional", "global", "builtin", "parent",
                                            "this", "automaton"};

// Printed names of the opcodes that have one; gaps print as "undefined".
struct OpName {
  int first, last;
  const char* name;
};
const OpName kOpNames[] = {
    {0, 0, "="}, {1, 1, "+="}, {2, 2, "-="}, {3, 3, "*="}, {4, 4, "/="}, {5, 5, "[]="},
    {6, 6, "[,]="}, {7, 7, "[;]="}, {8, 8, "[,,]="}, {9, 9, "[,...]="}, {10, 10, "++"},
    {11, 11, "--"}, {12, 12, "variable"}, {13, 13, ">>="}, {14, 14, ">>"},
    {15, 15, "global variable"}, {16, 16, "builtin function"}, {17, 17, "#?="},
    {20, 20, "?.?="}, {21, 21, "forced field assignment"}, {22, 22, "parent.?="},
    {23, 23, "hash assignment"}, {24, 24, "default=>"}, {25, 25, "multi-variable assignment"},
    {26, 26, "parameter"}, {27, 27, "this.?="}, {28, 28, "link"},
    {29, 33, "calling user function"}, {35, 35, "calling builtin function"},
    {36, 40, "calling user function"}, {41, 41, "[]"}, {42, 42, "[,]"}, {43, 43, "[,,]"},
    {44, 44, "[,...]"}, {45, 45, "#"}, {46, 46, "."}, {47, 47, "forced field"},
    {48, 48, "parent field"}, {49, 49, "@"}, {50, 50, "@ default"}, {51, 51, "++"},
    {52, 52, "--"}, {53, 53, "!"}, {54, 54, "||"}, {55, 55, "&&"}, {56, 56, "=="},
    {57, 57, ">"}, {58, 58, "<"}, {59, 59, "!="}, {60, 60, ">="}, {61, 61, "<="},
    {62, 62, "+"}, {63, 63, "-"}, {64, 64, "*"}, {65, 65, "\\"}, {66, 66, "%"},
    {67, 67, "/"}, {68, 68, ".*"}, {69, 69, "./"}, {70, 70, "^"}, {71, 71, ".^"},
    {72, 72, "-"}, {73, 74, "matrix"}, {75, 75, "sequence"}, {76, 76, "[]"},
    {77, 81, "member function call"}, {82, 82, "member function call with named args"},
    {83, 87, "calling 'this'"}, {88, 89, ":"}, {90, 90, "list"},
    {91, 91, "variable length list"}, {92, 93, "{}"}, {94, 94, "set construction"},
    {95, 95, "&*"}, {96, 96, "&/"}, {97, 97, "<>"}, {98, 98, "(-"}, {99, 99, "(="},
    {100, 100, "=)"}, {101, 101, "(<"}, {102, 102, ">)"},
    {103, 103, "calling function with named arguments"}, {104, 104, "partial function call"},
    {105, 105, "regexp"}, {106, 106, "regsub"}, {107, 107, "system command"},
    {108, 108, "[;]"}, {109, 109, "matrix entry 1"}, {110, 110, "matrix entry 2"},
    {111, 111, "matrix entry rows"}, {112, 112, "matrix entry columns"}, {113, 113, "'"},
    {114, 114, "/\\"}, {115, 115, "\\/"}, {116, 116, "to"}, {117, 117, "in"},
    {118, 118, "class def"}, {119, 119, "conditional class"}, {122, 122, "#"},
    {124, 124, "global"}, {125, 125, "function closure"}, {126, 126, "automaton closure"},
    {127, 127, ">-<"}, {128, 132, "index limit"}, {133, 133, ">->"}, {134, 134, "<->"},
    {135, 135, "parent"}, {136, 136, "this"}, {137, 137, "copy var"},
    {138, 138, "default argument value"}, {139, 139, "this.get"}, {140, 140, "this.put"},
    {141, 141, "set ans"}, {142, 142, "disp ans"}, {143, 143, "set and disp ans"},
    {144, 144, "discard and display ans"}, {145, 145, "discard ans"},
    {146, 153, "domain check"}, {154, 154, "object generation"}, {155, 155, "try"},
    {156, 156, "throw"}, {157, 157, "default return value set"}, {158, 166, "command list"},
    {167, 169, "goto"}, {170, 172, "loop preparing"}, {173, 175, "for loop"},
    {176, 176, "switch block"}, {177, 177, "stop"}, {189, 189, ":"}, {190, 190, "::"},
    {191, 191, "()"}, {194, 194, "=>"}, {195, 195, "="}, {201, 201, "=>"},
    {202, 202, "formal arg"}, {203, 203, "upd state"}, {204, 204, "<-<"},
};
}  // namespace

int isKeyword(const char* text) {
  for (const Keyword& k : kKeywords)
    if (std::strcmp(text, k.name) == 0) return k.code;
  return KW_NONE;
}

const char* getKeywordName(int code) {
  for (const Keyword& k : kKeywords)
    if (k.code == code) return k.name;  // "until" is listed before "untill"
  return "";
}

int isKeywordH(const char* text) {
  size_t len = std::strlen(text);
  for (const Keyword& k : kKeywords) {
    size_t n = std::strlen(k.name);
    if (len < n || (len > n && isAlnum(text[n]))) continue;
    if (std::strncmp(text, k.name, n) == 0) return k.code;
  }
  return KW_NONE;
}

const char* tok2str(const Token* t) {
  static char numbuf[512];
  if (!t) return " ";
  uint32_t k = t->kind;
  if (k < sizeof kTokenSpelling / sizeof kTokenSpelling[0] && kTokenSpelling[k]) return kTokenSpelling[k];
  switch (k) {
    case TK_EOF: return "EOF";
    case TK_NUMBER:
      std::snprintf(numbuf, sizeof numbuf, "%f", t->value.num);
      return numbuf;
    case TK_WORD: return "(string)";
    case TK_REGEX: case TK_SUBST: case TK_TRANSLIT: case TK_SQSTRING: case TK_STRING:
      return t->value.text ? t->value.text : "";
    case TK_IMAG: case TK_INTNUM: case TK_NUMBER_CONT: case TK_BYTENUM: case TK_BIGINT: case TK_MPF:
      return "(...numeric literal)";
    case TK_NEWLINE: return "NEWLINE";
    case TK_IDENT: return getSymbolName(t->value.symbol);
    case TK_KEYWORD: return getKeywordName(t->value.code);
    case TK_PAREN_GROUP: return "()";
    case TK_BRACKET_GROUP: return "[]";
    case TK_BRACE_GROUP: return "{}";
    default:
      if (k >= TK_AS && k <= TK_PROCDEF) return kDefinitionWordNames[k - TK_AS];
      return "???";
  }
}

const char* opr2str(int opcode) {
  for (const OpName& o : kOpNames)
    if (opcode >= o.first && opcode <= o.last) return o.name;
  return "undefined";
}
