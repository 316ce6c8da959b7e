// Argument extractors and small value utilities. The extractors never raise:
// their status tells the caller whether the value fitted.
#pragma once
#include <cstdint>
#include "values/matrix.h"

int extract_integer(Value* v, int* k);
int extract_RS(Value* v, double* d);
int extract_CS(Value* v, double* re, double* im);
// 2 and both set; 0 for unfitting kinds or items; -1 when len is not 2.
int extract_2_reals(Value* v, double* a, double* b);
// Element k (0-based, not checked against len) of a numeric vector or list.
int extract_entry(Value* v, uint32_t k, double* d);
// Element k as a value; a bad position or kind ends the command without a message.
Value* getMatVecComponent(Value* v, int k);
// Whether two multidimensional values have the same dimensions.
bool sameDims(const Value* a, const Value* b);
// The common length of the items of a list of lists, else 1.
uint32_t getListNColumns(Value* list);
// The two row-major parts of an m x n complex array as column-major (re, im) pairs, and back;
// a null im reads as zeros.
void parts_to_z(uint32_t m, uint32_t n, const double* re, const double* im, double* z);
void z_to_parts(uint32_t m, uint32_t n, const double* z, double* re, double* im);
// Column-major (re, im) pairs of a complex matrix, m_malloc'd (len * 16 bytes).
double* cm_to_z(Value* a);
Value* z_to_cm(const double* z, uint32_t m, uint32_t n);
