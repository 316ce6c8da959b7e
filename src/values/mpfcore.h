// Multiprecision float arithmetic: precision, special values, the four operations,
// comparisons, rounding, remainder, absolute value and whole powers.
#pragma once
#include "values/mpf.h"

// The largest precision in bits the setting accepts: beyond it single records and the
// series behind the elementary functions grow past what a session can afford.
constexpr int kMpfMaxNdigits = 65536;

// Sets the precision; the cached pi and log 2 follow it when next asked.
void set_mpf_ndigits(int n);

// dst (a new record when null) made the special kind; kind 0 makes zero.
Mpf* newSpecialMpf(Mpf* dst, MpfKind kind);

// Results go into dst when it is given, else into a new record; the record is returned.
// Special results and division by zero are written there too, so a caller that fills the
// elements of a value in place never loses one.
Mpf* add_mpf(Mpf* a, Mpf* b, Mpf* dst);
Mpf* sub_mpf(Mpf* a, Mpf* b, Mpf* dst);
Mpf* mul_mpf(Mpf* a, Mpf* b, Mpf* dst);
Mpf* div_mpf(Mpf* a, Mpf* b, Mpf* dst);
// In place on a; each returns a.
Mpf* add_mpf_to(Mpf* a, Mpf* b);
Mpf* sub_mpf_from(Mpf* a, Mpf* b);
Mpf* mul_mpf_by(Mpf* a, Mpf* b);
Mpf* mul_mpf_by_int(Mpf* a, int k);
Mpf* div_mpf_by(Mpf* a, Mpf* b);
Mpf* div_mpf_by_int(Mpf* a, int k);

// -1, 0 or 1; NaN on either side gives 0.
int mpf_compare(Mpf* a, Mpf* b);
// -1, 0 or 1 on absolute values; an infinity is above every finite value, NaN gives 0.
int mpf_abs_compare(Mpf* a, Mpf* b);
// Sign of the mantissa: -1, 0 or 1 (0 for special values).
int mpf_sign(Mpf* a);
int mpf_compare_int(Mpf* a, int k);

// Rounding into dst (a copy of a first unless dst is a), or into a new copy when dst is null.
Mpf* mpf_floor(Mpf* a, Mpf* dst);
Mpf* mpf_ceil(Mpf* a, Mpf* dst);
Mpf* mpf_fix(Mpf* a, Mpf* dst);
// floor(a + 0.5).
Mpf* mpf_round(Mpf* a, Mpf* dst);
// a - b * trunc(a / b): the sign of a.
Mpf* mod_mpf(Mpf* a, Mpf* b, Mpf* dst);
// a = -a in place, infinities flipping too; returns a.
Mpf* mpf_negate(Mpf* a);
// |a| into dst (a new record when null).
Mpf* mpf_abs(Mpf* a, Mpf* dst);

// x^|k| into dst (a new record when null), by squarings: NaN for a special x and for 0^0.
Mpf* mpf_pow_int(Mpf* x, Mpf* dst, int k);
// x^k for any k: the reciprocal of x^|k| for k < 0, 1 for k = 0; NaN for a special x and 0^0.
Mpf* mpf_pow_signed_int(Mpf* x, int k);
