// The test that every element of a real array is finite, made before handing it to the BLAS.
#pragma once
#include <cstddef>

// False when any element is an infinity or NaN. Large products call this on both factors
// before every library call, and on one thread it is the serial part of a threaded product:
// long arrays are scanned by the library's threads, the rest at memory speed on this one.
bool allFiniteArray(const double* x, size_t len);
