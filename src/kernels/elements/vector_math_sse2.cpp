// The vector math kernels on SSE2 (two lanes); this file alone is compiled for it.
#define VEC_MATH_ISA_FILE
#include <immintrin.h>
#include <sleef.h>
#include "kernels/elements/vector_math_loops.h"

namespace {

#define SLEEF_SSE2(name) Sleef_##name##d2_u10sse2

struct Sse2 {
  using V = __m128d;
  using Fn1 = decltype(&Sleef_sind2_u10sse2);  // the library declares its results const
  using Fn2 = decltype(&Sleef_atan2d2_u10sse2);
  static constexpr unsigned lanes = 2;
  static constexpr Fn1 fns[] = VEC_MATH_KERNELS(SLEEF_SSE2);
  static constexpr auto& library = fns;  // every kernel is the library's
  static constexpr Fn2 atan2 = SLEEF_SSE2(atan2), pow = SLEEF_SSE2(pow);
  static V load(const double* p) { return _mm_loadu_pd(p); }
  static V broadcast(double v) { return _mm_set1_pd(v); }
  static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V div(V a, V b) { return _mm_div_pd(a, b); }
  static V min(V a, V b) { return _mm_min_pd(a, b); }
  static V abs(V v) { return _mm_andnot_pd(_mm_set1_pd(-0.0), v); }
  static V sqrt(V v) { return _mm_sqrt_pd(v); }
  static void store(double* p, V v) { _mm_storeu_pd(p, v); }
  static unsigned outside(V v, double lo, double hi) {
    return static_cast<unsigned>(_mm_movemask_pd(_mm_or_pd(_mm_cmpnge_pd(v, _mm_set1_pd(lo)), _mm_cmpnle_pd(v, _mm_set1_pd(hi)))));
  }
  static unsigned nan(V r) { return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpunord_pd(r, r))); }
};

}  // namespace

const VecPathKernels kVecSse2Kernels = kernelsOn<Sse2>();
