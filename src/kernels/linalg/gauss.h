// Gaussian elimination with scaled partial pivoting, determinants and dense inverses.
#pragma once
#include <cstdint>
#include "values/matrix.h"

// Square systems A X = B solved in place on arrays the caller has copied: A (n x n, row-major)
// is left holding the eliminated upper triangle (the part below the diagonal means nothing),
// B (n x nrhs) the solution. A zero pivot gives infinities or NaN, never an error.

// One right-hand side; returns the number of row interchanges.
uint32_t gaussElim(uint32_t n, double* A, double* b);
void gmElim(uint32_t n, uint32_t nrhs, double* A, double* B);
// Real A, complex right-hand sides in two parts.
void gmElim2(uint32_t n, uint32_t nrhs, double* A, double* Bre, double* Bim);
// Complex A and right-hand sides.
void cgmElim(uint32_t n, uint32_t nrhs, double* Are, double* Aim, double* Bre, double* Bim);

// Determinants of a square real or complex value; the value is unchanged. A zero pivot makes
// the determinant 0: the columns up to it are dependent, whatever the elimination left after it.
double findDet(Value* A);
void findCMDet(Value* A, double* re, double* im);

// Inverses of a square real (dense real kinds) or complex value, as new values; a singular
// value gives infinities or NaN. An empty value gives the empty value.
Value* inverseRM(Value* A);
Value* inverseCM(Value* A);

// The product of the n diagonal entries of a factor (row-major, n x n), in index order; 0 when
// any of them is 0, as the entries after a zero pivot may hold the NaN of 0/0.
double pivotProduct(uint32_t n, const double* F);

// Totals over the rows of the n x n array of the zeros before each row's first other entry
// (leading) and after its last (trailing); an all-zero row adds n to both.
void row_zeros_count(uint32_t n, const double* A, uint32_t* leading, uint32_t* trailing);
