// The complex array products of one instruction set, which complex_products.cpp chooses at
// run time.
#pragma once
#include <cstddef>

// cmpl_mul of every element pair, on AVX2 with fused multiply-adds.
void cmplMulArraysAvx2(size_t n, const double* xr, const double* xi, const double* ur, const double* ui, double* re,
                       double* im);
