// Fast forms of erf, erfc and the Bessel functions of orders 0 and 1 (J, Y, I, K and the scaled I
// and K) over arrays of doubles.
#pragma once
#include <cstddef>
#include <cstdint>

enum class FastSpecial : uint8_t { Erf, Erfc, J0, J1, Y0, Y1, I0, I0e, I1, I1e, K0, K0e, K1, K1e };

// out[k] = f(x[k]) for k < n; out is not x. Piecewise polynomials fitted to the function take the
// common range in a loop free of branches and calls; the rest (NaN, infinities, zeros and
// subnormals where the function's answer is special, arguments past the fitted range) take the
// builtin's accurate routine element by element.
void specialFastMap(FastSpecial f, const double* x, double* out, size_t n);
