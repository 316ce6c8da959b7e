// Value equality: the equality table over pairs of storage classes and are_equal.
#pragma once
#include "values/matrix.h"

// Cell l1type(a) * 5 + l1type(b); 1 when a equals b. Kernels read their operands only.
using EquKernel = int (*)(Matrix* a, Matrix* b);
extern const EquKernel equfun[25];

// Two doubles are equal values when they compare equal or are both NaN.
inline bool realValuesEqual(double x, double y) { return x == y || (x != x && y != y); }
int equRS_RS(Matrix* a, Matrix* b);
int equRS_RM(Matrix* a, Matrix* b);
int equRS_IS(Matrix* a, Matrix* b);
int equRS_IM(Matrix* a, Matrix* b);
int equRS_PF(Matrix* a, Matrix* b);
int equRM_RS(Matrix* a, Matrix* b);
int equRM_RM(Matrix* a, Matrix* b);
int equRM_IS(Matrix* a, Matrix* b);
int equRM_IM(Matrix* a, Matrix* b);
int equRM_PF(Matrix* a, Matrix* b);
int equIS_RS(Matrix* a, Matrix* b);
int equIS_RM(Matrix* a, Matrix* b);
int equIS_IS(Matrix* a, Matrix* b);
int equIS_IM(Matrix* a, Matrix* b);
int equIS_PF(Matrix* a, Matrix* b);
int equIM_RS(Matrix* a, Matrix* b);
int equIM_RM(Matrix* a, Matrix* b);
int equIM_IS(Matrix* a, Matrix* b);
int equIM_IM(Matrix* a, Matrix* b);
int equIM_PF(Matrix* a, Matrix* b);
int equPF_RS(Matrix* a, Matrix* b);
int equPF_RM(Matrix* a, Matrix* b);
int equPF_IS(Matrix* a, Matrix* b);
int equPF_IM(Matrix* a, Matrix* b);
int equPF_PF(Matrix* a, Matrix* b);

// 1 when a and b are the same record or the equality table finds them equal. Unlike the ==
// operator, a value is always equal to itself here. Raises nothing.
int are_equal(Matrix* a, Matrix* b);
