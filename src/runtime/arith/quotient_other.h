// The cells of /, \, ./, .*, ^, .^ and % for the kinds past the numbers, by rule.
#pragma once
#include "values/matrix.h"

struct PcNode;

// The result for operator code (OPR_*) on the operands as its cell takes them, or null when
// no rule covers their kinds and the numeric kernels decide.
Matrix* quotientOtherKinds(int code, Matrix* left, Matrix* right, PcNode* node);
