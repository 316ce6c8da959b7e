// Mixed-radix Cooley-Tukey transforms of one dimension: passes of 4, 2, 3 and 5 points and one
// for any odd prime, which takes the points in pairs (j, p - j).
#include "kernels/fft/fft_mixed.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include "platform/cpu_features.h"
#define FFT_ODD_PASS_BODY
#include "kernels/fft/fft_odd_pass.h"

namespace {

void fftOddLanesBase(const FftOddJob& job) { oddLanesBody<1>(job); }

typedef FftCx Cx;

inline Cx splat(double a) { return Cx{a, a}; }
// -i times a.
inline Cx minusI(Cx a) { return Cx{a[1], -a[0]}; }
// a times w, each part of the product rounded as (a.re w.re - a.im w.im, a.re w.im + a.im w.re).
inline Cx times(Cx a, Cx w) { return a * splat(w[0]) + Cx{a[1], a[0]} * Cx{-w[1], w[1]}; }

// cos and sin of (pi/4) v / n for v from 0 to n, the first octant of a circle of 8n steps:
// the angle is split into a coarse and a fine step, each taken from a table of about sqrt(n)
// made by the extended-precision sine and cosine, and the two combined in extended precision,
// so that the result rounded to double is the correctly rounded value or next to it. Tables
// of the whole circle would take a call of those functions per point, slow for long lengths.
class Octant {
 public:
  explicit Octant(size_t n) : n_(n), fine_(1) {
    while (fine_ * fine_ < n + 1) ++fine_;
    for (size_t a = 0; a * fine_ <= n; ++a) coarse_.push_back(angle(a * fine_));
    for (size_t k = 0; k < fine_; ++k) steps_.push_back(angle(k));
  }
  void at(size_t v, long double& c, long double& s) const {
    const Pair& a = coarse_[v / fine_];
    const Pair& k = steps_[v % fine_];
    c = a.c * k.c - a.s * k.s;
    s = a.s * k.c + a.c * k.s;
  }

 private:
  struct Pair {
    long double c, s;
  };
  Pair angle(size_t v) const {
    long double phi = 0.785398163397448309615660845819875721L * static_cast<long double>(v) / static_cast<long double>(n_);
    return Pair{cosl(phi), sinl(phi)};
  }
  size_t n_, fine_;
  std::vector<Pair> coarse_, steps_;
};

// cos and sin of 2 pi r / n, with oct made for n. The angle is reduced exactly to the first
// octant by the integer r, by the symmetries of the circle, so those at multiples of a quarter
// turn are exact.
Cx turn(size_t r, size_t n, const Octant& oct) {
  r %= n;
  bool lower = 2 * r > n;  // past half a turn: the mirror image, its sine negated
  if (lower) r = n - r;
  size_t u = 8 * r;  // eighths of a turn times n, in [0, 4n]
  long double c, s;
  double cr, sr;
  if (u <= n) {
    oct.at(u, c, s);
    cr = static_cast<double>(c), sr = static_cast<double>(s);
  } else if (u <= 2 * n) {
    oct.at(2 * n - u, c, s);
    cr = static_cast<double>(s), sr = static_cast<double>(c);
  } else if (u <= 3 * n) {
    oct.at(u - 2 * n, c, s);
    cr = -static_cast<double>(s), sr = static_cast<double>(c);
  } else {
    oct.at(4 * n - u, c, s);
    cr = -static_cast<double>(c), sr = static_cast<double>(s);
  }
  return Cx{cr, lower ? -sr : sr};
}

// One pass of ip points: the input cc holds l1 blocks of ip rows of ido points, the output ch
// ip blocks of l1 rows of ido points; each column i of a block is transformed, and its output q
// multiplied by the twiddle tw[(q - 1) * ido + i], exp(-2 pi i q i / (ip ido)).
typedef void (*FixedPass)(size_t l1, size_t ido, const Cx* cc, Cx* ch, const Cx* tw);
struct Pass {
  size_t ip, l1, ido;
  FixedPass fixed;  // the pass of this size, or null for the odd-prime pass
  size_t twiddles;  // offset of the pass's twiddles in the plan's
  size_t roots;     // offset of cos and sin of 2 pi r / ip, r < ip, for the odd-prime pass
};

// The odd-prime pass's kernel: the widest the processor has, unless VELMO_SIMD=sse2 holds it
// to the baseline. Both give the same bits.
typedef void (*OddKernel)(const FftOddJob&);
OddKernel oddKernel() {
  const char* cap = std::getenv("VELMO_SIMD");
  bool baseline = cap && std::strcmp(cap, "sse2") == 0;
  return cpuHasAvx2Fma() && !baseline ? fftOddLanesAvx2 : fftOddLanesBase;
}

}  // namespace

struct MixedFft {
  size_t n = 0;
  std::vector<Pass> passes;
  std::vector<Cx> twiddles;
  std::vector<Cx> roots;
  std::vector<Cx> lanes;  // the odd-prime pass's sums and differences of pairs
  std::vector<Cx> seq;    // and its cosines and sines in the order of a sum
  OddKernel odd = nullptr;
};

namespace {

// The passes of fixed size: Bf maps P points t to P points y.
template <size_t P, class Bf>
void fixedPass(size_t l1, size_t ido, const Cx* cc, Cx* ch, const Cx* tw, Bf bf) {
  const size_t so = l1 * ido;
  Cx t[P], y[P];
  for (size_t k = 0; k < l1; ++k) {
    const Cx* in = cc + P * ido * k;
    Cx* out = ch + ido * k;
    for (size_t j = 0; j < P; ++j) t[j] = in[j * ido];
    bf(t, y);
    for (size_t q = 0; q < P; ++q) out[q * so] = y[q];
    for (size_t i = 1; i < ido; ++i) {
      for (size_t j = 0; j < P; ++j) t[j] = in[i + j * ido];
      bf(t, y);
      out[i] = y[0];
      for (size_t q = 1; q < P; ++q) out[i + q * so] = times(y[q], tw[(q - 1) * ido + i]);
    }
  }
}

void pass2(size_t l1, size_t ido, const Cx* cc, Cx* ch, const Cx* tw) {
  fixedPass<2>(l1, ido, cc, ch, tw, [](const Cx* t, Cx* y) {
    y[0] = t[0] + t[1];
    y[1] = t[0] - t[1];
  });
}

void pass4(size_t l1, size_t ido, const Cx* cc, Cx* ch, const Cx* tw) {
  fixedPass<4>(l1, ido, cc, ch, tw, [](const Cx* t, Cx* y) {
    Cx a = t[0] + t[2], b = t[0] - t[2], c = t[1] + t[3], d = minusI(t[1] - t[3]);
    y[0] = a + c;
    y[1] = b + d;
    y[2] = a - c;
    y[3] = b - d;
  });
}

// cos and sin of 2 pi / 3, 2 pi / 5 and 4 pi / 5, as turn() gives them.
const double kC3 = -0.5, kS3 = 0.86602540378443864676;
const double kC51 = 0.30901699437494742410, kS51 = 0.95105651629515357212;
const double kC52 = -0.80901699437494742410, kS52 = 0.58778525229247312917;

void pass3(size_t l1, size_t ido, const Cx* cc, Cx* ch, const Cx* tw) {
  fixedPass<3>(l1, ido, cc, ch, tw, [](const Cx* t, Cx* y) {
    Cx s = t[1] + t[2], d = t[1] - t[2];
    Cx a = t[0] + s * splat(kC3), b = minusI(d * splat(kS3));
    y[0] = t[0] + s;
    y[1] = a + b;
    y[2] = a - b;
  });
}

void pass5(size_t l1, size_t ido, const Cx* cc, Cx* ch, const Cx* tw) {
  fixedPass<5>(l1, ido, cc, ch, tw, [](const Cx* t, Cx* y) {
    Cx s1 = t[1] + t[4], d1 = t[1] - t[4], s2 = t[2] + t[3], d2 = t[2] - t[3];
    y[0] = t[0] + s1 + s2;
    Cx a1 = t[0] + s1 * splat(kC51) + s2 * splat(kC52), b1 = minusI(d1 * splat(kS51) + d2 * splat(kS52));
    Cx a2 = t[0] + s1 * splat(kC52) + s2 * splat(kC51), b2 = minusI(d1 * splat(kS52) - d2 * splat(kS51));
    y[1] = a1 + b1;
    y[4] = a1 - b1;
    y[2] = a2 + b2;
    y[3] = a2 - b2;
  });
}

// The sizes with passes of their own, in the order the factors are taken.
struct FixedEntry {
  size_t size;
  FixedPass pass;
};
constexpr FixedEntry kFixedPasses[] = {{4, pass4}, {2, pass2}, {3, pass3}, {5, pass5}};

void passOdd(MixedFft& plan, const Pass& p, const Cx* cc, Cx* ch) {
  const size_t ip = p.ip, l1 = p.l1, ido = p.ido;
  FftOddJob job{ip, plan.roots.data() + p.roots, nullptr, 0, 0, nullptr, l1 * ido, 1, nullptr, 0, 0,
                reinterpret_cast<FftCx2*>(plan.lanes.data()), plan.seq.data()};
  if (ido == 1) {
    // One column per block: the lanes are the blocks, no twiddles.
    job.sj = 1, job.sl = ip;
    for (size_t k = 0; k < l1; k += kFftLanes) {
      job.in = cc + ip * k, job.out = ch + k, job.lanes = l1 - k < kFftLanes ? l1 - k : kFftLanes;
      plan.odd(job);
    }
    return;
  }
  job.sj = ido, job.sl = 1, job.sw = ido;
  for (size_t k = 0; k < l1; ++k) {
    for (size_t i = 0; i < ido; i += kFftLanes) {
      job.in = cc + i + ip * ido * k, job.out = ch + i + ido * k, job.w = plan.twiddles.data() + p.twiddles + i;
      job.lanes = ido - i < kFftLanes ? ido - i : kFftLanes;
      plan.odd(job);
    }
  }
}

// The factors of n in the order the passes take them: those of the fixed passes as often as
// they divide (so fours first, then at most one two), then the other primes ascending.
std::vector<size_t> factorsOf(size_t n) {
  std::vector<size_t> f;
  for (const FixedEntry& e : kFixedPasses)
    while (n % e.size == 0) f.push_back(e.size), n /= e.size;
  for (size_t p = 7; p * p <= n; p += 2)
    while (n % p == 0) f.push_back(p), n /= p;
  if (n > 1) f.push_back(n);
  return f;
}

FixedPass fixedPassOf(size_t size) {
  for (const FixedEntry& e : kFixedPasses)
    if (e.size == size) return e.pass;
  return nullptr;
}

size_t largestPrime(size_t n) {
  size_t largest = 1;
  for (size_t p = 2; p * p <= n; ++p)
    while (n % p == 0) largest = p, n /= p;
  return n > 1 ? n : largest;
}

}  // namespace

// Measured beside FFTW's estimated plans, every length to 4,096 and some to a million: with a
// largest prime factor from 17 to 139 the passes of pairs are faster, for 29 and beyond about
// twice, the more so the more columns they take at once (some lengths of 7^2 or 13^2 with 17
// to 23, which FFTW's own passes of 7 and 13 serve well, run up to a third slower, still well
// within NumPy's time); a prime alone FFTW does faster, and beyond 139 its own ways for large
// primes win.
//
// FFTW's estimate of a length with a factor 11 or 13 among others searches long: 8,008 or
// 30,030 points take 50 to 140 ms to plan for a transform of 0.04 to 0.3 ms, 146,432 70 to 100
// ms, 720,720 over 0.1 s, many times what NumPy takes for its first transform. Past 4,096
// points such lengths take the passes here, planned in a few milliseconds and running in
// NumPy's time or less (up to twice FFTW's for the shorter ones, as fast for the longer).
// Shorter ones keep FFTW's plan, faster once made, unless two of their factors are 11 or 13:
// every such length to 4,096 (70 of them) took FFTW 0.3 to 64 ms to plan (3,432 = 2^3 3 11 13
// the most), the passes here 0.05 to 0.16 ms, and they run within 1.3 times NumPy's time;
// with one such factor the plan took at most 1.5 ms.
bool mixedFftSuits(size_t n) {
  size_t p = largestPrime(n);
  if (p <= 13 && (n % 11 == 0 || n % 13 == 0)) {
    if (n > 4096) return true;
    size_t m = n, bigFactors = 0;
    while (m % 11 == 0) m /= 11, ++bigFactors;
    while (m % 13 == 0) m /= 13, ++bigFactors;
    return bigFactors >= 2;
  }
  return p >= 17 && p <= 139 && n > p;
}

MixedFft* mixedFftMake(size_t n) {
  MixedFft* plan = new (std::nothrow) MixedFft;
  if (!plan) return nullptr;
  try {
    plan->n = n;
    size_t l1 = 1, widest = 0, count = 0;
    const std::vector<size_t> factors = factorsOf(n);
    for (size_t ip : factors) count += (ip - 1) * (n / (l1 * ip)), l1 *= ip;
    plan->twiddles.reserve(count);
    l1 = 1;
    const Octant circle(n);
    for (size_t ip : factors) {
      Pass p{ip, l1, n / (l1 * ip), fixedPassOf(ip), plan->twiddles.size(), plan->roots.size()};
      // Twiddles of the pass: exp(-2 pi i q i / (ip ido)) = the n-th root to the power q i l1,
      // the conjugate of the turn.
      for (size_t q = 1; q < ip; ++q)
        for (size_t i = 0; i < p.ido; ++i) {
          Cx t = turn(q * i * l1, n, circle);
          plan->twiddles.push_back(Cx{t[0], -t[1]});
        }
      if (!p.fixed) {
        const Octant small(ip);
        for (size_t r = 0; r < ip; ++r) plan->roots.push_back(turn(r, ip, small));
        if (ip > widest) widest = ip;
      }
      plan->passes.push_back(p);
      l1 *= ip;
    }
    plan->lanes.resize((widest + 1) * kFftLanes);
    plan->seq.resize(widest);
    plan->odd = oddKernel();
  } catch (const std::bad_alloc&) {
    delete plan;
    return nullptr;
  }
  return plan;
}

void mixedFftFree(MixedFft* plan) { delete plan; }

const double* mixedFftRun(MixedFft* plan, double* data, double* work) {
  Cx* a = reinterpret_cast<Cx*>(data);
  Cx* b = reinterpret_cast<Cx*>(work);
  for (const Pass& p : plan->passes) {
    if (p.fixed)
      p.fixed(p.l1, p.ido, a, b, plan->twiddles.data() + p.twiddles);
    else
      passOdd(*plan, p, a, b);
    Cx* t = a;
    a = b;
    b = t;
  }
  return reinterpret_cast<const double*>(a);
}
