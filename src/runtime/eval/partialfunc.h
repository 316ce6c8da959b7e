// The partial-application node: f(a, ., c) as a function value.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Evaluates the callee and the arguments (the null value at each hole) and returns a new
// partially applied function value; the callee must take exactly as many inputs as written.
Value* makePartialFunc(PcNode* node);
