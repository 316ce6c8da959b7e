// Value equality: the equality table over pairs of storage classes and are_equal.
#pragma once
#include "values/matrix.h"

// Cell l1type(a) * 5 + l1type(b); 1 when a equals b. Kernels read their operands only.
using EquKernel = int (*)(Value* a, Value* b);
extern const EquKernel equfun[25];

// Two doubles are equal values when they compare equal or are both NaN.
inline bool realValuesEqual(double x, double y) { return x == y || (x != x && y != y); }

// 1 when a and b are the same record or the equality table finds them equal. Unlike the ==
// operator, a value is always equal to itself here. Raises nothing.
int are_equal(Value* a, Value* b);
