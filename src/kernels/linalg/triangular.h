// Triangular substitution and exact symmetry tests.
#pragma once
#include <cstdint>

// Row-major n x n arrays of which only the named triangle is read. For A X = B, B and X are
// n x nrhs; for X A = B they are nrhs x n. X may be B itself: each entry of B is read before
// the same entry of X is written. No pivot is tested: a zero on the diagonal gives
// infinities or NaN.
void forwardsubs(uint32_t n, const double* L, uint32_t nrhs, const double* B, double* X);
void backsubs(uint32_t n, const double* U, uint32_t nrhs, const double* B, double* X);
void forwardsubs_xAEb(uint32_t n, const double* U, uint32_t nrhs, const double* B, double* X);
void backsubs_xAEb(uint32_t n, const double* L, uint32_t nrhs, const double* B, double* X);

// Exact tests (a NaN entry fails). Hermitian: real parts symmetric, imaginary parts
// antisymmetric off the diagonal and zero on it (a Hermitian diagonal is real).
int isSymMat(uint32_t n, const double* A);
int isHermMat(uint32_t n, const double* Are, const double* Aim);
