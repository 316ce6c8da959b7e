// Multiprecision elementary functions and the cached constants log 2 and pi.
#pragma once
#include "values/bigint.h"
#include "values/mpf.h"
#include "values/mpfcore.h"

// Every function takes its arguments unchanged and returns a new record at the current
// precision, which the caller frees. Domain errors give NaN, poles infinities. Every function
// gives its exact value truncated to the precision; only the sine and
// cosine of the cached pi times 1/4, 1/2, 1 and 2 are the exact values of those angles.

// The shared cached log 2, extended to the current precision; never freed by callers.
Mpf* get_mpf_log2_cached();

Mpf* mpf_exp(Mpf* x);
Mpf* mpf_log(Mpf* x);
Mpf* mpf_log10(Mpf* x);
Mpf* mpf_log2(Mpf* x);
// log x / log base for a finite base > 0 other than 1.
Mpf* mpf_log_base(Mpf* x, Mpf* base);

// x^y: an integral y gives the power by repeated squaring (so a negative base has one);
// otherwise exp(y log x), NaN for a zero, negative or special x.
Mpf* mpf_pow(Mpf* x, Mpf* y);

Mpf* mpf_sqrt(Mpf* x);
// The real cube root: odd, so a negative number has one.
Mpf* mpf_cbrt(Mpf* x);

// A copy of pi at the largest precision reached into dst (a new record when null).
Mpf* mpf_pi(Mpf* dst);

Mpf* mpf_sine(Mpf* x);
Mpf* mpf_cosine(Mpf* x);
Mpf* mpf_tan(Mpf* x);
Mpf* mpf_cot(Mpf* x);
Mpf* mpf_sec(Mpf* x);
Mpf* mpf_csc(Mpf* x);

Mpf* mpf_cosh(Mpf* x);
Mpf* mpf_sinh(Mpf* x);
Mpf* mpf_tanh(Mpf* x);
Mpf* mpf_acosh(Mpf* x);
Mpf* mpf_asinh(Mpf* x);
Mpf* mpf_atanh(Mpf* x);

Mpf* mpf_acos(Mpf* x);
Mpf* mpf_asin(Mpf* x);
Mpf* mpf_atan(Mpf* x);
