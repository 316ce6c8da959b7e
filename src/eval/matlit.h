// Matrix literals: blocks side by side ([a, b]) and stacked ([a; b]).
#pragma once
#include "values/matrix.h"

struct PcNode;

Matrix* buildMat(PcNode* node);     // rows stacked, opcode 73
Matrix* buildMatCol(PcNode* node);  // blocks side by side, opcode 74
