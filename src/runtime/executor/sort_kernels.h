// The in-place sort kernels: doubles, 32-bit integers and bytes either way, lists of values
// by a user function, a builtin or a field either way, and index arrays over each kind.
// Every kernel sorts the inclusive range [lo, hi]; a range with hi < lo, or a negative end,
// is left as it is.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct Bfunc;
struct FuncRec;
struct PcNode;

void quick_i_sort_d(double* a, int64_t lo, int64_t hi);
void quick_d_sort_d(double* a, int64_t lo, int64_t hi);
void quick_i_sort_i(int32_t* a, int64_t lo, int64_t hi);
void quick_d_sort_i(int32_t* a, int64_t lo, int64_t hi);
void quick_i_sort_b(uint8_t* a, int64_t lo, int64_t hi);
void quick_d_sort_b(uint8_t* a, int64_t lo, int64_t hi);

// List items, permuted without any link added or dropped; a comparison that fails leaves
// each item in the range exactly once.
void quick_sort_ml(Matrix** a, int64_t lo, int64_t hi, FuncRec* cmp, PcNode* node);
void quick_sort_ml_keyuf(Matrix** a, int64_t lo, int64_t hi, FuncRec* key, PcNode* node);
void quick_sort_ml_cmpbf(Matrix** a, int64_t lo, int64_t hi, Bfunc* cmp, PcNode* node);
void quick_sort_ml_keybf(Matrix** a, int64_t lo, int64_t hi, Bfunc* key, PcNode* node);
void quick_sort_ml_keyfield(Matrix** a, int64_t lo, int64_t hi, int field, PcNode* node);
void quick_sort_ml_dec(Matrix** a, int64_t lo, int64_t hi, FuncRec* cmp, PcNode* node);
void quick_sort_ml_keyuf_dec(Matrix** a, int64_t lo, int64_t hi, FuncRec* key, PcNode* node);
void quick_sort_ml_cmpbf_dec(Matrix** a, int64_t lo, int64_t hi, Bfunc* cmp, PcNode* node);
void quick_sort_ml_keybf_dec(Matrix** a, int64_t lo, int64_t hi, Bfunc* key, PcNode* node);
void quick_sort_ml_keyfield_dec(Matrix** a, int64_t lo, int64_t hi, int field, PcNode* node);

// Index arrays: 0-based positions into the values, permuted so the values they name ascend;
// the values themselves never move.
void quick_d_indexsort(const double* v, int32_t* idx, int64_t lo, int64_t hi);
void quick_i_indexsort(const int32_t* v, int32_t* idx, int64_t lo, int64_t hi);
void quick_b_indexsort(const uint8_t* v, int32_t* idx, int64_t lo, int64_t hi);
// List items that all read as one number, and list items that are all strings.
void quick_mn_indexsort(Matrix** v, int32_t* idx, int64_t lo, int64_t hi);
void quick_ms_indexsort(Matrix** v, int32_t* idx, int64_t lo, int64_t hi);
