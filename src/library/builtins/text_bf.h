// Bodies of the text and file builtins, and the file writers and readers
// that the file methods share with them.
#pragma once
#include <cstdio>
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

struct PcNode;
struct FileRec;

// The formatted-output body; sscanf_bf is declared with the value layer's callers in data_bf.h.
VELMO_BF_BODY(sprintf)
// The regular-expression bodies of first match and substitution (their all-matches forms are
// their own file's).
VELMO_BF_BODY(regexp)
VELMO_BF_BODY(regsub)

// Formats items[0] (the format) with the n - 1 values after it and writes the text to the file
// as one piece ("file 'NAME' writing failed" when the system refuses it); an integer scalar
// holding the number of characters written.
Value* printf_to_file(FileRec* rec, int n, Value** items, PcNode* node);
// Reads the values the format asks for from the stream's current position.
Value* scanf_from_file(FileRec* rec, Value* format, PcNode* node);
