// Random-variate base generator: a combined multiplicative congruential generator.
#pragma once
#include <cstdint>

void setall(int32_t seed1, int32_t seed2);
void getsd(int32_t* seed1, int32_t* seed2);
// Next integer of the base generator, 1 .. 2147483562.
int32_t ignlgi();
// Uniform real in [lo, hi].
double genunf(double lo, double hi);
// Uniform integer in [lo, hi].
int32_t ignuin(int32_t lo, int32_t hi);
