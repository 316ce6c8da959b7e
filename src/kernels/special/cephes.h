// The special-function library: real routines over Boost.Math and our own code.
#pragma once
#include <cstddef>

// Every routine takes and returns doubles and never throws or ends the process: at poles it
// returns an infinity, outside its domain NaN. The names are those the builtins call; many
// are C library names too, hence the namespace.
namespace cephes {

// Elementary functions of one double.
double asinh(double x);
double acosh(double x);
double atanh(double x);
double log2(double x);
double cbrt(double x);

// B(a, b) = Γ(a)Γ(b)/Γ(a + b).
double beta(double a, double b);
// The binomial coefficient of reals n >= k >= 0, 1 / ((n + 1) B(k + 1, n - k + 1)), worked in
// extended precision and rounded once.
double binomial(double n, double k);
// Jacobian elliptic functions of u with parameter m and the amplitude φ; returns 0, or -1
// (all four NaN) for m outside [0, 1].
int ellpj(double u, double m, double* sn, double* cn, double* dn, double* ph);

// Bessel functions of whole order n >= 0, worked in extended precision and rounded once: J_n and
// Y_n, which is -infinity at 0 and NaN below it; and those of orders 0 and 1 by name.
double jn(int n, double x);
double yn(int n, double x);
double j0(double x);
double j1(double x);
double y0(double x);
double y1(double x);
// Bessel functions of real order v, and the modified ones of orders 0 and 1; the e-forms are
// scaled by exp(-|x|) (I) and exp(x) (K).
double jv(double v, double x);
double iv(double v, double x);
double i0(double x);
double i1(double x);
double i0e(double x);
double i1e(double x);
double k0(double x);
double k1(double x);
double k0e(double x);
double k1e(double x);

// Complete elliptic integrals K(m) and E(m) of the complementary parameter x = 1 - m.
double ellpk(double x);
double ellpe(double x);
// Incomplete elliptic integrals F(φ, m) and E(φ, m).
double ellik(double phi, double m);
double ellie(double phi, double m);
// out[k] = F(phi[k], m) or E(phi[k], m) for k < n, each element as ellik or ellie gives it alone.
void ellikMap(double m, const double* phi, double* out, size_t n);
void ellieMap(double m, const double* phi, double* out, size_t n);

// Regularized incomplete gamma P(a, x), Q(a, x), and the x with Q(a, x) = y.
double igam(double a, double x);
double igamc(double a, double x);
double igami(double a, double y);
// The inverse worked in doubles, within about 1e-13 of it: the start igami polishes.
double igamiStart(double a, double y);
// Regularized incomplete beta I_x(a, b) and the x with I_x(a, b) = y.
double incbet(double a, double b, double x);
double incbi(double a, double b, double y);

// Confluent 1F1(a; b; x) and Gauss 2F1(a, b; c; x) hypergeometric functions.
double hyperg(double a, double b, double x);
// out[k] = 2F1(a, b; c; x[k]) for k < n, with what does not change with x worked out once: each
// element as it is alone (n = 1).
void hyp2f1Map(double a, double b, double c, const double* x, double* out, size_t n);

// Exponential integral Ei, digamma ψ, 1/Γ, Spence's integral (the dilogarithm of 1 - x).
double ei(double x);
double psi(double x);
double rgamma(double x);
double spence(double x);
// Hurwitz zeta Σ (k + q)^-x over k >= 0, and ζ(x) - 1.
double zeta(double x, double q);
double zetac(double x);

// The inverse of the standard normal distribution function (the function itself:
// kernels/special/ndtr_parts.h); the error functions.
double ndtri(double y);
double erf(double x);
double erfc(double x);

// Airy functions and their derivatives; Fresnel, sine and cosine, and hyperbolic sine and
// cosine integrals. Each returns 0.
int airy(double x, double* ai, double* aip, double* bi, double* bip);
int fresnl(double x, double* s, double* c);
int sici(double x, double* si, double* ci);
int shichi(double x, double* shi, double* chi);

}  // namespace cephes
