// Uniform and standard normal numbers for gauss, the normal variates and the hypergeometric
// draws, from the seeded base generator that every other variate uses.
#pragma once
#include <cstddef>
#include "platform/ranlib.h"

// Uniform in the open interval (0, 1).
inline double urandn() { return ranf(); }
// A standard normal deviate: polar pairs, the second of each pair kept for the next call.
double gaussn();
// out[k] = the k-th of n calls of gaussn, made a pair at a time.
void gaussnFill(double* out, size_t n);
// Drops a kept deviate, so that seeding again gives a repeatable stream (tests).
void gaussnForget();
