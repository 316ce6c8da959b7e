// Diagonal references A[\] and A[\, k].
#pragma once
#include "values/matrix.h"

struct PcNode;

// OP_DIAG (x[\]): the main diagonal as a column.
Value* getMatDiag(PcNode* node);
// OP_DIAGM (x[\, k]): the diagonals at the offsets k lists, one after the other in a column.
Value* getMatDiagM(PcNode* node);
