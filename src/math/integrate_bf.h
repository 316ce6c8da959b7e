// The numerical integration builtins: int1d (adaptive quadrature) and dsolve (initial-value
// problems).
#pragma once
#include "builtins/bfunc.h"

Matrix* int1d_bf(Matrix* args, Vector* attrs, PcNode* node);
Bfunc* int1d_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec);
Matrix* dsolve_bf(Matrix* args, Vector* attrs, PcNode* node);
Bfunc* dsolve_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec);
