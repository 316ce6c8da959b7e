// Copies of doubles read at a whole stride: the gather of a real matrix by a range of
// positions (x[a:s:b]).
#pragma once
#include <cstddef>
#include <cstdint>

// out[k] = in[k * step] for k < n, bit for bit; step may be any whole number, zero and
// negative ones included. out and in do not overlap.
void copyStrided(double* out, const double* in, int64_t step, size_t n);
