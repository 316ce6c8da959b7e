// Syntax colouring of the console's lines: token classes, bracket and block matching, misplaced keywords.
#pragma once

struct vsline;

// Token classes; each has its drawing attribute in syntax_attrs.
enum SyntaxClass : int {
  SC_UNFINISHED = 0,      // a token the text ends inside of (a block comment excepted)
  SC_COMMENT = 1,
  SC_KEYWORD = 2,         // keywords without a class of their own
  SC_IDENT = 3,
  SC_REGEX = 4,
  SC_NUMBER = 5,
  SC_SUFFIXED_NUMBER = 6, // imaginary, integer, big-integer and multiprecision literals
  SC_STRING = 7,
  SC_OPERATOR = 8,        // operators, ",", byte literals
  SC_ERROR = 9,           // rejected characters, unmatched openers, misplaced keywords
  SC_RBRACKET = 10,       // closers reach 10..12 only without an opener
  SC_RBRACE = 11,
  SC_RPAR = 12,
  SC_MATCHED_PAIR = 13,   // a bracket and its closer
  SC_WHITE = 14,
  SC_UNTIL = 15,
  SC_WHILE = 16,
  SC_END = 17,
  SC_MATCHED_BLOCK = 18,  // a block keyword and its "end", "while" or "until"
  SC_LBRACKET = 19,
  SC_LBRACE = 20,
  SC_LPAR = 21,
  SC_SEMICOLON = 22,
  SC_JUMP = 23,           // "break", "continue", "return"
  SC_ELSE = 24,
  SC_ELSEIF = 25,
  N_SYNTAX_CLASSES = 26
};

// The terminal attribute of each token class.
extern const int syntax_attrs[N_SYNTAX_CLASSES];
