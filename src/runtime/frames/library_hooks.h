// The calls the runtime makes up into the library: shell commands, the builtin bodies an
// operator borrows (x^0.5 is the square root, a negative matrix power the inverse), and the
// formatted writer and reader that the file methods printf and scanf share with fprintf and
// fscanf. Start-up sets them; the runtime never includes a library header.
#pragma once
#include <cstdio>
#include "values/matrix.h"
#include "values/vector.h"

struct PcNode;

struct LibraryHooks {
  Matrix* (*shellCommand)(PcNode* node);
  Matrix* (*squareRoot)(Matrix* x, Vector* attrs, PcNode* node);
  Matrix* (*inverse)(Matrix* x, Vector* attrs, PcNode* node);
  Matrix* (*printfToFile)(FILE* stream, int n, Matrix** items, PcNode* node);
  Matrix* (*scanfFromFile)(FILE* stream, Matrix* format, PcNode* node);
};
extern LibraryHooks libraryHooks;

// The routine of a shell-command node.
inline Matrix* runShellCommand(PcNode* node) { return libraryHooks.shellCommand(node); }
