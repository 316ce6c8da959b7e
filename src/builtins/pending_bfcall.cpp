// STAND-IN until the builtin registry is built: the body is run directly, with no argument
// checks of its own.
#include "builtins/bfcall.h"
#include "builtins/bfunc.h"

Matrix* callBf(Bfunc* f, Matrix* arg, PcNode* node) { return f->body(arg, f->attrValues, node); }
