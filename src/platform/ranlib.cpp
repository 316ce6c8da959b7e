// Random-variate generators: a combined multiplicative congruential base generator and the
// variates built on it. Two prime-modulus generators combined by difference give a long
// period from two 31-bit seeds; all arithmetic stays exact in 64-bit integers.
#include "platform/ranlib.h"
#include <cmath>

namespace {
constexpr int64_t M1 = 2147483563, A1 = 40014;
constexpr int64_t M2 = 2147483399, A2 = 40692;
int64_t s1 = 1234567890, s2 = 123456789;
// The second normal deviate of the last polar pair, waiting for the next call.
bool normalCached = false;
double normalSecond = 0.0;

int64_t reduceSeed(int64_t seed, int64_t m) {
  int64_t r = seed % (m - 1);
  if (r < 0) r += m - 1;
  return r + 1;  // 1 .. m-1: zero would stick
}

// Counts at or above this mean are drawn by splitting rather than by inversion.
constexpr double kInversionLimit = 30.0;
// Past this mean a Poisson count differs from its normal approximation by less than the
// spacing of the doubles around it.
constexpr double kNormalLimit = 1e15;

double snorm();
double sgamma(double a);

// ln of a gamma deviate of shape a: small shapes underflow in the deviate itself, and a beta
// deviate needs only the difference of two of these.
double lsgamma(double a) {
  if (a >= 1.0) return std::log(sgamma(a));
  return std::log(sgamma(a + 1.0)) + std::log(ranf()) / a;
}

// Binomial count by inversion for n * min(p, 1 - p) small: counts from the likelier end.
double binomialInversion(double n, double p) {
  if (n <= 0.0 || p <= 0.0) return 0.0;
  if (p >= 1.0) return n;
  if (p > 0.5) return n - binomialInversion(n, 1.0 - p);
  double q = 1.0 - p, r = p / q, f = std::pow(q, n), u = ranf(), k = 0.0;
  while (u > f && k < n) {
    u -= f;
    k += 1.0;
    f *= r * (n - k + 1.0) / k;
    // Rounding can leave a sliver of u past the whole mass; it falls on the last count seen.
    if (f <= 0.0) break;
  }
  return k;
}

// Binomial count for a whole n >= 0 and 0 <= p <= 1, split by order statistics until the
// mean is small enough for inversion (each split halves n).
double binomialDraw(double n, double p) {
  double acc = 0.0;
  while (n * std::fmin(p, 1.0 - p) >= kInversionLimit) {
    // The a-th smallest of n uniforms is beta(a, n + 1 - a); it splits the trials into those
    // below it, binomial with p/x, and those above, binomial with (p - x)/(1 - x).
    double a = std::floor(n / 2.0) + 1.0, b = n + 1.0 - a;
    double x = genbet(a, b);
    if (x >= p) {
      n = a - 1.0;
      p /= x;
    } else {
      acc += a;
      n = b - 1.0;
      p = (p - x) / (1.0 - x);
    }
  }
  return acc + binomialInversion(n, p);
}

// The SplitMix64 output function: a bijection of 64-bit words that spreads each input bit over
// the whole output.
uint64_t splitMix(uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

void mixSeeds(uint64_t a, uint64_t b, int32_t* seed1, int32_t* seed2) {
  uint64_t x = splitMix(a ^ splitMix(b));
  *seed1 = static_cast<int32_t>(x & 0x7fffffff);
  *seed2 = static_cast<int32_t>(splitMix(x) & 0x7fffffff);
}

void setall(int32_t seed1, int32_t seed2) {
  s1 = reduceSeed(seed1, M1);
  s2 = reduceSeed(seed2, M2);
  // A kept deviate belongs to the old stream; the same seeds must give the same variates.
  normalCached = false;
}

// Uniform in the open interval (0, 1): logarithms of it are always finite.
double ranf() { return static_cast<double>(ignlgi()) * 4.656613057391769e-10; }

int32_t ignlgi() {
  s1 = (s1 * A1) % M1;
  s2 = (s2 * A2) % M2;
  int64_t z = s1 - s2;
  if (z < 1) z += M1 - 1;
  return static_cast<int32_t>(z);
}

namespace {
// a^k mod m, for the generators' steps taken several at a time.
constexpr int64_t powerMod(int64_t a, int k, int64_t m) {
  int64_t r = 1;
  for (int j = 0; j < k; ++j) r = r * a % m;
  return r;
}
constexpr int kFillLanes = 4;
}  // namespace

void genunfFill(double lo, double hi, double* out, size_t n) {
  // Draw k + j of each generator is draw k times a^j: kFillLanes chains a^kFillLanes apart,
  // whose steps do not wait on one another, give the same draws in the same order as one step
  // after another. The states are positive and their products stay below 2^62, so unsigned
  // arithmetic gives the same remainders more cheaply.
  const size_t whole = n - n % kFillLanes;
  if (whole) {
    constexpr uint64_t m1 = M1, m2 = M2;
    constexpr uint64_t a1 = powerMod(A1, kFillLanes, M1), a2 = powerMod(A2, kFillLanes, M2);
    uint64_t x[kFillLanes], y[kFillLanes];
    x[0] = static_cast<uint64_t>(s1 * A1 % M1);
    y[0] = static_cast<uint64_t>(s2 * A2 % M2);
    for (int j = 1; j < kFillLanes; ++j) {
      x[j] = x[j - 1] * A1 % m1;
      y[j] = y[j - 1] * A2 % m2;
    }
    for (size_t k = 0; k < whole; k += kFillLanes) {
      // The last chain holds the generator's state after this group's draws.
      s1 = static_cast<int64_t>(x[kFillLanes - 1]);
      s2 = static_cast<int64_t>(y[kFillLanes - 1]);
      for (int j = 0; j < kFillLanes; ++j) {
        // z = x - y, taken into 1 .. M1 - 1 as ignlgi does, without a branch that random draws
        // would mispredict half the time.
        int64_t z = static_cast<int64_t>(x[j]) - static_cast<int64_t>(y[j]);
        z += (M1 - 1) & -static_cast<int64_t>(z < 1);
        out[k + j] = uniformOf(static_cast<int32_t>(z), lo, hi);
        x[j] = x[j] * a1 % m1;
        y[j] = y[j] * a2 % m2;
      }
    }
  }
  for (size_t k = whole; k < n; ++k) out[k] = genunf(lo, hi);
}

int32_t ignuin(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  // Spans past the base generator's range are drawn from two of its numbers.
  uint64_t range = 2147483562ull;
  bool wide = span > range;
  if (wide) range *= 2147483562ull;
  // Rejection keeps every value equally likely.
  uint64_t limit = (range / span) * span;
  uint64_t k;
  do {
    k = static_cast<uint64_t>(ignlgi()) - 1;
    if (wide) k = k * 2147483562ull + (static_cast<uint64_t>(ignlgi()) - 1);
  } while (k >= limit);
  return static_cast<int32_t>(static_cast<int64_t>(lo) + static_cast<int64_t>(k % span));
}

double sexpo() { return -std::log(ranf()); }

namespace {

// A standard normal deviate, by the polar method.
double snorm() {
  if (normalCached) {
    normalCached = false;
    return normalSecond;
  }
  double a, b, r;
  do {
    a = 2.0 * ranf() - 1.0;
    b = 2.0 * ranf() - 1.0;
    r = a * a + b * b;
  } while (r >= 1.0 || r == 0.0);
  double f = std::sqrt(-2.0 * std::log(r) / r);
  normalSecond = a * f;
  normalCached = true;
  return b * f;
}

// A gamma deviate of shape a and unit scale.
double sgamma(double a) {
  if (!(a > 0.0)) return a == 0.0 ? 0.0 : NAN;
  if (std::isinf(a)) return a;
  if (a < 1.0) {
    // A deviate of shape a + 1 scaled by u^(1/a) has shape a.
    return sgamma(a + 1.0) * std::pow(ranf(), 1.0 / a);
  }
  // Squeeze and rejection on a cubed normal (Marsaglia and Tsang).
  double d = a - 1.0 / 3.0, c = 1.0 / std::sqrt(9.0 * d);
  for (;;) {
    double x, v;
    do {
      x = snorm();
      v = 1.0 + c * x;
    } while (v <= 0.0);
    v = v * v * v;
    double u = ranf(), x2 = x * x;
    if (u < 1.0 - 0.0331 * x2 * x2) return d * v;
    if (std::log(u) < 0.5 * x2 + d * (1.0 - v + std::log(v))) return d * v;
  }
}

}  // namespace

double gengam(double a, double r) {
  if (!(a > 0.0)) return NAN;
  return sgamma(r) / a;
}

double genbet(double a, double b) {
  if (!(a > 0.0) || !(b > 0.0)) return NAN;
  if (std::isinf(a) || std::isinf(b)) return std::isinf(b) ? (std::isinf(a) ? NAN : 0.0) : 1.0;
  double lx = lsgamma(a), ly = lsgamma(b);
  return 1.0 / (1.0 + std::exp(ly - lx));
}

double genchi(double df) {
  if (!(df > 0.0)) return NAN;
  return 2.0 * sgamma(df / 2.0);
}

double genf(double dfn, double dfd) {
  if (!(dfn > 0.0) || !(dfd > 0.0)) return NAN;
  // In logarithms: at small degrees of freedom both chi-square parts underflow to 0, whose
  // quotient is NaN; a quotient past the doubles' range is its limit, 0 or inf.
  return std::exp(lsgamma(dfn / 2.0) - lsgamma(dfd / 2.0) + std::log(dfd / dfn));
}

double gent(double df) {
  if (!(df > 0.0)) return NAN;
  double z = snorm();
  // The chi-square part in logarithms, as in genf: it underflows at small df.
  return z == 0.0 ? 0.0 : z * std::exp(0.5 * (std::log(df / 2.0) - lsgamma(df / 2.0)));
}

int32_t ignbin(int32_t n, double p) {
  if (n <= 0 || !(p > 0.0)) return 0;
  if (p >= 1.0) return n;
  return static_cast<int32_t>(binomialDraw(n, p));
}

double ignpoi(double mu) {
  if (std::isnan(mu)) return mu;
  if (!(mu > 0.0)) return 0.0;
  if (std::isinf(mu)) return mu;
  if (mu >= kNormalLimit) return std::fmax(0.0, std::round(mu + std::sqrt(mu) * snorm()));
  double acc = 0.0;
  // The m-th arrival of a unit-rate process falls at a gamma(m) time x: before mu, m arrivals
  // are in and the rest of the interval is a smaller Poisson; past mu, the arrivals before
  // mu are m - 1 uniforms on [0, x] falling below mu.
  while (mu >= kInversionLimit) {
    double m = std::floor(0.875 * mu);
    double x = sgamma(m);
    if (x >= mu) return acc + binomialDraw(m - 1.0, mu / x);
    acc += m;
    mu -= x;
  }
  double f = std::exp(-mu), u = ranf(), k = 0.0;
  while (u > f) {
    u -= f;
    k += 1.0;
    f *= mu / k;
    if (f <= 0.0) break;
  }
  return acc + k;
}

void genmul(int32_t n, const double* p, int32_t ncat, int32_t* ix) {
  if (ncat <= 0) return;
  double left = 0.0;
  for (int32_t i = 0; i < ncat; ++i) left += p[i];
  int32_t rest = n > 0 ? n : 0;
  // Each count is binomial among the items the earlier categories left.
  for (int32_t i = 0; i < ncat - 1; ++i) {
    double prob = left > 0.0 ? p[i] / left : 0.0;
    ix[i] = ignbin(rest, prob > 1.0 ? 1.0 : prob);
    rest -= ix[i];
    left -= p[i];
  }
  ix[ncat - 1] = rest;
}
