// Probability densities by the saddle-point expansion, and the hypergeometric routines.
#pragma once
#include <cstdint>

// Densities and probabilities; x need not be whole. Each is 0 outside its support and takes
// its limit at the support's edge; NaN in any argument gives NaN.
double dbinom(double x, double n, double p);
double dpois(double x, double lambda);
double dbeta(double x, double a, double b);
double dgamma(double x, double shape, double scale);
double dchisq(double x, double df);
double dfrv(double x, double m, double n);
double dstudent(double x, double n);

// Sampling n items without replacement from good + bad: the good items drawn.
uint32_t rhyperg(uint32_t good, uint32_t bad, uint32_t n);
// P(X = x) for the good items X in such a sample.
double phypergeometric(uint32_t x, uint32_t good, uint32_t bad, uint32_t n);
// P(X <= x).
double phyper(double x, int32_t good, int32_t bad, int32_t n);
// The smallest x with P(X <= x) >= p, as a double.
double qhyper(double p, int32_t good, int32_t bad, int32_t n);
