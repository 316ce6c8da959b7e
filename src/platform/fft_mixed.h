// Mixed-radix transforms of one dimension for the lengths whose prime factors FFTW has no fast
// passes for.
#pragma once
#include <cstddef>

struct MixedFft;

// Whether a transform of length n runs faster here than by FFTW's plan.
bool mixedFftSuits(size_t n);
// The plan of length n (n >= 1): its factors, twiddles and a work array of n points; null when
// memory runs out.
MixedFft* mixedFftMake(size_t n);
void mixedFftFree(MixedFft* plan);
// The forward transform of the n interleaved points at data (real, imaginary, real, ...). The
// result is left either in data or in the plan's work array: the returned pointer says where.
const double* mixedFftRun(MixedFft* plan, double* data);
