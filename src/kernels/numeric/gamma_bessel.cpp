// Own scalar kernels: the gamma function and its logarithm, Bessel J and Y of integer order.
#include "kernels/numeric/gamma_bessel.h"
#include <climits>
#include <cmath>
#include "kernels/numeric/factorial.h"
#include "platform/cephes.h"
#include "platform/cephes_large.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kThreeQuarterPi = 2.356194490192345;
constexpr double kHuge = 1e308;  // stands for an infinite result
constexpr double kMillerSeed = 1e-100;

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

// Γ(x) for x > 0 that is not whole, by recurrence down into (0, 1).
double gammaPositive(double x) {
  double f = 1.0, y = x;
  if (x > 1) {
    int n = static_cast<int>(x);  // x <= 171 here
    for (int k = 1; k <= n; ++k) f *= x - k;
    y = x - n;
  }
  return f / (recGammaSeries(y) * y);
}

// Orders and start estimates stay far enough from INT_MAX that adding to them is safe.
constexpr double kOrderCap = INT_MAX - 64.0;
int truncOrder(double d) {
  if (!(d > -kOrderCap)) return d != d ? 0 : -static_cast<int>(kOrderCap);
  if (d > kOrderCap) return static_cast<int>(kOrderCap);
  return static_cast<int>(d);
}

double envelope(int n, double a) {
  return 0.5 * std::log10(6.28 * n) - n * std::log10(1.36 * a / n);
}

// The secant search shared by both start estimators: an order where envelope - obj is 0.
int secantOrder(int k0, double a, double obj) {
  double f0 = envelope(k0, a) - obj;
  int k1 = k0 + 5;
  double f1 = envelope(k1, a) - obj;
  int kk = k1;
  for (int it = 0; it < 20; ++it) {
    kk = truncOrder(k1 - (k1 - k0) / (1.0 - f0 / f1));
    double f = envelope(kk, a) - obj;
    if (kk == k1) break;
    k0 = k1;
    f0 = f1;
    k1 = kk;
    f1 = f;
  }
  return kk;
}

// Polynomials of the order-0 and order-1 approximations for |x| > 4, in v = (4/|x|)^2.
double p0(double v) {
  return ((((-9.285e-6 * v + 4.3506e-5) * v - 0.000122226) * v + 0.000434725) * v - 0.004394275) * v +
         0.999999997;
}
double q0(double u, double v) {
  return u * (((((8.099e-6 * v - 3.5614e-5) * v + 8.5844e-5) * v - 0.000218024) * v + 0.001144106) * v -
              0.031249995);
}
double p1(double v) {
  return ((((1.0632e-5 * v - 5.0363e-5) * v + 0.000145575) * v - 0.000559487) * v + 0.007323931) * v +
         1.000000004;
}
double q1(double u, double v) {
  return u * (((((-9.173e-6 * v + 4.0658e-5) * v - 9.9941e-5) * v + 0.000266891) * v - 0.001601836) * v +
              0.093749994);
}

// J0 and J1 of |x| for |x| <= 4, in s = (|x|/4)^2.
double j0Small(double s) {
  return ((((((-0.0005014415 * s + 0.0076771853) * s - 0.0709253492) * s + 0.4443584263) * s -
            1.7777560599) * s + 3.9999973021) * s - 3.9999998721) * s + 1.0;
}
double j1Small(double t, double s) {
  return t * (((((((-0.0001289769 * s + 0.0022069155) * s - 0.0236616773) * s + 0.1777582922) * s -
                 0.8888839649) * s + 2.6666660544) * s - 3.999999971) * s + 1.9999999998);
}

}  // namespace

double gamma_zj(double x) {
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
      double s = std::sin(kPi * (x - n));
      if (std::fmod(n, 2.0) != 0) s = -s;
      // Γ(-x) last: x·Γ(-x) alone overflows near -171 where the quotient is still finite.
      return -kPi / (x * s) / g;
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

double j0(double x) {
  if (x == 0) return 1.0;
  double a = std::fabs(x);
  if (a <= 4) {
    double t = a / 4;
    return j0Small(t * t);
  }
  if (std::isinf(a)) return 0.0;  // the limit; the phase below is undefined there
  double u = 4 / a, v = u * u, amp = std::sqrt(kTwoOverPi / a);
  return amp * (p0(v) * std::cos(a - kQuarterPi) - q0(u, v) * std::sin(a - kQuarterPi));
}

double j1(double x) {
  if (x == 0) return 0.0;
  double a = std::fabs(x), r;
  if (a <= 4) {
    double t = a / 4;
    r = j1Small(t, t * t);
  } else if (std::isinf(a)) {
    r = 0.0;
  } else {
    double u = 4 / a, v = u * u, amp = std::sqrt(kTwoOverPi / a);
    r = amp * (p1(v) * std::cos(a - kThreeQuarterPi) - q1(u, v) * std::sin(a - kThreeQuarterPi));
  }
  return x < 0 ? -r : r;
}

// log(x/2) as log x - log 2: x/2 of the least subnormal is 0.
static double logHalf(double x) { return std::log(x) - 0.6931471805599453; }

double y0(double x) {
  if (x < 0) return NAN;
  if (x == 0) return -kHuge;
  if (x <= 4) {
    double t = x / 4, s = t * t;
    double r0 = ((((((((-5.67433e-5 * s + 0.000859977) * s - 0.0094855882) * s + 0.0772975809) * s -
                      0.4261737419) * s + 1.4216421221) * s - 2.3498519931) * s + 1.0766115157) * s +
                 0.3674669052);
    return kTwoOverPi * logHalf(x) * j0(x) + r0;
  }
  if (std::isinf(x)) return 0.0;
  double u = 4 / x, v = u * u, amp = std::sqrt(kTwoOverPi / x);
  return amp * (p0(v) * std::sin(x - kQuarterPi) + q0(u, v) * std::cos(x - kQuarterPi));
}

double y1(double x) {
  if (x < 0) return NAN;
  if (x == 0) return -kHuge;
  if (x <= 4) {
    double t = x / 4, s = t * t;
    double r1 = ((((((((0.0006535773 * s - 0.0108175626) * s + 0.107657607) * s - 0.7268945577) * s +
                      3.1261399273) * s - 7.3980241381) * s + 6.8529236342) * s + 0.3932562018) * s -
                 0.6366197726);
    return kTwoOverPi * logHalf(x) * j1(x) + r1 / x;
  }
  if (std::isinf(x)) return 0.0;
  double u = 4 / x, v = u * u, amp = std::sqrt(kTwoOverPi / x);
  return amp * (p1(v) * std::sin(x - kThreeQuarterPi) + q1(u, v) * std::cos(x - kThreeQuarterPi));
}

}  // namespace bessel

namespace {
// The recurrences below take a step per unit of the order: past this order J and Y come from
// the expansions in the order.
constexpr long long kLongestRecurrence = 10000000;
}  // namespace

// An order at which J at x has fallen to about 10^-mp.
static int msta1(double x, int mp) {
  double a = std::fabs(x);
  return secantOrder(truncOrder(1.1 * a + 1), a, mp);
}

// A starting order for the backward recurrence that gives J_n(x) to about mp digits.
static int msta2(double x, int n, int mp) {
  double a = std::fabs(x);
  double h = 0.5 * mp, e = envelope(n, a), obj;
  int k0;
  if (e <= h) {
    obj = mp;
    k0 = truncOrder(1.1 * a);
    if (k0 < 1) k0 = 1;
  } else {
    obj = h + e;
    k0 = n;
  }
  return secantOrder(k0, a, obj) + 10;
}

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
  // J_n(-x) = (-1)^n J_n(x): the recurrences below run on |x|, so a large negative x takes the
  // forward recurrence instead of a backward one from an order of the size of |x|.
  if (x < 0) {
    x = -x;
    if (n & 1) sigma = -sigma;
  }
  // The recurrences take a step per unit of the order: past this the expansions in the order
  // of the real-order routine are both faster and more accurate.
  if (n > kLongestRecurrence) return sigma * cephes::jv(static_cast<double>(n), x);
  if (0.9 * x > static_cast<double>(n)) {
    double jm = bessel::j0(x), j = bessel::j1(x), t = 2 / x;
    for (long long i = 1; i < n; ++i) {
      double next = static_cast<double>(i) * t * j - jm;
      jm = j;
      j = next;
    }
    return sigma * j;
  }
  if (msta1(x, 200) < n) return 0.0;
  long long m = msta2(x, static_cast<int>(n), 15);
  if (m <= n) m = n + 1;
  double f2 = 0.0, f1 = kMillerSeed, fn = 0.0, fk = 0.0;
  double f1k = 0.0;  // F_1
  for (long long k = m; k >= 0; --k) {
    fk = 2.0 * static_cast<double>(k + 1) / x * f1 - f2;
    if (k == n) fn = fk;
    if (k == 1) f1k = fk;
    f2 = f1;
    f1 = fk;
  }
  double j0v = bessel::j0(x), j1v = bessel::j1(x);
  double scale = std::fabs(j0v) > std::fabs(j1v) ? j0v / fk : j1v / f1k;
  return sigma * fn * scale;
}

double yn_func(double x, int order) {
  long long n = order, target = n < 0 ? -n : n;
  double ym = bessel::y0(x);
  if (target == 0) return ym;
  double y = bessel::y1(x), t = 2 / x;
  // Past the longest recurrence the expansions take the order; a point where Y_1 is not finite
  // (below 0, NaN) stays with the loop, which stops at once.
  if (target > kLongestRecurrence && std::isfinite(y)) {
    y = cephes::large::besselYLarge(static_cast<double>(target), x);
    return (n < 0 && (target & 1)) ? -y : y;
  }
  for (long long i = 1; i < target; ++i) {
    // Once Y has overflowed the recurrence would turn inf - inf into NaN; the higher orders
    // only grow in size, so the infinity stands (and a NaN stays NaN).
    if (!std::isfinite(y)) break;
    double next = static_cast<double>(i) * t * y - ym;
    ym = y;
    y = next;
  }
  return (n < 0 && (target & 1)) ? -y : y;
}
