// Transposes of dense values: real, integer, byte and binary matrices, into a new value or
// into a given one, and the negated transpose of a real matrix.
#pragma once
#include "values/matrix.h"

struct PcNode;

// A new value of x's kind (real matrix for every real-element x, which the real kernels
// read as its elements). The node is unused: they are the cells of the transpose table.
Matrix* trsRM(Matrix* x, PcNode* node = nullptr);
Matrix* trsIM(Matrix* x, PcNode* node);
// Byte and binary matrices, each keeping its kind.
Matrix* trsBM(Matrix* x);
// Negated transpose of a real-element value (conjugates), as a new real matrix.
Matrix* ntrsRM(Matrix* x);
// Transpose of x written into y (as many elements, not x itself); y takes the new shape.
void trsCopyRM(Matrix* x, Matrix* y);
void trsCopyIM(Matrix* x, Matrix* y);
void trsCopyBM(Matrix* x, Matrix* y);
