// Transposes of dense values: real, integer, byte and binary matrices, into a new value or
// into a given one, and the negated transpose of a real matrix.
#pragma once
#include "values/matrix.h"

struct PcNode;

// A new value of x's kind (real matrix for every real-element x, which the real kernels
// read as its elements). The node is unused: they are the cells of the transpose table.
Value* trsRM(Value* x, PcNode* node = nullptr);
Value* trsIM(Value* x, PcNode* node);
// Byte and binary matrices, each keeping its kind.
Value* trsBM(Value* x);
// Negated transpose of a real-element value (conjugates), as a new real matrix.
Value* ntrsRM(Value* x);
