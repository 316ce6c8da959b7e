// Bessel functions J, Y, I and K of orders of 1e7 and beyond by asymptotic expansions in the
// order: the general routines step a recurrence once per unit of the order.
#include <numbers>
#include <cmath>
#include <boost/math/special_functions/airy.hpp>
#include "kernels/special/cephes_large.h"
#include "kernels/special/pi_turns.h"

namespace {

namespace bmp = boost::math::policies;
using QuietAiry = bmp::policy<bmp::underflow_error<bmp::ignore_error>, bmp::overflow_error<bmp::ignore_error>,
                              bmp::evaluation_error<bmp::ignore_error>>;

constexpr double kEps = 1.1102230246251565e-16;
constexpr double kTwoPi = 6.283185307179586;

// Debye's sum Σ (±1)^k u_k(t) / v^k; past v = 1e7 and t of a few units u_3 is already below
// the last digit.
double debyeSum(double t, double v, bool alternate) {
  double t2 = t * t;
  double u1 = t * (3 - 5 * t2) / 24;
  double u2 = t2 * (81 + t2 * (-462 + t2 * 385)) / 1152;
  double u3 = t * t2 * (30375 + t2 * (-369603 + t2 * (765765 - t2 * 425425))) / 414720;
  double s = alternate ? -1 : 1;
  return 1 + s * u1 / v + u2 / (v * v) + s * u3 / (v * v * v);
}

// Σ_{k>=1} w^(2k) / (2k + 1) times 3, alternating for atan: (atanh w - w) / (w^3 / 3) - 1 and
// (w - atan w) / (w^3 / 3) - 1, accurate where w is small.
double oddSeriesRest(double w, bool alternate) {
  double w2 = w * w, power = w2, sum = 0;
  for (int k = 1; k < 200; ++k) {
    double term = 3 * power / (2 * k + 3.0);
    sum += (alternate && (k & 1)) ? -term : term;
    if (term <= kEps * 0.25) break;
    power *= w2;
  }
  return sum;
}

// Where the argument x = v z meets the order, J and Y turn from growing and falling to waves;
// the uniform expansion in Airy functions of v^(2/3) ζ holds on both sides. ζ(z) is found with
// its ratio ζ / (1 - z^2), which stays near 2^(-2/3) at the turning point.
struct Turning {
  double zeta, ratio;
};
Turning turning(double v, double x) {
  double d = v - x;  // exact near the turning point
  if (d == 0) return {0, std::pow(2.0, -2.0 / 3)};
  double z = x / v;
  if (d > 0) {
    double w = std::sqrt(d / v * (1 + z));
    double s = w < 0.5 ? 1 + oddSeriesRest(w, false) : 3 * (std::atanh(w) - w) / (w * w * w);
    double ratio = std::pow(s / 2, 2.0 / 3);
    return {w * w * ratio, ratio};
  }
  double u = std::sqrt(-d / v * (1 + z));
  double s = u < 0.5 ? 1 + oddSeriesRest(u, true) : 3 * (u - std::atan(u)) / (u * u * u);
  double ratio = std::pow(s / 2, 2.0 / 3);
  return {-u * u * ratio, ratio};
}

// The coefficient B_0(ζ) of the uniform expansion; its closed form cancels near ζ = 0, where
// the first two Taylor terms are exact to far below the v^(-4/3) it is scaled by.
double uniformB0(double zeta, double v, double x) {
  if (std::fabs(zeta) < 1e-3) return 0.017998872141355329 + zeta * (2.0 / 225);
  double z = x / v, q = (1 - z) * (1 + z);
  double aq = std::fabs(q), root = std::sqrt(aq);
  double tail = 5 / (24 * aq * root) + (q > 0 ? -1 : 1) / (8 * root);
  return -5 / (48 * zeta * zeta) + tail / std::sqrt(std::fabs(zeta));
}

// Hankel's expansion for x far beyond v^2, J (first = true) or Y: sqrt(2/(πx)) times
// P cos ω - Q sin ω (J) or P sin ω + Q cos ω (Y), ω = x - (v/2 + 1/4)π. The cosine and sine of x
// come from the C library's exact reduction, those of the order's part from its remainder mod 2.
double besselJYHankel(double v, double x, bool first) {
  double mu = 4 * v * v, term = 1, p = 1, q = 0;
  for (int k = 1; k < 40; ++k) {
    double odd = 2.0 * k - 1;
    term *= (mu - odd * odd) / (k * 8.0 * x);
    if (k % 4 == 1) q += term;
    else if (k % 4 == 2) p -= term;
    else if (k % 4 == 3) q -= term;
    else p += term;
    if (std::fabs(term) <= kEps) break;
  }
  double c = std::fmod(v / 2 + 0.25, 2.0);
  double cx = std::cos(x), sx = std::sin(x);
  double cc = cosPiTurns(c, QuietAiry()), sc = sinPiTurns(c, QuietAiry());
  double cw = cx * cc + sx * sc, sw = sx * cc - cx * sc;
  double amp = std::sqrt(2 / (std::numbers::pi * x));
  return first ? amp * (p * cw - q * sw) : amp * (p * sw + q * cw);
}
constexpr double kHankelFrom = 1e3;  // times v^2

// J_v(x) (first = true) or Y_v(x) for v >= kLargeOrder and 0 < x: Debye's expansion below 0.9 v,
// the uniform Airy expansion above, Hankel's far beyond.
double besselJY(double v, double x, bool first) {
  if (x / v > kHankelFrom * v) return besselJYHankel(v, x, first);
  if (x < 0.9 * v) {
    double z = x / v, w = std::sqrt((1 - z) * (1 + z));
    double xi = w < 0.5 ? w * w * w / 3 * (1 + oddSeriesRest(w, false)) : std::atanh(w) - w;
    double amp = 1 / std::sqrt(kTwoPi * v * w);
    if (first) return std::exp(-v * xi) * amp * debyeSum(1 / w, v, false);
    return -2 * std::exp(v * xi) * amp * debyeSum(1 / w, v, true);
  }
  Turning t = turning(v, x);
  double v13 = std::cbrt(v), arg = v13 * v13 * t.zeta;
  double b0 = uniformB0(t.zeta, v, x) / (v13 * v13 * v13 * v13);
  double f, fp;
  if (first) {
    f = boost::math::airy_ai(arg, QuietAiry());
    fp = boost::math::airy_ai_prime(arg, QuietAiry());
  } else {
    f = -boost::math::airy_bi(arg, QuietAiry());
    fp = -boost::math::airy_bi_prime(arg, QuietAiry());
  }
  return std::sqrt(std::sqrt(4 * t.ratio)) / v13 * (f + fp * b0);
}

// I_v(x) (first = true) or K_v(x) for v >= kLargeOrder and 0 < x, by Debye's expansion, uniform
// in x / v. Exponent and factors are summed as logarithms, so that a result that fits is not
// lost to an overflow or underflow on the way.
double besselIK(double v, double x, bool first) {
  double z = x / v, r = std::hypot(1.0, z), p = 1 / r;
  double eta = r - std::asinh(1 / z);
  if (std::isinf(z)) eta = z;
  double lead = first ? v * eta - 0.5 * std::log(kTwoPi * v) : -v * eta + 0.5 * std::log(std::numbers::pi / (2 * v));
  return std::exp(lead - 0.25 * std::log1p(z * z)) * debyeSum(p, v, !first);
}

}  // namespace

namespace cephes::large {

double besselJLarge(double v, double x) {
  if (x == 0) return 0;
  if (std::isinf(x)) return 0;
  return besselJY(v, x, true);
}

double besselILarge(double v, double x) {
  if (x == 0) return 0;
  return besselIK(v, x, true);
}

double besselYLarge(double v, double x) {
  if (x == 0) return -HUGE_VAL;
  if (std::isinf(x)) return 0;
  return besselJY(v, x, false);
}

double besselKLarge(double v, double x) {
  if (x == 0) return HUGE_VAL;
  return besselIK(v, x, false);
}

}  // namespace cephes::large
