// Dense kernels over bare row-major arrays: products, transpose, dot products, copies, fills.
#pragma once
#include <cstdint>

// None of these checks sizes, allocates or raises: shapes and buffers are the caller's.
// Element (i, j) of an m x n array is at i*n + j. The products accumulate into C.

void matmul_dd(const double* A, const double* B, double* C, uint32_t m, uint32_t n, uint32_t p);
// Products and sums wrap modulo 2^32.
void matmul_ii(const int32_t* A, const int32_t* B, int32_t* C, uint32_t m, uint32_t n, uint32_t p);
// (Cre, Cim) += A B on split complex arrays.
void cmatmul_dd(const double* Are, const double* Aim, const double* Bre, const double* Bim,
                double* Cre, double* Cim, uint32_t m, uint32_t n, uint32_t p);
// C := alpha A B + beta C by the BLAS, whatever the elements; m, n and p fit an int.
void blasGemm(double alpha, const double* A, const double* B, double beta, double* C, uint32_t m,
              uint32_t n, uint32_t p);
// C := A B by the BLAS where the plain loops' IEEE results hold: an infinity or NaN in a factor
// keeps the plain loops, so 0 times inf is NaN whatever terms the library skips. A library that
// forms every term is checked by its result's edges afterwards, the factors only when an edge is
// not finite; any other, and a product so large that the library's run would hold off Ctrl-C,
// has its factors scanned first. blasProductMayRun is false when that
// scan finds one (before C is made); blasProductHolds writes C and is false when C must give
// way to the plain loops.
bool blasProductMayRun(const double* A, const double* B, uint32_t m, uint32_t n, uint32_t p);
bool blasProductHolds(const double* A, const double* B, double* C, uint32_t m, uint32_t n,
                      uint32_t p);

// D (n x m) := the transpose of S (m x n).
void transpose(uint32_t m, uint32_t n, const double* S, double* D);
// A (n x n) becomes its transpose where it lies.
void transposeSquareInPlace(uint32_t n, double* A);

double ddot_inc(uint32_t n, const double* x, uint32_t incx, const double* y, uint32_t incy);
// Complex sums of x[k] y[k], without conjugation.
void zdot_inc(uint32_t n, const double* xr, const double* xi, uint32_t incx, const double* yr,
              const double* yi, uint32_t incy, double* re, double* im);

// y += a x, complex.
void zaxpy(uint32_t n, double ar, double ai, const double* xr, const double* xi, double* yr,
           double* yi);
void zswap(uint32_t n, double* xr, double* xi, double* yr, double* yi);

void dcopy(uint32_t n, const double* x, double* y);
void resetd(double* p, uint32_t n);
