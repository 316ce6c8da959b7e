// Bodies of the text and file builtins, and the file writers and readers
// that the file methods share with them.
#pragma once
#include <cstdio>
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

struct PcNode;

// The formatted-output body; sscanf_bf is declared with the value layer's callers in data_bf.h.
VELMO_BF_BODY(sprintf)
// The regular-expression bodies: first match and substitution, which their maintainers name
// before their definitions, and all matches.
VELMO_BF_BODY(regexp)
VELMO_BF_BODY(regsub)
Value* reggexp_bf(Value* args, Vector* attrs, PcNode* node);
Value* reggsub_bf(Value* args, Vector* attrs, PcNode* node);

// Formats items[0] (the format) with the n - 1 values after it onto the stream; an integer
// scalar holding the number of characters written.
Value* printf_to_file(FILE* stream, int n, Value** items, PcNode* node);
// Reads the values the format asks for from the stream's current position.
Value* scanf_from_file(FILE* stream, Value* format, PcNode* node);
