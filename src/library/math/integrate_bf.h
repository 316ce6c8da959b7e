// The numerical integration builtins: int1d (adaptive quadrature) and dsolve (initial-value
// problems).
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

Value* int1d_bf(Value* args, Vector* attrs, PcNode* node);
Value* dsolve_bf(Value* args, Vector* attrs, PcNode* node);
