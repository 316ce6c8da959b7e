// Linear-algebra routines that the value layer calls.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct Vector;
struct PcNode;

// C += A*B on row-major arrays: A m x n, B n x p, C m x p (zeroed by the caller).
void matmul_dd(const double* A, const double* B, double* C, uint32_t m, uint32_t n, uint32_t p);
// The same in 32-bit integers; products and sums wrap modulo 2^32.
void matmul_ii(const int32_t* A, const int32_t* B, int32_t* C, uint32_t m, uint32_t n, uint32_t p);
// C += A*B for complex arrays given as separate real and imaginary parts.
void cmatmul_dd(const double* Are, const double* Aim, const double* Bre, const double* Bim,
                double* Cre, double* Cim, uint32_t m, uint32_t n, uint32_t p);

// Inverses of a square real (dense real kinds) or complex matrix, as new values.
Matrix* inverseRM(Matrix* a);
Matrix* inverseCM(Matrix* a);
// Body of the inverse builtin: any supported square matrix; raises its own domain errors.
Matrix* inverse_bf(Matrix* value, Vector* attrs, PcNode* node);

// Dense n x n real copy of a band value, each element times the factor.
Matrix* band_to_rm(Matrix* band, double factor);
// Dense real copy of a sparse value, each stored element times the factor.
Matrix* sparse_to_rm(Matrix* sparse, double factor);
// New sparse value of the same shape and symmetry with the stored values times the factor.
Matrix* copySparseMat(Matrix* sparse, double factor);

// The singular value decomposition of a real m x n value, kept in its factorization cache
// (u, s, v; s the singular values, largest first) unless the cache has it already; returns a.
Matrix* svd_rm(Matrix* a);
