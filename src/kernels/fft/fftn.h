// Multidimensional discrete Fourier transforms in place on split real and imaginary arrays.
#pragma once

// Transforms Re and Im in place over ndim dimensions whose sizes dims lists fastest-varying
// first; iSign -1 is the forward transform, +1 the inverse; scaling 1 leaves the result
// unscaled, -1 divides it by the total number of elements (any other value multiplies).
// Returns 0, or -1 when the transform could not be planned (the arrays are then unchanged).
int fftn(int ndim, const int dims[], double Re[], double Im[], int iSign, double scaling);
// The same transform of the real array X, written into Re and Im (X may not be either).
int fftnReal(int ndim, const int dims[], const double X[], double Re[], double Im[], int iSign, double scaling);
// Releases the scratch space of the last transforms beyond a small one kept for the next; the
// plans of recent shapes are kept.
void fft_free();
