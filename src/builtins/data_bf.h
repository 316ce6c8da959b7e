// Data and text builtins and their vector kernels that the value layer calls.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct Vector;
struct PcNode;

// The builtin sscanf: args is a two-item list (text, format); returns what the format read.
Matrix* sscanf_bf(Matrix* args, Vector* attrs, PcNode* node);

// Extrema of n elements scanned from the first; with flag 0 a NaN replaces the running result.
double dMax(uint32_t n, const double* x, int flag);
double dMin(uint32_t n, const double* x, int flag);
int32_t iMax(uint32_t n, const int32_t* x);
int32_t iMin(uint32_t n, const int32_t* x);
uint8_t bMax(uint32_t n, const uint8_t* x);
uint8_t bMin(uint32_t n, const uint8_t* x);
