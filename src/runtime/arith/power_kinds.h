// The cells of ^ and .^ for a side of the last class, by kind group.
#pragma once
#include "values/matrix.h"

struct PcNode;

// The result for operator code (OPR_POW or OPR_DPW) on the operands as its class cell takes them, or null
// when their pair of kinds is the class cell's own to decide (a kernel of the grid may also
// leave it so).
Value* powerOfKinds(int code, Value* left, Value* right, PcNode* node);
