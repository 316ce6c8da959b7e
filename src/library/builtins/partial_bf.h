// Partially applied functions: the "funcpartial" values over user functions and builtins.
#pragma once
#include "values/matrix.h"
#include "values/vector.h"

struct PcNode;

// A new unlinked "funcpartial" value over a user function or a builtin: op1 the function,
// op2 the argument list (the null value at each hole), op3 the 0-based hole positions. Its
// inputs are the function's own inputs at the hole positions; the function is not changed.
Value* newUfPartialMat(Value* function, Value* args, Value* holes);
Value* newBfPartialMat(Value* function, Value* args, Value* holes);
