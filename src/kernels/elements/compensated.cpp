// Compensated sums in lanes: each of eight lanes keeps a running sum and, beside it, the sum
// of the exact errors of its additions and products, so that the lanes lose nothing but the
// errors' own rounding; an exact sum (the partials of Shewchuk's method, rounded once) takes
// over where the terms cancel too far.
#include "kernels/elements/compensated.h"
#include <cmath>
#include <utility>
#include "core/exits.h"
#include "platform/cpu_features.h"

namespace {

constexpr int kLanes = 8;
// Elements between polls of the interrupt: a multiple of the lanes, so that every chunk but
// the last fills whole rounds of lanes and the lanes' order depends on n alone.
constexpr uint32_t kChunk = 1u << 16;

struct Lanes {
  double s[kLanes] = {}, c[kLanes] = {}, a[kLanes] = {}, m[kLanes] = {};
};

#define INLINE [[gnu::always_inline]] inline

// The term of element `at` and its exact rounding error (Squares and Products), added to lane
// k by the error-free sum: t = s + p exactly equals the new s plus e.
template <SumTerms T, bool Skip>
INLINE void laneStep(Lanes& z, int k, const double* x, const double* y, size_t at, double scale, double shift) {
  double p, ep = 0.0, mag, big;
  if constexpr (T == SumTerms::Products) {
    const double u = x[at], w = y[at];
    p = u * w;
    ep = std::fma(u, w, -p);
    mag = std::fabs(p);
    big = mag;
  } else {
    const double v = x[at];
    double d = v * scale - shift;
    if (Skip && v != v) d = 0.0;
    big = std::fabs(d);
    if constexpr (T == SumTerms::Squares) {
      p = d * d;
      ep = std::fma(d, d, -p);
      mag = d;
    } else {
      p = d;
      mag = big;
    }
  }
  const double s = z.s[k], t = s + p, bp = t - s, e = (s - (t - bp)) + (p - bp);
  z.s[k] = t;
  if constexpr (T == SumTerms::Plain) z.c[k] += e;
  else z.c[k] += e + ep;
  z.a[k] += mag;
  z.m[k] = big > z.m[k] ? big : z.m[k];
}

template <SumTerms T, bool Skip, bool Unit>
INLINE void addRuns(Lanes& out, uint32_t n, const double* x, const double* y, size_t step, double scale, double shift) {
  Lanes z = out;
  const size_t st = Unit ? 1 : step;
  for (uint32_t start = 0; start < n; start += kChunk) {
    pollInterrupt();
    const uint32_t end = n - start < kChunk ? n : start + kChunk;
    uint32_t i = start;
    for (; i + kLanes <= end; i += kLanes)
#pragma GCC unroll 8
      for (int k = 0; k < kLanes; ++k) laneStep<T, Skip>(z, k, x, y, size_t(i + k) * st, scale, shift);
    for (int k = 0; i < end; ++i, ++k) laneStep<T, Skip>(z, k, x, y, size_t(i) * st, scale, shift);
  }
  out = z;
}

// The same loop for each vector width the processor may have: the operations, and so the
// bits, are the same in each.
using RunFn = void (*)(Lanes&, uint32_t, const double*, const double*, size_t, double, double);

template <SumTerms T, bool Skip, bool Unit>
void runBase(Lanes& z, uint32_t n, const double* x, const double* y, size_t step, double scale, double shift) {
  addRuns<T, Skip, Unit>(z, n, x, y, step, scale, shift);
}
#if defined(__x86_64__)
template <SumTerms T, bool Skip, bool Unit>
__attribute__((target("avx2,fma"))) void runAvx2(Lanes& z, uint32_t n, const double* x, const double* y, size_t step,
                                                 double scale, double shift) {
  addRuns<T, Skip, Unit>(z, n, x, y, step, scale, shift);
}
template <SumTerms T, bool Skip, bool Unit>
__attribute__((target("avx512f,avx512dq,avx512vl,avx2,fma"))) void runAvx512(Lanes& z, uint32_t n, const double* x,
                                                                            const double* y, size_t step,
                                                                            double scale, double shift) {
  addRuns<T, Skip, Unit>(z, n, x, y, step, scale, shift);
}
#endif

template <SumTerms T, bool Skip, bool Unit>
RunFn pickRun() {
#if defined(__x86_64__)
  if (cpuHasAvx512()) return runAvx512<T, Skip, Unit>;
  if (cpuHasAvx2Fma()) return runAvx2<T, Skip, Unit>;
#endif
  return runBase<T, Skip, Unit>;
}

template <SumTerms T>
RunFn pickRun(bool skip, bool unit) {
  if (skip) return unit ? pickRun<T, true, true>() : pickRun<T, true, false>();
  return unit ? pickRun<T, false, true>() : pickRun<T, false, false>();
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
double exactAgain(SumTerms terms, uint32_t n, const double* x, const double* y, size_t step, double scale,
                  double shift, bool skipNan, bool* ok) {
  ExactAccumulator acc;
  for (uint32_t i = 0; i < n && !acc.failed(); ++i) {
    pollEvery(i);
    const double v = x[size_t(i) * step];
    if (terms == SumTerms::Products) {
      const double w = y[size_t(i) * step], p = v * w;
      acc.add(p);
      acc.add(std::fma(v, w, -p));
      continue;
    }
    if (skipNan && v != v) continue;
    const double d = v * scale - shift;
    if (terms == SumTerms::Plain) {
      acc.add(d);
    } else {
      const double p = d * d;
      acc.add(p);
      acc.add(std::fma(d, d, -p));
    }
  }
  *ok = !acc.failed();
  return acc.result();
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
    r.largest = z.m[k] > r.largest ? z.m[k] : r.largest;
  }
  r.hi = h + l;
  r.lo = std::isfinite(r.hi) ? l - (r.hi - h) : 0.0;
  return r;
}

}  // namespace

CompensatedSum compensatedSum(SumTerms terms, uint32_t n, const double* x, const double* y, size_t step,
                              double scale, double shift, bool skipNan) {
  Lanes z;
  RunFn run = terms == SumTerms::Plain     ? pickRun<SumTerms::Plain>(skipNan, step == 1)
              : terms == SumTerms::Squares ? pickRun<SumTerms::Squares>(skipNan, step == 1)
                                           : pickRun<SumTerms::Products>(false, step == 1);
  run(z, n, x, y, step, scale, shift);
  CompensatedSum r = joinLanes(z);
  // The lanes' error bound grows with the terms' magnitudes over their sum; past 2^20 the
  // exact sum decides the last bit.
  if (terms != SumTerms::Squares && std::isfinite(r.hi) && std::isfinite(r.magnitudes) &&
      std::fabs(r.hi) * 0x1p20 < r.magnitudes) {
    bool ok;
    const double exact = exactAgain(terms, n, x, y, step, scale, shift, skipNan, &ok);
    if (ok) {
      r.hi = exact;
      r.lo = 0.0;
    }
  }
  return r;
}

double rootOfSum(double hi, double lo) {
  const double r = std::sqrt(hi);
  if (!(r > 0) || std::isinf(r)) return r;
  // hi - r^2 exactly, with lo: one Newton step on the pair.
  return r + (std::fma(-r, r, hi) + lo) / (2 * r);
}
