// Least-squares solves: the minimum-norm solution by SVD and the cached QR solve of tall systems.
#pragma once
#include "values/matrix.h"

// Mode 0: X with A X = B (A m x n, B m x nrhs; X n x nrhs). Mode 1: X with X A = B (B p x n;
// X p x m). Singular values below machine precision relative to the largest count as zero,
// so any shape and any rank gets the minimum-norm least-squares solution. A non-finite
// element of A, or a decomposition that fails to converge, gives NaN throughout.
Value* lls_solve(int mode, Value* A, Value* B);

// A X = B for a tall A (m > n rows, m = rows of B) through the QR kept in A's cache (made
// first when absent; a plain real matrix becomes processed). A numerically rank-deficient A
// has no unique solution there, so it gets the least-squares answer of lls_solve instead.
Value* qr_solve(Value* A, Value* B);
