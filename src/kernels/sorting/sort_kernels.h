// The in-place sort kernels: doubles, 32-bit integers and bytes either way, and index arrays
// over each kind and over lists of numbers or of strings. Every kernel sorts the inclusive
// range [lo, hi]; a range with hi < lo, or a negative end, is left as it is. NaN elements go
// to the end of an ascending sort of doubles and to the start of a descending one, in the
// order they came, the numbers sorted among themselves. Each result is otherwise the
// quicksort's (quicksort.h), also where that order is its own (zeros of both signs, the
// positions of equal values); large ranges get there faster through a buffer of their size,
// and go without it, the slower way, when memory is short.
#pragma once
#include <cstdint>
#include "values/matrix.h"

void quick_i_sort_d(double* a, int64_t lo, int64_t hi);
void quick_d_sort_d(double* a, int64_t lo, int64_t hi);
void quick_i_sort_i(int32_t* a, int64_t lo, int64_t hi);
void quick_d_sort_i(int32_t* a, int64_t lo, int64_t hi);
void quick_i_sort_b(uint8_t* a, int64_t lo, int64_t hi);
void quick_d_sort_b(uint8_t* a, int64_t lo, int64_t hi);

// Index arrays: 0-based positions into the values, permuted so the values they name ascend;
// the values themselves never move.
void quick_d_indexsort(const double* v, int32_t* idx, int64_t lo, int64_t hi);
void quick_i_indexsort(const int32_t* v, int32_t* idx, int64_t lo, int64_t hi);
void quick_b_indexsort(const uint8_t* v, int32_t* idx, int64_t lo, int64_t hi);
// List items that all read as one number, and list items that are all strings.
void quick_mn_indexsort(Value** v, int32_t* idx, int64_t lo, int64_t hi);
void quick_ms_indexsort(Value** v, int32_t* idx, int64_t lo, int64_t hi);

// List items in a stable order by one of the qsort comparators (value_order.h): items equal
// by it keep their order. Stopped by an interrupt, the items are all still there.
void stable_sort_items(Value** items, uint32_t n, int (*order)(const void*, const void*));
