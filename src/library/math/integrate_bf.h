// The numerical integration builtins: int1d (adaptive quadrature) and dsolve (initial-value
// problems).
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

Matrix* int1d_bf(Matrix* args, Vector* attrs, PcNode* node);
Matrix* dsolve_bf(Matrix* args, Vector* attrs, PcNode* node);
