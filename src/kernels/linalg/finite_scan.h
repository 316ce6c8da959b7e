// The tests that every element of a real array, or of a product's factors, is finite: the BLAS
// is handed finite numbers only.
#pragma once
#include <cstddef>

// False when any element is an infinity or NaN. Long arrays are scanned by the library's
// threads, the rest at memory speed on this one.
bool allFiniteArray(const double* x, size_t len);

// An infinity or NaN at A[i, k] makes every term A[i, k]·B[k, j] of row i of A·B an infinity
// or NaN, and a sum with such a term is never finite: the whole row i of the product is not
// finite, and for one at B[k, j] the whole column j. A library that forms every term, zeros
// included (OpenBLAS), so shows any such factor in its result's first row or first column,
// and this costs m + p reads where scanning the factors costs m·n + n·p.
bool blasFormsEveryTerm();

// False when an element of the first row or the first column of the row-major m x p array is
// an infinity or NaN.
bool productEdgesFinite(const double* c, size_t m, size_t p);
