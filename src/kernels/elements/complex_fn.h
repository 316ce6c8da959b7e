// Elementary functions of complex numbers, and of reals whose results may be complex.
#pragma once
#include "kernels/elements/complex_products.h"

// A complex number is two doubles; operands come by address (cmpl_div by value) and the
// result's real and imaginary parts go to re and im. Nothing here raises: zero divisors,
// infinities and NaN follow IEEE arithmetic and the C library.

void cmpl_exp(const double* x, const double* y, double* re, double* im);
// The modulus, scaled so that numbers near the overflow limit keep a finite one.
double cmpl_norm(const double* x, const double* y);
// The moduli of n elements, as cmpl_norm gives them.
void cmpl_norms(uint32_t n, const double* re, const double* im, double* out);

// The imaginary part is the angle in radians in every base, not divided by the base's log.
void cmpl_log(const double* x, const double* y, double* re, double* im);
void cmpl_log10(const double* x, const double* y, double* re, double* im);
void cmpl_log2(const double* x, const double* y, double* re, double* im);

void cmpl_sin(const double* x, const double* y, double* re, double* im);
void cmpl_cos(const double* x, const double* y, double* re, double* im);
void cmpl_tan(const double* x, const double* y, double* re, double* im);
void cmpl_cot(const double* x, const double* y, double* re, double* im);
void cmpl_sec(const double* x, const double* y, double* re, double* im);
void cmpl_csc(const double* x, const double* y, double* re, double* im);
void cmpl_asin(const double* x, const double* y, double* re, double* im);
void cmpl_acos(const double* x, const double* y, double* re, double* im);
void cmpl_atan(const double* x, const double* y, double* re, double* im);
void cmpl_sinh(const double* x, const double* y, double* re, double* im);
void cmpl_cosh(const double* x, const double* y, double* re, double* im);
void cmpl_tanh(const double* x, const double* y, double* re, double* im);
void cmpl_asinh(const double* x, const double* y, double* re, double* im);
void cmpl_acosh(const double* x, const double* y, double* re, double* im);
void cmpl_atanh(const double* x, const double* y, double* re, double* im);

void cmpl_sqrt(const double* x, const double* y, double* re, double* im);
void real_sqrt(const double* a, double* re, double* im);

// a^r: complex when a < 0 and r is not an integer.
void real_real_pow(const double* a, const double* r, double* re, double* im);
void cmpl_cmpl_pow(const double* x, const double* y, const double* u, const double* v, double* re,
                   double* im);
void cmpl_real_pow(const double* x, const double* y, const double* r, double* re, double* im);
void real_cmpl_pow(const double* a, const double* u, const double* v, double* re, double* im);
