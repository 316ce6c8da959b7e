// Linear-algebra routines that the value layer calls.
#pragma once
#include <cstdint>
#include "linalg/dense.h"
#include "linalg/gauss.h"
#include "values/matrix.h"

struct Vector;
struct PcNode;

// Body of the inverse builtin: any supported square matrix; raises its own domain errors.
Matrix* inverse_bf(Matrix* value, Vector* attrs, PcNode* node);

// Dense n x n real copy of a band value, each element times the factor.
Matrix* band_to_rm(Matrix* band, double factor);
// Dense real copy of a sparse value, each stored element times the factor.
Matrix* sparse_to_rm(Matrix* sparse, double factor);
// New sparse value of the same shape and symmetry with the stored values times the factor.
Matrix* copySparseMat(Matrix* sparse, double factor);
