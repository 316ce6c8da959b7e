// Vector and matrix norm kernels over arrays and over real and complex values.
#pragma once
#include <cstdint>
#include "values/kinds.h"
#include "values/matrix.h"

// Arrays. p = 1 sums the absolute values (moduli); an infinite p takes the largest; any other
// p is the scaled p-norm. Complex arrays are two parallel arrays of parts.
double rvecnorm(uint32_t n, const double* x, double p);
double cvecnorm(uint32_t n, const double* re, const double* im, double p);
// Row-major matrices: an infinite p gives the largest row sum, any other the largest column sum.
double rmatnorm(const double* a, uint32_t nrows, uint32_t ncols, double p);
double cmatnorm(const double* re, const double* im, uint32_t nrows, uint32_t ncols, double p);

// Real and complex values, over their len elements. The Euclidean norms ("fro" too, the root
// of the sum of squared moduli) are compensated sums of squares rounded once, scaled by a
// power of two only where the squares would leave the range of doubles; the 1-norms of real
// vectors are compensated sums; the p-norms rescale as they go, so no intermediate power
// overflows.
double rm_norm_vec_1(Value* x);
double rm_norm_vec_2(Value* x);
double rm_norm_vec_p(Value* x, double p);
double rm_norm_vec_inf(Value* x);
double cm_norm_vec_1(Value* x);
double cm_norm_vec_2(Value* x);
double cm_norm_vec_p(Value* x, double p);
double cm_norm_vec_inf(Value* x);
double rm_norm_1(Value* x);    // largest column sum of absolute values
double rm_norm_inf(Value* x);  // largest row sum
double rm_norm_fro(Value* x);
double cm_norm_1(Value* x);
double cm_norm_inf(Value* x);
double cm_norm_fro(Value* x);

// Sparse and band values of at least two rows and two columns, from their stored entries:
// equal to the dense value's norms, the sums being added in the same order.
double sparse_norm_1(Value* s);
double sparse_norm_inf(Value* s);
double band_norm_1(Value* b);
double band_norm_inf(Value* b);
