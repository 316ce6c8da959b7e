// Complex products, quotients and whole powers, each part within about an ulp of the exact value:
// the products in a part are formed exactly (two doubles each) before they are added, and
// operands far from 1 are scaled by powers of two, so that nothing overflows, underflows or
// cancels on the way to a part that is a double.
#include "kernels/elements/complex_products.h"
#include <cmath>
#include <cstdint>
#include <limits>
#include "kernels/elements/complex_products_isa.h"
#include "kernels/elements/exact_pairs.h"
#include "kernels/elements/vector_math.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Pair = ExactPair;

// a*b - c*d with the products exact: within about an ulp however much the two cancel. Only for
// moderate operands (below), whose products neither overflow nor lose their low halves. A zero
// has the sign the plain formula gives it.
inline double exactDifference(double a, double b, double c, double d) {
  const Pair p = twoProduct(a, b), q = twoProduct(c, d);
  const Pair s = twoSum(p.hi, -q.hi);
  const double r = s.hi + (s.lo + (p.lo - q.lo));
  return r == 0 ? a * b - c * d : r;
}

// Zero, or far enough from the overflow and underflow limits that a product of two such
// numbers and its low half are doubles.
inline bool moderate(double a) {
  const double m = std::fabs(a);
  return m <= 0x1p450 && (m >= 0x1p-450 || m == 0);
}

// A finite value as m * 2^e with |m| in [0.5, 1) (or zero).
struct Scaled {
  double m;
  int e;
};

inline Scaled scaledOf(double a) {
  int e = 0;
  const double m = a == 0 ? a : std::frexp(a, &e);
  return {m, e};
}

// a*b - c*d for finite operands of any size: each product exact as a pair of doubles times
// a power of two, the two brought to one power before they are subtracted.
Scaled farDifference(double a, double b, double c, double d) {
  const Scaled sa = scaledOf(a), sb = scaledOf(b), sc = scaledOf(c), sd = scaledOf(d);
  Pair p = twoProduct(sa.m, sb.m), q = twoProduct(sc.m, sd.m);
  int ep = sa.e + sb.e, eq = sc.e + sd.e;
  if (p.hi == 0 && q.hi == 0) return {a * b - c * d, 0};  // zeros: the plain formula's sign
  if (p.hi == 0) return {-q.hi, eq};
  if (q.hi == 0) return {p.hi, ep};
  const int e = ep > eq ? ep : eq;
  // A product 2^120 below the other only rounds it: the pair's halves would fall apart.
  if (e - ep > 120) return {-q.hi, eq};
  if (e - eq > 120) return {p.hi, ep};
  p = {std::ldexp(p.hi, ep - e), std::ldexp(p.lo, ep - e)};
  q = {std::ldexp(q.hi, eq - e), std::ldexp(q.lo, eq - e)};
  const Pair s = twoSum(p.hi, -q.hi);
  return {s.hi + (s.lo + (p.lo - q.lo)), e};
}

inline bool allModerate(double x, double y, double u, double v) {
  return moderate(x) && moderate(y) && moderate(u) && moderate(v);
}

inline bool allFinite(double x, double y, double u, double v) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(u) && std::isfinite(v);
}

double withoutInfinity(double a) { return std::copysign(std::isinf(a) ? 1.0 : 0.0, a); }
double withoutNaN(double a) { return std::isnan(a) ? std::copysign(0.0, a) : a; }

// A product with an infinite or NaN part: the plain formula, and where that gives NaN in both
// parts, an infinite factor times a nonzero one made infinite again.
void nonFiniteProduct(double x, double y, double u, double v, double* re, double* im) {
  double r = x * u - y * v, i = x * v + y * u;
  if (std::isnan(r) && std::isnan(i)) {
    bool again = false;
    if (std::isinf(x) || std::isinf(y)) {
      x = withoutInfinity(x), y = withoutInfinity(y), u = withoutNaN(u), v = withoutNaN(v);
      again = true;
    }
    if (std::isinf(u) || std::isinf(v)) {
      u = withoutInfinity(u), v = withoutInfinity(v), x = withoutNaN(x), y = withoutNaN(y);
      again = true;
    }
    if (again) {
      r = kInf * (x * u - y * v);
      i = kInf * (x * v + y * u);
    }
  }
  *re = r;
  *im = i;
}

// A quotient with an infinite or NaN part, or by zero: by zero NaN parts; an infinite dividend
// by a finite divisor is infinite, a finite dividend by an infinite divisor zero, anything
// else NaN.
void nonFiniteQuotient(double x, double y, double u, double v, double* re, double* im) {
  const bool finiteTop = std::isfinite(x) && std::isfinite(y), finiteBottom = std::isfinite(u) && std::isfinite(v);
  if ((u == 0 && v == 0) || std::isnan(u) || std::isnan(v) || std::isnan(x) || std::isnan(y)) {
    *re = *im = kNaN;
  } else if (!finiteTop && finiteBottom) {
    x = withoutInfinity(x), y = withoutInfinity(y);
    *re = kInf * (x * u + y * v);
    *im = kInf * (y * u - x * v);
  } else if (finiteTop && !finiteBottom) {
    u = withoutInfinity(u), v = withoutInfinity(v);
    *re = 0.0 * (x * u + y * v);
    *im = 0.0 * (y * u - x * v);
  } else {
    *re = *im = kNaN;
  }
}

}  // namespace

void cmpl_mul(const double* x, const double* y, const double* u, const double* v, double* re, double* im) {
  const double X = *x, Y = *y, U = *u, V = *v;
  if (allModerate(X, Y, U, V)) {
    *re = exactDifference(X, U, Y, V);
    *im = exactDifference(X, V, -Y, U);
  } else if (allFinite(X, Y, U, V)) {
    const Scaled r = farDifference(X, U, Y, V), i = farDifference(X, V, -Y, U);
    *re = std::ldexp(r.m, r.e);
    *im = std::ldexp(i.m, i.e);
  } else {
    nonFiniteProduct(X, Y, U, V, re, im);
  }
}

void cmpl_mul_arrays(size_t n, const double* xr, const double* xi, const double* ur, const double* ui, double* re,
                     double* im) {
  // The exact products cost two fused multiply-adds where Dekker's split takes a dozen
  // operations; VELMO_SIMD=sse2 keeps the portable loop, as for the vector math.
  if (vecPath() != VecPath::Sse2) return cmplMulArraysAvx2(n, xr, xi, ur, ui, re, im);
  for (size_t k = 0; k < n; ++k) cmpl_mul(&xr[k], &xi[k], &ur[k], &ui[k], &re[k], &im[k]);
}

void cmpl_scale(uint32_t n, double ar, double ai, double* xr, double* xi) {
  for (uint32_t k = 0; k < n; ++k) cmpl_mul(&xr[k], &xi[k], &ar, &ai, &xr[k], &xi[k]);
}

namespace {

// (x + yi) / (u + vi) = ((xu + yv) + (yu - xv)i) / (u^2 + v^2): the numerator's parts exact
// before their one rounding, the divisor scaled to a modulus near 1 for its square. A real
// dividend (realTop) takes the imaginary part as -(xv - yu), so that over u + 0i it has the
// -0 its limit from above the real axis has, and z / z has +0.
template <bool realTop>
void quotient(double x, double y, double u, double v, double* re, double* im) {
  if (!allFinite(x, y, u, v) || (u == 0 && v == 0)) {
    nonFiniteQuotient(x, y, u, v, re, im);
    return;
  }
  if (allModerate(x, y, u, v)) {
    const double d = u * u + v * v;
    // The squares of moderate parts are normal unless both parts are tiny.
    if (d >= 0x1p-900) {
      const double r = exactDifference(x, u, -y, v);
      const double i = realTop ? -exactDifference(x, v, y, u) : exactDifference(y, u, x, v);
      *re = r / d;
      *im = i / d;
      return;
    }
  }
  int k = 0;
  std::frexp(std::fabs(u) > std::fabs(v) ? u : v, &k);
  const double us = std::ldexp(u, -k), vs = std::ldexp(v, -k);
  const double d = us * us + vs * vs;  // in [0.25, 2)
  const Scaled r = farDifference(x, u, -y, v), i = realTop ? farDifference(x, v, y, u) : farDifference(y, u, x, v);
  *re = std::ldexp(r.m / d, r.e - 2 * k);
  *im = std::ldexp((realTop ? -i.m : i.m) / d, i.e - 2 * k);
}

}  // namespace

void cmpl_div(double x, double y, double u, double v, double* re, double* im) {
  quotient<false>(x, y, u, v, re, im);
}

void real_cmpl_div(const double* a, const double* u, const double* v, double* re, double* im) {
  quotient<true>(*a, 0.0, *u, *v, re, im);
}

namespace {

// A complex number whose parts are pairs of doubles, for whole powers: about 100 bits.
struct PairComplex {
  Pair re, im;
};

inline Pair pairProduct(Pair a, Pair b) {
  Pair p = twoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return twoSum(p.hi, p.lo);
}

inline Pair pairSum(Pair a, Pair b) {
  Pair s = twoSum(a.hi, b.hi);
  s.lo += a.lo + b.lo;
  return twoSum(s.hi, s.lo);
}

inline Pair negated(Pair a) { return {-a.hi, -a.lo}; }

PairComplex pairComplexProduct(const PairComplex& a, const PairComplex& b) {
  return {pairSum(pairProduct(a.re, b.re), negated(pairProduct(a.im, b.im))),
          pairSum(pairProduct(a.re, b.im), pairProduct(a.im, b.re))};
}

// z^r for a part 2^200 below the other: z = D (1 + e) with D the larger part (x, or i y) and
// e beyond the reach of the squares, so z^r = D^r + r s D^(r-1), s the smaller part, each
// formed in long double from the larger part's fraction and its power of two apart (the
// smaller part's own squares would underflow).
void nearAxisPower(double x, double y, int r, double* re, double* im) {
  const bool realAxis = std::fabs(x) >= std::fabs(y);
  const double d = realAxis ? x : y, s = realAxis ? y : x;
  int e = 0;
  const long double md = std::frexp(static_cast<long double>(d), &e);
  const long double a = std::ldexp(std::pow(md, r), e * r);
  const long double b = std::ldexp(r * static_cast<long double>(s) * std::pow(md, r - 1), e * (r - 1));
  if (realAxis) {
    *re = static_cast<double>(a);
    *im = static_cast<double>(b);
    return;
  }
  // (i y)^r = i^r y^r, and the second term one quarter turn behind.
  const double pa = static_cast<double>(a), pb = static_cast<double>(b);
  switch ((r % 4 + 4) % 4) {
    case 0: *re = pa, *im = -pb; break;
    case 1: *re = pb, *im = pa; break;
    case 2: *re = -pa, *im = pb; break;
    default: *re = -pb, *im = -pa; break;
  }
}

}  // namespace

bool cmpl_whole_pow(double x, double y, double r, double* re, double* im) {
  if (!(r == std::trunc(r)) || std::fabs(r) > kWholePowerLimit || !std::isfinite(x) || !std::isfinite(y) ||
      (x == 0 && y == 0))
    return false;
  const int n = static_cast<int>(std::fabs(r));
  if (n == 0) return false;
  if (r == 1) {
    *re = x;
    *im = y;
    return true;
  }
  if (r == -1) {
    cmpl_div(1.0, 0.0, x, y, re, im);
    return true;
  }
  const double ax = std::fabs(x), ay = std::fabs(y);
  if ((ax < ay ? ax : ay) < 0x1p-200 * (ax > ay ? ax : ay)) {
    nearAxisPower(x, y, static_cast<int>(r), re, im);
    return true;
  }
  // The base scaled to a largest part in [0.5, 1) and raised by squaring; the power of two
  // comes back at the end, once, so that an overflow or an underflow is the result's own.
  int k = 0;
  std::frexp(std::fabs(x) > std::fabs(y) ? x : y, &k);
  const PairComplex base{{std::ldexp(x, -k), 0.0}, {std::ldexp(y, -k), 0.0}};
  PairComplex acc{{1.0, 0.0}, {0.0, 0.0}}, sq = base;
  for (int m = n;;) {
    if (m & 1) acc = pairComplexProduct(acc, sq);
    m >>= 1;
    if (!m) break;
    sq = pairComplexProduct(sq, sq);
  }
  // |base| is at least 1/2, so acc stays within 2^-64 and 2^32 for n up to 64.
  const double ar = acc.re.hi + acc.re.lo, ai = acc.im.hi + acc.im.lo;
  if (r > 0) {
    *re = std::ldexp(ar, n * k);
    *im = std::ldexp(ai, n * k);
    return true;
  }
  const double d = ar * ar + ai * ai;
  *re = std::ldexp(ar / d, -n * k);
  *im = std::ldexp(-ai / d, -n * k);
  return true;
}
