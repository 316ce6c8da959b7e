// Random-variate generators: a combined multiplicative congruential base generator and the
// variates built on it. Two prime-modulus generators combined by difference give a long
// period from two 31-bit seeds; all arithmetic stays exact in 64-bit integers.
#include "platform/ranlib.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include "platform/cpu_features.h"
#include "platform/libm_lanes.h"

namespace {
constexpr int64_t M1 = 2147483563, A1 = 40014;
constexpr int64_t M2 = 2147483399, A2 = 40692;
int64_t s1 = 1234567890, s2 = 123456789;
// Whether blocks of draws are made four lanes to a vector register: where the processor has
// them, unless VELMO_SIMD=sse2 holds the kernels to the baseline; chosen as the seeds are set.
// Both give the same draws.
bool wideLanes = false;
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

// A standard normal deviate, by the polar method.
double snorm() {
  if (normalCached) {
    normalCached = false;
    return normalSecond;
  }
  double first;
  polarPair(&first, &normalSecond);
  normalCached = true;
  return first;
}

// Gamma deviates of one shape a and unit scale, the shape's constants worked out once.
class GammaDraw {
 public:
  explicit GammaDraw(double a) {
    if (!(a > 0.0) || std::isinf(a)) {
      fixed_ = true;
      value_ = a == 0.0 ? 0.0 : a > 0.0 ? a : NAN;
      return;
    }
    // A deviate of shape a + 1 scaled by u^(1/a) has shape a.
    small_ = a < 1.0;
    double s = small_ ? a + 1.0 : a;
    d_ = s - 1.0 / 3.0;
    c_ = 1.0 / std::sqrt(9.0 * d_);
    if (small_) inverse_ = 1.0 / a;
  }
  double operator()() const {
    if (fixed_) return value_;
    double g = cubedNormal();
    return small_ ? g * std::pow(ranf(), inverse_) : g;
  }

 private:
  // Squeeze and rejection on a cubed normal (Marsaglia and Tsang), for shapes from 1.
  double cubedNormal() const {
    for (;;) {
      double x, v;
      do {
        x = snorm();
        v = 1.0 + c_ * x;
      } while (v <= 0.0);
      v = v * v * v;
      double u = ranf(), x2 = x * x;
      if (u < 1.0 - 0.0331 * x2 * x2) return d_ * v;
      if (std::log(u) < 0.5 * x2 + d_ * (1.0 - v + std::log(v))) return d_ * v;
    }
  }
  bool fixed_ = false, small_ = false;
  double value_ = 0.0, d_ = 0.0, c_ = 0.0, inverse_ = 0.0;
};

double sgamma(double a) { return GammaDraw(a)(); }

// ln of gamma deviates of shape a: small shapes underflow in the deviate itself, and a beta
// deviate needs only the difference of two of these.
class LogGammaDraw {
 public:
  explicit LogGammaDraw(double a) : a_(a), small_(!(a >= 1.0)), gamma_(small_ ? a + 1.0 : a) {}
  double operator()() const {
    double g = std::log(gamma_());
    return small_ ? g + std::log(ranf()) / a_ : g;
  }
  // The draws of one deviate, as operator() makes them: the gamma deviate into *g and, for a
  // small shape, the uniform into *u.
  void draw(double* g, double* u) const {
    *g = gamma_();
    if (small_) *u = ranf();
  }
  // g[k] = operator()'s deviate of the draws g[k], u[k] for k < n, the logarithms taken
  // several at once (u is overwritten).
  void logsOf(double* g, double* u, size_t n) const {
    logLanes(g, g, n);
    if (!small_) return;
    logLanes(u, u, n);
    for (size_t k = 0; k < n; ++k) g[k] = g[k] + u[k] / a_;
  }

 private:
  double a_;
  bool small_;
  GammaDraw gamma_;
};

double lsgamma(double a) { return LogGammaDraw(a)(); }

// Fills of fewer draws than this take them one by one: the tables below cost more to make
// than a few draws save.
constexpr size_t kTableFill = 32;
// The longest table of probabilities kept; later terms go on by the recurrence.
constexpr uint32_t kTableTerms = 128;

// Binomial counts by inversion for n * min(p, 1 - p) small: counts from the likelier end.
// Each probability is the one before times a ratio; the table holds those products as the
// loop of one draw would make them, so that a draw only subtracts.
class BinomialInversion {
 public:
  BinomialInversion(double n, double p, bool tabled) : n_(n) {
    if (n <= 0.0 || p <= 0.0) {
      fixed_ = true;
      return;
    }
    if (p >= 1.0) {
      fixed_ = true;
      value_ = n;
      return;
    }
    flipped_ = p > 0.5;
    if (flipped_) p = 1.0 - p;
    double q = 1.0 - p;
    r_ = p / q;
    terms_[0] = std::pow(q, n);
    count_ = 1;
    if (!tabled) return;
    double f = terms_[0], k = 0.0;
    while (count_ < kTableTerms && k < n && f > 0.0) {
      k += 1.0;
      f *= r_ * (n - k + 1.0) / k;
      terms_[count_++] = f;
    }
  }
  double operator()() const {
    if (fixed_) return value_;
    double n = n_, f = terms_[0], u = ranf(), k = 0.0;
    uint32_t i = 0;
    while (u > f && k < n) {
      u -= f;
      k += 1.0;
      f = ++i < count_ ? terms_[i] : f * (r_ * (n - k + 1.0) / k);
      // Rounding can leave a sliver of u past the whole mass; it falls on the last count seen.
      if (f <= 0.0) break;
    }
    return flipped_ ? n - k : k;
  }

 private:
  double n_, value_ = 0.0, r_ = 0.0;
  bool fixed_ = false, flipped_ = false;
  uint32_t count_ = 0;
  double terms_[kTableTerms];
};

double binomialInversion(double n, double p) { return BinomialInversion(n, p, false)(); }

// Poisson counts of a mean below kInversionLimit by inversion, the probabilities tabled as for
// the binomial counts.
class PoissonInversion {
 public:
  PoissonInversion(double mu, bool tabled) : mu_(mu) {
    terms_[0] = std::exp(-mu);
    count_ = 1;
    if (!tabled) return;
    double f = terms_[0], k = 0.0;
    while (count_ < kTableTerms && f > 0.0) {
      k += 1.0;
      f *= mu / k;
      terms_[count_++] = f;
    }
  }
  double operator()() const { return countFrom(mu_, terms_[0], ranf(), terms_, count_); }
  // The count below u from the first probability f on; terms holds the first ones made.
  static double countFrom(double mu, double f, double u, const double* terms, uint32_t count) {
    double k = 0.0;
    uint32_t i = 0;
    while (u > f) {
      u -= f;
      k += 1.0;
      f = ++i < count ? terms[i] : f * (mu / k);
      if (f <= 0.0) break;
    }
    return k;
  }

 private:
  double mu_;
  uint32_t count_ = 0;
  double terms_[kTableTerms];
};

double genbet(double a, double b);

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
  // A kept deviate or a block made ahead belongs to the old stream; the same seeds must give
  // the same variates.
  normalCached = false;
  g_baseDraws.next = BaseDraws::kBlock;
  const char* cap = std::getenv("VELMO_SIMD");
  wideLanes = cpuHasAvx2Fma() && !(cap && std::strcmp(cap, "sse2") == 0);
}

BaseDraws g_baseDraws;

namespace {
// a^k mod m, for the generators' steps taken several at a time.
constexpr int64_t powerMod(int64_t a, int k, int64_t m) {
  int64_t r = 1;
  for (int j = 0; j < k; ++j) r = r * a % m;
  return r;
}
constexpr int kFillLanes = 8;
constexpr uint32_t kLow31 = (uint32_t{1} << 31) - 1;

// x * a mod m for a modulus m = 2^31 - C and x, a below 2^31, in the operations a vector unit
// has: the product's bits above the 31st count C times each (2^31 = C mod m), folded onto the
// low ones twice, leave a number below m + 2^16, at most one m too large.
template <uint32_t C>
inline uint32_t mulMod(uint32_t x, uint32_t a) {
  constexpr uint32_t m = (uint32_t{1} << 31) - C;
  static_assert(C < 256);
  const uint64_t p = uint64_t{x} * a;  // below 2^62
  const uint64_t t = uint64_t{static_cast<uint32_t>(p >> 31)} * C + (p & kLow31);  // below 2^40
  const uint32_t r = static_cast<uint32_t>(t >> 31) * C + static_cast<uint32_t>(t & kLow31);
  return r >= m ? r - m : r;
}
static_assert((uint64_t{1} << 31) - 85 == M1 && (uint64_t{1} << 31) - 249 == M2);

// count draws (a multiple of kFillLanes, at least one group) into out from the chains' states
// x and y, lane j at draw j: kFillLanes chains a^kFillLanes apart, whose steps do not wait on
// one another, give the same draws in the same order as one step after another. The chains
// are left at the last group's states.
constexpr uint32_t kLaneA1 = powerMod(A1, kFillLanes, M1), kLaneA2 = powerMod(A2, kFillLanes, M2);

void laneDraws(uint32_t* x, uint32_t* y, int32_t* out, size_t count) {
  for (size_t k = 0;; k += kFillLanes) {
    for (int j = 0; j < kFillLanes; ++j) {
      // The combined generator's draw x - y, taken into 1 .. M1 - 1 (the difference fits 32 bits).
      int32_t z = static_cast<int32_t>(x[j]) - static_cast<int32_t>(y[j]);
      z += static_cast<int32_t>(M1 - 1) & -static_cast<int32_t>(z < 1);
      out[k + j] = z;
    }
    if (k + kFillLanes == count) return;
    for (int j = 0; j < kFillLanes; ++j) {
      x[j] = mulMod<85>(x[j], kLaneA1);
      y[j] = mulMod<249>(y[j], kLaneA2);
    }
  }
}

#if defined(__x86_64__) && !defined(__clang__)
// mulMod of four lanes held in 64 bits each, below 2^31.
template <uint32_t C>
__attribute__((target("avx2"))) inline __m256i mulMod4(__m256i x, __m256i a) {
  const __m256i low31 = _mm256_set1_epi64x(kLow31), c = _mm256_set1_epi64x(C);
  const __m256i m = _mm256_set1_epi64x((int64_t{1} << 31) - C);
  __m256i p = _mm256_mul_epu32(x, a);
  __m256i t = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(p, 31), c), _mm256_and_si256(p, low31));
  __m256i r = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(t, 31), c), _mm256_and_si256(t, low31));
  return _mm256_blendv_epi8(_mm256_sub_epi64(r, m), r, _mm256_cmpgt_epi64(m, r));
}

// The combined draws of four lanes, x - y taken into 1 .. M1 - 1, as 64-bit numbers.
__attribute__((target("avx2"))) inline __m256i combined4(__m256i x, __m256i y) {
  __m256i z = _mm256_sub_epi64(x, y);
  __m256i below = _mm256_cmpgt_epi64(_mm256_set1_epi64x(1), z);
  return _mm256_add_epi64(z, _mm256_and_si256(below, _mm256_set1_epi64x(M1 - 1)));
}

// Four 32-bit lanes into 64 bits each, and back (evens: the permutation that puts the low
// halves first).
__attribute__((target("avx2"))) inline __m256i widen4(const uint32_t* v) {
  return _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)));
}
__attribute__((target("avx2"))) inline void narrow4(uint32_t* v, __m256i w, __m256i evens) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(v), _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(w, evens)));
}

// laneDraws with four lanes to a vector register, two registers for each generator.
__attribute__((target("avx2"))) void laneDrawsAvx2(uint32_t* x, uint32_t* y, int32_t* out, size_t count) {
  static_assert(kFillLanes == 8);
  const __m256i a1 = _mm256_set1_epi64x(kLaneA1), a2 = _mm256_set1_epi64x(kLaneA2);
  // The even 32-bit words (the low halves) of a register first.
  const __m256i evens = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  __m256i x0 = widen4(x), x1 = widen4(x + 4), y0 = widen4(y), y1 = widen4(y + 4);
  for (size_t k = 0;; k += kFillLanes) {
    __m256i z0 = _mm256_permutevar8x32_epi32(combined4(x0, y0), evens);
    __m256i z1 = _mm256_permutevar8x32_epi32(combined4(x1, y1), evens);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_permute2x128_si256(z0, z1, 0x20));
    if (k + kFillLanes == count) break;
    x0 = mulMod4<85>(x0, a1);
    x1 = mulMod4<85>(x1, a1);
    y0 = mulMod4<249>(y0, a2);
    y1 = mulMod4<249>(y1, a2);
  }
  narrow4(x, x0, evens);
  narrow4(x + 4, x1, evens);
  narrow4(y, y0, evens);
  narrow4(y + 4, y1, evens);
}
#endif

// The next count draws of the generator (a multiple of kFillLanes) into out, the state left
// after the last.
void stepLanes(size_t count, int32_t* out) {
  if (!count) return;
  uint32_t x[kFillLanes], y[kFillLanes];
  x[0] = static_cast<uint32_t>(s1 * A1 % M1);
  y[0] = static_cast<uint32_t>(s2 * A2 % M2);
  for (int j = 1; j < kFillLanes; ++j) {
    x[j] = static_cast<uint32_t>(x[j - 1] * uint64_t{A1} % M1);
    y[j] = static_cast<uint32_t>(y[j - 1] * uint64_t{A2} % M2);
  }
#if defined(__x86_64__) && !defined(__clang__)
  if (wideLanes) laneDrawsAvx2(x, y, out, count);
  else laneDraws(x, y, out, count);
#else
  laneDraws(x, y, out, count);
#endif
  // The last lane holds the state of the last draw.
  s1 = x[kFillLanes - 1];
  s2 = y[kFillLanes - 1];
}
static_assert(BaseDraws::kBlock % kFillLanes == 0);

// out[k] = uniformOf(z_k, lo, hi) with the test of the span made once.
template <class Next>
void putUniform(double lo, double hi, double* out, size_t n, Next next) {
  const double span = hi - lo;
  if (std::isfinite(span)) {
    for (size_t k = 0; k < n; ++k) out[k] = lo + span * (static_cast<double>(next(k)) * 4.656613057391769e-10);
  } else {
    for (size_t k = 0; k < n; ++k) out[k] = uniformOf(next(k), lo, hi);
  }
}
}  // namespace

int32_t refillBaseDraws() {
  BaseDraws& b = g_baseDraws;
  stepLanes(BaseDraws::kBlock, b.draws);
  b.next = 1;
  return b.draws[0];
}

void genunfFill(double lo, double hi, double* out, size_t n) {
  // The draws made ahead first, then whole groups straight from the generator, then the rest
  // from a new block.
  BaseDraws& b = g_baseDraws;
  size_t ahead = std::min<size_t>(n, BaseDraws::kBlock - b.next);
  putUniform(lo, hi, out, ahead, [&b](size_t k) { return b.draws[b.next + k]; });
  b.next += static_cast<uint32_t>(ahead);
  out += ahead;
  n -= ahead;
  const size_t whole = n - n % kFillLanes;
  // Groups of draws go through a small buffer, so the conversion loop stays a plain loop.
  constexpr size_t kChunk = 256;
  int32_t z[kChunk];
  for (size_t k = 0; k < whole; k += kChunk) {
    size_t m = std::min(kChunk, whole - k);
    stepLanes(m, z);
    putUniform(lo, hi, out + k, m, [&z](size_t j) { return z[j]; });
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

namespace {
// A standard exponential deviate.
double sexpo() { return -std::log(ranf()); }

// Beta deviate with parameters a and b.
double genbet(double a, double b) {
  if (!(a > 0.0) || !(b > 0.0)) return NAN;
  if (std::isinf(a) || std::isinf(b)) return std::isinf(b) ? (std::isinf(a) ? NAN : 0.0) : 1.0;
  double lx = lsgamma(a), ly = lsgamma(b);
  return 1.0 / (1.0 + std::exp(ly - lx));
}

// Binomial deviate: successes in n trials of probability p.
int32_t ignbin(int32_t n, double p) {
  if (n <= 0 || !(p > 0.0)) return 0;
  if (p >= 1.0) return n;
  return static_cast<int32_t>(binomialDraw(n, p));
}

// Poisson deviate of mean mu: a double, because the mean of a nested draw can exceed what
// any integer type holds.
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
  return acc + PoissonInversion(mu, false)();
}

// out[k] = value for every k.
void fillWith(double value, double* out, size_t n) { std::fill(out, out + n, value); }
}  // namespace

void gengamFill(double a, double r, double* out, size_t n) {
  if (!(a > 0.0)) return fillWith(NAN, out, n);
  const GammaDraw gamma(r);
  for (size_t k = 0; k < n; ++k) out[k] = gamma() / a;
}

namespace {
// Variates whose draws end in logarithms and exponentials are made this many at a time: their
// draws first, one variate after another as one call at a time takes them, then the
// logarithms and exponentials of the whole group at once.
constexpr size_t kLaneGroup = 128;

// Fills n variates made from the logarithms of two gamma deviates each, drawn in turn (first's,
// then second's), in groups: finish(lx, ly, m, at) makes the m variates of a group from its
// logarithms, at out + at (and may overwrite them).
template <class Finish>
void logGammaPairs(const LogGammaDraw& first, const LogGammaDraw& second, size_t n, Finish finish) {
  double lx[kLaneGroup], ux[kLaneGroup], ly[kLaneGroup], uy[kLaneGroup];
  for (size_t at = 0; at < n; at += kLaneGroup) {
    const size_t m = std::min(kLaneGroup, n - at);
    for (size_t k = 0; k < m; ++k) {
      first.draw(&lx[k], &ux[k]);
      second.draw(&ly[k], &uy[k]);
    }
    first.logsOf(lx, ux, m);
    second.logsOf(ly, uy, m);
    finish(lx, ly, m, at);
  }
}
}  // namespace

void genbetFill(double a, double b, double* out, size_t n) {
  if (!(a > 0.0) || !(b > 0.0) || std::isinf(a) || std::isinf(b)) return fillWith(genbet(a, b), out, n);
  logGammaPairs(LogGammaDraw(a), LogGammaDraw(b), n, [out](double* lx, double* ly, size_t m, size_t at) {
    for (size_t k = 0; k < m; ++k) ly[k] -= lx[k];
    expLanes(ly, ly, m);
    for (size_t k = 0; k < m; ++k) out[at + k] = 1.0 / (1.0 + ly[k]);
  });
}

void genchiFill(double df, double* out, size_t n) {
  if (!(df > 0.0)) return fillWith(NAN, out, n);
  const GammaDraw gamma(df / 2.0);
  for (size_t k = 0; k < n; ++k) out[k] = 2.0 * gamma();
}

void genfFill(double dfn, double dfd, double* out, size_t n) {
  if (!(dfn > 0.0) || !(dfd > 0.0)) return fillWith(NAN, out, n);
  const double ratio = std::log(dfd / dfn);
  const LogGammaDraw numerator(dfn / 2.0), denominator(dfd / 2.0);
  logGammaPairs(numerator, denominator, n, [out, ratio](double* ln, double* ld, size_t m, size_t at) {
    for (size_t k = 0; k < m; ++k) ln[k] = ln[k] - ld[k] + ratio;
    expLanes(ln, out + at, m);
  });
}

void gentFill(double df, double* out, size_t n) {
  if (!(df > 0.0)) return fillWith(NAN, out, n);
  const LogGammaDraw chi(df / 2.0);
  const double half = std::log(df / 2.0);
  double z[kLaneGroup], l[kLaneGroup], u[kLaneGroup];
  for (size_t at = 0; at < n; at += kLaneGroup) {
    const size_t m = std::min(kLaneGroup, n - at);
    for (size_t k = 0; k < m; ++k) {
      // A zero normal deviate is a zero variate, and no chi-square deviate is drawn for it.
      z[k] = snorm();
      l[k] = u[k] = 1.0;
      if (z[k] != 0.0) chi.draw(&l[k], &u[k]);
    }
    chi.logsOf(l, u, m);
    for (size_t k = 0; k < m; ++k) l[k] = 0.5 * (half - l[k]);
    expLanes(l, l, m);
    for (size_t k = 0; k < m; ++k) out[at + k] = z[k] == 0.0 ? 0.0 : z[k] * l[k];
  }
}

void ignbinFill(int32_t n, double p, double* out, size_t count) {
  // Splitting draws new beta deviates every time: only inversion from the start gains by a table.
  if (n <= 0 || !(p > 0.0) || p >= 1.0 || count < kTableFill || n * std::fmin(p, 1.0 - p) >= kInversionLimit) {
    for (size_t k = 0; k < count; ++k) out[k] = ignbin(n, p);
    return;
  }
  const BinomialInversion inversion(n, p, true);
  for (size_t k = 0; k < count; ++k) out[k] = static_cast<int32_t>(inversion());
}

void ignpoiFill(double mu, double* out, size_t n) {
  if (!(mu > 0.0) || mu >= kInversionLimit || n < kTableFill) {
    for (size_t k = 0; k < n; ++k) out[k] = ignpoi(mu);
    return;
  }
  const PoissonInversion inversion(mu, true);
  for (size_t k = 0; k < n; ++k) out[k] = inversion();
}

namespace {
// PoissonInversion's count with no table, for a mean of its own. The first four steps are
// taken whatever the count, and the count of them that go on is added up with no branch (a
// count as likely small as not would mispredict one); the ratios mu / 1, mu / 2 are mu and
// mu * 0.5 exactly. A step goes on while u exceeds the probability and that is positive (the
// loop stops at a probability that underflowed).
// f0 is exp(-mu) and u0 the count's uniform.
double poissonCount(double mu, double f0, double u0) {
  const double f1 = f0 * mu, u1 = u0 - f0;
  const double f2 = f1 * (mu * 0.5), u2 = u1 - f1;
  const double f3 = f2 * (mu / 3.0), u3 = u2 - f2;
  const bool c0 = u0 > f0, c1 = c0 & (u1 > f1) & (f1 > 0.0), c2 = c1 & (u2 > f2) & (f2 > 0.0);
  const bool c3 = c2 & (u3 > f3) & (f3 > 0.0);
  if (!c3) return static_cast<double>(int{c0} + int{c1} + int{c2});
  double u = u3 - f3, k = 4.0, f = f3 * (mu / k);
  if (f <= 0.0) return k;
  while (u > f) {
    u -= f;
    k += 1.0;
    f *= mu / k;
    if (f <= 0.0) break;
  }
  return k;
}
}  // namespace

namespace {
#if defined(__x86_64__) && !defined(__clang__)
// poissonCount of a group's means, eight lanes at a time in two registers whose steps do not
// wait on each other, each lane taking the steps of its own count (a step goes on while u
// exceeds the probability and that is positive) with the same operations in the same order as
// poissonCount; a lane whose count has stopped stands still. The ratios mu / 1 and mu / 2 are
// mu and mu * 0.5 exactly.
__attribute__((target("avx2"))) inline void countSteps(__m256d& u, __m256d& f, __m256d& count, __m256d& on, __m256d q) {
  u = _mm256_blendv_pd(u, _mm256_sub_pd(u, f), on);
  f = _mm256_blendv_pd(f, _mm256_mul_pd(f, q), on);
  count = _mm256_add_pd(count, _mm256_and_pd(on, _mm256_set1_pd(1.0)));
  on = _mm256_and_pd(on, _mm256_and_pd(_mm256_cmp_pd(u, f, _CMP_GT_OQ), _mm256_cmp_pd(f, _mm256_setzero_pd(), _CMP_GT_OQ)));
}

// Steps taken by every lane of a round before the lanes whose counts go on are gathered.
constexpr int kCountRoundSteps = 3;

// The counts of n means (at most kLaneGroup) into out. The lanes go in rounds of
// kCountRoundSteps steps; after a round those whose counts go on are gathered for the next, all
// at the same step, so eight lanes run about as long as their own counts rather than all as
// long as the longest of them (counts spread as widely as the means drawn from an
// exponential). A lane's state carries over from round to round unchanged.
__attribute__((target("avx2"))) void poissonCountsWide(const double* mu, const double* f0, const double* u0, double* out, size_t n) {
  // The lanes going on, padded to whole registers with lanes that never step (u = f = 0).
  alignas(32) double lm[kLaneGroup + 8], lf[kLaneGroup + 8], lu[kLaneGroup + 8], lc[kLaneGroup + 8], lon[kLaneGroup + 8];
  uint32_t at[kLaneGroup];
  size_t live = 0;
  // Gathering writes every lane and moves on past those that go on: a branch on a count's
  // going on would be mispredicted about as often as not.
  for (size_t i = 0; i < n; ++i) {
    out[i] = 0.0;
    lm[live] = mu[i];
    lf[live] = f0[i];
    lu[live] = u0[i];
    at[live] = static_cast<uint32_t>(i);
    live += u0[i] > f0[i];
  }
  for (double step = 1.0; live; step += kCountRoundSteps) {
    const size_t padded = (live + 7) & ~size_t{7};
    for (size_t i = live; i < padded; ++i) lm[i] = lf[i] = lu[i] = 0.0;
    for (size_t g = 0; g < padded; g += 8) {
      const __m256d m0 = _mm256_load_pd(lm + g), m1 = _mm256_load_pd(lm + g + 4);
      __m256d f[2] = {_mm256_load_pd(lf + g), _mm256_load_pd(lf + g + 4)};
      __m256d u[2] = {_mm256_load_pd(lu + g), _mm256_load_pd(lu + g + 4)};
      __m256d count[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
      // Every lane gathered goes on (u > f and f > 0 as its last step ended, or u0 > f0).
      __m256d on[2] = {_mm256_cmp_pd(u[0], f[0], _CMP_GT_OQ), _mm256_cmp_pd(u[1], f[1], _CMP_GT_OQ)};
      double k = step;
      for (int s = 0; s < kCountRoundSteps; ++s, k += 1.0) {
        if (_mm256_testz_pd(_mm256_or_pd(on[0], on[1]), _mm256_or_pd(on[0], on[1]))) break;
        const __m256d kk = _mm256_set1_pd(k);
        countSteps(u[0], f[0], count[0], on[0], _mm256_div_pd(m0, kk));
        countSteps(u[1], f[1], count[1], on[1], _mm256_div_pd(m1, kk));
      }
      _mm256_store_pd(lf + g, f[0]);
      _mm256_store_pd(lf + g + 4, f[1]);
      _mm256_store_pd(lu + g, u[0]);
      _mm256_store_pd(lu + g + 4, u[1]);
      _mm256_store_pd(lc + g, count[0]);
      _mm256_store_pd(lc + g + 4, count[1]);
      _mm256_store_pd(lon + g, _mm256_and_pd(on[0], _mm256_set1_pd(1.0)));
      _mm256_store_pd(lon + g + 4, _mm256_and_pd(on[1], _mm256_set1_pd(1.0)));
    }
    size_t kept = 0;
    for (size_t i = 0; i < live; ++i) {
      out[at[i]] += lc[i];
      lm[kept] = lm[i];
      lf[kept] = lf[i];
      lu[kept] = lu[i];
      at[kept] = at[i];
      kept += lon[i] != 0.0;
    }
    live = kept;
  }
}
#endif

// One geometric deviate for the success's odds against c, the stream read one draw at a time.
double geometricOne(double c) {
  // ignpoi(mu) for the means inversion takes (finite, positive, below the splitting limit).
  const double mu = c * sexpo();
  if (mu > 0.0 && mu < kInversionLimit) return 1.0 + poissonCount(mu, std::exp(-mu), ranf());
  return 1.0 + ignpoi(mu);
}
}  // namespace

void igngeoFill(double p, double* out, size_t n) {
  const double c = (1.0 - p) / p;
  if (!(c > 0.0) || std::isinf(c)) {
    for (size_t k = 0; k < n; ++k) out[k] = geometricOne(c);
    return;
  }
  // A deviate whose mean goes by inversion takes two draws, the exponential's and the count's:
  // the draws made ahead are read in pairs, the pairs' logarithms and exponentials taken
  // together, and a mean past the limit stops the group after its exponential's draw, the
  // stream then going on one draw at a time.
  BaseDraws& b = g_baseDraws;
  double mu[kLaneGroup], f[kLaneGroup], u[kLaneGroup];
  size_t k = 0;
  while (k < n) {
    if (b.next == BaseDraws::kBlock) {
      refillBaseDraws();
      b.next = 0;
    }
    const size_t m = std::min({kLaneGroup, size_t{(BaseDraws::kBlock - b.next) / 2}, n - k});
    if (m == 0) {
      out[k++] = geometricOne(c);
      continue;
    }
    const int32_t* z = b.draws + b.next;
    for (size_t j = 0; j < m; ++j) mu[j] = static_cast<double>(z[2 * j]) * 4.656613057391769e-10;
    logLanes(mu, mu, m);
    for (size_t j = 0; j < m; ++j) {
      mu[j] = c * -mu[j];
      f[j] = -mu[j];
    }
    expLanes(f, f, m);
    size_t j = 0;
    while (j < m && mu[j] > 0.0 && mu[j] < kInversionLimit) ++j;
    // The counts' uniforms, then the counts of the means before the first past the limit.
    for (size_t i = 0; i < j; ++i) u[i] = static_cast<double>(z[2 * i + 1]) * 4.656613057391769e-10;
    size_t i = 0;
#if defined(__x86_64__) && !defined(__clang__)
    if (wideLanes) {
      poissonCountsWide(mu, f, u, out + k, j);
      i = j;
    }
#endif
    for (; i < j; ++i) out[k + i] = poissonCount(mu[i], f[i], u[i]);
    for (i = 0; i < j; ++i) out[k + i] += 1.0;
    b.next += static_cast<uint32_t>(2 * j);
    k += j;
    if (j < m) {
      ++b.next;
      out[k++] = 1.0 + ignpoi(mu[j]);
    }
  }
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
