// Bodies and maintainers of the text and file builtins, and the file writers and readers
// that the file methods share with them.
#pragma once
#include <cstdio>
#include "builtins/bfunc.h"

struct PcNode;

#define VELMO_TEXT_BF(name)                                                                    \
  Matrix* name##_bf(Matrix* args, Vector* attrs, PcNode* node);                                \
  Bfunc* name##_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t field);

// Formatted output.
VELMO_TEXT_BF(sprintf)
VELMO_TEXT_BF(printf)
VELMO_TEXT_BF(fprintf)
// Formatted input; sscanf_bf itself is declared with the value layer's callers in data_bf.h.
Bfunc* sscanf_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t field);
VELMO_TEXT_BF(fscanf)
// Files and the console line reader.
VELMO_TEXT_BF(open)
VELMO_TEXT_BF(close)
VELMO_TEXT_BF(getline)
VELMO_TEXT_BF(writeline)
VELMO_TEXT_BF(print)
VELMO_TEXT_BF(mode)
VELMO_TEXT_BF(status)
// Regular expressions: the first-match and substitution builtins, and their all-matches bodies.
VELMO_TEXT_BF(regexp)
VELMO_TEXT_BF(regsub)
Matrix* reggexp_bf(Matrix* args, Vector* attrs, PcNode* node);
Matrix* reggsub_bf(Matrix* args, Vector* attrs, PcNode* node);
// Strings.
VELMO_TEXT_BF(trim)
VELMO_TEXT_BF(ltrim)
VELMO_TEXT_BF(rtrim)
VELMO_TEXT_BF(split)
VELMO_TEXT_BF(strcmp)

#undef VELMO_TEXT_BF

// Formats items[0] (the format) with the n - 1 values after it onto the stream; an integer
// scalar holding the number of characters written.
Matrix* printf_to_file(FILE* stream, int n, Matrix** items, PcNode* node);
// Reads the values the format asks for from the stream's current position.
Matrix* scanf_from_file(FILE* stream, Matrix* format, PcNode* node);
