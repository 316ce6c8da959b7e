// The incomplete gamma functions P(a, x) and Q(a, x) = 1 - P(a, x) over an array of x for one a,
// with the factor x^a e^-x / Γ(a) formed in two doubles.
#pragma once
#include <cstddef>

// out[k] = P(a, x[k]) (upper false) or Q(a, x[k]) for k < n; out is not x. The common range
// takes the fast form; the rest (a below 1 or past 1e6, x not a positive finite number, results
// that underflow) takes cephes::igam or igamc element by element, as before.
void igamFastMap(double a, const double* x, double* out, size_t n, bool upper);
