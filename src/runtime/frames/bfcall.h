// Calling a builtin from a value with one argument (domains, function values).
#pragma once
#include "values/matrix.h"

struct Bfunc;
struct PcNode;

// The builtin's body run with the argument, the descriptor's attribute values and the node;
// nothing is linked or released.
Matrix* callBf(Bfunc* f, Matrix* arg, PcNode* node);
