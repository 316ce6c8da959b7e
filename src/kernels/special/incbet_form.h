// The regularized incomplete beta function I_x(a, b) for parameters of ordinary size by a form in
// doubles: the factor x^a (1 - x)^b / (a B(a, b)) as the exponential of a logarithm kept in two
// doubles, times the continued fraction. What depends on a and b alone is worked once per pair.
#pragma once
#include <cstddef>

namespace cephes {

struct IncbetPair {
  double a, b;
  bool taken;  // false: the form does not hold for this pair, nor for any x with it
  // ln(1 / (a B(a, b))) and ln(1 / (b B(a, b))) in two doubles each.
  double lowerHi, lowerLo, upperHi, upperLo;
};

// The pair's part of the form, once for any number of x.
IncbetPair incbetPair(double a, double b);
// I_x(a, b) by the form, or NaN where it does not take x (x outside (0, 1), or a result the form
// cannot promise to the last units, such as one near the end of the doubles).
double incbetForm(const IncbetPair& pair, double x);
// 1 - I_x(a, b) by the same form, to its own relative precision where x is past the mean.
double incbetComplementForm(const IncbetPair& pair, double x);
// The x with I_x(a, b) = y by Halley's steps on the form, or NaN where it does not take y (or
// where the root would carry the form's error more than once).
double incbiForm(const IncbetPair& pair, double y);
// out[k] = I_x[k](a, b) for k < n: the form, or the library's routine where the form leaves an
// element; out is not x.
void incbetMap(double a, double b, const double* x, double* out, size_t n);
// out[k] = the x with I_x(a, b) = y[k], as cephes::incbi gives it, the pair's part worked once.
void incbiMap(double a, double b, const double* y, double* out, size_t n);

}  // namespace cephes
