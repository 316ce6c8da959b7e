// Complex elementary functions: moduli, logarithms, exponentials, circular and hyperbolic
// functions and their inverses, square roots and powers. Most are the C library's, which keep
// each part within a few ulps at every argument (scaled moduli, log1p of the squared modulus
// near 1, tan from exp(-2|y|) past the overflow of cosh) and give the special values of C99's
// Annex G; cot, sec and csc, which it lacks, are formed here the same way.
#include "kernels/elements/complex_fn.h"
#include <cmath>
#include <limits>
#include <complex>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "kernels/elements/exact_pairs.h"
#include "values/convert.h"

namespace {

using Cx = std::complex<double>;

constexpr double kLog2e = 1.4426950408889634;
constexpr double kLog10e = 0.4342944819032518;
constexpr int32_t kMultipliedPowers = 1024;

// The library's functions of std::complex are the C library's (cexp, clog, csin, ...).
template <Cx (*F)(const Cx&)>
inline void viaLibrary(double x, double y, double* re, double* im) {
  const Cx w = F(Cx(x, y));
  *re = w.real();
  *im = w.imag();
}

Cx expOf(const Cx& z) { return std::exp(z); }
Cx logOf(const Cx& z) { return std::log(z); }
Cx sqrtOf(const Cx& z) { return std::sqrt(z); }
Cx sinOf(const Cx& z) { return std::sin(z); }
Cx cosOf(const Cx& z) { return std::cos(z); }
Cx tanOf(const Cx& z) { return std::tan(z); }
Cx sinhOf(const Cx& z) { return std::sinh(z); }
Cx coshOf(const Cx& z) { return std::cosh(z); }
Cx tanhOf(const Cx& z) { return std::tanh(z); }

// The modulus of a part pair whose sum of squares overflows or falls under 2^-1000 (or holds
// an infinity or a NaN): scaled by a power of two to a largest part in [0.5, 1).
double farNorm(double x, double y) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  // An infinite part makes the modulus infinite even beside a NaN.
  if (ax == INFINITY || ay == INFINITY) return INFINITY;
  if (std::isnan(ax) || std::isnan(ay)) return NAN;
  const double m = ax > ay ? ax : ay;
  if (m == 0.0) return 0.0;
  int k = 0;
  std::frexp(m, &k);
  const double p = std::ldexp(ax, -k), q = std::ldexp(ay, -k);
  return std::ldexp(std::sqrt(p * p + q * q), k);
}

// The sum of squares is within range: its square root is within an ulp of the modulus.
inline bool plainNorm(double s) { return s >= 0x1p-1000 && s <= std::numeric_limits<double>::max(); }

}  // namespace

void cmpl_exp(const double* x, const double* y, double* re, double* im) { viaLibrary<expOf>(*x, *y, re, im); }

double cmpl_norm(const double* x, const double* y) {
  const double X = *x, Y = *y, s = X * X + Y * Y;
  return plainNorm(s) ? std::sqrt(s) : farNorm(X, Y);
}

void cmpl_norms(uint32_t n, const double* re, const double* im, double* out) {
  uint32_t k = 0;
  bool far = false;
#if defined(__SSE2__)
  // Two elements at a time; a pair out of the plain range is done again one by one.
  const __m128d lo = _mm_set1_pd(0x1p-1000), hi = _mm_set1_pd(std::numeric_limits<double>::max());
  __m128d outside = _mm_setzero_pd();
  for (; k + 2 <= n; k += 2) {
    const __m128d x = _mm_loadu_pd(re + k), y = _mm_loadu_pd(im + k);
    const __m128d s = _mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y));
    outside = _mm_or_pd(outside, _mm_or_pd(_mm_cmpnge_pd(s, lo), _mm_cmpnle_pd(s, hi)));
    _mm_storeu_pd(out + k, _mm_sqrt_pd(s));
  }
  far = _mm_movemask_pd(outside) != 0;
#endif
  for (uint32_t j = far ? 0 : k; j < n; ++j) out[j] = cmpl_norm(&re[j], &im[j]);
}

namespace {

// The squared modulus as an exact pair, for a largest part in [2^-450, 2^450] (a smaller part's
// square may underflow beside it): false for any other, an infinity or a NaN.
bool squaredModulus(double x, double y, ExactPair* s) {
  const double ax = std::fabs(x), ay = std::fabs(y), m = ax > ay ? ax : ay;
  if (!(m >= 0x1p-450 && m <= 0x1p450)) return false;
  const ExactPair xx = twoProduct(x, x), yy = twoProduct(y, y), h = twoSum(xx.hi, yy.hi);
  *s = {h.hi, h.lo + (xx.lo + yy.lo)};
  return true;
}

// log_b |z| = (log_b(s) + lo / (s ln b)) / 2 for the squared modulus s + lo: within an ulp,
// near |z| = 1 too, where log_b(s) is small and lo / s carries the bits the rounded square
// lost. Log is the base's logarithm and invLn 1 / ln b.
template <double (*Log)(double)>
inline double logModulusOf(const ExactPair& s, double invLn) {
  return 0.5 * (Log(s.hi) + s.lo / s.hi * invLn);
}

double natural(double a) { return std::log(a); }
double decimal(double a) { return std::log10(a); }
double binary(double a) { return std::log2(a); }

// The logarithm of base Log: the real part from the squared modulus, the angle unscaled; a
// modulus out of that range goes to the C library's logarithm (far, whose real part has the
// base's scale).
template <double (*Log)(double)>
void logarithm(double x, double y, double invLn, double scaleOfNatural, double* re, double* im) {
  ExactPair s;
  if (squaredModulus(x, y, &s)) {
    *re = logModulusOf<Log>(s, invLn);
    *im = std::atan2(y, x);
    return;
  }
  double r;
  viaLibrary<logOf>(x, y, &r, im);
  *re = r * scaleOfNatural;
}

}  // namespace

void cmpl_log(const double* x, const double* y, double* re, double* im) {
  logarithm<natural>(*x, *y, 1.0, 1.0, re, im);
}

// Far from |z| = 1 (where the library's logarithm takes the extremes) ln |z| is at least 310
// in size, so the scale's rounding costs no more than an ulp.
void cmpl_log10(const double* x, const double* y, double* re, double* im) {
  logarithm<decimal>(*x, *y, kLog10e, kLog10e, re, im);
}

void cmpl_log2(const double* x, const double* y, double* re, double* im) {
  logarithm<binary>(*x, *y, kLog2e, kLog2e, re, im);
}

void cmpl_sin(const double* x, const double* y, double* re, double* im) { viaLibrary<sinOf>(*x, *y, re, im); }
void cmpl_cos(const double* x, const double* y, double* re, double* im) { viaLibrary<cosOf>(*x, *y, re, im); }
void cmpl_tan(const double* x, const double* y, double* re, double* im) { viaLibrary<tanOf>(*x, *y, re, im); }

namespace {

// Where |y| passes this, cosh y and |sinh y| agree to far below an ulp, and sin^2 x or cos^2 x
// beside sinh^2 y is lost: the functions below take their limits times e^-|y|.
constexpr double kFarImaginary = 22;
// Below this in both parts the squares would underflow; the pole's 1/z is then the value.
constexpr double kNearPole = 0x1p-500;

// 1/z for the poles at 0 of cot and csc (the next terms are z/3 and z/6, below an ulp).
void reciprocal(double x, double y, double* re, double* im) { cmpl_div(1.0, 0.0, x, y, re, im); }

// 1/f(z) for an argument with an infinite or NaN part, where f is tan, sin or cos: the
// special values follow those of f.
template <void (*F)(const double*, const double*, double*, double*)>
void reciprocalOf(double x, double y, double* re, double* im) {
  double a, b;
  F(&x, &y, &a, &b);
  reciprocal(a, b, re, im);
}

// 2 e^-|y|, the factor of sec and csc far from the real axis (0 past e^-745).
double twiceExpMinus(double y) { return 2.0 * std::exp(-std::fabs(y)); }

}  // namespace

// cot z = (sin x cos x - i sinh y cosh y) / (sin^2 x + sinh^2 y): no difference cancels.
void cmpl_cot(const double* x, const double* y, double* re, double* im) {
  const double X = *x, Y = *y;
  if (!std::isfinite(X) || !std::isfinite(Y)) return reciprocalOf<cmpl_tan>(X, Y, re, im);
  if (std::fabs(X) < kNearPole && std::fabs(Y) < kNearPole) return reciprocal(X, Y, re, im);
  const double s = std::sin(X), c = std::cos(X);
  if (std::fabs(Y) > kFarImaginary) {
    // 4 sin x cos x e^-2|y|, in two steps so that the first stays normal.
    const double e = std::exp(-std::fabs(Y));
    *re = 4.0 * s * c * e * e;
    *im = -std::copysign(1.0, Y);
    return;
  }
  const double sh = std::sinh(Y), ch = std::cosh(Y);
  const double d = s * s + sh * sh;
  *re = s * c / d;
  *im = -(sh * ch) / d;
}

// sec z = (cos x cosh y + i sin x sinh y) / (cos^2 x + sinh^2 y).
void cmpl_sec(const double* x, const double* y, double* re, double* im) {
  const double X = *x, Y = *y;
  if (!std::isfinite(X) || !std::isfinite(Y)) return reciprocalOf<cmpl_cos>(X, Y, re, im);
  const double s = std::sin(X), c = std::cos(X);
  if (std::fabs(Y) > kFarImaginary) {
    const double e = twiceExpMinus(Y);
    *re = c * e;
    *im = std::copysign(1.0, Y) * s * e;
    return;
  }
  const double sh = std::sinh(Y), ch = std::cosh(Y);
  const double d = c * c + sh * sh;
  *re = c * ch / d;
  *im = s * sh / d;
}

// csc z = (sin x cosh y - i cos x sinh y) / (sin^2 x + sinh^2 y).
void cmpl_csc(const double* x, const double* y, double* re, double* im) {
  const double X = *x, Y = *y;
  if (!std::isfinite(X) || !std::isfinite(Y)) return reciprocalOf<cmpl_sin>(X, Y, re, im);
  if (std::fabs(X) < kNearPole && std::fabs(Y) < kNearPole) return reciprocal(X, Y, re, im);
  const double s = std::sin(X), c = std::cos(X);
  if (std::fabs(Y) > kFarImaginary) {
    const double e = twiceExpMinus(Y);
    *re = s * e;
    *im = -std::copysign(1.0, Y) * c * e;
    return;
  }
  const double sh = std::sinh(Y), ch = std::cosh(Y);
  const double d = s * s + sh * sh;
  *re = s * ch / d;
  *im = -(c * sh) / d;
}

namespace {

// The inverse functions are the C library's principal values: the textbook formulas through
// hypot and log lose a small part to cancellation (asin(0.5 + 1e-10i) came out real). On a
// cut the sign of the zero part names the side, as the limit from that side has it:
// asin(2 - 0i) = conj(asin(2 + 0i)), with the negative imaginary part.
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
  principal<asinOf>(*x, *y, re, im);
}

void cmpl_acos(const double* x, const double* y, double* re, double* im) {
  principal<acosOf>(*x, *y, re, im);
}

namespace {

// atanh(a + bi) = log1p(4a / ((1 - a)^2 + b^2)) / 4 + atan2(2b, (1 - a)(1 + a) - b^2) i / 2, the
// forms of the C library's own (no difference that loses the real part; 1 - a is exact near
// a = 1, and where the imaginary part's difference cancels its error is the size of b^2 beside
// an angle near pi/4) with none of its tests: false for parts past 2^500, a denominator that
// would underflow, an infinity or a NaN, which go to the library.
bool plainAtanh(double a, double b, double* re, double* im) {
  const double aa = std::fabs(a), ab = std::fabs(b);
  if (!(aa < 0x1p500 && ab < 0x1p500)) return false;
  const double t = 1.0 - aa, d = t * t + ab * ab;
  if (!(d >= 0x1p-900)) return false;
  *re = std::copysign(0.25 * std::log1p(4.0 * aa / d), a);
  *im = 0.5 * std::atan2(2.0 * b, t * (1.0 + aa) - ab * ab);
  return true;
}

}  // namespace

// The real part keeps its quadrant: atan(2) is 1.107, not 1.107 - pi/2. The cuts (the
// imaginary axis beyond -i and i) keep the side the sign of the zero real part names.
// atan z = -i atanh(iz).
void cmpl_atan(const double* x, const double* y, double* re, double* im) {
  double r, i;
  if (plainAtanh(-*y, *x, &r, &i)) {
    *re = i;
    *im = -r;
    return;
  }
  principal<atanOf>(*x, *y, re, im);
}

void cmpl_cosh(const double* x, const double* y, double* re, double* im) { viaLibrary<coshOf>(*x, *y, re, im); }
void cmpl_sinh(const double* x, const double* y, double* re, double* im) { viaLibrary<sinhOf>(*x, *y, re, im); }
void cmpl_tanh(const double* x, const double* y, double* re, double* im) { viaLibrary<tanhOf>(*x, *y, re, im); }

// Cut along the imaginary axis beyond -i and i.
void cmpl_asinh(const double* x, const double* y, double* re, double* im) {
  principal<asinhOf>(*x, *y, re, im);
}

// Cut along the real axis below 1.
void cmpl_acosh(const double* x, const double* y, double* re, double* im) {
  principal<acoshOf>(*x, *y, re, im);
}

// Cuts along the real axis beyond -1 and 1; the sign of the zero imaginary part names the side.
void cmpl_atanh(const double* x, const double* y, double* re, double* im) {
  if (plainAtanh(*x, *y, re, im)) return;
  principal<atanhOf>(*x, *y, re, im);
}

// The principal root: real part at least 0, the imaginary part of y's sign. Where the sum of
// squares is in range, sqrt((|z| + |x|) / 2) has no cancellation and the other part is y over
// twice it; zero, the extremes, infinities and NaN go to the C library.
void cmpl_sqrt(const double* x, const double* y, double* re, double* im) {
  const double X = *x, Y = *y, s = X * X + Y * Y;
  if (!plainNorm(s)) return viaLibrary<sqrtOf>(X, Y, re, im);
  const double t = std::sqrt((std::sqrt(s) + std::fabs(X)) * 0.5);
  if (X >= 0) {
    *re = t;
    *im = Y / (2 * t);
  } else {
    *re = std::fabs(Y) / (2 * t);
    *im = std::copysign(t, Y);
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
  // The angle r pi in whole quarter turns and a rest, as for a complex base a + 0i: the
  // root of a negative number has the real part 0, not cos(pi/2) rounded.
  const double zero = 0.0;
  cmpl_real_pow(&A, &zero, &R, re, im);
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

namespace {

// The angle of x + yi as q quarter turns and a rest: q the nearest axis's (-1 to 2, the
// negative real axis 2 on the side of y's sign, -2 below), the rest the arc tangent of the
// smaller part over the larger, relative to the axis, with all its bits.
struct QuarterAngle {
  int q;
  long double rest;
};

QuarterAngle quarterAngle(long double x, long double y) {
  if (std::fabs(y) <= std::fabs(x)) {
    if (x > 0) return {0, std::atan(y / x)};
    return {std::signbit(y) ? -2 : 2, std::atan(y / x)};
  }
  return {y > 0 ? 1 : -1, std::atan(-x / y)};
}

// ln |x + yi| in long double, with its relative error even near |z| = 1: there half the log1p
// of x^2 + y^2 - 1, whose squares are exact pairs (the long double's own squares would leave
// an error of 2^-64 beside a logarithm that may be far smaller).
long double logModulus(double x, double y) {
  const long double X = x, Y = y;
  const long double h = std::hypot(X, Y);
  if (!(h > 0.7L && h < 1.4L)) return std::log(h);
  const ExactPair xx = twoProduct(x, x), yy = twoProduct(y, y);
  const ExactPair a = twoSum(xx.hi, -1.0), b = twoSum(a.hi, yy.hi);
  const long double t = static_cast<long double>(b.hi) + (static_cast<long double>(b.lo) + a.lo + xx.lo + yy.lo);
  return std::log1p(t) / 2;
}

// The parts of m (cos rho + i sin rho) after n quarter turns, rounded once to doubles. 0 - s
// rather than -s: a part that is exactly a quarter turn's zero comes out +0, as the square
// root's does ((-4)^0.5 = +0 + 2i, whichever way the exponent is written); and it stays 0
// beside a modulus past the long double's range, whose product with it would be NaN
// ((-1e300)^100.5 = 0 + inf i).
void turnedParts(long double m, long double c, long double s, long double n, double* re, double* im) {
  long double pr, pi;
  switch ((static_cast<int>(std::fmod(n, 4.0L)) + 4) % 4) {
    case 0: pr = c, pi = s; break;
    case 1: pr = 0.0L - s, pi = c; break;
    case 2: pr = 0.0L - c, pi = 0.0L - s; break;
    default: pr = s, pi = 0.0L - c; break;
  }
  *re = static_cast<double>(pr == 0 ? pr : m * pr);
  *im = static_cast<double>(pi == 0 ? pi : m * pi);
}

constexpr long double kHalfPiL = 1.570796326794896619231321691639751442L;

// Past this size of a term of w log z the long double's 64 bits leave the angle and the
// exponent of the modulus an absolute error of 2^-58 and more, half an ulp of the parts and
// growing with the term: the power goes to the 113 bits of powBeyondLongDouble.
constexpr long double kLongDoubleTerms = 64;

using Quad = __float128;

}  // namespace

// GCC's quad-precision library (libquadmath), declared here rather than through its header,
// which clang's own headers do not carry.
extern "C" {
__float128 logq(__float128);
__float128 log1pq(__float128);
__float128 atanq(__float128);
}

namespace {

// pi/2 in four doubles, each the rest of the one before it rounded: for the reduction of a
// large angle (a whole multiple below 2^60 times each word is exact in 113 bits).
constexpr double kHalfPiWords[4] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110,
                                    0x1.4cf98e804177dp-164};
constexpr Quad kHalfPiQ = Quad(kHalfPiWords[0]) + Quad(kHalfPiWords[1]) + Quad(kHalfPiWords[2]);

// ln |x + yi| to 113 bits: the squares are exact there, and near |z| = 1 the larger less 1 is
// exact too, so that the log1p of the sum less 1 keeps its relative error.
Quad logModulusQ(double x, double y) {
  const Quad xx = Quad(x) * x, yy = Quad(y) * y;
  const Quad big = xx > yy ? xx : yy, small = xx > yy ? yy : xx, sum = big + small;
  if (sum > Quad(0.5) && sum < Quad(2)) return log1pq((big - 1) + small) / 2;
  return logq(sum) / 2;
}

// An angle formed in long double from terms of this total size keeps an absolute error near
// 2^-64 times it: beyond 2^-9 of the smaller of its cosine and sine, that part (a power near
// an axis) would lose more than an ulp.
inline bool nearAxisLoses(long double terms, long double c, long double s) {
  return terms > std::fmin(std::fabs(c), std::fabs(s)) * 0x1p9L;
}

// The rest of the angle beside its nearest axis (as quarterAngle's) to 113 bits.
Quad angleRestQ(double x, double y) {
  if (std::fabs(y) <= std::fabs(x)) return atanq(Quad(y) / x);
  return atanq(-Quad(x) / y);
}

// z^w where a term of w log z is large: log z to 113 bits (the squared modulus and the arc
// tangent's quotient exact or rounded there), the product's parts in that precision, and the
// angle's rest after the whole quarter turns of u q reduced by further quarter turns against
// pi/2 in four words; the modulus and the sine and cosine of what is left (below pi/4) in long
// double. Where |w log z| is 10^6 the angle keeps an absolute error near 2^-90.
void powBeyondLongDouble(double x, double y, double u, double v, int q, double* re, double* im) {
  const Quad lr = logModulusQ(x, y), rest = angleRestQ(x, y);
  // u q = 4 k + n + g with n whole and |g| <= 1/2, exact in long double.
  const long double turns = std::fmod(static_cast<long double>(u) * q, 4.0L), n = std::nearbyint(turns);
  const Quad g = static_cast<Quad>(turns - n);
  const Quad angle = g * kHalfPiQ + (Quad(u) * rest + Quad(v) * lr);
  const Quad modulusLog = Quad(u) * lr - Quad(v) * (Quad(q) * kHalfPiQ + rest);
  const long double more = std::nearbyint(static_cast<long double>(angle / kHalfPiQ));
  Quad rho = angle;
  const Quad turnsQ = static_cast<Quad>(more);
  for (double word : kHalfPiWords) rho -= turnsQ * word;
  const long double r = static_cast<long double>(rho);
  turnedParts(std::exp(static_cast<long double>(modulusLog)), std::cos(r), std::sin(r),
              std::fmod(n + std::fmod(more, 4.0L), 4.0L), re, im);
}

// z^w = exp(w log z) for finite parts, in long double (11 bits beyond a double's), with the
// angle u arg z + v ln|z| reduced by whole quarter turns exactly: u q is exact in long
// double, and only its rest beside the arc tangents carries rounding. The parts then keep
// their relative error even where the angle lies near an axis (a root of a negative number,
// whose real part is 0). Large terms of w log z go to powBeyondLongDouble, and so does a
// power whose smaller part the long double's angle would leave short of its bits.
void powByLogarithm(double x, double y, double u, double v, double* re, double* im) {
  const long double X = x, Y = y, U = u, V = v;
  const long double lr = logModulus(x, y);
  const QuarterAngle a = quarterAngle(X, Y);
  const long double wide = std::fmax(std::fabs(U), std::fabs(V)), angle = std::fabs(a.q * kHalfPiL + a.rest);
  if (wide * std::fmax(std::fabs(lr), angle) > kLongDoubleTerms)
    return powBeyondLongDouble(x, y, u, v, a.q, re, im);
  // u q = 4 k + n + g with n whole and |g| <= 1/2.
  const long double turns = std::fmod(U * a.q, 4.0L), n = std::nearbyint(turns), g = turns - n;
  const long double gTurn = g * kHalfPiL, restTerm = U * a.rest, logTerm = V * lr;
  const long double rho = gTurn + (restTerm + logTerm);
  const long double c = std::cos(rho), s = std::sin(rho);
  if (nearAxisLoses(std::fabs(gTurn) + std::fabs(restTerm) + std::fabs(logTerm), c, s))
    return powBeyondLongDouble(x, y, u, v, a.q, re, im);
  const long double m = std::exp(U * lr - V * (a.q * kHalfPiL + a.rest));
  turnedParts(m, c, s, n, re, im);
}

// An infinite or NaN part: the special values of the logarithm and the exponential.
void powOfNonFinite(double x, double y, double u, double v, double* re, double* im) {
  double lr, li, pr, pi;
  cmpl_log(&x, &y, &lr, &li);
  cmpl_mul(&u, &v, &lr, &li, &pr, &pi);
  cmpl_exp(&pr, &pi, re, im);
}

void generalPower(double x, double y, double u, double v, double* re, double* im) {
  if (std::isfinite(x) && std::isfinite(y) && std::isfinite(u) && std::isfinite(v) && (x != 0 || y != 0))
    powByLogarithm(x, y, u, v, re, im);
  else
    powOfNonFinite(x, y, u, v, re, im);
}

}  // namespace

// Whole exponents up to 64 multiply out (z^-1 is 1/z, z^2 the square), so that the power of
// a number the logarithm and exponential would only approximate keeps each part to an ulp.
void cmpl_real_pow(const double* x, const double* y, const double* r, double* re, double* im) {
  double X = *x, Y = *y, R = *r;
  if (zeroOrUnitPower(X, Y, R, 0.0, re, im)) return;
  if (R == 2.0) return cmpl_mul(&X, &Y, &X, &Y, re, im);
  if (cmpl_whole_pow(X, Y, R, re, im)) return;
  generalPower(X, Y, R, 0.0, re, im);
}

void cmpl_cmpl_pow(const double* x, const double* y, const double* u, const double* v, double* re,
                   double* im) {
  if (*v == 0.0) return cmpl_real_pow(x, y, u, re, im);
  if (zeroOrUnitPower(*x, *y, *u, *v, re, im)) return;
  generalPower(*x, *y, *u, *v, re, im);
}

// A negative base has the angle pi, as the complex base a + 0i has.
void real_cmpl_pow(const double* a, const double* u, const double* v, double* re, double* im) {
  if (*v == 0.0 && *a > 0.0) {
    *re = std::pow(*a, *u);
    *im = 0.0;
    return;
  }
  const double zero = 0.0;
  cmpl_cmpl_pow(a, &zero, u, v, re, im);
}
