// Cumulative distribution functions and their inverses in the selector-driven calling style.
#pragma once

// Every routine takes its arguments by address. With *which == 1 it computes *p (and its
// complement *q) at the point from the parameters; with *which == 2 it computes the point
// from *p, *q and the parameters (the smaller of p and q sets the accuracy). *status is 0,
// or -k when argument k (counting which as 1) is outside its domain, and the result is then
// NaN; *bound is always 0. A point outside the support gives p = 0 below it and 1 above it;
// p = 0 and p = 1 give the ends of the support. No routine raises or throws.

// Normal with the mean and the standard deviation sd.
void cdfnor(int* which, double* p, double* q, double* x, double* mean, double* sd, int* status,
            double* bound);
// Gamma of the shape; the slot scale is a rate: p = P(shape, x * scale).
void cdfgam(int* which, double* p, double* q, double* x, double* shape, double* scale,
            int* status, double* bound);
// Beta: the point x and its complement y = 1 - x; p = I_x(a, b).
void cdfbet(int* which, double* p, double* q, double* x, double* y, double* a, double* b,
            int* status, double* bound);
// Chi-square with df degrees of freedom.
void cdfchi(int* which, double* p, double* q, double* x, double* df, int* status, double* bound);
// F with dfn and dfd degrees of freedom.
void cdff(int* which, double* p, double* q, double* f, double* dfn, double* dfd, int* status,
          double* bound);
// Student t with df degrees of freedom.
void cdft(int* which, double* p, double* q, double* t, double* df, int* status, double* bound);
// Binomial of xn trials with probability pr (ompr = 1 - pr), continuous in the point s:
// p = 1 - I_pr(s + 1, xn - s) for 0 <= s < xn, so whole s gives P(X <= s); the quantile is
// the s, not rounded, at which that function reaches p.
void cdfbin(int* which, double* p, double* q, double* s, double* xn, double* pr, double* ompr,
            int* status, double* bound);
// Poisson of mean xlam, continuous in the point s: p = Q(s + 1, xlam) for s >= 0.
void cdfpoi(int* which, double* p, double* q, double* s, double* xlam, int* status, double* bound);
