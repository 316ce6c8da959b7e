// The factorization cache of real matrices: LU, QR and SVD made once and kept on the value.
#pragma once
#include <cstdint>
#include "values/matrix.h"
#include "values/payload.h"

// A real matrix (L2_REAL_MATRIX) that receives a cache becomes L2_PROCESSED (class L1_PF);
// the triangular and symmetric kinds keep their kind and hold the cache in xdata. Assigning
// an element drops the cache (makePlainReal, reset_pm) and freeing the value frees it.
// A real scalar never keeps one: its pool record could not take the cache along, so the
// makers below return a new unlinked 1 x 1 processed copy carrying the factors instead.

// The cache of a value, or null.
ProcessedMatrix* cacheOf(Value* a);

// Each returns the value that carries the cache (a itself, except for a real scalar) after
// making the factors that it does not hold yet.
// lu with pivots (square a): the Crout factor and its 0-based row permutation.
Value* lu_rm(Value* a);
// qr with tau: the library's Householder QR of the m x n value, column-major, as a value of
// n rows and m columns.
Value* qr_rm(Value* a);
// u (m x m), s (min(m, n) x 1, decreasing) and v (n x n), all row-major. An SVD that fails
// to converge (NaN among the elements) leaves NaN in all three.
Value* svd_rm(Value* a);
// s alone, which is all rank, cond and the 2-norm read: LAPACK's drivers asked for no vectors
// skip forming them, a fraction of the whole decomposition's work. Its values are within
// rounding of svd_rm's, which replaces them when the whole is asked for later.
Value* svdValues_rm(Value* a);

// New value lists of explicit factors: [L, U, P] (square a; P 1-based, row i of L U is row
// P[i] of a) and the economy [Q, R] (Q m x min(m, n), R min(m, n) x n).
Value* get_rm_lu(Value* a);
Value* get_rm_qr(Value* a);
