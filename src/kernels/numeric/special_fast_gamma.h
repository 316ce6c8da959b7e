// Fast forms of the gamma family over arrays of doubles: Γ, 1/Γ, the normal distribution function
// and its inverse, ζ(x) - 1, ψ and Spence's integral.
#pragma once
#include <cstddef>
#include <cstdint>

enum class FastGammaFamily : uint8_t { Gamma, Rgamma, Ndtr, Ndtri, Zetac, Psi, Spence };

// out[k] = f(x[k]) for k < n; out is not x. The common range takes a form without library calls;
// what it leaves (NaN, infinities, poles, whole numbers for Γ, subnormals, the ends of the range)
// takes the builtin's own routine element by element, so every answer there is as before.
void gammaFamilyMap(FastGammaFamily f, const double* x, double* out, size_t n);

// Γ(x) by the fast form, or NaN where that form does not take x.
double gammaForm(double x);
