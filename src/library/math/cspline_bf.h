// The cspline builtin: a piecewise cubic function with knots and coefficients as parameters.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

Value* cspline_bf(Value* x, Vector* attrs, PcNode* node);
// Builds the record with the cubic x^3 on [-1, 0, 1]; spawns a copy holding new knots and
// coefficients, or ends the command with "failed to spawn function" when they do not fit.
