// Uniform and standard normal numbers for gauss, the normal variates and the hypergeometric
// draws, from the seeded base generator that every other variate uses.
#pragma once
#include <cstddef>
#include "platform/ranlib.h"

// Uniform in the open interval (0, 1).
inline double urandn() { return ranf(); }
// Standard normal deviates into out[0 .. n): polar pairs, the second of a pair that the fill
// does not use kept for the next one.
void gaussnFill(double* out, size_t n);
// Drops a kept deviate, so that seeding again gives a repeatable stream (tests).
void gaussnForget();
