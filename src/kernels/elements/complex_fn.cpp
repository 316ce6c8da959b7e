// Complex elementary functions: products, quotients, logarithms, circular and hyperbolic
// functions and their inverses, square roots and powers.
#include "kernels/elements/complex_fn.h"
#include <cmath>
#include <limits>
#include <complex>
#include <cstdint>
#include "values/convert.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr int32_t kMultipliedPowers = 1024;

// The natural log of a real; a negative (or NaN) a adds the angle pi.
void real_log(const double* a, double* re, double* im) {
  if (*a >= 0.0) {
    *re = std::log(*a);
    *im = 0.0;
  } else {
    *re = std::log(std::fabs(*a));
    *im = kPi;
  }
}

template <double (*Log)(double)>
void cmplLogIn(const double* x, const double* y, double* re, double* im) {
  double r = Log(cmpl_norm(x, y));
  *im = std::atan2(*y, *x);
  *re = r;
}

// exp of (r * l) for the complex l.
void expScaled(double r, double lre, double lim, double* re, double* im) {
  double a = r * lre, b = r * lim;
  cmpl_exp(&a, &b, re, im);
}

void cmpl_mul(const double* x, const double* y, const double* u, const double* v, double* re,
              double* im) {
  double r = *x * *u - *y * *v;
  double i = *x * *v + *y * *u;
  *re = r;
  *im = i;
}

}  // namespace

void cmpl_div(double x, double y, double u, double v, double* re, double* im) {
  if (std::fabs(u) >= std::fabs(v)) {
    double t = v / u, d = u + v * t;
    *re = (x + y * t) / d;
    *im = (y - x * t) / d;
  } else {
    double t = u / v, d = u * t + v;
    *re = (x * t + y) / d;
    *im = (y * t - x) / d;
  }
}

void real_cmpl_div(const double* a, const double* u, const double* v, double* re, double* im) {
  double A = *a, U = *u, V = *v;
  if (std::fabs(U) >= std::fabs(V)) {
    double t = V / U, d = U + V * t;
    *re = A / d;
    *im = -t * A / d;
  } else {
    double t = U / V, d = U * t + V;
    *re = t * A / d;
    *im = -A / d;
  }
}

void cmpl_exp(const double* x, const double* y, double* re, double* im) {
  double e = std::exp(*x), Y = *y;
  *re = e * std::cos(Y);
  *im = e * std::sin(Y);
}

double cmpl_norm(const double* x, const double* y) {
  double ax = std::fabs(*x), ay = std::fabs(*y);
  // A NaN part would otherwise lose to the other part in the comparison below (the modulus
  // of NaN + 0i would come out 0); an infinite part still makes the modulus infinite.
  if (std::isnan(ax) || std::isnan(ay)) return ax == INFINITY || ay == INFINITY ? INFINITY : NAN;
  double m = ax > ay ? ax : ay;
  if (m == 0.0 || m == INFINITY) return m;
  double p = *x / m, q = *y / m;
  return m * std::sqrt(p * p + q * q);
}

void cmpl_log(const double* x, const double* y, double* re, double* im) {
  cmplLogIn<std::log>(x, y, re, im);
}
void cmpl_log10(const double* x, const double* y, double* re, double* im) {
  cmplLogIn<std::log10>(x, y, re, im);
}
void cmpl_log2(const double* x, const double* y, double* re, double* im) {
  cmplLogIn<std::log2>(x, y, re, im);
}

void cmpl_sin(const double* x, const double* y, double* re, double* im) {
  double X = *x, Y = *y;
  *re = std::sin(X) * std::cosh(Y);
  *im = std::cos(X) * std::sinh(Y);
}

void cmpl_cos(const double* x, const double* y, double* re, double* im) {
  double X = *x, Y = *y;
  *re = std::cos(X) * std::cosh(Y);
  *im = -std::sin(X) * std::sinh(Y);
}

void cmpl_tan(const double* x, const double* y, double* re, double* im) {
  double X = *x, Y = *y;
  double d = std::cosh(2.0 * Y) + std::cos(2.0 * X);
  *re = std::sin(2.0 * X) / d;
  *im = std::sinh(2.0 * Y) / d;
}

void cmpl_cot(const double* x, const double* y, double* re, double* im) {
  double X = *x, Y = *y;
  double d = std::cosh(2.0 * Y) - std::cos(2.0 * X);
  *re = std::sin(2.0 * X) / d;
  *im = -std::sinh(2.0 * Y) / d;
}

namespace {

// The inverse functions are the C library's principal values: the textbook formulas through
// hypot and log lose a small part to cancellation (asin(0.5 + 1e-10i) came out real). On the
// cuts of asin, acos, asinh and acosh a zero part of either sign reads as +0, so that both
// sides give one value: asin(2 - 0i) is asin(2 + 0i), with the positive imaginary part.
template <std::complex<double> (*F)(const std::complex<double>&)>
void principal(double x, double y, double* re, double* im) {
  std::complex<double> w = F(std::complex<double>(x, y));
  *re = w.real();
  *im = w.imag();
}

std::complex<double> asinOf(const std::complex<double>& z) { return std::asin(z); }
std::complex<double> acosOf(const std::complex<double>& z) { return std::acos(z); }
std::complex<double> atanOf(const std::complex<double>& z) { return std::atan(z); }
std::complex<double> asinhOf(const std::complex<double>& z) { return std::asinh(z); }
std::complex<double> acoshOf(const std::complex<double>& z) { return std::acosh(z); }
std::complex<double> atanhOf(const std::complex<double>& z) { return std::atanh(z); }

}  // namespace

// Cut along the real axis beyond -1 and 1.
void cmpl_asin(const double* x, const double* y, double* re, double* im) {
  principal<asinOf>(*x, *y + 0.0, re, im);
}

void cmpl_acos(const double* x, const double* y, double* re, double* im) {
  principal<acosOf>(*x, *y + 0.0, re, im);
}

// The real part keeps its quadrant: atan(2) is 1.107, not 1.107 - pi/2. The cuts (the
// imaginary axis beyond -i and i) keep the side the sign of the zero real part names.
void cmpl_atan(const double* x, const double* y, double* re, double* im) {
  principal<atanOf>(*x, *y, re, im);
}

// The hyperbolic functions through the circular ones of iz = (-y, x).
void cmpl_cosh(const double* x, const double* y, double* re, double* im) {
  double a = -*y, b = *x;
  cmpl_cos(&a, &b, re, im);
}

void cmpl_sinh(const double* x, const double* y, double* re, double* im) {
  double a = -*y, b = *x, sr, si;
  cmpl_sin(&a, &b, &sr, &si);
  *re = si;
  *im = -sr;
}

void cmpl_tanh(const double* x, const double* y, double* re, double* im) {
  double a = -*y, b = *x, tr, ti;
  cmpl_tan(&a, &b, &tr, &ti);
  *re = ti;
  *im = -tr;
}

// Cut along the imaginary axis beyond -i and i.
void cmpl_asinh(const double* x, const double* y, double* re, double* im) {
  principal<asinhOf>(*x + 0.0, *y, re, im);
}

// Cut along the real axis below 1.
void cmpl_acosh(const double* x, const double* y, double* re, double* im) {
  principal<acoshOf>(*x, *y + 0.0, re, im);
}

// Cuts along the real axis beyond -1 and 1; the sign of the zero imaginary part names the side.
void cmpl_atanh(const double* x, const double* y, double* re, double* im) {
  principal<atanhOf>(*x, *y, re, im);
}

void cmpl_sqrt(const double* x, const double* y, double* re, double* im) {
  double X = *x, Y = *y;
  double n = cmpl_norm(x, y);
  if (n == 0.0) {
    *re = 0.0;
    *im = 0.0;
  } else if (X > 0.0) {
    double r = std::sqrt((n + X) / 2.0);
    *re = r;
    *im = Y / (2.0 * r);
  } else {
    double i = std::sqrt((n - X) / 2.0);
    *im = i;
    *re = Y / (2.0 * i);
  }
}

void real_sqrt(const double* a, double* re, double* im) {
  double A = *a;
  if (A > 0.0) {
    *re = std::sqrt(A);
    *im = 0.0;
  } else {
    *re = 0.0;
    // sqrt(-(+0)) is -0: adding zero keeps the root of zero from showing as 0 - 0i.
    *im = std::sqrt(-A) + 0.0;
  }
}

void real_real_pow(const double* a, const double* r, double* re, double* im) {
  double A = *a, R = *r;
  if (A >= 0.0) {
    *re = std::pow(A, R);
    *im = 0.0;
    return;
  }
  // An integral exponent keeps the power real. Small ones multiply out; beyond that the C
  // library's power is exact about the sign and costs no long loop.
  if (R == std::floor(R) && std::isfinite(R)) {
    int32_t k = dbl_to_int32(R);
    double p = A;
    if (k >= 1 && k <= kMultipliedPowers)
      for (int32_t c = 1; c < k; ++c) p *= A;
    else
      p = std::pow(A, R);
    *re = p;
    *im = 0.0;
    return;
  }
  double m = std::exp(R * std::log(-A));
  *re = m * std::cos(R * kPi);
  *im = m * std::sin(R * kPi);
}

namespace {

// The powers the logarithm cannot form: a zero exponent of a finite base is 1, and a zero base
// to a real part above 0 is 0, to a real exponent below 0 infinite, as for real numbers. False
// leaves the pair to the logarithm (whose log 0 would make each of these NaN).
bool zeroOrUnitPower(double x, double y, double u, double v, double* re, double* im) {
  if (u == 0.0 && v == 0.0 && std::isfinite(x) && std::isfinite(y)) {
    *re = 1.0;
    *im = 0.0;
    return true;
  }
  if (x != 0.0 || y != 0.0 || std::isnan(u) || std::isnan(v)) return false;
  if (u > 0.0) *re = 0.0;
  else if (v == 0.0) *re = std::numeric_limits<double>::infinity();
  else return false;
  *im = 0.0;
  return true;
}

}  // namespace

void cmpl_real_pow(const double* x, const double* y, const double* r, double* re, double* im) {
  double X = *x, Y = *y, R = *r;
  if (zeroOrUnitPower(X, Y, R, 0.0, re, im)) return;
  if (R == 2.0) {
    *re = X * X - Y * Y;
    *im = 2.0 * X * Y;
    return;
  }
  double lr, li;
  cmpl_log(&X, &Y, &lr, &li);
  expScaled(R, lr, li, re, im);
}

void cmpl_cmpl_pow(const double* x, const double* y, const double* u, const double* v, double* re,
                   double* im) {
  if (zeroOrUnitPower(*x, *y, *u, *v, re, im)) return;
  double lr, li, pr, pi;
  cmpl_log(x, y, &lr, &li);
  cmpl_mul(u, v, &lr, &li, &pr, &pi);
  cmpl_exp(&pr, &pi, re, im);
}

void real_cmpl_pow(const double* a, const double* u, const double* v, double* re, double* im) {
  if (zeroOrUnitPower(*a, 0.0, *u, *v, re, im)) return;
  double lr, li, pr, pi;
  real_log(a, &lr, &li);
  cmpl_mul(u, v, &lr, &li, &pr, &pi);
  cmpl_exp(&pr, &pi, re, im);
}
