// Bodies of the elementary-function, rounding and constructor builtins with callers outside
// their own files; the maintainers come from the builtin list.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

// Bodies with callers outside the builtin table: the "abs" field and the power x^0.5.
Value* abs_bf(Value* x, Vector* attrs, PcNode* node);
Value* sqrt_bf(Value* x, Vector* attrs, PcNode* node);
// The absolute values of band and sparse values, the pattern kept: abs and the "abs" field.
Value* absBand(Value* x, PcNode* node);
Value* absSparse(Value* x, PcNode* node);

// Bodies read by the unit tables.
Value* sin_bf(Value* x, Vector* attrs, PcNode* node);
Value* ln_bf(Value* x, Vector* attrs, PcNode* node);
Value* log_bf(Value* x, Vector* attrs, PcNode* node);
Value* log10_bf(Value* x, Vector* attrs, PcNode* node);
Value* cbrt_bf(Value* x, Vector* attrs, PcNode* node);
Value* sign_bf(Value* x, Vector* attrs, PcNode* node);
Value* arg_bf(Value* x, Vector* attrs, PcNode* node);
Value* round_bf(Value* x, Vector* attrs, PcNode* node);
Value* ceil_bf(Value* x, Vector* attrs, PcNode* node);
Value* factorial_bf(Value* x, Vector* attrs, PcNode* node);
Value* rePoly_bf(Value* x, Vector* attrs, PcNode* node);
