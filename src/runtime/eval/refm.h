// Paired-coordinate reference A[r; c].
#pragma once
#include "values/matrix.h"

struct PcNode;

// Opcode 108: operand 1 is the list of the row and the column index.
Matrix* getMatRefM(PcNode* node);
