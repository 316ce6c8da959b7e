// Paired-coordinate reference A[r; c].
#pragma once
#include "values/matrix.h"

struct PcNode;

// OP_REFM: operand 1 is the list of the row and the column index.
Value* getMatRefM(PcNode* node);
