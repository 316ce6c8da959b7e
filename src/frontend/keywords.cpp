// The keyword list and the printable names of tokens and keywords.
#include "frontend/keywords.h"

#include <cstdio>
#include <cstring>

#include "core/symbols.h"
#include "frontend/parser_state.h"

namespace {
// Maps between keyword spellings, their codes and printable text for tokens. One table serves both
// directions: isKeyword and isKeywordH scan it by name, getKeywordName by code, each stopping at
// the first hit. tok2str looks in a spelling array indexed by token kind first, and falls back to
// a switch for kinds whose text depends on the token's value. Apart from the number buffer in the
// parser state, nothing here is modified.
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

// Plain ASCII ranges, independent of locale. The underscore is not counted, so isKeywordH finds
// "end" at the start of "end_x".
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

// Indexed by kind - TK_AS in tok2str, so the order must follow the token kinds from TK_AS to
// TK_PROCDEF; a kind inserted between them needs its name at the same position.
const char* const kDefinitionWordNames[] = {"as", "function", "in", "to", "of", "class",
                                            "conditional", "global", "builtin", "parent",
                                            "this", "automaton"};
}  // namespace

int isKeyword(const char* text) {
  // Every name the lexer reads asks: the first letter turns most keywords away unread.
  for (const Keyword& k : kKeywords)
    if (k.name[0] == text[0] && std::strcmp(text, k.name) == 0) return k.code;
  // Zero cannot mean "no keyword", since it is KW_IF; callers must compare with KW_NONE.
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
    // The name must fit and end at a word boundary: for "elseif x", "else" is passed over because
    // text[4] is 'i', then "elseif" matches before the space.
    if (len < n || (len > n && isAlnum(text[n]))) continue;
    if (std::strncmp(text, k.name, n) == 0) return k.code;
  }
  return KW_NONE;
}

const char* tok2str(const Token* t) {
  if (!t) return " ";
  uint32_t k = t->kind;
  // The bound is tested before the array is read; a null entry inside it goes on to the switch.
  if (k < sizeof kTokenSpelling / sizeof kTokenSpelling[0] && kTokenSpelling[k]) return kTokenSpelling[k];
  switch (k) {
    case TK_EOF: return "EOF";
    case TK_NUMBER: {
      // The text of the last number spelt, kept until the next.
      char* spelling = parserState().tokenSpelling;
      // "%f" writes six decimals, so 2.5 becomes "2.500000"; snprintf cuts a longer text to the
      // buffer's size.
      std::snprintf(spelling, sizeof parserState().tokenSpelling, "%f", t->value.num);
      return spelling;
    }
    case TK_WORD: return "(string)";
    case TK_REGEX: case TK_SUBST: case TK_TRANSLIT: case TK_SQSTRING: case TK_STRING:
      return t->value.text ? t->value.text : "";
    case TK_IMAG: case TK_INTNUM: case TK_NUMBER_CONT: case TK_BYTENUM: case TK_BIGINT: case TK_MPF:
      return "(...numeric literal)";
    case TK_NEWLINE: return "NEWLINE";
    case TK_IDENT: return getSymbolName(t->value.symbol);
    // The token holds just the code, so one read as "untill" prints as "until".
    case TK_KEYWORD: return getKeywordName(t->value.code);
    case TK_PAREN_GROUP: return "()";
    case TK_BRACKET_GROUP: return "[]";
    case TK_BRACE_GROUP: return "{}";
    default:
      if (k >= TK_AS && k <= TK_PROCDEF) return kDefinitionWordNames[k - TK_AS];
      return "???";
  }
}
