// Extrema of element arrays, the kernels the data builtins and the extractors share.
#pragma once
#include <cstdint>

// Scanned from the first of n elements; with flag 0 a NaN replaces the running result.
double dMax(uint32_t n, const double* x, int flag);
double dMin(uint32_t n, const double* x, int flag);
int32_t iMax(uint32_t n, const int32_t* x);
int32_t iMin(uint32_t n, const int32_t* x);
uint8_t bMax(uint32_t n, const uint8_t* x);
uint8_t bMin(uint32_t n, const uint8_t* x);
