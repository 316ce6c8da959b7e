// The test that every element of a real array is finite, made before handing it to the BLAS.
#pragma once
#include <cstddef>

// False when any element is an infinity or NaN. Large products call this on both factors
// before every library call, so it runs at memory speed rather than a branch per element.
bool allFiniteArray(const double* x, size_t len);
