// Complex products, quotients and whole powers, each part within about an ulp of the exact value.
#pragma once
#include <cstddef>
#include <cstdint>

// z·w; an infinite factor times a nonzero one is infinite, whatever NaN the formula would make.
void cmpl_mul(const double* x, const double* y, const double* u, const double* v, double* re, double* im);
// cmpl_mul of every element pair (x + yi)(u + vi) of four arrays of n parts, bit for bit, with
// fused multiply-adds where the processor has them.
void cmpl_mul_arrays(size_t n, const double* xr, const double* xi, const double* ur, const double* ui, double* re,
                     double* im);
// Every element of (xr, xi) times a + ai, in place, by cmpl_mul.
void cmpl_scale(uint32_t n, double ar, double ai, double* xr, double* xi);
// z / w, scaled by powers of two: no overflow or underflow on the way to a part that is a
// double. A zero divisor gives NaN parts; an infinite dividend over a finite divisor is
// infinite, a finite one over an infinite divisor zero.
void cmpl_div(double x, double y, double u, double v, double* re, double* im);
void real_cmpl_div(const double* a, const double* u, const double* v, double* re, double* im);

// The largest whole exponent cmpl_whole_pow takes.
constexpr double kWholePowerLimit = 64;
// (x + yi)^r for a whole r from -64 to 64 (not 0) and a finite base not 0, by squaring in
// about 100 bits: false (nothing written) for any other.
bool cmpl_whole_pow(double x, double y, double r, double* re, double* im);
