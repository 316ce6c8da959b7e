// Element kernels over arrays of doubles, 32-bit integers and bytes: extrema, sums, means
// and sample variances (contiguous and every stride-th element), polynomial evaluation,
// reversal in place and row exchange.
#pragma once
#include <cstdint>

struct Value;

// skipnan 0: a NaN element makes the result NaN; nonzero: NaN elements count as absent (the
// result is NaN only when every element is). The extrema, variances and polynomials read
// element 0 unconditionally: callers pass n >= 1. Strided kernels visit 0, s, 2s, ... (n-1)s.
double dMax(uint32_t n, const double* x, int skipnan);
double dMin(uint32_t n, const double* x, int skipnan);
double dMaxInc(uint32_t n, const double* x, uint32_t stride, int skipnan);
double dMinInc(uint32_t n, const double* x, uint32_t stride, int skipnan);
int32_t iMax(uint32_t n, const int32_t* p);
int32_t iMin(uint32_t n, const int32_t* p);
int32_t iMaxInc(uint32_t n, const int32_t* p, uint32_t stride);
int32_t iMinInc(uint32_t n, const int32_t* p, uint32_t stride);
uint8_t bMax(uint32_t n, const uint8_t* p);
uint8_t bMin(uint32_t n, const uint8_t* p);
uint8_t bMaxInc(uint32_t n, const uint8_t* p, uint32_t stride);
uint8_t bMinInc(uint32_t n, const uint8_t* p, uint32_t stride);

// Both extremes at once; any NaN element gives NaN for both (skipnan is always 0 here).
void dMinMax(uint32_t n, const double* x, double* min, double* max, int skipnan);
void iMinMax(uint32_t n, const int32_t* p, int32_t* min, int32_t* max);
void iMinMaxInc(uint32_t n, uint32_t stride, const int32_t* p, int32_t* min, int32_t* max);
void bMinMax(uint32_t n, const uint8_t* p, uint8_t* min, uint8_t* max);
void bMinMaxInc(uint32_t n, uint32_t stride, const uint8_t* p, uint8_t* min, uint8_t* max);

// Sums; the integer sum wraps modulo 2^32, the byte sum adds unsigned bytes in 32 bits. Sums
// of doubles are compensated (compensated.h): the exact sum rounded, but for the last bit
// where the terms cancel little, exactly rounded where they cancel far; a sum of finite
// elements overflows only where it does exactly, and a NaN or infinite element gives the
// left-to-right sum (the first NaN stays).
double dsum(uint32_t n, const double* x, int skipnan);
double dsum_inc(uint32_t n, uint32_t stride, const double* x, int skipnan);
// Every row of an r x c row-major matrix into out[0..r-1], each as dsum gives it; and two
// arrays of n at once into out[0] and out[1] (the parts of a complex value).
void dsumRows(uint32_t r, uint32_t c, const double* x, double* out, int skipnan);
void dsumPair(uint32_t n, const double* a, const double* b, double* out, int skipnan);
int32_t isum(uint32_t n, const int32_t* p);
int32_t isum_inc(uint32_t n, uint32_t stride, const int32_t* p);
int32_t bsum(uint32_t n, const uint8_t* p);
int32_t bsum_inc(uint32_t n, uint32_t stride, const uint8_t* p);

// Means: the sum over the count (0 when nothing counts), the doubles' sum the one dsum gives;
// the integer mean a pairwise sum, the byte mean the byte sum over n.
double dmean(uint32_t n, const double* x, int skipnan);
double dmean_inc(uint32_t n, uint32_t stride, const double* x, int skipnan);
// The sum of n doubles stride apart over count, rounded once: the mean of a value of count
// elements whose others are zeros (a band or sparse value's stored elements).
double dsumOver(uint32_t n, uint32_t stride, const double* x, double count);
double imean(uint32_t n, const int32_t* p);
double imean_inc(uint32_t n, uint32_t stride, const int32_t* p);
double bmean(uint32_t n, const uint8_t* p);
double bmean_inc(uint32_t n, uint32_t stride, const uint8_t* p);

// Every column of an r x c row-major matrix at once, into out[0..c-1]: each column's result
// is that of the strided kernel above, read row by row as the matrix lies in memory.
void dMaxColumns(uint32_t r, uint32_t c, const double* x, double* out, int skipnan);
void dMinColumns(uint32_t r, uint32_t c, const double* x, double* out, int skipnan);
void dsumColumns(uint32_t r, uint32_t c, const double* x, double* out, int skipnan);
void dmeanColumns(uint32_t r, uint32_t c, const double* x, double* out, int skipnan);

// Sample variance (divisor n - 1; 0 for one number, NaN for one NaN), from the deviations
// from the compensated mean; root gives the standard deviation, found without the variance's
// overflow or underflow.
double dvariance(uint32_t n, const double* x, int skipnan, bool root = false);
// Every row (column) of an r x c row-major matrix into out, each as dvariance gives it.
void dvarianceRows(uint32_t r, uint32_t c, const double* x, double* out, int skipnan, bool root = false);
void dvarianceColumns(uint32_t r, uint32_t c, const double* x, double* out, int skipnan, bool root = false);

// Horner evaluation of c[0] + c[1] x + ... + c[n-1] x^(n-1); the point is replaced by the value.
void rePolyValRe(uint32_t n, const double* c, double* x);
void rePolyValIm(uint32_t n, const double* c, double* xr, double* xi);
void imPolyValIm(uint32_t n, const double* cr, const double* ci, double* xr, double* xi);

// Reversal in place; list items move as pointers, their links unchanged.
void breverse(uint8_t* a, uint32_t n);
void ireverse(int32_t* a, uint32_t n);
void dreverse(double* a, uint32_t n);
void mreverse(Value** a, uint32_t n);

// Element masks, 1 where the test holds and 0 elsewhere: NaN; finite, where nanFinite says
// whether a NaN counts as finite (the programs differ). The pair forms test the two parts of
// a complex element: NaN when either part is, finite when both are.
void dNanMask(uint32_t n, const double* x, int32_t* out);
void dFiniteMask(uint32_t n, const double* x, int32_t* out, bool nanFinite);
void dNanMaskPair(uint32_t n, const double* re, const double* im, int32_t* out);
void dFiniteMaskPair(uint32_t n, const double* re, const double* im, int32_t* out, bool nanFinite);
// Whether any of n doubles is NaN.
bool dAnyNan(uint32_t n, const double* x);
