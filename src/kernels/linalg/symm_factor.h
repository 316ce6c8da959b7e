// Factors of symmetric matrices held in their cache: Cholesky, else Bunch-Kaufman LDL'.
#pragma once
#include "values/matrix.h"

// The cache (ProcessedMatrix on xdata; the value stays L2_SYMM) holds lu, LAPACK's
// column-major upper factor of the value, which in row-major order is the lower triangle:
// with spd = 1 the Cholesky factor L (S = L L'), with spd = 0 the LDL' factor and its pivots.

// Makes sure S holds a factor: Cholesky when S is positive definite, else LDL'.
void lu_symm(Value* S);
// Makes sure S holds a factor, building LDL' (no Cholesky attempt) when none is held.
void ldl_symm(Value* S);
// X with S X = B (B n x p, read as row-major doubles), with the held factor; a new value.
Value* symm_solve(Value* S, Value* B);
// X with X S = B (B m x n), with the held factor; a new value.
Value* symm_solve_rows(Value* S, Value* B);
// S^-1 as a new symmetric value, through the held factor (LDL' made when none is held).
Value* symm_inverse(Value* S);
