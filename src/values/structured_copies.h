// Dense and sparse copies of band and sparse values, each element times a factor.
#pragma once
#include "values/matrix.h"

// Dense n x n real copy of a band value, each element times the factor.
Value* band_to_rm(Value* band, double factor);
// Dense real copy of a sparse value, each stored element times the factor.
Value* sparse_to_rm(Value* sparse, double factor);
// New sparse value of the same shape and symmetry with the stored values times the factor.
Value* copySparseMat(Value* sparse, double factor);
