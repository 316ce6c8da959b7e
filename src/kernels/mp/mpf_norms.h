// Vector and matrix norms of multiprecision numbers.
#pragma once
#include <cstdint>
#include "values/mpf.h"

// Norms of n values (a new record each): any NaN gives NaN, else any infinity gives +inf;
// no values give 0.
Mpf* mpf_vec_norm2(uint32_t n, Mpf** v);
Mpf* mpf_vec_norminf(uint32_t n, Mpf** v);
Mpf* mpf_vec_norm1(uint32_t n, Mpf** v);
// Largest column sum and largest row sum of |v| over a row-major m x n array.
Mpf* mpf_mat_norm_1(uint32_t m, uint32_t n, Mpf** v);
Mpf* mpf_mat_norm_inf(uint32_t m, uint32_t n, Mpf** v);
