// Partially applied functions: the "funcpartial" values and the body of a partially applied builtin.
#pragma once
#include "values/matrix.h"
#include "values/vector.h"

struct PcNode;

// A new unlinked "funcpartial" value over a user function or a builtin: op1 the function,
// op2 the argument list (the null value at each hole), op3 the 0-based hole positions. Its
// inputs are the function's own inputs at the hole positions; the function is not changed.
Matrix* newUfPartialMat(Matrix* function, Matrix* args, Matrix* holes);
Matrix* newBfPartialMat(Matrix* function, Matrix* args, Matrix* holes);

// Body of a partially applied builtin: fills the holes from x and calls the builtin's body
// with one item per declared input, as a named-argument call does.
Matrix* partial_bf_bf(Matrix* x, Vector* attrs, PcNode* node);
