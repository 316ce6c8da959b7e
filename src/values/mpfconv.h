// Multiprecision conversions the value layer calls: normal form, copies, numbers and text.
#pragma once
#include <cstddef>
#include "values/bigint.h"
#include "values/mpf.h"

// Moves trailing zero bits into the exponent, truncates to max_mantissa_nbits bits, and
// turns overflow into an infinity and underflow into zero.
void mpf_normalize(Mpf* x);
// New record with x's kind, exponent and a copy of its mantissa; or the same into dst.
Mpf* copyMpf(Mpf* x);
Mpf* copyMpfTo(Mpf* x, Mpf* dst);

// Into dst, or into a new record when dst is null; returns the record.
Mpf* int_to_mpf(int k, Mpf* dst);
Mpf* double_to_mpf(double d, Mpf* dst);
Mpf* big_int_to_mpf(BigInt* z, Mpf* dst);
// The nearest double, ties to the even one, rounded once whatever the length: infinite past
// the largest double, subnormal or zero below the least normal one.
double mpf_to_double(Mpf* x);
double bigint_to_double(BigInt* z);
// 1 when x is finite, has at most 52 mantissa bits and -1020 <= bits + exponent < 1024.
int to_db_convertable(Mpf* x);
// z = x truncated toward zero; 1, or 0 with z = 0 for a special x.
int mpf_to_big_int(Mpf* x, BigInt* z);
// z (a new integer when null) = d truncated toward zero; 0 for an infinity or NaN.
BigInt* double_to_bigint(double d, BigInt* z);
// Reads a number text into dst (holding zero on entry); returns dst.
Mpf* string_to_mpf(const char* text, Mpf* dst);
// Reads an integer text (0x, 0b and leading-0 octal prefixes) into z; returns z.
BigInt* string_to_long_int(const char* text, BigInt* z);
// The text of x with the given number of digits after the first, into buf of at least
// mpf_text_size(digits) characters.
char* mpf_to_string(Mpf* x, char* buf, int digits);
size_t mpf_text_size(int digits);
