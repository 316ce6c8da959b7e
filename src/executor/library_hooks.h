// The calls the runtime makes up into the library: shell commands, and the builtin bodies an
// operator borrows (x^0.5 is the square root, a negative matrix power the inverse). Start-up
// sets them; the runtime never includes a library header.
#pragma once
#include "values/matrix.h"
#include "values/vector.h"

struct PcNode;

struct LibraryHooks {
  Matrix* (*shellCommand)(PcNode* node);
  Matrix* (*squareRoot)(Matrix* x, Vector* attrs, PcNode* node);
  Matrix* (*inverse)(Matrix* x, Vector* attrs, PcNode* node);
};
extern LibraryHooks libraryHooks;

// The routine of a shell-command node.
inline Matrix* runShellCommand(PcNode* node) { return libraryHooks.shellCommand(node); }
