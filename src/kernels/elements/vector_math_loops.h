// The loops every instruction set's vector kernels share, and the entry points of each set's
// file. Each of those files is compiled for its own instruction set and includes this header
// alone with the vector math library's, so no code of another set's width leaks into the rest.
#pragma once
#include <array>
#include <initializer_list>
#include <utility>
#include <cstddef>
#include "kernels/elements/vector_math.h"

using VecScalarFn = double (*)(double);
using VecScalarFn2 = double (*)(double, double);

// One instruction set's kernels.
struct VecPathKernels {
  // f over n elements; the lanes with |x| outside [small, big] or a NaN result go through
  // libm. Returns the least argument, NaN when any is NaN.
  double (*map)(VecFn f, const double* x, double* out, size_t n, VecScalarFn libm, double small, double big);
  void (*atan2)(const double* y, const double* x, double* out, size_t n, VecScalarFn2 libm);
  // x^e for a fractional exponent (the square root for one half); the lanes whose base is not
  // a positive normal double or whose result is not a normal one below 2^1023 go through
  // libm(x, e). Returns the least base that is not NaN (+inf for none).
  double (*pow)(const double* x, double e, double* out, size_t n, VecScalarFn2 libm);
  // x[k * sx]^e[k * se] for strides of 0 or 1: pow's lanes for each exponent, with the lanes
  // whose exponent is not a fractional normal double (whole, zero, subnormal, infinite, NaN)
  // through libm too. Returns the least base that is not NaN (+inf for none).
  double (*powPairs)(const double* x, size_t sx, const double* e, size_t se, double* out, size_t n, VecScalarFn2 libm);
};
extern const VecPathKernels kVecSse2Kernels;
extern const VecPathKernels kVecAvx2Kernels;
extern const VecPathKernels kVecAvx512Kernels;

// The library's kernels in the order of VecFn, each named by S(name): a set's file defines S
// to paste the name into that set's symbol.
#define VEC_MATH_KERNELS(S)                                                                      \
  {S(sin),   S(cos),   S(tan),  S(asin),  S(acos), S(atan),  S(sinh), S(cosh), S(tanh),        \
   S(asinh), S(acosh), S(atanh), S(exp),  S(log),  S(log10), S(log2), S(cbrt)}

// A set's list of kernels with those of some functions replaced by kernels of our own.
template <class Fn, size_t n>
constexpr std::array<Fn, n> withOwnKernels(std::array<Fn, n> fns, std::initializer_list<std::pair<VecFn, Fn>> own) {
  for (const auto& [f, k] : own) fns[static_cast<size_t>(f)] = k;
  return fns;
}

#ifdef VEC_MATH_ISA_FILE
#include "kernels/elements/vector_sincos.h"
namespace {

// T supplies the vector type V, its lane count, unaligned load and store, broadcast, abs, min,
// sqrt, outside(v, lo, hi): the bit mask of lanes that are NaN or below lo or beyond hi, and
// nan(v). The lanes an element loop marks take the C library's value, which fixes every edge
// result to what it always was. The argument's mask is found before the kernel's call, so
// that only an integer lives across it.

// The least element that is not NaN, and whether one is NaN.
struct Least {
  double value;
  bool nan;
};

// Returns whether one of the lanes taken is NaN.
template <class T, class Edge>
bool patchLanes(unsigned mask, const double* x, double* out, Edge edge) {
  bool nan = false;
  for (unsigned j = 0; j < T::lanes; ++j)
    if (mask & (1u << j)) {
      out[j] = edge(x[j]);
      nan |= x[j] != x[j];
    }
  return nan;
}

// The least lane; min(v, lo) keeps lo where v is NaN, and NaN lanes are counted apart.
template <class T>
double leastLane(typename T::V lo) {
  double l[T::lanes];
  T::store(l, lo);
  double r = l[0];
  for (unsigned j = 1; j < T::lanes; ++j) r = l[j] < r ? l[j] : r;
  return r;
}

// op of every element into out (out may be x), the lanes args(v) | results(op(v)) marks
// replaced by edge(x). Returns the least element, from which a caller reads whether all lie
// inside a domain without a second pass.
// With Pairs, two vectors a step, so that the two chains of a long kernel interleave (the same
// lanes, operations and order of the least element as one at a time).
template <class T, bool Pairs = false, class Op, class Args, class Results, class Edge>
Least mapLanes(Op op, Args args, Results results, Edge edge, const double* x, double* out, size_t n) {
  constexpr size_t L = T::lanes;
  double bx[L], br[L];
  size_t k = 0;
  bool nan = false;
  for (size_t j = 0; j < L; ++j) bx[j] = __builtin_inf();
  typename T::V lo = T::load(bx);
  for (; Pairs && k + 2 * L <= n; k += 2 * L) {
    const typename T::V v0 = T::load(x + k), v1 = T::load(x + k + L);
    lo = T::min(v1, T::min(v0, lo));
    unsigned m0 = args(v0), m1 = args(v1);
    const typename T::V r0 = op(v0), r1 = op(v1);
    m0 |= results(r0);
    m1 |= results(r1);
    if (m0 | m1) [[unlikely]] {
      double bx1[L];
      T::store(bx, v0);  // out may be x
      T::store(bx1, v1);
      T::store(out + k, r0);
      T::store(out + k + L, r1);
      nan |= patchLanes<T>(m0, bx, out + k, edge);
      nan |= patchLanes<T>(m1, bx1, out + k + L, edge);
    } else {
      T::store(out + k, r0);
      T::store(out + k + L, r1);
    }
  }
  for (; k + L <= n; k += L) {
    typename T::V v = T::load(x + k);
    lo = T::min(v, lo);
    unsigned m = args(v);
    typename T::V r = op(v);
    m |= results(r);
    if (m) {
      T::store(bx, T::load(x + k));  // out may be x
      T::store(out + k, r);
      nan |= patchLanes<T>(m, bx, out + k, edge);
    } else {
      T::store(out + k, r);
    }
  }
  if (k == n) return {leastLane<T>(lo), nan};
  // The last few elements, a single one among them, go through the same kernel in a padded
  // vector (padded with a copy of an element, so no lane takes a slow or special path).
  for (size_t j = 0; j < L; ++j) bx[j] = x[k + (k + j < n ? j : 0)];
  typename T::V v = T::load(bx);
  typename T::V r = op(v);
  T::store(br, r);
  lo = T::min(v, lo);
  nan |= patchLanes<T>(args(v) | results(r), bx, br, edge);
  for (size_t j = 0; k + j < n; ++j) out[k + j] = br[j];
  return {leastLane<T>(lo), nan};
}

// Whether f's kernel gives NaN for some finite arguments between its edges (those outside its
// domain), whose C library's values then replace them; the others give finite values there.
constexpr bool vecKernelMayGiveNan(VecFn f) {
  return f == VecFn::Asin || f == VecFn::Acos || f == VecFn::Acosh || f == VecFn::Atanh || f == VecFn::Log ||
         f == VecFn::Log10 || f == VecFn::Log2;
}

// The kernels that run faster two vectors a step (mapLanes), measured at 10^6 on AVX-512 and
// AVX2: the arctangent's 5%, cosh's 12% (AVX-512), asinh's 6% and the cube root's 3% (AVX2),
// tanh's, sinh's and atanh's 1-3%; the logs lose 2-4% so, the tangent, the sine's kernels and
// the library's gain nothing.
constexpr bool vecKernelByPairs(VecFn f) {
  return f == VecFn::Atan || f == VecFn::Tanh || f == VecFn::Cosh || f == VecFn::Sinh || f == VecFn::Asinh ||
         f == VecFn::Atanh || f == VecFn::Cbrt;
}

// As mapLanes for a kernel called out of line whose results are not read: a call may change
// every vector register, so that between calls the running least element and the edges'
// constants went through memory at each vector (13% of the exponential's time on AVX-512).
// Here a block of vectors is read for its least element and its edges first, with no call
// among them, and then mapped by calls alone; a block with a lane for the C library goes
// through mapLanes. Each element meets the same kernel in the same lanes as in mapLanes.
template <class T, class Op, class Args, class Edge>
Least mapCalledLanes(Op op, Args args, Edge edge, const double* x, double* out, size_t n) {
  using V = typename T::V;
  constexpr size_t L = T::lanes, kBlock = 8 * L;
  double bx[L];
  for (size_t j = 0; j < L; ++j) bx[j] = __builtin_inf();
  V lo = T::load(bx);
  bool nan = false;
  size_t k = 0;
  for (; k + kBlock <= n; k += kBlock) {
    unsigned edges = 0;
    for (size_t j = 0; j < kBlock; j += L) {
      const V v = T::load(x + k + j);
      lo = T::min(v, lo);
      edges |= args(v);
    }
    if (edges) [[unlikely]] {
      nan |= mapLanes<T>(op, args, [](V) { return 0u; }, edge, x + k, out + k, kBlock).nan;
      continue;
    }
    for (size_t j = 0; j < kBlock; j += L) T::store(out + k + j, op(T::load(x + k + j)));
  }
  const double least = leastLane<T>(lo);
  if (k == n) return {least, nan};
  const Least rest = mapLanes<T>(op, args, [](V) { return 0u; }, edge, x + k, out + k, n - k);
  return {rest.value < least ? rest.value : least, nan || rest.nan};
}

// The kernel F of every element; the lanes with |x| outside [small, big] or a NaN result take
// libm (the results are read only where the kernel may give NaN). Returns the least element,
// NaN when one is NaN. F is called directly, so a kernel of our own is inlined into the loop
// (its constants stay in registers) and one of the library's is a plain call (by blocks, where
// its results are not read).
template <class T, typename T::Fn1 F, bool MayGiveNan, bool Pairs, bool Library>
double mapLoop(const double* x, double* out, size_t n, VecScalarFn libm, double small, double big) {
  using V = typename T::V;
  auto args = [=](V v) { return T::outside(T::abs(v), small, big); };
  Least l;
  if constexpr (Library && !MayGiveNan && !Pairs) l = mapCalledLanes<T>([](V v) { return F(v); }, args, libm, x, out, n);
  else l = mapLanes<T, Pairs>([](V v) { return F(v); }, args, [](V r) { return MayGiveNan ? T::nan(r) : 0u; }, libm, x, out, n);
  return l.nan ? __builtin_nan("") : l.value;
}

// x^e through the set's power kernel (the square root for one half).
template <class T>
double powLoop(typename T::Fn2 f, const double* x, double e, double* out, size_t n, VecScalarFn2 libm) {
  using V = typename T::V;
  auto args = [](V v) { return T::outside(v, __DBL_MIN__, __DBL_MAX__); };
  // Results near the ends of the range, where the kernel may round differently into
  // subnormals or infinity, are the C library's.
  auto results = [](V r) { return T::outside(r, __DBL_MIN__, 0x1p1023); };
  auto edge = [libm, e](double b) { return libm(b, e); };
  if (e == 0.5) return mapLanes<T>([](V v) { return T::sqrt(v); }, args, results, edge, x, out, n).value;
  const V ve = T::broadcast(e);
  return mapLanes<T>([f, ve](V v) { return f(v, ve); }, args, results, edge, x, out, n).value;
}

// Whether the pair kernel takes the exponent: a normal double with a fractional part (adding
// and taking away 2^52 rounds a smaller magnitude to a whole number).
inline bool fractionalExponent(double e) {
  const double a = __builtin_fabs(e);
  return a >= __DBL_MIN__ && a < 0x1p52 && (a + 0x1p52) - 0x1p52 != a;
}

template <class T>
double powPairsLoop(typename T::Fn2 f, const double* x, size_t sx, const double* e, size_t se, double* out,
                    size_t n, VecScalarFn2 libm) {
  using V = typename T::V;
  constexpr size_t L = T::lanes;
  double bx[L], be[L], br[L];
  double least = __builtin_inf();
  size_t k = 0;
  if (sx && se) {
    // Whole vectors read and written in place; only the lanes the C library takes are
    // written again.
    for (size_t j = 0; j < L; ++j) bx[j] = __builtin_inf();
    V lo = T::load(bx);
    for (; k + L <= n; k += L) {
      const V vb = T::load(x + k);
      lo = T::min(vb, lo);
      const V r = f(vb, T::load(e + k));
      const unsigned edge = T::outside(vb, __DBL_MIN__, __DBL_MAX__) | T::outside(r, __DBL_MIN__, 0x1p1023);
      T::store(out + k, r);
      for (size_t j = 0; j < L; ++j) {
        const double b = x[k + j], p = e[k + j];
        if ((edge & (1u << j)) || !fractionalExponent(p)) out[k + j] = libm(b, p);
        else if (p == 0.5) out[k + j] = __builtin_sqrt(b);
      }
    }
    least = leastLane<T>(lo);
  }
  for (; k < n; k += L) {
    const size_t m = n - k < L ? n - k : L;
    // The last few lanes are padded with a copy of an element, so no lane takes a slow path.
    for (size_t j = 0; j < L; ++j) {
      const size_t at = k + (j < m ? j : 0);
      bx[j] = x[at * sx];
      be[j] = e[at * se];
    }
    const V vb = T::load(bx);
    const V r = f(vb, T::load(be));
    // As pow's: bases that are not positive normal doubles and results near the ends of the
    // range are the C library's.
    const unsigned edge = T::outside(vb, __DBL_MIN__, __DBL_MAX__) | T::outside(r, __DBL_MIN__, 0x1p1023);
    T::store(br, r);
    for (size_t j = 0; j < m; ++j) {
      least = bx[j] < least ? bx[j] : least;
      if ((edge & (1u << j)) || !fractionalExponent(be[j])) out[k + j] = libm(bx[j], be[j]);
      else out[k + j] = be[j] == 0.5 ? __builtin_sqrt(bx[j]) : br[j];  // as pow's one half
    }
  }
  return least;
}

template <class T>
void atan2Loop(typename T::Fn2 f, const double* y, const double* x, double* out, size_t n, VecScalarFn2 libm) {
  constexpr size_t L = T::lanes;
  double by[L], bx[L], br[L];
  for (size_t k = 0; k < n; k += L) {
    const bool full = k + L <= n;
    for (size_t j = 0; !full && j < L; ++j) {
      const size_t at = k + (k + j < n ? j : 0);
      by[j] = y[at];
      bx[j] = x[at];
    }
    typename T::V vy = T::load(full ? y + k : by), vx = T::load(full ? x + k : bx);
    typename T::V r = f(vy, vx);
    const double small = __DBL_MIN__, big = __DBL_MAX__;
    // A result below the normal range or near its bottom, which the kernels round less well
    // (the SSE2 one misses by up to 1.6 ulp below 2^-1020), is taken again too.
    unsigned m = T::outside(T::abs(vy), small, big) | T::outside(T::abs(vx), small, big) |
                 T::outside(T::abs(r), 0x1p-1019, big);
    if (full && !m) {
      T::store(out + k, r);  // out may be y or x: their lanes are read already
      continue;
    }
    T::store(by, vy);
    T::store(bx, vx);
    T::store(br, r);
    for (unsigned j = 0; j < L; ++j)
      if (m & (1u << j)) br[j] = libm(by[j], bx[j]);
    for (size_t j = 0; j < L && k + j < n; ++j) out[k + j] = br[j];
  }
}

// One set's entry points over its T, whose fns hold its kernels in the order of
// VecFn, atan2 and pow those of two arguments.
// Sine and cosine through their own kernels (vector_sincos.h), which hand the lanes beyond their
// range to the library's. Finite arguments give finite values, so only the arguments are checked.
template <class T, bool Cos>
double sinCosMap(typename T::Fn1 lib, const double* x, double* out, size_t n, VecScalarFn libm, double small,
                 double big) {
  using V = typename T::V;
  const Least l = mapLanes<T>([lib](V v) { return sinCosLanes<Cos, T::lanes>(v, lib); },
                              [=](V v) { return T::outside(T::abs(v), small, big); }, [](V) { return 0u; }, libm,
                              x, out, n);
  return l.nan ? __builtin_nan("") : l.value;
}

// cot, sec or csc in one pass: the tangent kernel of pi/2 - x, or one over the kernel of cos or
// sin, the lanes taken by libm those the kernel's own map would give to the C library (its
// argument outside [small, big] or NaN, or a NaN result), so that each element is what the
// kernel's map and the reciprocal or the complement after it would give.
template <class T>
double formMap(VecFn f, const double* x, double* out, size_t n, VecScalarFn libm, double small, double big) {
  using V = typename T::V;
  auto outside = [=](V a) { return T::outside(T::abs(a), small, big); };
  auto nan = [](V r) { return T::nan(r); };
  Least l{};
  if (f == VecFn::Cot) {
    constexpr typename T::Fn1 tan = T::fns[static_cast<size_t>(VecFn::Tan)];  // called directly
    const V half = T::broadcast(kVecHalfPi);
    l = mapLanes<T>([=](V v) { return tan(T::sub(half, v)); }, [=](V v) { return outside(T::sub(half, v)); }, nan,
                    libm, x, out, n);
    return l.nan ? __builtin_nan("") : l.value;
  }
  const bool cos = f == VecFn::Sec;
  const typename T::Fn1 lib = T::fns[static_cast<size_t>(cos ? VecFn::Cos : VecFn::Sin)];
  const V one = T::broadcast(1.0);
  if constexpr (TrigLanes<T::lanes>::defined) {
    // As sinCosMap: finite arguments give finite values, so the results are not checked.
    auto none = [](V) { return 0u; };
    l = cos ? mapLanes<T>([=](V v) { return T::div(one, sinCosLanes<true, T::lanes>(v, lib)); }, outside, none, libm, x, out, n)
            : mapLanes<T>([=](V v) { return T::div(one, sinCosLanes<false, T::lanes>(v, lib)); }, outside, none, libm, x, out, n);
  } else {
    l = mapLanes<T>([=](V v) { return T::div(one, lib(v)); }, outside, nan, libm, x, out, n);
  }
  return l.nan ? __builtin_nan("") : l.value;
}

// The loop of each function with a kernel, in the order of VecFn.
using VecMapLoop = double (*)(const double* x, double* out, size_t n, VecScalarFn libm, double small, double big);
template <class T, size_t... f>
constexpr std::array<VecMapLoop, sizeof...(f)> mapLoops(std::index_sequence<f...>) {
  return {mapLoop<T, T::fns[f], vecKernelMayGiveNan(static_cast<VecFn>(f)), vecKernelByPairs(static_cast<VecFn>(f)),
                  T::fns[f] == T::library[f]>...};
}

template <class T>
double mapOn(VecFn f, const double* x, double* out, size_t n, VecScalarFn libm, double small, double big) {
  if (static_cast<size_t>(f) >= kVecKernelCount) return formMap<T>(f, x, out, n, libm, small, big);
  if constexpr (TrigLanes<T::lanes>::defined) {
    const typename T::Fn1 lib = T::fns[static_cast<size_t>(f)];
    if (f == VecFn::Sin) return sinCosMap<T, false>(lib, x, out, n, libm, small, big);
    if (f == VecFn::Cos) return sinCosMap<T, true>(lib, x, out, n, libm, small, big);
  }
  static constexpr auto loops = mapLoops<T>(std::make_index_sequence<kVecKernelCount>());
  return loops[static_cast<size_t>(f)](x, out, n, libm, small, big);
}
template <class T>
void atan2On(const double* y, const double* x, double* out, size_t n, VecScalarFn2 libm) {
  atan2Loop<T>(T::atan2, y, x, out, n, libm);
}
template <class T>
double powOn(const double* x, double e, double* out, size_t n, VecScalarFn2 libm) {
  return powLoop<T>(T::pow, x, e, out, n, libm);
}
template <class T>
double powPairsOn(const double* x, size_t sx, const double* e, size_t se, double* out, size_t n, VecScalarFn2 libm) {
  return powPairsLoop<T>(T::pow, x, sx, e, se, out, n, libm);
}
template <class T>
constexpr VecPathKernels kernelsOn() {
  static_assert(sizeof T::fns / sizeof T::fns[0] == kVecKernelCount);
  return {mapOn<T>, atan2On<T>, powOn<T>, powPairsOn<T>};
}

}  // namespace
#endif
