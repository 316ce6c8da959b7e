// The loops every instruction set's vector kernels share, and the entry points of each set's
// file. Each of those files is compiled for its own instruction set and includes this header
// alone with the vector math library's, so no code of another set's width leaks into the rest.
#pragma once
#include <cstddef>
#include "kernels/elements/vector_math.h"

using VecScalarFn = double (*)(double);
using VecScalarFn2 = double (*)(double, double);

// One instruction set's kernels: f over n elements; the lanes with |x| outside [small, big]
// or a NaN result go through libm.
struct VecPathKernels {
  // Returns the least argument, NaN when any is NaN.
  double (*map)(VecFn f, const double* x, double* out, size_t n, VecScalarFn libm, double small, double big);
  void (*atan2)(const double* y, const double* x, double* out, size_t n, VecScalarFn2 libm);
};
extern const VecPathKernels kVecSse2Kernels;
extern const VecPathKernels kVecAvx2Kernels;
extern const VecPathKernels kVecAvx512Kernels;

// The library's kernels in the order of VecFn, each named by S(name): a set's file defines S
// to paste the name into that set's symbol.
#define VEC_MATH_KERNELS(S)                                                                      \
  {S(sin),   S(cos),   S(tan),  S(asin),  S(acos), S(atan),  S(sinh), S(cosh), S(tanh),        \
   S(asinh), S(acosh), S(atanh), S(exp),  S(log),  S(log10), S(log2), S(cbrt)}

#ifdef VEC_MATH_ISA_FILE
namespace {

// T supplies the vector type V, its lane count, unaligned load and store, outside(x, small,
// big): the bit mask of lanes whose argument is NaN or below small or beyond big in magnitude
// (zeros and infinities among them), and nan(r): the lanes whose result is NaN. Those lanes
// take the C library's value, which fixes every edge result to what it always was. The
// argument's mask is found before the kernel's call, so that only an integer lives across it.
// Returns whether one of the lanes taken is NaN.
template <class T>
bool patchLanes(unsigned mask, const double* x, double* out, VecScalarFn libm) {
  bool nan = false;
  for (unsigned j = 0; j < T::lanes; ++j)
    if (mask & (1u << j)) {
      out[j] = libm(x[j]);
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

// f of every element into out; returns the least argument (NaN when one is NaN), from which
// the caller reads whether all lie inside a domain without a second pass.
template <class T>
double mapLoop(typename T::Fn1 f, const double* x, double* out, size_t n, VecScalarFn libm, double small, double big) {
  constexpr size_t L = T::lanes;
  double bx[L], br[L];
  size_t k = 0;
  bool nan = false;
  if (n == 0) return __builtin_inf();
  for (size_t j = 0; j < L; ++j) bx[j] = x[0];
  typename T::V lo = T::load(bx);
  for (; k + L <= n; k += L) {
    typename T::V v = T::load(x + k);
    lo = T::min(v, lo);
    unsigned m = T::outside(v, small, big);
    typename T::V r = f(v);
    m |= T::nan(r);
    if (m) {
      T::store(bx, T::load(x + k));  // out may be x
      T::store(out + k, r);
      nan |= patchLanes<T>(m, bx, out + k, libm);
    } else {
      T::store(out + k, r);
    }
  }
  if (k == n) return nan ? __builtin_nan("") : leastLane<T>(lo);
  // The last few elements, a single one among them, go through the same kernel in a padded
  // vector (padded with a copy of an element, so no lane takes a slow or special path).
  for (size_t j = 0; j < L; ++j) bx[j] = x[k + (k + j < n ? j : 0)];
  typename T::V v = T::load(bx);
  typename T::V r = f(v);
  T::store(br, r);
  lo = T::min(v, lo);
  nan |= patchLanes<T>(T::outside(v, small, big) | T::nan(r), bx, br, libm);
  for (size_t j = 0; k + j < n; ++j) out[k + j] = br[j];
  return nan ? __builtin_nan("") : leastLane<T>(lo);
}

template <class T>
void atan2Loop(typename T::Fn2 f, const double* y, const double* x, double* out, size_t n, VecScalarFn2 libm) {
  constexpr size_t L = T::lanes;
  double by[L], bx[L], br[L];
  size_t k = 0;
  for (; k < n; k += L) {
    const bool full = k + L <= n;
    for (size_t j = 0; !full && j < L; ++j) {
      const size_t at = k + (k + j < n ? j : 0);
      by[j] = y[at];
      bx[j] = x[at];
    }
    typename T::V vy = T::load(full ? y + k : by), vx = T::load(full ? x + k : bx);
    typename T::V r = f(vy, vx);
    const double small = __DBL_MIN__, big = __DBL_MAX__;
    // A result below the normal range, which the kernel rounds less well, is taken again too.
    unsigned m = T::outside(vy, small, big) | T::outside(vx, small, big) | T::outside(r, small, big);
    T::store(by, vy);
    T::store(bx, vx);
    T::store(br, r);
    for (unsigned j = 0; j < L; ++j)
      if (m & (1u << j)) br[j] = libm(by[j], bx[j]);
    for (size_t j = 0; j < L && k + j < n; ++j) out[k + j] = br[j];
  }
}

// One set's entry points over its T, whose fns hold the library's kernels in the order of
// VecFn and atan2 the one of two arguments.
template <class T>
double mapOn(VecFn f, const double* x, double* out, size_t n, VecScalarFn libm, double small, double big) {
  return mapLoop<T>(T::fns[static_cast<size_t>(f)], x, out, n, libm, small, big);
}
template <class T>
void atan2On(const double* y, const double* x, double* out, size_t n, VecScalarFn2 libm) {
  atan2Loop<T>(T::atan2, y, x, out, n, libm);
}
template <class T>
constexpr VecPathKernels kernelsOn() {
  static_assert(sizeof T::fns / sizeof T::fns[0] == static_cast<size_t>(VecFn::Count));
  return {mapOn<T>, atan2On<T>};
}

}  // namespace
#endif
