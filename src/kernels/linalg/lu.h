// Crout LU decomposition with partial pivoting and the solves that use it.
#pragma once
#include <cstdint>
#include "values/matrix.h"

// The factor replaces the n x n row-major array: on and below the diagonal L with its
// diagonal, above it the strict upper part of U (whose diagonal is 1 and not stored).
// perm[i] is the 0-based row of the unfactored matrix standing at row i: P A = L U.
// Returns n, or the column of the last pivot that is exactly zero; the factorization goes on
// past a zero pivot, leaving infinities or NaN.
uint32_t ludcmp(uint32_t n, double* A, int32_t* perm);
// The same with the factor of src written to dst (src unchanged), which spares a copy.
uint32_t ludcmpFrom(uint32_t n, const double* src, double* dst, int32_t* perm);

// The determinant through the same factor: its diagonal's product (0 from the first zero
// pivot) with the permutation's sign, the value det of the cached factor gives, for a
// matrix nothing else holds. A is overwritten (below the library's order it holds the factor).
double luDeterminantInPlace(uint32_t n, double* A);

// The solves take the factor (lu, n x n real) and pivots (n x 1 integer) as cached values
// and B as a real value; none tests for singularity.
// X with L U X = P B, as a new value of B's shape (n x nrhs).
Value* plusolve(Value* lu, Value* pivots, Value* B);
// A X = B with one step of iterative refinement against the unfactored A; a new value.
Value* alusolve(Value* A, Value* lu, Value* pivots, Value* B);
// X A = B (B nrhs x n) with one refinement step. A new value, except that B itself is
// overwritten and returned when it is an unlinked temporary real matrix of several rows.
Value* plusolve_xAEb(Value* A, Value* lu, Value* pivots, Value* B);
// L U X = B without permutation, in place in B; returns B.
Value* lusolve(Value* lu, Value* B);
// 1.0 for an even permutation (0-based entries), -1.0 for an odd one.
double get_permutation_sign(uint32_t n, const int32_t* perm);
