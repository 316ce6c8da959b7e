// The C library's log and exp over arrays, bit for bit as std::log and std::exp give them one
// number at a time: the random variates take logarithms of their draws, and their values with
// a given seed must not depend on how many are made at once.
#pragma once
#include <cstddef>

// out[k] = std::log(x[k]) for k < n (out may be x).
void logLanes(const double* x, double* out, size_t n);
// out[k] = std::exp(x[k]) for k < n (out may be x).
void expLanes(const double* x, double* out, size_t n);
