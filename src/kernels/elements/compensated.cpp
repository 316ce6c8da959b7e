// Compensated sums in lanes: each of eight lanes keeps a running sum and, beside it, the sum
// of the exact errors of its additions and products, so that the lanes lose nothing but the
// errors' own rounding; an exact sum (the partials of Shewchuk's method, rounded once) takes
// over where the terms cancel too far.
#include "kernels/elements/compensated.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include "core/exits.h"
#include "kernels/elements/vector_math.h"

namespace {

constexpr int kLanes = 8;
// Elements between polls of the interrupt: a multiple of the lanes, so that every chunk but
// the last fills whole rounds of lanes and the lanes' order depends on n alone.
constexpr uint32_t kChunk = 1u << 16;

// Eight doubles, one per lane, as the lanes are kept between runs and joined.
typedef double V8 __attribute__((vector_size(64)));

struct Lanes {
  V8 s = {}, c = {}, a = {};
};

// The lanes inside a run, as eight / W registers of W doubles each, the width of the run's
// instruction set: lane k is element k % W of register k / W. A vector type wider than the
// set's registers would be split by the compiler through memory at every step.
template <int W>
struct LaneRegs {
  typedef double D __attribute__((vector_size(8 * W)));
  typedef uint64_t U __attribute__((vector_size(8 * W)));
  typedef int64_t I __attribute__((vector_size(8 * W)));
  static constexpr int kRegs = kLanes / W;
  D s[kRegs], c[kRegs], a[kRegs];
};

#define INLINE [[gnu::always_inline]] inline

template <int W>
INLINE typename LaneRegs<W>::D absOf(typename LaneRegs<W>::D v) {
  using U = typename LaneRegs<W>::U;
  return reinterpret_cast<typename LaneRegs<W>::D>(reinterpret_cast<U>(v) & (~U{} >> 1));
}

// The exact error of a product by a fused multiply-add, lane by lane: inlined into each
// instruction set's loop, it becomes that set's vector instruction where it has one.
template <int W>
INLINE typename LaneRegs<W>::D fmaOf(typename LaneRegs<W>::D a, typename LaneRegs<W>::D b,
                                     typename LaneRegs<W>::D c) {
  typename LaneRegs<W>::D r;
  for (int k = 0; k < W; ++k) r[k] = __builtin_fma(a[k], b[k], c[k]);
  return r;
}

// W elements from x + at, step apart.
template <int W, bool Unit>
INLINE typename LaneRegs<W>::D loadLanes(const double* x, size_t at, size_t step) {
  typename LaneRegs<W>::D v;
  if constexpr (Unit) {
    std::memcpy(&v, x + at, sizeof v);
  } else {
    for (int k = 0; k < W; ++k) v[k] = x[at + size_t(k) * step];
  }
  return v;
}

// Which sums take their addition errors by a comparison of the two addends (laneStep): none on
// the baseline, which compares no 64-bit integers in a vector; all on AVX2; the squares' alone
// on AVX-512, whose plain sums over NaN-skipped data lose by it.
enum class ErrorsByComparison { None, Squares, All };

// The terms of W elements and their exact rounding errors (Squares and Products), added to
// register q of the lanes by the error-free sum: t = s + p exactly equals the new s plus e.
// Each kind keeps only what its callers read: the magnitudes where an exact sum may be
// needed (Plain, Products) or the deviations' sum (Squares taken about a mean), and the
// Shifted: scale and shift are not 1 and 0.
template <SumTerms T, bool Skip, bool Shifted, ErrorsByComparison C, int W>
INLINE void laneStep(LaneRegs<W>& z, int q, typename LaneRegs<W>::D u, typename LaneRegs<W>::D w, double scale,
                     double shift) {
  using D = typename LaneRegs<W>::D;
  using I = typename LaneRegs<W>::I;
  D& s = z.s[q];
  D p, ep = {};
  if constexpr (T == SumTerms::Products) {
    const D v = Shifted ? u * scale : u;
    p = v * w;
    ep = fmaOf<W>(v, w, -p);
    z.a[q] += absOf<W>(p);
  } else {
    D d = u;
    if constexpr (Shifted) d = u * scale - shift;
    if constexpr (Skip) d = u == u ? d : D{};
    if constexpr (T == SumTerms::Squares) {
      p = d * d;
      ep = fmaOf<W>(d, d, -p);
      if constexpr (Shifted) z.a[q] += d;
    } else if constexpr (T == SumTerms::Magnitudes) {
      p = absOf<W>(d);
    } else {
      p = d;
      z.a[q] += absOf<W>(d);
    }
  }
  const D t = s + p;
  D e;
  if constexpr (C == ErrorsByComparison::All || (C == ErrorsByComparison::Squares && T == SumTerms::Squares)) {
    // With the addend of the larger magnitude known, the sum's exact error takes Dekker's two
    // operations rather than the five that addends in either order need: the same error (a
    // zero's sign aside, which the errors' sum, never -0, does not show). Doubles order by
    // magnitude as their bits without the sign do as integers, so the comparison and the
    // choices run beside the floating-point work; a square, a magnitude and a running sum of
    // either are never negative and are compared as they are. Past an infinity or a NaN both
    // forms leave the lane's sum not finite.
    constexpr bool kSigned = T == SumTerms::Plain || T == SumTerms::Products;
    const I sumBits = reinterpret_cast<I>(kSigned ? absOf<W>(s) : s);
    const I termBits = reinterpret_cast<I>(kSigned ? absOf<W>(p) : p);
    const auto sumLarger = sumBits > termBits;
    D larger, smaller;
    if constexpr (kSigned) {
      larger = sumLarger ? s : p;
      smaller = sumLarger ? p : s;
    } else {
      larger = reinterpret_cast<D>(sumLarger ? sumBits : termBits);
      smaller = reinterpret_cast<D>(sumLarger ? termBits : sumBits);
    }
    e = smaller - (t - larger);
  } else {
    const D bp = t - s;
    e = (s - (t - bp)) + (p - bp);
  }
  s = t;
  if constexpr (T == SumTerms::Plain || T == SumTerms::Magnitudes) z.c[q] += e;
  else z.c[q] += e + ep;
}

template <SumTerms T, bool Skip, bool Unit, bool Shifted, ErrorsByComparison C, int W>
INLINE void addRuns(Lanes& out, uint32_t n, const double* x, const double* y, size_t step, double scale, double shift) {
  using D = typename LaneRegs<W>::D;
  constexpr int kRegs = LaneRegs<W>::kRegs;
  LaneRegs<W> z;
  static_assert(sizeof z.s == sizeof out.s);
  std::memcpy(z.s, &out.s, sizeof z.s);
  std::memcpy(z.c, &out.c, sizeof z.c);
  std::memcpy(z.a, &out.a, sizeof z.a);
  const size_t st = Unit ? 1 : step;
  for (uint32_t start = 0; start < n; start += kChunk) {
    pollInterrupt();
    const uint32_t end = n - start < kChunk ? n : start + kChunk;
    uint32_t i = start;
    for (; i + kLanes <= end; i += kLanes) {
#pragma GCC unroll 8
      for (int q = 0; q < kRegs; ++q) {
        const size_t at = (size_t(i) + size_t(q) * W) * st;
        const D u = loadLanes<W, Unit>(x, at, st);
        const D w = T == SumTerms::Products ? loadLanes<W, Unit>(y, at, st) : u;
        laneStep<T, Skip, Shifted, C, W>(z, q, u, w, scale, shift);
      }
    }
    if (i < end) {
      // The last few fill lanes 0, 1, ...; the others take terms that add nothing.
      double u[kLanes], w[kLanes];
      const double none = T == SumTerms::Products ? 0.0 : shift / scale;
      for (int k = 0; k < kLanes; ++k) {
        const bool in = i + uint32_t(k) < end;
        u[k] = in ? x[size_t(i + k) * st] : none;
        w[k] = in && T == SumTerms::Products ? y[size_t(i + k) * st] : 0.0;
      }
#pragma GCC unroll 8
      for (int q = 0; q < kRegs; ++q) {
        D uq, wq;
        std::memcpy(&uq, u + q * W, sizeof uq);
        std::memcpy(&wq, w + q * W, sizeof wq);
        laneStep<T, Skip, Shifted, C, W>(z, q, uq, wq, scale, shift);
      }
    }
  }
  std::memcpy(&out.s, z.s, sizeof z.s);
  std::memcpy(&out.c, z.c, sizeof z.c);
  std::memcpy(&out.a, z.a, sizeof z.a);
}

// The same loop for each instruction set the processor may have, in registers of its width:
// the operations on each lane, and so the bits, are the same in each.
using RunFn = void (*)(Lanes&, uint32_t, const double*, const double*, size_t, double, double);

template <SumTerms T, bool Skip, bool Unit, bool Shifted>
void runBase(Lanes& z, uint32_t n, const double* x, const double* y, size_t step, double scale, double shift) {
  addRuns<T, Skip, Unit, Shifted, ErrorsByComparison::None, 2>(z, n, x, y, step, scale, shift);
}
#if defined(__x86_64__)
template <SumTerms T, bool Skip, bool Unit, bool Shifted>
__attribute__((target("avx2,fma"))) void runAvx2(Lanes& z, uint32_t n, const double* x, const double* y, size_t step,
                                                 double scale, double shift) {
  addRuns<T, Skip, Unit, Shifted, ErrorsByComparison::All, 4>(z, n, x, y, step, scale, shift);
}
template <SumTerms T, bool Skip, bool Unit, bool Shifted>
__attribute__((target("avx512f,avx2,fma"))) void runAvx512(Lanes& z, uint32_t n, const double* x, const double* y,
                                                           size_t step, double scale, double shift) {
  addRuns<T, Skip, Unit, Shifted, ErrorsByComparison::Squares, 8>(z, n, x, y, step, scale, shift);
}
#endif

// The path of the vector math kernels (the widest the processor has, unless VELMO_SIMD caps it
// or a test chooses another), so that each path's lanes can be set against the others'.
template <SumTerms T, bool Skip, bool Unit, bool Shifted>
RunFn pickRun() {
#if defined(__x86_64__)
  if (vecPath() == VecPath::Avx512) return runAvx512<T, Skip, Unit, Shifted>;
  if (vecPath() == VecPath::Avx2) return runAvx2<T, Skip, Unit, Shifted>;
#endif
  return runBase<T, Skip, Unit, Shifted>;
}

template <SumTerms T, bool Skip, bool Unit>
RunFn pickRun(bool shifted) {
  return shifted ? pickRun<T, Skip, Unit, true>() : pickRun<T, Skip, Unit, false>();
}

template <SumTerms T>
RunFn pickRun(bool skip, bool unit, bool shifted) {
  if (skip) return unit ? pickRun<T, true, true>(shifted) : pickRun<T, true, false>(shifted);
  return unit ? pickRun<T, false, true>(shifted) : pickRun<T, false, false>(shifted);
}

// Shewchuk's partials: non-overlapping doubles whose exact sum is the sum of everything added.
// Doubles bound their number to about forty; the room is checked all the same.
class ExactAccumulator {
 public:
  void add(double x) {
    int i = 0;
    for (int j = 0; j < n_; ++j) {
      double y = p_[j];
      if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
      const double hi = x + y, lo = y - (hi - x);
      if (lo != 0.0) p_[i++] = lo;
      x = hi;
    }
    if (!std::isfinite(x) || i >= kRoom) {
      failed_ = true;
      return;
    }
    p_[i] = x;
    n_ = i + 1;
  }
  bool failed() const { return failed_; }
  // What the partials hold beyond hi, to a double: the exact sum less hi, rounded.
  double below(double hi) const {
    double s = 0.0, err = 0.0;
    for (int i = n_; i-- > 0;) {
      const double t = s + p_[i], bp = t - s;
      err += (s - (t - bp)) + (p_[i] - bp);
      s = t;
    }
    return (s - hi) + err;
  }
  // The exact sum rounded to nearest, ties to even: the top partials summed until a rounding
  // error appears, then half-way cases decided by the sign of what lies below.
  double result() const {
    int n = n_;
    double hi = 0.0, lo = 0.0;
    if (n == 0) return hi;
    hi = p_[--n];
    while (n > 0) {
      const double x = hi, y = p_[--n];
      hi = x + y;
      lo = y - (hi - x);
      if (lo != 0.0) break;
    }
    if (n > 0 && ((lo < 0 && p_[n - 1] < 0) || (lo > 0 && p_[n - 1] > 0))) {
      const double y = lo * 2, x = hi + y;
      if (y == x - hi) hi = x;
    }
    return hi;
  }

 private:
  static constexpr int kRoom = 128;
  double p_[kRoom];
  int n_ = 0;
  bool failed_ = false;
};

// Every term again, into the exact partials.
void exactAgain(ExactAccumulator& acc, SumTerms terms, uint32_t n, const double* x, const double* y, size_t step,
                double scale, double shift, bool skipNan, double sign = 1.0) {
  for (uint32_t i = 0; i < n && !acc.failed(); ++i) {
    pollEvery(i);
    const double v = x[size_t(i) * step];
    if (terms == SumTerms::Products) {
      const double u = v * scale, w = y[size_t(i) * step], p = u * w;
      acc.add(sign * p);
      acc.add(sign * std::fma(u, w, -p));
      continue;
    }
    if (skipNan && v != v) continue;
    const double d = v * scale - shift;
    if (terms == SumTerms::Plain || terms == SumTerms::Magnitudes) {
      acc.add(terms == SumTerms::Plain ? d : std::fabs(d));
    } else {
      const double p = d * d;
      acc.add(p);
      acc.add(std::fma(d, d, -p));
    }
  }
}

// The lanes taken together in a fixed order, by the same error-free sum.
CompensatedSum joinLanes(const Lanes& z) {
  CompensatedSum r;
  double h = 0.0, l = 0.0;
  for (int k = 0; k < kLanes; ++k) {
    const double t = h + z.s[k], bp = t - h, e = (h - (t - bp)) + (z.s[k] - bp);
    h = t;
    l += e + z.c[k];
    r.magnitudes += z.a[k];
  }
  r.hi = h + l;
  r.lo = std::isfinite(r.hi) ? l - (r.hi - h) : 0.0;
  return r;
}

// Every term into the lanes by the widest instruction set the processor has, then the lanes
// joined.
CompensatedSum laneSum(SumTerms terms, uint32_t n, const double* x, const double* y, size_t step, double scale,
                       double shift, bool skipNan) {
  Lanes z;
  const bool unit = step == 1, shifted = scale != 1.0 || shift != 0.0;
  RunFn run = terms == SumTerms::Plain        ? pickRun<SumTerms::Plain>(skipNan, unit, shifted)
              : terms == SumTerms::Magnitudes ? pickRun<SumTerms::Magnitudes>(false, unit, shifted)
              : terms == SumTerms::Squares    ? pickRun<SumTerms::Squares>(skipNan, unit, shifted)
                                              : pickRun<SumTerms::Products>(false, unit, scale != 1.0);
  run(z, n, x, y, step, scale, shift);
  return joinLanes(z);
}

// A plain sum of at most eight elements one apart, nothing shifted: one element to a lane, as
// addRuns fills them, and the lanes joined, in scalars: the vector routine's call and the eight
// lanes' chain cost more than the few elements. The operations are the lanes' own, one lane at
// a time, so the bits are the same. A lane past n holds a zero that adds exactly nothing while
// the running sum is finite (never -0: it starts at +0 and no lane holds -0); past an infinity
// or a NaN it would turn the errors' sum into a NaN, so then the empty lanes are joined too.
// Element k is term(k).
template <class Term>
CompensatedSum smallPlainSumOf(uint32_t n, Term term, bool skipNan) {
  pollInterrupt();  // as the lanes' run polls at its start
  CompensatedSum r;
  double h = 0.0, l = 0.0;
  for (uint32_t k = 0; k < uint32_t(kLanes); ++k) {
    double u = k < n ? term(k) : 0.0;
    if (skipNan && u != u) u = 0.0;
    if (k >= n && std::isfinite(h)) break;
    // The lane's one step from zeros, then its place in the join.
    const double s = 0.0 + u, sbp = s - 0.0, c = 0.0 + ((0.0 - (s - sbp)) + (u - sbp));
    const double t = h + s, bp = t - h, e = (h - (t - bp)) + (s - bp);
    h = t;
    l += e + c;
    r.magnitudes += 0.0 + std::fabs(u);
  }
  r.hi = h + l;
  r.lo = std::isfinite(r.hi) ? l - (r.hi - h) : 0.0;
  return r;
}

CompensatedSum smallPlainSum(uint32_t n, const double* x, bool skipNan) {
  return smallPlainSumOf(n, [x](uint32_t k) { return x[k]; }, skipNan);
}

}  // namespace

CompensatedSum compensatedSum(SumTerms terms, uint32_t n, const double* x, const double* y, size_t step,
                              double scale, double shift, bool skipNan) {
  const bool unit = step == 1, shifted = scale != 1.0 || shift != 0.0;
  CompensatedSum r = terms == SumTerms::Plain && unit && !shifted && n <= uint32_t(kLanes)
                         ? smallPlainSum(n, x, skipNan)
                         : laneSum(terms, n, x, y, step, scale, shift, skipNan);
  // The lanes' error bound grows with the terms' magnitudes over their sum; past 2^20 the
  // exact sum decides the last bit.
  if ((terms == SumTerms::Plain || terms == SumTerms::Products) && std::isfinite(r.hi) && std::isfinite(r.magnitudes) &&
      std::fabs(r.hi) * 0x1p20 < r.magnitudes) {
    ExactAccumulator acc;
    exactAgain(acc, terms, n, x, y, step, scale, shift, skipNan);
    if (!acc.failed()) {
      r.hi = acc.result();
      r.lo = acc.below(r.hi);
    }
  }
  return r;
}

// smallPlainSumOf's operations on the products, less those that change nothing while every
// product and partial sum is finite (the only case whose sum is kept): a lane's step from zeros
// gives its product with no error (+0 for a -0), the join's first step gives the first product
// to h with no error, and the empty lanes are never joined. Adding +0 rather than the -0 a lane
// would hold changes no sum: h and l start at +0 and a sum of round-to-nearest is -0 only where
// both addends are.
bool smallProductSum(uint32_t n, const double* x, const double* y, double* sum) {
  pollInterrupt();  // as the lanes' run polls at its start
  double p = x[0] * y[0];
  double h = 0.0 + p, l = 0.0, magnitudes = std::fabs(p);
  for (uint32_t k = 1; k < n; ++k) {
    p = x[k] * y[k];
    const double t = h + p, bp = t - h, e = (h - (t - bp)) + (p - bp);
    h = t;
    l += e;
    magnitudes += std::fabs(p);
  }
  const double hi = h + l;
  // compensatedSum would take the sum again exactly here, and sum() an infinite or NaN one
  // again by its own rules: the caller's plain sum of the products does both.
  if (!std::isfinite(hi) || !(std::fabs(hi) * 0x1p20 >= magnitudes)) return false;
  *sum = hi;
  return true;
}


namespace {

// The square root of a sum held as hi + lo, rounded once (hi > 0): hi - r^2 exactly, with lo,
// makes one Newton step on the pair.
double rootOfSum(double hi, double lo) {
  const double r = std::sqrt(hi);
  if (!(r > 0) || std::isinf(r)) return r;
  return r + (std::fma(-r, r, hi) + lo) / (2 * r);
}

// a + b for two sums held as pairs, as one pair.
CompensatedSum joined(const CompensatedSum& a, const CompensatedSum& b) {
  CompensatedSum r;
  const double t = a.hi + b.hi, bp = t - a.hi, e = (a.hi - (t - bp)) + (b.hi - bp);
  const double l = e + a.lo + b.lo;
  r.hi = t + l;
  r.lo = std::isfinite(r.hi) ? l - (r.hi - t) : 0.0;
  return r;
}

bool anyNan(const double* x, uint32_t n) {
  bool nan = false;
  for (uint32_t i = 0; i < n; ++i) {
    pollEvery(i);
    nan |= x[i] != x[i];
  }
  return nan;
}

}  // namespace

double euclideanNorm(const double* a, uint32_t na, const double* b, uint32_t nb) {
  auto squares = [&](double scale) {
    return joined(compensatedSum(SumTerms::Squares, na, a, nullptr, 1, scale, 0.0, false),
                  compensatedSum(SumTerms::Squares, nb, b, nullptr, 1, scale, 0.0, false));
  };
  CompensatedSum r = squares(1.0);
  // A sum of squares in the range loses nothing that shows: squares below the normal doubles
  // would count for less than a part in 2^120 of it.
  if (std::isfinite(r.hi) && r.hi >= 0x1p-900) return rootOfSum(r.hi, r.lo);
  if (anyNan(a, na) || anyNan(b, nb)) return std::numeric_limits<double>::quiet_NaN();
  const double largest = std::max(largestMagnitude(na, a, 1, 0.0), largestMagnitude(nb, b, 1, 0.0));
  if (std::isinf(largest) || largest == 0) return largest;
  // Squares beyond the range of doubles, or below the normal range: the elements scaled by a
  // power of two so that the largest is near 1, and the root scaled back.
  const int k = std::clamp(std::ilogb(largest) + 1, -1000, 1000);
  r = squares(std::ldexp(1.0, -k));
  return std::ldexp(rootOfSum(r.hi, r.lo), k);
}

double largestMagnitude(uint32_t n, const double* x, size_t step, double shift) {
  double r = 0.0;
  for (uint32_t i = 0; i < n; ++i) {
    pollEvery(i);
    const double d = std::fabs(x[size_t(i) * step] - shift);
    r = d > r ? d : r;
  }
  return r;
}

double magnitudeSum(uint32_t n, const double* x, size_t step) {
  const CompensatedSum r = compensatedSum(SumTerms::Magnitudes, n, x, nullptr, step, 1.0, 0.0, false);
  if (std::isfinite(r.hi)) return r.hi;
  double s = 0.0;  // an infinity or a NaN: the plain sum says which
  for (uint32_t i = 0; i < n; ++i) {
    pollEvery(i);
    s += std::fabs(x[size_t(i) * step]);
  }
  return s;
}

namespace {

// The dot product with x and u taken times scale: a pair's sums joined, and summed again
// exactly where they cancel each other far.
double scaledDot(uint32_t n, const double* x, const double* y, const double* u, const double* v, double sign,
                 double scale) {
  CompensatedSum r = compensatedSum(SumTerms::Products, n, x, y, 1, scale, 0.0, false);
  if (!u) return r.hi;
  CompensatedSum q = compensatedSum(SumTerms::Products, n, u, v, 1, scale, 0.0, false);
  const double magnitudes = r.magnitudes + q.magnitudes;
  q.hi *= sign;
  q.lo *= sign;
  r = joined(r, q);
  if (std::isfinite(r.hi) && std::isfinite(magnitudes) && std::fabs(r.hi) * 0x1p20 < magnitudes) {
    ExactAccumulator acc;
    exactAgain(acc, SumTerms::Products, n, x, y, 1, scale, 0.0, false);
    exactAgain(acc, SumTerms::Products, n, u, v, 1, scale, 0.0, false, sign);
    if (!acc.failed()) return acc.result();
  }
  return r.hi;
}

}  // namespace

double dotProduct(uint32_t n, const double* x, const double* y, const double* u, const double* v, double sign) {
  const double r = scaledDot(n, x, y, u, v, sign, 1.0);
  if (std::isfinite(r)) return r;
  double s = 0.0;  // the plain loop, in storage order
  for (uint32_t i = 0; i < n; ++i) {
    pollEvery(i);
    s += u ? x[i] * y[i] + sign * (u[i] * v[i]) : x[i] * y[i];
  }
  // Finite elements whose products or sums overflow: x (and u) scaled down by a power of two
  // so that the largest product is near 2^900, the result scaled back.
  const double lx = std::max(largestMagnitude(n, x, 1, 0.0), u ? largestMagnitude(n, u, 1, 0.0) : 0.0);
  const double ly = std::max(largestMagnitude(n, y, 1, 0.0), v ? largestMagnitude(n, v, 1, 0.0) : 0.0);
  const bool nan = anyNan(x, n) || anyNan(y, n) || (u && (anyNan(u, n) || anyNan(v, n)));
  if (nan || !std::isfinite(lx) || !std::isfinite(ly) || lx == 0 || ly == 0) return s;
  const int k = std::max(0, std::ilogb(lx) + std::ilogb(ly) - 900);
  const double scaled = scaledDot(n, x, y, u, v, sign, std::ldexp(1.0, -k));
  return std::isfinite(scaled) ? std::ldexp(scaled, k) : s;
}

double quotientOfSum(double hi, double lo, double d) {
  const double q = hi / d;
  if (!std::isfinite(q) || q == 0) return q;
  // hi + lo - q d exactly enough, over d: the one correction a rounded quotient needs.
  return q + (std::fma(-q, d, hi) + lo) / d;
}
