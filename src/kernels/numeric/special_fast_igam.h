// The incomplete gamma functions P(a, x) and Q(a, x) = 1 - P(a, x) and the inverse of Q over an
// array for one a, with the factor x^a e^-x / Γ(a) formed in two doubles.
#pragma once
#include <cstddef>

// out[k] = P(a, x[k]) (upper false) or Q(a, x[k]) for k < n; out is not x. The common range
// takes the fast form; the rest (a below 1 or past 1e6, x not a positive finite number, results
// that underflow) takes cephes::igam or igamc element by element, as before.
void igamFastMap(double a, const double* x, double* out, size_t n, bool upper);
// out[k] = the x with Q(a, x) = y[k] (igami) for k < n, over the same range of a: igami's start,
// polished by the fast form in place of the long double routine; the rest takes cephes::igami.
void igamiFastMap(double a, const double* y, double* out, size_t n);
