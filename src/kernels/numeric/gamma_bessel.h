// Own scalar kernels: the gamma function and its logarithm, Bessel J and Y of integer order.
#pragma once

// Γ(x): 1e308 at 0 and NaN and above 171, +infinity at the negative whole numbers.
double gamma_zj(double x);
// ln Γ(x) for x > 0; 1e308 for x <= 0.
double lgamma_zj(double x);

// The C library declares j0, j1, y0 and y1 itself, so ours live in a namespace of their own.
namespace bessel {
double j0(double x);
double j1(double x);
// NaN for x < 0 and -1e308 at 0.
double y0(double x);
double y1(double x);
}  // namespace bessel

// J_n(x) and Y_n(x) of any integer order: the point first, the order second.
double jn_func(double x, int n);
double yn_func(double x, int n);
