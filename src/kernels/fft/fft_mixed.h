// Mixed-radix transforms of one dimension for the lengths whose prime factors FFTW has no fast
// passes for, or whose plans FFTW takes long to make.
#pragma once
#include <cstddef>

struct MixedFft;

// Whether a transform of length n runs faster here than by FFTW's plan.
bool mixedFftSuits(size_t n);
// The plan of length n (n >= 1): its factors and twiddles; null when memory runs out.
MixedFft* mixedFftMake(size_t n);
void mixedFftFree(MixedFft* plan);
// The forward transform of the n interleaved points at data (real, imaginary, real, ...), with
// work room for n more points (apart from data, 16-byte aligned as data is). The result is left
// either in data or in work: the returned pointer says where.
const double* mixedFftRun(MixedFft* plan, double* data, double* work);
