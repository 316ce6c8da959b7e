// Sums of doubles, of squared deviations and of products of two arrays carried to the last
// bits: error-free sums and products in vector lanes at the speed of reading, and an exact
// sum for data that cancels too far for them.
#pragma once
#include <cstddef>
#include <cstdint>

// A sum as an unevaluated pair hi + lo (|lo| at most half an ulp of hi), beside the sum of
// the magnitudes of its terms (for Squares taken about a shift or scale: the plain sum of the
// values v squared, which a variance takes for its mean's own rounding).
struct CompensatedSum {
  double hi = 0.0, lo = 0.0;
  double magnitudes = 0.0;
};

// The terms each sum takes from element k, v = x[k] * scale - shift: v itself (Plain), |v|
// (Magnitudes), v * v (Squares), or x[k] * y[k] (Products, which reads neither scale nor
// shift).
enum class SumTerms { Plain, Magnitudes, Squares, Products };

// The sum over n elements step apart (y beside x for products); skipNan leaves NaN elements
// out. The terms' order of addition is fixed by n alone, whatever the vector width the
// processor has. Where the terms cancel so far that the lanes could lose a last bit (the sum
// small beside the sum of magnitudes), the sum is taken again exactly, rounded once. A term
// or partial sum that is not finite leaves hi not finite: the caller decides what that means.
CompensatedSum compensatedSum(SumTerms terms, uint32_t n, const double* x, const double* y, size_t step,
                              double scale, double shift, bool skipNan);

// sum(x .* y) of 1 <= n <= 8 elements of each, the products rounded as .* rounds them, in one pass
// with no array of the products: into *sum the double that dsum gives of those products, where
// their sum is finite and needs no exact sum; false otherwise, for the caller to sum the
// products by dsum.
bool smallProductSum(uint32_t n, const double* x, const double* y, double* sum);

// The quotient (hi + lo) / d of a sum held as a pair, rounded once.
double quotientOfSum(double hi, double lo, double d);

// The Euclidean norm of the elements of a and of b together, without overflow or underflow
// the norm does not have: a NaN element makes it NaN, else an infinite one infinite.
double euclideanNorm(const double* a, uint32_t na, const double* b, uint32_t nb);
// The largest |x[k] - shift| over n elements step apart, NaN elements passed over.
double largestMagnitude(uint32_t n, const double* x, size_t step, double shift);
// The sum of the magnitudes of n elements step apart (a NaN element makes it NaN).
double magnitudeSum(uint32_t n, const double* x, size_t step);
// Sums of products x[k] y[k], plus sign times the sum of u[k] v[k] where u is given (the parts
// of a complex dot product). A product or sum that is not finite gives the plain loop's
// result, in storage order.
double dotProduct(uint32_t n, const double* x, const double* y, const double* u, const double* v, double sign);
