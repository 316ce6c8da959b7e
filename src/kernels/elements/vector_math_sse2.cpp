// The vector math kernels on SSE2 (two lanes); this file alone is compiled for it.
#define VEC_MATH_ISA_FILE
#include <immintrin.h>
#include <sleef.h>
#include "kernels/elements/vector_math_loops.h"

namespace {

struct Sse2 {
  using V = __m128d;
  using Fn1 = decltype(&Sleef_sind2_u10sse2);  // the library declares its results const
  using Fn2 = decltype(&Sleef_atan2d2_u10sse2);
  static constexpr unsigned lanes = 2;
  static V load(const double* p) { return _mm_loadu_pd(p); }
  static V min(V a, V b) { return _mm_min_pd(a, b); }
  static void store(double* p, V v) { _mm_storeu_pd(p, v); }
  static unsigned outside(V x, double small, double big) {
    const V a = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    return static_cast<unsigned>(_mm_movemask_pd(_mm_or_pd(_mm_cmpnge_pd(a, _mm_set1_pd(small)), _mm_cmpnle_pd(a, _mm_set1_pd(big)))));
  }
  static unsigned nan(V r) { return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpunord_pd(r, r))); }
};

// In the order of VecFn.
const Sse2::Fn1 kFns[] = {
    Sleef_sind2_u10sse2,   Sleef_cosd2_u10sse2,   Sleef_tand2_u10sse2,  Sleef_asind2_u10sse2,
    Sleef_acosd2_u10sse2,  Sleef_atand2_u10sse2,  Sleef_sinhd2_u10sse2, Sleef_coshd2_u10sse2,
    Sleef_tanhd2_u10sse2,  Sleef_asinhd2_u10sse2, Sleef_acoshd2_u10sse2, Sleef_atanhd2_u10sse2,
    Sleef_expd2_u10sse2,   Sleef_logd2_u10sse2,   Sleef_log10d2_u10sse2, Sleef_log2d2_u10sse2,
    Sleef_cbrtd2_u10sse2};
static_assert(sizeof kFns / sizeof kFns[0] == static_cast<size_t>(VecFn::Count));

double map(VecFn f, const double* x, double* out, size_t n, VecScalarFn libm, double small, double big) {
  return mapLoop<Sse2>(kFns[static_cast<size_t>(f)], x, out, n, libm, small, big);
}
void atan2(const double* y, const double* x, double* out, size_t n, VecScalarFn2 libm) {
  atan2Loop<Sse2>(Sleef_atan2d2_u10sse2, y, x, out, n, libm);
}

}  // namespace

const VecPathKernels kVecSse2Kernels = {map, atan2};
