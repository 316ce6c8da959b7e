// Matrix literals: blocks side by side ([a, b]) and stacked ([a; b]).
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* buildMat(PcNode* node);     // rows stacked, OP_MAT_ROWS
Value* buildMatCol(PcNode* node);  // blocks side by side, OP_MAT_ROW
