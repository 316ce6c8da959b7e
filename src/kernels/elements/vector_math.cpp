// The choice of instruction set for the vector math kernels, and the C library functions that
// give the results at the edges (zeros, infinities, NaN).
#include "kernels/elements/vector_math.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "core/exits.h"
#include "kernels/elements/vector_math_loops.h"
#include "kernels/special/cephes.h"
#include "platform/cpu_features.h"

namespace {

double libSin(double x) { return std::sin(x); }
double libCos(double x) { return std::cos(x); }
double libTan(double x) { return std::tan(x); }
double libAsin(double x) { return std::asin(x); }
double libAcos(double x) { return std::acos(x); }
double libAtan(double x) { return std::atan(x); }
// Between the kernels' early overflow and the true one the C library misses by up to an ulp
// and a half; the wider type rounds once, to the double (or to infinity) nearest the value.
double libSinh(double x) { return std::isfinite(x) && std::fabs(x) > 709 ? static_cast<double>(sinhl(x)) : std::sinh(x); }
double libCosh(double x) { return std::isfinite(x) && std::fabs(x) > 709 ? static_cast<double>(coshl(x)) : std::cosh(x); }
double libTanh(double x) { return std::tanh(x); }
double libAsinh(double x) { return cephes::asinh(x); }
double libAcosh(double x) { return cephes::acosh(x); }
double libAtanh(double x) { return cephes::atanh(x); }
double libExp(double x) { return std::exp(x); }
double libLog(double x) { return std::log(x); }
double libLog10(double x) { return std::log10(x); }
double libLog2(double x) { return cephes::log2(x); }
double libCbrt(double x) { return cephes::cbrt(x); }
double libCot(double x) { return std::tan(kVecHalfPi - x); }
double libSec(double x) { return 1 / std::cos(x); }
double libCsc(double x) { return 1 / std::sin(x); }
double libAtan2(double y, double x) { return std::atan2(y, x); }
// A NaN base stays NaN whatever the exponent (pow would make NaN^0 one).
double libPow(double b, double e) { return std::isnan(b) ? b : powElement(b, e); }

// What each function gave before the vector kernels, kept for the edges, and the magnitudes
// between which the kernel's result is taken: subnormal arguments keep the C library's value
// (its odd functions return them nearly unchanged), except for the cube root, whose old
// function missed by more than an ulp there; the library's hyperbolic functions and
// exponential overflow a little early, its inverse hyperbolic ones from about 1e154.
struct EdgeEntry {
  VecScalarFn edge;
  double small, big;
};
constexpr double kAll = __DBL_MAX__;
constexpr double kNormal = __DBL_MIN__;
// In the order of VecFn.
constexpr EdgeEntry kEdges[] = {
    {libSin, kNormal, kAll},    {libCos, kNormal, kAll},    {libTan, kNormal, kAll},
    {libAsin, kNormal, kAll},   {libAcos, kNormal, kAll},   {libAtan, kNormal, kAll},
    {libSinh, kNormal, 709},    {libCosh, kNormal, 709},    {libTanh, kNormal, kAll},
    {libAsinh, kNormal, 1e150}, {libAcosh, kNormal, 1e150}, {libAtanh, kNormal, kAll},
    {libExp, kNormal, 709},     {libLog, kNormal, kAll},    {libLog10, kNormal, kAll},
    {libLog2, kNormal, kAll},   {libCbrt, 0x1p-1074, kAll},
    // The edges of cot, sec and csc: those of the kernel of tan, cos or sin, which lie in the
    // tangent's argument pi/2 - x for cot.
    {libCot, kNormal, kAll},    {libSec, kNormal, kAll},    {libCsc, kNormal, kAll}};
static_assert(sizeof kEdges / sizeof kEdges[0] == static_cast<size_t>(VecFn::Count));

struct PathEntry {
  const char* name;
  const VecPathKernels* kernels;
};
constexpr PathEntry kPaths[] = {{"sse2", &kVecSse2Kernels}, {"avx2", &kVecAvx2Kernels}, {"avx512", &kVecAvx512Kernels}};
static_assert(sizeof kPaths / sizeof kPaths[0] == static_cast<size_t>(VecPath::Count));

VecPath widestPath() {
  if (cpuHasAvx512()) return VecPath::Avx512;
  if (cpuHasAvx2Fma()) return VecPath::Avx2;
  return VecPath::Sse2;
}

// The widest path, capped by VELMO_SIMD; an unknown name caps nothing.
VecPath startPath() {
  VecPath p = widestPath();
  if (const char* cap = std::getenv("VELMO_SIMD"))
    for (size_t k = 0; k < static_cast<size_t>(VecPath::Count); ++k)
      if (std::strcmp(cap, kPaths[k].name) == 0 && k < static_cast<size_t>(p)) p = static_cast<VecPath>(k);
  return p;
}

VecPath& currentPath() {
  static VecPath p = startPath();
  return p;
}

const VecPathKernels& kernels() { return *kPaths[static_cast<size_t>(currentPath())].kernels; }

}  // namespace

// Each call below makes a new result, so the kernels run by stretches with the interrupt
// polled between them; a stretch is whole vectors, so each element meets the lanes it met in
// one pass.
double vecMap(VecFn f, const double* x, double* out, size_t n) {
  const EdgeEntry& e = kEdges[static_cast<size_t>(f)];
  double least = __builtin_inf();
  forEachStretch(n, [&](size_t k0, size_t k1) {
    const double l = kernels().map(f, x + k0, out + k0, k1 - k0, e.edge, e.small, e.big);
    if (!std::isnan(least) && !(l >= least)) least = l;  // a NaN stays
  });
  return least;
}

void vecAtan2(const double* y, const double* x, double* out, size_t n) {
  forEachStretch(n, [&](size_t k0, size_t k1) { kernels().atan2(y + k0, x + k0, out + k0, k1 - k0, libAtan2); });
}

double vecAtan21(double y, double x) {
  double r;
  vecAtan2(&y, &x, &r, 1);
  return r;
}

// The least base of a stretch, and of those before it: NaN bases are in neither.
static double leastOf(double a, double b) { return b < a ? b : a; }

static double powStretch(const double* x, double e, double* out, size_t n);

double vecPow(const double* x, double e, double* out, size_t n) {
  double least = __builtin_inf();
  forEachStretch(n, [&](size_t k0, size_t k1) { least = leastOf(least, powStretch(x + k0, e, out + k0, k1 - k0)); });
  return least;
}

static double powStretch(const double* x, double e, double* out, size_t n) {
  if (std::rint(e) != e && std::isnormal(e)) return kernels().pow(x, e, out, n, libPow);
  double least = __builtin_inf();
  if (e == 2.0) {
    // The square, as powElement gives it, in a loop free of calls; the least base in two
    // lanes (min of a NaN lane keeps the other operand), which the compiler would not do.
    size_t k = 0;
#if defined(__SSE2__)
    __m128d lo = _mm_set1_pd(least);
    for (; k + 2 <= n; k += 2) {
      const __m128d b = _mm_loadu_pd(x + k);
      lo = _mm_min_pd(b, lo);
      _mm_storeu_pd(out + k, _mm_mul_pd(b, b));
    }
    double l[2];
    _mm_storeu_pd(l, lo);
    least = l[1] < l[0] ? l[1] : l[0];
#endif
    for (; k < n; ++k) {
      const double b = x[k];
      least = b < least ? b : least;
      out[k] = b * b;
    }
    return least;
  }
  for (size_t k = 0; k < n; ++k) {
    const double b = x[k];
    least = b < least ? b : least;
    out[k] = libPow(b, e);
  }
  return least;
}

double vecPowPairs(const double* x, size_t sx, const double* e, size_t se, double* out, size_t n) {
  double least = __builtin_inf();
  forEachStretch(n, [&](size_t k0, size_t k1) {
    least = leastOf(least, kernels().powPairs(x + k0 * sx, sx, e + k0 * se, se, out + k0, k1 - k0, libPow));
  });
  return least;
}

double vecPow1(double x, double e) {
  double r;
  vecPow(&x, e, &r, 1);
  return r;
}

VecPath vecPath() { return currentPath(); }
const char* vecPathName(VecPath p) { return kPaths[static_cast<size_t>(p)].name; }
static bool vecPathAvailable(VecPath p) { return p < VecPath::Count && p <= widestPath(); }

bool setVecPath(VecPath p) {
  if (!vecPathAvailable(p)) return false;
  currentPath() = p;
  return true;
}
