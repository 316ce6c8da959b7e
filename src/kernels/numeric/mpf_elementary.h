// The element-wise builtins (elementary functions, rounding, abs and sign) on multiprecision
// values.
#pragma once
#include "values/matrix.h"

// The builtin of that name applied to every element of a multiprecision value: a new value of
// its shape at the current precision, domain errors NaN and poles infinities. Null when the
// builtin has no multiprecision form.
Value* mpfElementwise(const char* name, Value* x);
// Logarithms of every element in the given base.
Value* mpfLogBase(Value* x, double base);
