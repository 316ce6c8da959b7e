// Bodies of the elementary-function, rounding and constructor builtins with callers outside
// their own files; the maintainers come from the builtin list.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

// Bodies with callers outside the builtin table: the "abs" field and the power x^0.5.
Matrix* abs_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* sqrt_bf(Matrix* x, Vector* attrs, PcNode* node);

// Bodies read by the unit tables.
Matrix* sin_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* ln_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* log_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* log10_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* cbrt_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* sign_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* arg_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* round_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* ceil_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* factorial_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* rePoly_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* imPoly_bf(Matrix* x, Vector* attrs, PcNode* node);
