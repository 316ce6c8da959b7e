// The vector math kernels on AVX2 with fused multiply-adds (four lanes); this file alone is compiled for it.
#define VEC_MATH_ISA_FILE
#include <immintrin.h>
#include <sleef.h>
#include "kernels/elements/vector_math_loops.h"

namespace {

struct Avx2 {
  using V = __m256d;
  using Fn1 = decltype(&Sleef_sind4_u10avx2);  // the library declares its results const
  using Fn2 = decltype(&Sleef_atan2d4_u10avx2);
  static constexpr unsigned lanes = 4;
  static V load(const double* p) { return _mm256_loadu_pd(p); }
  static V min(V a, V b) { return _mm256_min_pd(a, b); }
  static void store(double* p, V v) { _mm256_storeu_pd(p, v); }
  static unsigned outside(V x, double small, double big) {
    const V a = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
    const V m = _mm256_or_pd(_mm256_cmp_pd(a, _mm256_set1_pd(small), _CMP_NGE_UQ),
                             _mm256_cmp_pd(a, _mm256_set1_pd(big), _CMP_NLE_UQ));
    return static_cast<unsigned>(_mm256_movemask_pd(m));
  }
  static unsigned nan(V r) { return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(r, r, _CMP_UNORD_Q))); }
};

// In the order of VecFn.
const Avx2::Fn1 kFns[] = {
    Sleef_sind4_u10avx2,   Sleef_cosd4_u10avx2,   Sleef_tand4_u10avx2,  Sleef_asind4_u10avx2,
    Sleef_acosd4_u10avx2,  Sleef_atand4_u10avx2,  Sleef_sinhd4_u10avx2, Sleef_coshd4_u10avx2,
    Sleef_tanhd4_u10avx2,  Sleef_asinhd4_u10avx2, Sleef_acoshd4_u10avx2, Sleef_atanhd4_u10avx2,
    Sleef_expd4_u10avx2,   Sleef_logd4_u10avx2,   Sleef_log10d4_u10avx2, Sleef_log2d4_u10avx2,
    Sleef_cbrtd4_u10avx2};
static_assert(sizeof kFns / sizeof kFns[0] == static_cast<size_t>(VecFn::Count));

double map(VecFn f, const double* x, double* out, size_t n, VecScalarFn libm, double small, double big) {
  return mapLoop<Avx2>(kFns[static_cast<size_t>(f)], x, out, n, libm, small, big);
}
void atan2(const double* y, const double* x, double* out, size_t n, VecScalarFn2 libm) {
  atan2Loop<Avx2>(Sleef_atan2d4_u10avx2, y, x, out, n, libm);
}

}  // namespace

const VecPathKernels kVecAvx2Kernels = {map, atan2};
