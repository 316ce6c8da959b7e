// Element kernels: one template per family, instantiated for contiguous and strided walks so
// that the contiguous loops keep a unit stride the compiler can see.
#include "values/vecelem.h"
#include <cstddef>
#include <limits>
#include <utility>

namespace {

// The step between visited elements: a compile-time 1, or a stride read once.
struct Unit {
  static constexpr size_t step = 1;
};
struct Strided {
  // The step counts elements, not bytes. As a size_t it keeps the running position k in 64 bits on
  // 64-bit targets, so a large n times a large stride does not wrap at 32 bits.
  size_t step;
};

// NaN is the one double that differs from itself. Building with options that assume no NaN, such
// as -ffast-math, would let the compiler fold this to false and drop every NaN rule below.
inline bool isNan(double v) { return v != v; }

// ---- extrema ----

// Max selects the comparison; Skip chooses the NaN rule (hoisted out of the loop).
template <bool Max, bool Skip, class S>
double dExtremum(uint32_t n, const double* x, S s) {
  // An empty input gives NaN, so x[0] is read only when an element exists.
  if (n == 0) return std::numeric_limits<double>::quiet_NaN();
  double r = x[0];
  size_t k = s.step;
  for (uint32_t i = 1; i < n; ++i, k += s.step) {
    double v = x[k];
    bool better = Max ? v > r : r > v;
    // Comparisons with NaN are false, so NaN needs its own test. With Skip, a NaN held in r gives
    // way to whatever comes next: for the maximum, {NaN, 3, 1} goes NaN, 3, 3, and only all-NaN
    // input ends as NaN. Without Skip, a NaN in v is taken, and no later number can then compare
    // better, so it stays to the end.
    if (Skip ? (better || isNan(r)) : (better || isNan(v))) r = v;
  }
  return r;
}

template <bool Max, class S>
double dExtremumFlag(uint32_t n, const double* x, S s, int skipnan) {
  return skipnan ? dExtremum<Max, true>(n, x, s) : dExtremum<Max, false>(n, x, s);
}

// Integers and bytes compare strictly; the first of equal elements stays.
template <bool Max, class T, class S>
T tExtremum(uint32_t n, const T* p, S s) {
  // Integers have no NaN to signal an empty input, so the answer is 0; a caller that must tell
  // this from a real 0 has to check n itself.
  if (n == 0) return T(0);
  T r = p[0];
  size_t k = s.step;
  for (uint32_t i = 1; i < n; ++i, k += s.step) {
    T v = p[k];
    if (Max ? v > r : v < r) r = v;
  }
  return r;
}

template <class T, class S>
void tMinMax(uint32_t n, const T* p, S s, T* min, T* max) {
  // An empty input leaves *min and *max unwritten, so the caller's earlier values remain.
  if (n == 0) return;
  T lo = p[0], hi = p[0];
  size_t k = s.step;
  for (uint32_t i = 1; i < n; ++i, k += s.step) {
    T v = p[k];
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  *min = lo;
  *max = hi;
}

// ---- sums and means ----

template <bool Skip, class S>
double dSum(uint32_t n, const double* x, S s) {
  double r = 0.0;
  size_t k = 0;
  for (uint32_t i = 0; i < n; ++i, k += s.step) {
    double v = x[k];
    // Skipped elements add nothing, so an input that is empty or all NaN under Skip sums to 0.0,
    // not NaN.
    if (Skip && isNan(v)) continue;
    r = v + r;
  }
  return r;
}

// Integer sums wrap in unsigned arithmetic; bytes add as unsigned values.
template <class T, class S>
int32_t wrapSum(uint32_t n, const T* p, S s) {
  uint32_t r = 0;
  size_t k = 0;
  // The cast maps negatives modulo 2^32, which the cast back undoes: {5, -7} adds 5 and
  // 4294967289, giving 4294967294, returned as -2.
  for (uint32_t i = 0; i < n; ++i, k += s.step) r += static_cast<uint32_t>(p[k]);
  return static_cast<int32_t>(r);
}

// The running form keeps every partial mean finite where a plain sum could overflow.
template <bool Skip, class T, class S>
double runningMean(uint32_t n, const T* p, S s) {
  double m = 0.0;
  double count = 0.0;
  size_t k = 0;
  for (uint32_t i = 0; i < n; ++i, k += s.step) {
    double v = static_cast<double>(p[k]);
    if (Skip && isNan(v)) continue;
    // Counts only the elements taken, so skipped NaNs do not weigh on the mean. For {2, 4, 9} m
    // goes 2, 3, 5. When nothing is taken the result is 0.0.
    count += 1.0;
    m = m + (v - m) / count;
  }
  return m;
}

template <class S>
double dMean(uint32_t n, const double* x, S s, int skipnan) {
  return skipnan ? runningMean<true>(n, x, s) : runningMean<false>(n, x, s);
}

template <class S>
double byteMean(uint32_t n, const uint8_t* p, S s) {
  // Sums first and divides once, unlike the running form used for the other types. An empty input
  // computes 0.0 / 0.0, which is NaN.
  return static_cast<double>(wrapSum(n, p, s)) / static_cast<double>(n);
}

// ---- variance ----

template <class S>
double variance(uint32_t n, const double* x, S s, int skipnan) {
  // Fewer than two elements give 0.0, even when the single one is NaN; this also protects the read
  // of the second element below.
  if (n < 2) return 0.0;
  // This first mean skips nothing, so it doubles as the NaN test: any NaN in the input makes m
  // NaN, and the plain path below runs only when m is a number.
  double m = runningMean<false>(n, x, s);
  if (!isNan(m)) {
    double d0 = x[0] - m, d1 = x[s.step] - m;
    double r = d0 * d0 + d1 * d1;
    size_t k = 2 * s.step;
    for (uint32_t i = 2; i < n; ++i, k += s.step) {
      double d = x[k] - m;
      // Before this step r is the variance of the first i elements, with divisor i - 1; after it
      // the divisor is i. For {1, 2, 6} the mean is 3, the first two give 4 + 1 = 5, then 5 + (9 -
      // 5) / 2 = 7, which equals 14 / 2.
      r = r + (d * d - r) / static_cast<double>(i);
    }
    return r;
  }
  if (!skipnan) return m;
  uint32_t nans = 0;
  size_t k = 0;
  for (uint32_t i = 0; i < n; ++i, k += s.step)
    if (isNan(x[k])) ++nans;
  // These two exits keep the final divisor, n - nans - 1, at 1 or more: in unsigned arithmetic it
  // would wrap with no number left and be zero with one.
  if (nans == n) return std::numeric_limits<double>::quiet_NaN();
  if (nans == n - 1) return 0.0;
  double m2 = runningMean<true>(n, x, s);
  double r = 0.0;
  k = 0;
  for (uint32_t i = 0; i < n; ++i, k += s.step) {
    double v = x[k];
    if (isNan(v)) continue;
    r += (v - m2) * (v - m2);
  }
  // Divides by one less than the numbers kept: {1, NaN, 3} has mean 2, squares adding to 2, and
  // divisor 3 - 1 - 1 = 1, so the result is 2.
  return r / static_cast<double>(n - nans - 1);
}

template <class T>
void reverse(T* a, uint32_t n) {
  // Signed 64-bit positions let n == 0 start with j = -1, so the loop ends at once, and still hold
  // every uint32_t length.
  int64_t i = 0, j = static_cast<int64_t>(n) - 1;
  for (; i < j; ++i, --j) std::swap(a[i], a[j]);
}

}  // namespace

double dMax(uint32_t n, const double* x, int skipnan) { return dExtremumFlag<true>(n, x, Unit{}, skipnan); }
double dMin(uint32_t n, const double* x, int skipnan) { return dExtremumFlag<false>(n, x, Unit{}, skipnan); }
// In this family the stride follows the data pointer, while the sum, mean, variance and min-max
// variants take it before the pointer.
double dMaxInc(uint32_t n, const double* x, uint32_t stride, int skipnan) {
  return dExtremumFlag<true>(n, x, Strided{stride}, skipnan);
}
double dMinInc(uint32_t n, const double* x, uint32_t stride, int skipnan) {
  return dExtremumFlag<false>(n, x, Strided{stride}, skipnan);
}
int32_t iMax(uint32_t n, const int32_t* p) { return tExtremum<true>(n, p, Unit{}); }
int32_t iMin(uint32_t n, const int32_t* p) { return tExtremum<false>(n, p, Unit{}); }
int32_t iMaxInc(uint32_t n, const int32_t* p, uint32_t stride) { return tExtremum<true>(n, p, Strided{stride}); }
int32_t iMinInc(uint32_t n, const int32_t* p, uint32_t stride) { return tExtremum<false>(n, p, Strided{stride}); }
uint8_t bMax(uint32_t n, const uint8_t* p) { return tExtremum<true>(n, p, Unit{}); }
uint8_t bMin(uint32_t n, const uint8_t* p) { return tExtremum<false>(n, p, Unit{}); }
uint8_t bMaxInc(uint32_t n, const uint8_t* p, uint32_t stride) { return tExtremum<true>(n, p, Strided{stride}); }
uint8_t bMinInc(uint32_t n, const uint8_t* p, uint32_t stride) { return tExtremum<false>(n, p, Strided{stride}); }

// One NaN anywhere makes both results NaN and ends the scan. The last argument is ignored, and an
// empty input leaves the outputs unwritten.
void dMinMax(uint32_t n, const double* x, double* min, double* max, int) {
  if (n == 0) return;
  double lo = x[0], hi = x[0];
  if (!isNan(lo)) {
    for (uint32_t i = 1; i < n; ++i) {
      double v = x[i];
      if (lo > v) lo = v;
      if (v > hi) hi = v;
      if (isNan(v)) {
        lo = hi = v;
        break;
      }
    }
  }
  *min = lo;
  *max = hi;
}

// Writes both outputs in every case: NaN for an empty input or when any element is NaN, otherwise
// the extrema. The last argument is ignored.
void dMinMaxInc(uint32_t n, uint32_t stride, const double* x, double* min, double* max, int) {
  uint32_t nans = 0, i = 0;
  size_t k = 0;
  while (i < n && isNan(x[k])) {
    ++nans;
    ++i;
    k += stride;
  }
  double lo = std::numeric_limits<double>::quiet_NaN(), hi = lo;
  if (i < n) {
    lo = hi = x[k];
    for (++i, k += stride; i < n; ++i, k += stride) {
      double v = x[k];
      if (isNan(v)) {
        ++nans;
        continue;
      }
      if (lo > v) lo = v;
      if (v > hi) hi = v;
    }
  }
  if (nans > 0) lo = hi = std::numeric_limits<double>::quiet_NaN();
  *min = lo;
  *max = hi;
}

void iMinMax(uint32_t n, const int32_t* p, int32_t* min, int32_t* max) { tMinMax(n, p, Unit{}, min, max); }
void iMinMaxInc(uint32_t n, uint32_t stride, const int32_t* p, int32_t* min, int32_t* max) {
  tMinMax(n, p, Strided{stride}, min, max);
}
void bMinMax(uint32_t n, const uint8_t* p, uint8_t* min, uint8_t* max) { tMinMax(n, p, Unit{}, min, max); }
void bMinMaxInc(uint32_t n, uint32_t stride, const uint8_t* p, uint8_t* min, uint8_t* max) {
  tMinMax(n, p, Strided{stride}, min, max);
}

double dsum(uint32_t n, const double* x, int skipnan) {
  return skipnan ? dSum<true>(n, x, Unit{}) : dSum<false>(n, x, Unit{});
}
double dsum_inc(uint32_t n, uint32_t stride, const double* x, int skipnan) {
  return skipnan ? dSum<true>(n, x, Strided{stride}) : dSum<false>(n, x, Strided{stride});
}
int32_t isum(uint32_t n, const int32_t* p) { return wrapSum(n, p, Unit{}); }
int32_t isum_inc(uint32_t n, uint32_t stride, const int32_t* p) { return wrapSum(n, p, Strided{stride}); }
int32_t bsum(uint32_t n, const uint8_t* p) { return wrapSum(n, p, Unit{}); }
int32_t bsum_inc(uint32_t n, uint32_t stride, const uint8_t* p) { return wrapSum(n, p, Strided{stride}); }

double dmean(uint32_t n, const double* x, int skipnan) { return dMean(n, x, Unit{}, skipnan); }
double dmean_inc(uint32_t n, uint32_t stride, const double* x, int skipnan) {
  return dMean(n, x, Strided{stride}, skipnan);
}
// Each int32_t converts to double exactly, so the NaN test is not needed here; an empty input
// gives 0.0.
double imean(uint32_t n, const int32_t* p) { return runningMean<false>(n, p, Unit{}); }
double imean_inc(uint32_t n, uint32_t stride, const int32_t* p) { return runningMean<false>(n, p, Strided{stride}); }
double bmean(uint32_t n, const uint8_t* p) { return byteMean(n, p, Unit{}); }
double bmean_inc(uint32_t n, uint32_t stride, const uint8_t* p) { return byteMean(n, p, Strided{stride}); }

double dvariance(uint32_t n, const double* x, int skipnan) { return variance(n, x, Unit{}, skipnan); }
double dvariance_inc(uint32_t n, uint32_t stride, const double* x, int skipnan) {
  return variance(n, x, Strided{stride}, skipnan);
}

// Horner's rule with c[0] as the constant term, and the result replaces *x. For c = {1, 2, 3} and
// *x = 2, r goes 3, 8, 17. With no coefficients *x keeps its value.
void rePolyValRe(uint32_t n, const double* c, double* x) {
  if (n == 0) return;
  double r = c[n - 1];
  for (uint32_t k = n - 1; k-- > 0;) r = r * *x + c[k];
  *x = r;
}

void rePolyValIm(uint32_t n, const double* c, double* xr, double* xi) {
  if (n == 0) return;
  double re = c[n - 1], im = 0.0;
  for (uint32_t k = n - 1; k-- > 0;) {
    // The new real part waits in t because the next line still needs the old re. The point itself
    // is overwritten only after the loop, since every round reads it.
    double t = re * *xr - im * *xi;
    im = re * *xi + im * *xr;
    re = c[k] + t;
  }
  *xr = re;
  *xi = im;
}

// The same scheme with complex coefficients, so ci[k] joins the imaginary part in each round; cr
// and ci must both hold n entries.
void imPolyValIm(uint32_t n, const double* cr, const double* ci, double* xr, double* xi) {
  if (n == 0) return;
  double re = cr[n - 1], im = ci[n - 1];
  for (uint32_t k = n - 1; k-- > 0;) {
    double t = re * *xr - im * *xi;
    im = re * *xi + im * *xr + ci[k];
    re = cr[k] + t;
  }
  *xr = re;
  *xi = im;
}

void breverse(uint8_t* a, uint32_t n) { reverse(a, n); }
void ireverse(int32_t* a, uint32_t n) { reverse(a, n); }
void dreverse(double* a, uint32_t n) { reverse(a, n); }
// Only the pointers trade places; the matrices they point to are not touched.
void mreverse(Matrix** a, uint32_t n) { reverse(a, n); }

// Exchanges n adjacent elements, so each line must lie contiguously in memory.
void lineswap(uint32_t n, double* a, double* b) {
  for (uint32_t i = 0; i < n; ++i) std::swap(a[i], b[i]);
}
