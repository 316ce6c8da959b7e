// Diagonal references A[\] and A[\, k].
#pragma once
#include "values/matrix.h"

struct PcNode;

// Opcode 120: the main diagonal as a column.
Matrix* getMatDiag(PcNode* node);
// Opcode 121: the diagonals at the offsets k lists, one after the other in a column.
Matrix* getMatDiagM(PcNode* node);
