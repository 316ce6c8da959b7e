// Own scalar kernels: the gamma function and its logarithm, Bessel J and Y of integer order.
#include "kernels/numeric/gamma_bessel.h"
#include <numbers>
#include <cmath>
#include "kernels/numeric/factorial.h"
#include "kernels/numeric/special_fast_gamma.h"
#include "kernels/special/cephes.h"
#include "kernels/special/cephes_large.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHuge = 1e308;  // stands for an infinite result

// Taylor coefficients of 1/Γ(x) = x·(c0 + c1 x + ...).
constexpr double kRecGammaSeries[25] = {
    1.0, 0.5772156649015329, -0.6558780715202538, -0.0420026350340952, 0.1665386113822915,
    -0.0421977345555443, -0.009621971527877, 0.007218943246663, -0.0011651675918591,
    -0.0002152416741149, 0.0001280502823882, -2.01348547807e-05, -1.2504934821e-06,
    1.133027232e-06, -2.056338417e-07, 6.116095e-09, 5.0020075e-09, -1.1812746e-09,
    1.043427e-10, 7.7823e-12, -3.6968e-12, 5.1e-13, -2.06e-14, -5.4e-15, 1.4e-15};

// Stirling series of ln Γ.
constexpr double kStirling[10] = {
    0.08333333333333333, -0.002777777777777778, 0.0007936507936507937, -0.0005952380952380952,
    0.0008417508417508418, -0.001917526917526918, 0.00641025641025641, -0.02955065359477124,
    0.1796443723688307, -1.3924322169059};

// ln Γ(2 + z) = (1 - γ) z + Σ (-1)^k (ζ(k) - 1)/k z^k over k >= 2, for |z| <= 1/2: the
// coefficients, from z on.
constexpr double kLogGammaNearTwo[30] = {
    0.42278433509846714,
    0.32246703342411322, -0.067352301053198095, 0.020580808427784548, -0.0073855510286739853,
    0.0028905103307415233, -0.001192753911703261, 0.00050966952474304242, -0.00022315475845357938,
    9.9457512781808534e-5, -4.4926236738133142e-5, 2.0507212775670692e-5, -9.4394882752683959e-6,
    4.3748667899074878e-6, -2.0392157538013662e-6, 9.5514121304074198e-7, -4.492469198764566e-7,
    2.1207184805554666e-7, -1.00432248239681e-7, 4.7698101693639806e-8, -2.2711094608943165e-8,
    1.0838659214896954e-8, -5.1834750419700467e-9, 2.4836745438024783e-9, -1.1921401405860912e-9,
    5.731367241678862e-10, -2.7595228851242331e-10, 1.3304764374244489e-10, -6.4229645638381e-11,
    3.1044247747322273e-11};

double logGammaNearTwo(double z) {
  double s = kLogGammaNearTwo[29];
  for (int k = 28; k >= 0; --k) s = s * z + kLogGammaNearTwo[k];
  return s * z;
}

// The series of 1/(y Γ(y)) for 0 < |y| < 1.
double recGammaSeries(double y) {
  double s = kRecGammaSeries[24];
  for (int k = 23; k >= 0; --k) s = s * y + kRecGammaSeries[k];
  return s;
}

// Γ(x) for x > 0 that is not whole, by recurrence down into (0, 1). From 172 on the product
// passes 171! before its last factor, below 1, and is infinite: it is not run, and the count of
// its steps stays an int.
double gammaPositive(double x) {
  if (x >= 172) return HUGE_VAL;
  double f = 1.0, y = x;
  if (x > 1) {
    int n = static_cast<int>(x);
    for (int k = 1; k <= n; ++k) f *= x - k;
    y = x - n;
  }
  return f / (recGammaSeries(y) * y);
}

}  // namespace

double gamma_zj(double x) {
  // The fast form where it takes x (to within about an ulp; the recurrence below loses some ten
  // units towards 171), so that a scalar gives what the same element of a matrix does.
  const double fast = gammaForm(x);
  if (fast == fast) return fast;
  if (x > 0) {
    if (x > 171) return kHuge;
    int n = static_cast<int>(x);
    if (x == n) return get_factorial(n - 1);
    return gammaPositive(x);
  }
  if (x < 0) {
    if (x == std::trunc(x)) return HUGE_VAL;
    if (x < -1) {
      double g = gammaPositive(-x);  // Γ(-x)
      // sin(πx) from the distance to the nearest whole number n, which is exact: the rounded
      // product πx has lost the small distance near a pole. sin(πx) = (-1)^n sin(π(x - n)).
      double n = std::nearbyint(x);
      double s = std::sin(std::numbers::pi * (x - n));
      if (std::fmod(n, 2.0) != 0) s = -s;
      // Γ(-x) last: x·Γ(-x) alone overflows near -171 where the quotient is still finite.
      return -std::numbers::pi / (x * s) / g;
    }
    // The series of 1/Γ falls to 0 towards the pole at -1 and cancels there; one step up,
    // Γ(x) = Γ(x + 1)/x, where x + 1 is exact for x <= -0.5.
    if (x <= -0.5) return gammaPositive(x + 1.0) / x;
    return 1.0 / (recGammaSeries(x) * x);
  }
  if (x != x) return x;  // NaN in, NaN out
  return kHuge;  // 0
}

double lgamma_zj(double x) {
  if (x <= 0) return kHuge;
  if (x == 1 || x == 2) return 0.0;
  if (std::isinf(x)) return x;  // the series below would give inf - inf
  // ln Γ falls to 0 at 1 and 2, where the Stirling sum less six logarithms would cancel to
  // a few digits: there the power series about 2 (x - 2 and x - 1 are exact here).
  if (x >= 0.5 && x < 1.5) return logGammaNearTwo(x - 1.0) - std::log1p(x - 1.0);
  if (x >= 1.5 && x <= 2.5) return logGammaNearTwo(x - 2.0);
  double x0 = x;
  int n = 0;
  if (x <= 7) {
    n = static_cast<int>(7 - x);
    x0 = x + n;
  }
  double x2 = 1.0 / (x0 * x0);
  double g = kStirling[9];
  for (int k = 8; k >= 0; --k) g = g * x2 + kStirling[k];
  double gl = g / x0 + 0.5 * std::log(kTwoPi) + (x0 - 0.5) * std::log(x0) - x0;
  // Each factor is taken from x itself, not from x0 stepped down: for tiny x the sum x + n
  // no longer holds x, and the last factor would be log(0).
  for (int k = n - 1; k >= 0; --k) gl -= std::log(x + k);
  return gl;
}

namespace bessel {

// The library's routines carry the extended precision; what is ours is the value at 0 and the
// NaN for negative x that the builtins give.
double j0(double x) { return cephes::j0(x); }
double j1(double x) { return cephes::j1(x); }
double y0(double x) { return x == 0 ? -kHuge : cephes::y0(x); }
double y1(double x) { return x == 0 ? -kHuge : cephes::y1(x); }

}  // namespace bessel

namespace {
// The library's recurrences take a step per unit of the order: past this order J and Y come
// from the expansions in the order.
constexpr long long kLongestRecurrence = 10000000;
}  // namespace

double jn_func(double x, int order) {
  // The order as a wider integer: -INT_MIN does not fit an int.
  long long n = order;
  double sigma = 1.0;
  if (n < 0) {
    n = -n;
    if (n & 1) sigma = -1.0;
  }
  if (n == 0) return bessel::j0(x);
  if (x == 0) return 0.0;
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return 0.0;
  // J_n(-x) = (-1)^n J_n(x).
  if (x < 0) {
    x = -x;
    if (n & 1) sigma = -sigma;
  }
  // The expansions in the order of the real-order routine are both faster and more accurate.
  if (n > kLongestRecurrence) return sigma * cephes::jv(static_cast<double>(n), x);
  return sigma * cephes::jn(static_cast<int>(n), x);
}

double yn_func(double x, int order) {
  long long n = order, target = n < 0 ? -n : n;
  if (target == 0) return bessel::y0(x);
  double y;
  if (target == 1) {
    y = bessel::y1(x);
  } else if (std::isnan(x) || x < 0) {
    y = NAN;
  } else if (x == 0) {
    y = -HUGE_VAL;  // the limit from above, for either sign of the zero
  } else if (target > kLongestRecurrence) {
    // Past the longest recurrence the expansions take the order.
    y = std::isinf(x) ? 0.0 : cephes::large::besselYLarge(static_cast<double>(target), x);
  } else {
    y = cephes::yn(static_cast<int>(target), x);
  }
  return (n < 0 && (target & 1)) ? -y : y;
}
