// Element kernels: one template per family, instantiated for contiguous and strided walks so
// that the contiguous loops keep a unit stride the compiler can see.
#include "kernels/elements/vecelem.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>
#include "core/exits.h"
#include "kernels/elements/compensated.h"
#include "kernels/elements/path_width.h"

namespace {

// The step between visited elements: a compile-time 1, or a stride read once.
struct Unit {
  static constexpr size_t step = 1;
};
struct Strided {
  size_t step;
};

inline bool isNan(double v) { return v != v; }

// ---- extrema ----

// Max selects the comparison; Skip chooses the NaN rule (hoisted out of the loop).
template <bool Max, bool Skip, class S>
double dExtremum(uint32_t n, const double* x, S s) {
  if (n == 0) return std::numeric_limits<double>::quiet_NaN();
  double r = x[0];
  size_t k = s.step;
  for (uint32_t i = 1; i < n; ++i, k += s.step) {
    double v = x[k];
    bool better = Max ? v > r : r > v;
    if (Skip ? (better || isNan(r)) : (better || isNan(v))) r = v;
  }
  return r;
}

// The best of a vector's lanes, none of them NaN, and of r.
template <bool Max>
inline double bestLane(const double* lanes, int k, double r) {
  for (int j = 0; j < k; ++j)
    if (Max ? lanes[j] > r : lanes[j] < r) r = lanes[j];
  return r;
}

// The elements from i on, one by one, after the vectors' best r.
template <bool Max>
inline double extremeTail(uint32_t i, uint32_t n, const double* x, double r, bool nan, bool* sawNan) {
  for (; i < n; ++i) {
    double v = x[i];
    if (Max ? v > r : v < r) r = v;
    nan |= isNan(v);
  }
  *sawNan = nan;
  return r;
}

// ---- vectors of the running path's width ----

// The loops below are compiled once for each vector path (path_width.h) and run on the one in
// use, so that VELMO_SIMD caps them as it caps the vector math and each path can be set against
// the others. Every helper such a loop calls is inlined into it, to be compiled for its set.
#define ALWAYS_INLINE [[gnu::always_inline]] inline

template <int W>
using ElemLanes = typename path_width::Vectors<W>::V;

template <int W>
ALWAYS_INLINE ElemLanes<W> loadElemLanes(const double* p) {
  ElemLanes<W> v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <int W>
ALWAYS_INLINE void storeElemLanes(double* p, ElemLanes<W> v) {
  std::memcpy(p, &v, sizeof v);
}
// Every lane d, -0 included (a sum with a zero vector would turn it into +0).
template <int W>
ALWAYS_INLINE ElemLanes<W> everyLane(double d) {
  ElemLanes<W> v;
  for (int k = 0; k < W; ++k) v[k] = d;
  return v;
}
template <int W>
ALWAYS_INLINE ElemLanes<W> lanesMagnitude(ElemLanes<W> v) {
  using M = typename path_width::Vectors<W>::M;
  return reinterpret_cast<ElemLanes<W>>(reinterpret_cast<M>(v) & (M{} + std::numeric_limits<int64_t>::max()));
}

// The extrema take four lanes a vector on AVX-512 too: their loops OR the masks of comparisons
// together, which GCC builds lane by lane in general registers at eight lanes (where a mask
// lives in a mask register), five times slower than reading; at four lanes the same code stays
// in vector registers. The answer does not depend on the width.
constexpr int extremaWidth(int w) { return w > 4 ? 4 : w; }

// The largest (smallest) of the elements that are not NaN, from a start of -inf (+inf), and
// whether any element is NaN: branch-free, four vectors a step, so that it runs at the speed of
// reading. The value is the same whatever the width: only a zero's sign could depend on the
// order, and the caller decides a zero element by element.
template <bool Max, int W>
ALWAYS_INLINE double extremeValueLanes(uint32_t n, const double* x, bool* sawNan) {
  using V = ElemLanes<W>;
  using M = typename path_width::Vectors<W>::M;
  const double start = Max ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  // a better than m, a NaN never: the comparison is false and m stays.
  auto better = [](V a, V m) __attribute__((always_inline)) {
    if constexpr (Max) return a > m ? a : m;
    else return a < m ? a : m;
  };
  V m0 = everyLane<W>(start), m1 = m0, m2 = m0, m3 = m0;
  M bad = {};
  uint32_t i = 0;
  for (; i + 4 * W <= n; i += 4 * W) {
    const V a = loadElemLanes<W>(x + i), b = loadElemLanes<W>(x + i + W);
    const V c = loadElemLanes<W>(x + i + 2 * W), d = loadElemLanes<W>(x + i + 3 * W);
    m0 = better(a, m0);
    m1 = better(b, m1);
    m2 = better(c, m2);
    m3 = better(d, m3);
    bad |= (a != a) | (b != b) | (c != c) | (d != d);
  }
  m0 = better(better(m0, m1), better(m2, m3));
  double lanes[W];
  storeElemLanes<W>(lanes, m0);
  bool nan = false;
  for (int k = 0; k < W; ++k) nan |= bad[k] != 0;
  return extremeTail<Max>(i, n, x, bestLane<Max>(lanes, W, start), nan, sawNan);
}

// The contiguous case reads the value branch-free first; the element-by-element rule above
// decides only what the value alone cannot: which NaN, which signed zero, or an array
// without a number.
template <bool Max>
double widestExtremeValue(uint32_t n, const double* x, bool* sawNan) {
  double r;
  path_width::onPathWidth([&](auto w) __attribute__((always_inline)) {
    r = extremeValueLanes<Max, extremaWidth(decltype(w)::value)>(n, x, sawNan);
  });
  return r;
}

template <bool Max, bool Skip>
double dExtremum(uint32_t n, const double* x, Unit) {
  if (n == 0) return std::numeric_limits<double>::quiet_NaN();
  bool nan;
  double r = widestExtremeValue<Max>(n, x, &nan);
  if (!Skip && nan) {
    for (uint32_t i = n; i-- > 0;)
      if (isNan(x[i])) return x[i];  // the last NaN is the one the rule keeps
  }
  if (r != 0 && !(Skip && std::isinf(r))) return r;
  return dExtremum<Max, Skip>(n, x, Strided{1});
}

template <bool Max, class S>
double dExtremumFlag(uint32_t n, const double* x, S s, int skipnan) {
  return skipnan ? dExtremum<Max, true>(n, x, s) : dExtremum<Max, false>(n, x, s);
}

// Integers and bytes compare strictly; the first of equal elements stays.
template <bool Max, class T, class S>
T tExtremum(uint32_t n, const T* p, S s) {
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
    pollEvery(i);
    double v = x[k];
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
  for (uint32_t i = 0; i < n; ++i, k += s.step) r += static_cast<uint32_t>(p[k]);
  return static_cast<int32_t>(r);
}

// ---- pairwise sums (the means) ----

// Lanes of a pairwise sum: W sums at once, lane w over elements p[i * step + w]. A run of
// up to 128 elements is summed in eight interleaved partial sums from +0, joined as a tree;
// a longer run is split in two (the first part a multiple of eight) and the halves added.
// The tree depends only on the count, so a column summed with its neighbours gives what it
// gives alone. Rounding errors grow with the depth of the tree rather than the count, and
// the partial sums never subtract an infinity from itself as a running mean does.
// Scaled takes every element times 2^-32, exactly, for a sum that would overflow.
template <int W, bool Skip, bool Scaled = false, class T>
void pairwiseLanes(uint32_t n, const T* p, size_t step, double* out) {
  if (n > 128) {
    uint32_t h = n / 2;
    h -= h % 8;
    double a[W], b[W];
    pairwiseLanes<W, Skip, Scaled>(h, p, step, a);
    pairwiseLanes<W, Skip, Scaled>(n - h, p + h * step, step, b);
    for (int w = 0; w < W; ++w) out[w] = a[w] + b[w];
    return;
  }
  auto at = [p](size_t k) {
    double v = static_cast<double>(p[k]);
    if (Scaled) v *= 0x1p-32;
    return Skip && isNan(v) ? 0.0 : v;
  };
  double r[8][W] = {};
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (int k = 0; k < 8; ++k)
      for (int w = 0; w < W; ++w) r[k][w] += at((i + k) * step + w);
  for (int w = 0; w < W; ++w) {
    double s = ((r[0][w] + r[4][w]) + (r[2][w] + r[6][w])) + ((r[1][w] + r[5][w]) + (r[3][w] + r[7][w]));
    for (uint32_t j = i; j < n; ++j) s += at(j * step + w);
    out[w] = s;
  }
}

// The mean of lane w: the pairwise sum over the count of elements taken (nothing counted
// gives 0). A sum that is not finite is taken again scaled down by a power of two, so that
// a mean of finite elements stays finite, and the same, where only their sum overflows.
template <int W, bool Skip, class T>
void pairwiseMeans(uint32_t n, const T* p, size_t step, double* out) {
  pairwiseLanes<W, Skip>(n, p, step, out);
  bool overflow = false;
  for (int w = 0; w < W; ++w) overflow |= !std::isfinite(out[w]);
  double scaled[W];
  if (overflow) pairwiseLanes<W, Skip, true>(n, p, step, scaled);
  for (int w = 0; w < W; ++w) {
    uint32_t count = n;
    if (Skip)
      for (uint32_t i = 0; i < n; ++i) count -= isNan(static_cast<double>(p[i * step + w]));
    if (count == 0)
      out[w] = 0.0;
    else if (std::isfinite(out[w]))
      out[w] = out[w] / static_cast<double>(count);
    else
      out[w] = scaled[w] / static_cast<double>(count) * 0x1p32;
  }
}

template <bool Skip, class T, class S>
double meanOf(uint32_t n, const T* p, S s) {
  double m;
  pairwiseMeans<1, Skip>(n, p, s.step, &m);
  return m;
}

template <class S>
double byteMean(uint32_t n, const uint8_t* p, S s) {
  return static_cast<double>(wrapSum(n, p, s)) / static_cast<double>(n);
}

// ---- compensated sums, means and spreads of doubles ----

uint32_t nanCount(uint32_t n, const double* x, size_t step) {
  uint32_t nans = 0;
  for (uint32_t i = 0; i < n; ++i) {
    pollEvery(i);
    nans += isNan(x[size_t(i) * step]);
  }
  return nans;
}

// The sum of n doubles step apart as value * 2^*exp: *exp is 0, or 128 where the elements are
// finite and only their sum overflows (the value then the sum of the elements scaled down).
// A NaN element gives the left-to-right walk's NaN (the first stays); infinities of one sign
// give that infinity, of both NaN.
double sumScaled(uint32_t n, const double* x, size_t step, bool skip, int* exp, double* lo = nullptr) {
  *exp = 0;
  if (lo) *lo = 0.0;
  if (n == 0) return 0.0;
  const CompensatedSum r = compensatedSum(SumTerms::Plain, n, x, nullptr, step, 1.0, 0.0, skip);
  if (std::isfinite(r.hi)) {
    if (lo) *lo = r.lo;
    return r.hi;
  }
  bool nan = false;
  double up = 0.0, down = 0.0;  // an infinity of each sign met
  for (uint32_t i = 0; i < n; ++i) {
    pollEvery(i);
    const double v = x[size_t(i) * step];
    nan |= !skip && isNan(v);
    if (std::isinf(v)) (v > 0 ? up : down) = v;
  }
  if (nan) return dSum<false>(n, x, Strided{step});
  if (up != 0 || down != 0) return up + down;  // inf - inf is the processor's NaN
  *exp = 128;
  return compensatedSum(SumTerms::Plain, n, x, nullptr, step, 0x1p-128, 0.0, skip).hi;
}

double sumOf(uint32_t n, const double* x, size_t step, bool skip) {
  int exp;
  const double v = sumScaled(n, x, step, skip, &exp);
  return exp ? v * 0x1p128 : v;
}

// The sum over the count of elements taken (nothing counted gives 0): a mean and the sum of
// the same elements agree, and a mean of finite elements stays finite.
double meanOf(uint32_t n, const double* x, size_t step, bool skip) {
  const uint32_t count = skip ? n - nanCount(n, x, step) : n;
  if (count == 0) return 0.0;
  int exp;
  double lo;
  const double hi = sumScaled(n, x, step, skip, &exp, &lo);
  const double v = quotientOfSum(hi, lo, static_cast<double>(count));
  return exp ? v * 0x1p128 : v;
}

// The sum of n doubles step apart over a count of one's own (elements that are not stored
// count as zeros), rounded once as a mean is.
double sumOver(uint32_t n, const double* x, size_t step, double count) {
  int exp;
  double lo;
  const double hi = sumScaled(n, x, step, false, &exp, &lo);
  const double v = quotientOfSum(hi, lo, count);
  return exp ? v * 0x1p128 : v;
}

// The sample variance (root: the standard deviation) of n doubles step apart, NaN elements
// left out under skip. The compensated mean first, then the compensated squares of the
// deviations from it, less the square of their sum over the count (the mean's own rounding).
// Squares that would overflow, or lose bits below the normal range, are taken again on the
// deviations scaled by a power of two, which the result takes back (the deviation once, the
// variance twice), so neither overflows where its exact value does not.
double spread(uint32_t n, const double* x, size_t step, bool skip, bool root) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const uint32_t count = skip ? n - nanCount(n, x, step) : n;
  if (count == 0) return skip ? kNaN : 0.0;
  if (count == 1) return !skip && isNan(x[0]) ? x[0] : 0.0;
  const double m = meanOf(n, x, step, skip);
  if (!std::isfinite(m)) return isNan(m) ? m : kNaN;  // an infinite element leaves inf - inf
  CompensatedSum q = compensatedSum(SumTerms::Squares, n, x, nullptr, step, 1.0, m, skip);
  int k = 0;
  if (!std::isfinite(q.hi) || (q.hi < 0x1p-900 && q.hi >= 0)) {
    const double largest = largestMagnitude(n, x, step, m);
    if (largest == 0) return 0.0;
    k = std::isfinite(largest) ? std::clamp(std::ilogb(largest) + 1, -1000, 1000) : 1000;
    const double scale = std::ldexp(1.0, -k);
    q = compensatedSum(SumTerms::Squares, n, x, nullptr, step, scale, m * scale, skip);
  }
  const double squares = q.hi + (q.lo - q.magnitudes * q.magnitudes / static_cast<double>(count));
  const double v = (squares > 0 ? squares : 0.0) / static_cast<double>(count - 1);
  return root ? std::ldexp(std::sqrt(v), k) : std::ldexp(v, 2 * k);
}

// The variances of every column of an r x c row-major matrix into out, a few columns at a time
// copied out of the rows into lines of their own, each line then taken as a whole: a column's
// walks (its NaNs counted, its mean, its squares) read one element a cache line where they run
// down the matrix, two or three times over, and a line of its own is read at the speed of the
// vector loops. The terms and their order do not depend on the step between them, so neither
// do the bits. The lines together stay within the second-level cache.
constexpr uint32_t kSpreadRoom = 1u << 16;  // doubles

void columnSpreads(uint32_t r, uint32_t c, const double* x, double* out, bool skip, bool root) {
  const uint32_t lines = std::clamp<uint32_t>(kSpreadRoom / std::max<uint32_t>(r, 1), 1, 16);
  std::vector<double> copy(size_t(r) * std::min(lines, c));
  for (uint32_t j0 = 0; j0 < c; j0 += lines) {
    const uint32_t width = std::min(lines, c - j0);
    // Eight rows at a time, so that each line takes a cache line's worth at once.
    uint32_t i = 0;
    for (; i + 8 <= r; i += 8) {
      pollEvery(i);
      const double* top = x + size_t(i) * c + j0;
      for (uint32_t w = 0; w < width; ++w) {
        double* line = copy.data() + size_t(w) * r + i;
        for (uint32_t k = 0; k < 8; ++k) line[k] = top[size_t(k) * c + w];
      }
    }
    for (; i < r; ++i) {
      const double* row = x + size_t(i) * c + j0;
      for (uint32_t w = 0; w < width; ++w) copy[size_t(w) * r + i] = row[w];
    }
    for (uint32_t w = 0; w < width; ++w) out[j0 + w] = spread(r, copy.data() + size_t(w) * r, 1, skip, root);
  }
}

// The column kernels walk the rows as the matrix lies in memory and keep a line of
// accumulators, one per column: each column sees the element-by-element rule of the strided
// kernel in the same order, while the step over a row has no dependence between columns, so a
// vector of the path's width takes that many columns at once and the bits are those of one
// column at a time. The columns past the last whole vector go one by one.

template <bool Max, bool Skip>
ALWAYS_INLINE double extremeStep(double o, double v) {
  bool better = Max ? v > o : o > v;
  return (Skip ? (better || isNan(o)) : (better || isNan(v))) ? v : o;
}

template <bool Max, bool Skip, int W>
ALWAYS_INLINE ElemLanes<W> extremeStepLanes(ElemLanes<W> o, ElemLanes<W> v) {
  auto take = Max ? v > o : o > v;
  if constexpr (Skip) take |= o != o;
  else take |= v != v;
  return take ? v : o;
}

// Rows rows from row into the line out (Rows four or one).
template <bool Max, bool Skip, int W, int Rows>
ALWAYS_INLINE void extremeRowsInto(uint32_t c, const double* __restrict row, double* __restrict out) {
  uint32_t j = 0;
  for (; j + W <= c; j += W) {
    ElemLanes<W> o = loadElemLanes<W>(out + j);
    for (int k = 0; k < Rows; ++k) o = extremeStepLanes<Max, Skip, W>(o, loadElemLanes<W>(row + size_t(k) * c + j));
    storeElemLanes<W>(out + j, o);
  }
  for (; j < c; ++j) {
    double o = out[j];
    for (int k = 0; k < Rows; ++k) o = extremeStep<Max, Skip>(o, row[size_t(k) * c + j]);
    out[j] = o;
  }
}

// Four rows at a time halve the traffic of the line.
template <bool Max, bool Skip, int W>
ALWAYS_INLINE void extremeColumnLanes(uint32_t r, uint32_t c, const double* x, double* out) {
  if (r == 0) {
    for (uint32_t j = 0; j < c; ++j) out[j] = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  for (uint32_t j = 0; j < c; ++j) out[j] = x[j];
  uint32_t i = 1;
  for (; i + 4 <= r; i += 4) {
    pollEvery(i - 1);
    extremeRowsInto<Max, Skip, W, 4>(c, x + size_t(i) * c, out);
  }
  for (; i < r; ++i) extremeRowsInto<Max, Skip, W, 1>(c, x + size_t(i) * c, out);
}

template <bool Max, bool Skip>
void extremeColumns(uint32_t r, uint32_t c, const double* x, double* out) {
  path_width::onPathWidth([=](auto w) __attribute__((always_inline)) {
    extremeColumnLanes<Max, Skip, extremaWidth(decltype(w)::value)>(r, c, x, out);
  });
}

// Compensated sums of every column of a block of up to kBlock columns, walking rows: each
// column keeps its running sum, the exact errors of its additions and the sum of its
// magnitudes. A column that is not finite, or cancels far, is summed again on its own. The
// block spans whole rows of a matrix up to 4096 wide (its three sums then 96 KiB, within the
// second-level cache), so the matrix is read in its storage order: blocks of 512 read 4 KiB of
// each row and jumped, and the reads waited on memory (a 3000 x 3000 sum took 1.25 times as long).
constexpr uint32_t kBlock = 4096;

template <bool Skip>
ALWAYS_INLINE void columnStep(double& s, double& e, double& a, double x) {
  const double v = Skip && isNan(x) ? 0.0 : x;
  const double t = s + v, bp = t - s;
  e += (s - (t - bp)) + (v - bp);
  s = t;
  a += std::fabs(v);
}

// The same step on a vector of columns. The error of s + v is exact by any route, so the
// errors' sum and the bits are the same: here by Dekker's three operations with the addend of
// the larger magnitude taken first, whose comparison and two choices cost less than the three
// additions more of the form above (a column sum of a 1000 x 1000 matrix on AVX2 took a quarter
// less time). A step that overflows or meets a NaN leaves s not finite either way, and such a
// column is summed again on its own.
template <bool Skip, int W>
ALWAYS_INLINE void columnStepLanes(ElemLanes<W>& s, ElemLanes<W>& e, ElemLanes<W>& a, ElemLanes<W> x) {
  using V = ElemLanes<W>;
  V v = x;
  if constexpr (Skip) v = x == x ? x : V{};
  const V t = s + v, av = lanesMagnitude<W>(v);
  const auto sLarger = lanesMagnitude<W>(s) >= av;
  const V larger = sLarger ? s : v, smaller = sLarger ? v : s;
  e += smaller - (t - larger);
  s = t;
  a += av;
}

// Up to eight rows from top (Rows of them where Rows is not 0, else rows) into the sums of the
// block's columns, each column's three sums held in registers across them. The columns before
// lead and after the last whole vector go one by one.
template <bool Skip, int W, uint32_t Rows>
ALWAYS_INLINE void columnSumRows(uint32_t rows, uint32_t c, const double* __restrict top, uint32_t width,
                                 uint32_t lead, double* __restrict s, double* __restrict e, double* __restrict a) {
  const uint32_t n = Rows ? Rows : rows;
  auto oneColumn = [&](uint32_t j) __attribute__((always_inline)) {
    double sj = s[j], ej = e[j], aj = a[j];
    for (uint32_t k = 0; k < n; ++k) columnStep<Skip>(sj, ej, aj, top[size_t(k) * c + j]);
    s[j] = sj;
    e[j] = ej;
    a[j] = aj;
  };
  uint32_t j = 0;
  for (; j < lead; ++j) oneColumn(j);
  for (; j + W <= width; j += W) {
    ElemLanes<W> sj = loadElemLanes<W>(s + j), ej = loadElemLanes<W>(e + j), aj = loadElemLanes<W>(a + j);
    for (uint32_t k = 0; k < n; ++k)
      columnStepLanes<Skip, W>(sj, ej, aj, loadElemLanes<W>(top + size_t(k) * c + j));
    storeElemLanes<W>(s + j, sj);
    storeElemLanes<W>(e + j, ej);
    storeElemLanes<W>(a + j, aj);
  }
  for (; j < width; ++j) oneColumn(j);
}

// Vectors start at the first column whose element in the first row lies on a boundary of the
// vector's size (in every row, where the width is a multiple of the lanes), as a read across
// two cache lines costs a second.
template <bool Skip, int W>
ALWAYS_INLINE void compensatedColumnLanes(uint32_t r, uint32_t c, const double* __restrict x, uint32_t width,
                                          double* __restrict s, double* __restrict e, double* __restrict a) {
  for (uint32_t j = 0; j < width; ++j) s[j] = e[j] = a[j] = 0.0;
  const uint32_t misaligned = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(x) % (8 * W)) / sizeof(double);
  const uint32_t lead = std::min<uint32_t>(width, (W - misaligned) % W);
  uint32_t i = 0;
  for (; i + 8 <= r; i += 8) {
    pollEvery(i);
    columnSumRows<Skip, W, 8>(8, c, x + size_t(i) * c, width, lead, s, e, a);
  }
  if (i < r) columnSumRows<Skip, W, 0>(r - i, c, x + size_t(i) * c, width, lead, s, e, a);
}

// The sums of a block's columns on the running path.
void columnSumsBlock(bool skip, uint32_t r, uint32_t c, const double* x, uint32_t width, double* s, double* e,
                     double* a) {
  path_width::onPathWidth([=](auto w) __attribute__((always_inline)) {
    constexpr int W = decltype(w)::value;
    if (skip) compensatedColumnLanes<true, W>(r, c, x, width, s, e, a);
    else compensatedColumnLanes<false, W>(r, c, x, width, s, e, a);
  });
}

// Column sums (mean: over each column's count) of an r x c row-major matrix into out.
void columnSums(uint32_t r, uint32_t c, const double* x, double* out, bool skip, bool mean) {
  const uint32_t most = c < kBlock ? c : kBlock;
  std::vector<double> sums(3 * size_t(most));
  double *s = sums.data(), *e = s + most, *a = e + most;
  for (uint32_t j0 = 0; j0 < c; j0 += kBlock) {
    pollInterrupt();
    const uint32_t width = c - j0 < kBlock ? c - j0 : kBlock;
    columnSumsBlock(skip, r, c, x + j0, width, s, e, a);
    for (uint32_t w = 0; w < width; ++w) {
      const double* col = x + j0 + w;
      const double hi = s[w] + e[w];
      if (!std::isfinite(hi) || !std::isfinite(a[w]) || std::fabs(hi) * 0x1p20 < a[w] || (mean && skip)) {
        out[j0 + w] = mean ? meanOf(r, col, c, skip) : sumOf(r, col, c, skip);
      } else {
        out[j0 + w] = mean ? (r ? quotientOfSum(hi, e[w] - (hi - s[w]), static_cast<double>(r)) : 0.0) : hi;
      }
    }
  }
}

// The masks and the NaN search go through the elements by blocks of the poll period; each
// test is comparisons only, which the compiler vectorizes for the set of the path that runs.
template <class Test>
ALWAYS_INLINE void maskBlocks(uint32_t n, int32_t* __restrict out, Test test) {
  for (uint32_t k0 = 0; k0 < n; k0 += kPollPeriod) {
    pollInterrupt();
    const uint32_t k1 = n - k0 < kPollPeriod ? n : k0 + kPollPeriod;
    for (uint32_t k = k0; k < k1; ++k) out[k] = test(k);
  }
}

ALWAYS_INLINE int32_t nanOf(double v) { return v != v; }
// Finite: a magnitude at most the largest double; NaN counts when nanFinite (a NaN is not
// infinite) and does not otherwise.
ALWAYS_INLINE int32_t finiteOf(double v, bool nanFinite) {
  const double m = std::fabs(v);
  return nanFinite ? m != std::numeric_limits<double>::infinity() : m <= std::numeric_limits<double>::max();
}

// The mask test(k) of n elements into out, on the running path.
template <class Test>
void maskOnPath(uint32_t n, int32_t* out, Test test) {
  path_width::onPathWidth([=](auto) __attribute__((always_inline)) { maskBlocks(n, out, test); });
}

void nanMask(uint32_t n, const double* __restrict x, int32_t* __restrict out) {
  maskOnPath(n, out, [x](uint32_t k) __attribute__((always_inline)) { return nanOf(x[k]); });
}
void finiteMask(uint32_t n, const double* __restrict x, int32_t* __restrict out, bool nanFinite) {
  if (nanFinite)
    maskOnPath(n, out, [x](uint32_t k) __attribute__((always_inline)) { return finiteOf(x[k], true); });
  else
    maskOnPath(n, out, [x](uint32_t k) __attribute__((always_inline)) { return finiteOf(x[k], false); });
}
void nanMaskPair(uint32_t n, const double* __restrict re, const double* __restrict im, int32_t* __restrict out) {
  maskOnPath(n, out, [re, im](uint32_t k) __attribute__((always_inline)) { return nanOf(re[k]) | nanOf(im[k]); });
}
void finiteMaskPair(uint32_t n, const double* __restrict re, const double* __restrict im, int32_t* __restrict out,
                    bool nanFinite) {
  if (nanFinite)
    maskOnPath(n, out, [re, im](uint32_t k) __attribute__((always_inline)) {
      return finiteOf(re[k], true) & finiteOf(im[k], true);
    });
  else
    maskOnPath(n, out, [re, im](uint32_t k) __attribute__((always_inline)) {
      return finiteOf(re[k], false) & finiteOf(im[k], false);
    });
}

ALWAYS_INLINE bool anyNanByStretches(uint32_t n, const double* __restrict x) {
  for (uint32_t k0 = 0; k0 < n; k0 += kPollPeriod) {
    pollInterrupt();
    const uint32_t k1 = n - k0 < kPollPeriod ? n : k0 + kPollPeriod;
    int32_t any = 0;
    for (uint32_t k = k0; k < k1; ++k) any |= nanOf(x[k]);
    if (any) return true;
  }
  return false;
}
bool anyNanIn(uint32_t n, const double* x) {
  bool any;
  path_width::onPathWidth([&](auto) __attribute__((always_inline)) { any = anyNanByStretches(n, x); });
  return any;
}

template <class T>
void reverse(T* a, uint32_t n) {
  int64_t i = 0, j = static_cast<int64_t>(n) - 1;
  for (; i < j; ++i, --j) std::swap(a[i], a[j]);
}

}  // namespace

double dMax(uint32_t n, const double* x, int skipnan) { return dExtremumFlag<true>(n, x, Unit{}, skipnan); }
double dMin(uint32_t n, const double* x, int skipnan) { return dExtremumFlag<false>(n, x, Unit{}, skipnan); }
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

// Element by element, the extremes start at the first element and move only to a strictly
// smaller (larger) one, and the first NaN ends the walk as both. So the two values read
// branch-free give both but for a zero, which is the first zero of either sign, and a NaN,
// which is the first NaN.
void dMinMax(uint32_t n, const double* x, double* min, double* max, int) {
  if (n == 0) return;
  bool nanLo = false, nanHi = false;
  double lo = widestExtremeValue<false>(n, x, &nanLo), hi = widestExtremeValue<true>(n, x, &nanHi);
  if (nanLo || nanHi) {
    uint32_t k = 0;
    while (!isNan(x[k])) ++k;
    lo = hi = x[k];
  } else if (lo == 0 || hi == 0) {
    uint32_t k = 0;
    while (x[k] != 0) ++k;
    if (lo == 0) lo = x[k];
    if (hi == 0) hi = x[k];
  }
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

double dsum(uint32_t n, const double* x, int skipnan) { return sumOf(n, x, 1, skipnan); }
double dsum_inc(uint32_t n, uint32_t stride, const double* x, int skipnan) { return sumOf(n, x, stride, skipnan); }
void dsumRows(uint32_t r, uint32_t c, const double* x, double* out, int skipnan) {
  for (uint32_t i = 0; i < r; ++i) out[i] = sumOf(c, x + size_t(i) * c, 1, skipnan);
}
void dsumPair(uint32_t n, const double* a, const double* b, double* out, int skipnan) {
  out[0] = sumOf(n, a, 1, skipnan);
  out[1] = sumOf(n, b, 1, skipnan);
}
int32_t isum(uint32_t n, const int32_t* p) { return wrapSum(n, p, Unit{}); }
int32_t isum_inc(uint32_t n, uint32_t stride, const int32_t* p) { return wrapSum(n, p, Strided{stride}); }
int32_t bsum(uint32_t n, const uint8_t* p) { return wrapSum(n, p, Unit{}); }
int32_t bsum_inc(uint32_t n, uint32_t stride, const uint8_t* p) { return wrapSum(n, p, Strided{stride}); }

double dmean(uint32_t n, const double* x, int skipnan) { return meanOf(n, x, 1, skipnan); }
double dmean_inc(uint32_t n, uint32_t stride, const double* x, int skipnan) { return meanOf(n, x, stride, skipnan); }
double dsumOver(uint32_t n, uint32_t stride, const double* x, double count) { return sumOver(n, x, stride, count); }
double imean(uint32_t n, const int32_t* p) { return meanOf<false>(n, p, Unit{}); }
double imean_inc(uint32_t n, uint32_t stride, const int32_t* p) { return meanOf<false>(n, p, Strided{stride}); }
double bmean(uint32_t n, const uint8_t* p) { return byteMean(n, p, Unit{}); }
double bmean_inc(uint32_t n, uint32_t stride, const uint8_t* p) { return byteMean(n, p, Strided{stride}); }

void dMaxColumns(uint32_t r, uint32_t c, const double* x, double* out, int skipnan) {
  skipnan ? extremeColumns<true, true>(r, c, x, out) : extremeColumns<true, false>(r, c, x, out);
}
void dMinColumns(uint32_t r, uint32_t c, const double* x, double* out, int skipnan) {
  skipnan ? extremeColumns<false, true>(r, c, x, out) : extremeColumns<false, false>(r, c, x, out);
}
void dsumColumns(uint32_t r, uint32_t c, const double* x, double* out, int skipnan) {
  columnSums(r, c, x, out, skipnan, false);
}
void dmeanColumns(uint32_t r, uint32_t c, const double* x, double* out, int skipnan) {
  columnSums(r, c, x, out, skipnan, true);
}

double dvariance(uint32_t n, const double* x, int skipnan, bool root) { return spread(n, x, 1, skipnan, root); }
void dvarianceRows(uint32_t r, uint32_t c, const double* x, double* out, int skipnan, bool root) {
  for (uint32_t i = 0; i < r; ++i) out[i] = spread(c, x + size_t(i) * c, 1, skipnan, root);
}
void dvarianceColumns(uint32_t r, uint32_t c, const double* x, double* out, int skipnan, bool root) {
  columnSpreads(r, c, x, out, skipnan, root);
}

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
    double t = re * *xr - im * *xi;
    im = re * *xi + im * *xr;
    re = c[k] + t;
  }
  *xr = re;
  *xi = im;
}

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
void mreverse(Value** a, uint32_t n) { reverse(a, n); }

void dNanMask(uint32_t n, const double* x, int32_t* out) { nanMask(n, x, out); }
void dFiniteMask(uint32_t n, const double* x, int32_t* out, bool nanFinite) { finiteMask(n, x, out, nanFinite); }
void dNanMaskPair(uint32_t n, const double* re, const double* im, int32_t* out) { nanMaskPair(n, re, im, out); }
void dFiniteMaskPair(uint32_t n, const double* re, const double* im, int32_t* out, bool nanFinite) {
  finiteMaskPair(n, re, im, out, nanFinite);
}
bool dAnyNan(uint32_t n, const double* x) { return anyNanIn(n, x); }
