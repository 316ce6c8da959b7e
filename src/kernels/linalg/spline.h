// Tridiagonal systems, the coefficients of interpolating cubic splines, and their evaluation.
#pragma once
#include <cstdint>

// Coefficients of the spline through (x[i], y[i]), n >= 2 ascending nodes, as (n-1) rows of
// c0, c1, c2, c3 (the piece on [x[i], x[i+1]] is c0 + c1 t + c2 t^2 + c3 t^3, t = x - x[i]).
// d0 and dn are the end slopes of a clamped spline; a null one means a natural end.
void calc_spline_coeff(const double* x, const double* y, uint32_t n, const double* d0, const double* dn,
                       double* coeff);
// Periodic ends: equal first and second derivatives at both ends (y[0] should equal y[n-1]).
void calc_cyclic_spline_coeff(const double* x, const double* y, uint32_t n, double* coeff);
// Not-a-knot ends: the third derivative is continuous at the second and the next-to-last
// node; three nodes give the parabola, two the line.
void calc_notaknot_spline_coeff(const double* x, const double* y, uint32_t n, double* coeff);

// out[c] := curve c at the point, for m curves sharing the n nodes, their coefficient rows
// interleaved by interval (row i*m + c). Points outside are extrapolated. Returns 0.
int spline_eval(const double* x, const double* coeff, double* out, uint32_t m, uint32_t n, double point);
