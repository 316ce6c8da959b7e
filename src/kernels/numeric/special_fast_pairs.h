// Fast forms of the sine and cosine integrals, the Fresnel integrals, the Airy functions, the
// complete elliptic integrals, I_v, J_v and Y_n of whole order over arrays of doubles.
#pragma once
#include <cstddef>

// si[k], ci[k] = Si(x[k]), Ci(x[k]) and s[k], c[k] = S(x[k]), C(x[k]) for k < n; the outputs are
// not x. Piecewise polynomials fitted to the functions (or to the slowly varying factors of their
// waves) take the common range; the rest (NaN, infinities, zeros, the smallest arguments, those
// past the forms' range) take the builtins' routines element by element.
void siciFastMap(const double* x, double* si, double* ci, size_t n);
void fresnelFastMap(const double* x, double* s, double* c, size_t n);
// ai[k], bi[k] = Ai(x[k]), Bi(x[k]) in the same way.
void airyFastMap(const double* x, double* ai, double* bi, size_t n);
// K and E of the complementary parameter x[k] (ellpk, ellpe) for k < n, in the same way.
void ellpkFastMap(const double* x, double* out, size_t n);
void ellpeFastMap(const double* x, double* out, size_t n);
// I_order(x[k]) for k < n: by its series in extended precision for orders in [0, 50] and
// arguments in (0, 20], the rest as cephes::iv gives them.
void besselIvFastMap(double order, const double* x, double* out, size_t n);
// J_order(x[k]) in the same way for arguments in (0, 8], the rest as cephes::jv gives them.
void besselJvFastMap(double order, const double* x, double* out, size_t n);
// Y_order(x[k]) for k < n by the upward recurrence from the fast Y0 and Y1, which is stable for
// Y; orders past 3, and the elements the recurrence cannot take, as yn_func gives them.
void besselYnFastMap(int order, const double* x, double* out, size_t n);
// 1F1(a; b; x[k]) for k < n: by its series in extended precision where every term is positive
// (0 < a <= b <= 1e4, x in [0, 60]), the rest as cephes::hyperg gives them.
void hypergFastMap(double a, double b, const double* x, double* out, size_t n);
