// Orderings of values: the general order of two values and the qsort comparators over
// arrays of value pointers.
#pragma once
#include "values/matrix.h"

// The general order, a total one: numbers ascending, NaN after every number, then strings by
// their bytes, then every other value by its kind (values of one such kind are equal).
// Negative, zero or positive.
int mat_compare(Value* a, Value* b);

// qsort comparators; each argument points at a Value pointer. All are total orders.
int mat_compare_str_num(const void* a, const void* b);  // mat_compare
// Items that each read as one number: ascending, NaN after every number (the reverse form
// is the exact reverse).
int mat_num_compare(const void* a, const void* b);
int mat_num_compare_reverse(const void* a, const void* b);
// String items, by bytes (unsigned).
int mat_str_compare(const void* a, const void* b);
int mat_str_compare_reverse(const void* a, const void* b);
// The case-blind order of two texts (strcmp's ignorecase): upper-cased characters compared as
// signed bytes, the terminating NUL taking part where one text ends.
int str_compare_ic(const char* a, const char* b);
