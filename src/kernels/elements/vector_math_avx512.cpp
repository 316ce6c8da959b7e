// The vector math kernels on AVX-512 (eight lanes); this file alone is compiled for it.
#define VEC_MATH_ISA_FILE
#include <immintrin.h>
#include <sleef.h>
#include "kernels/elements/vector_math_loops.h"

namespace {

struct Avx512 {
  using V = __m512d;
  using Fn1 = decltype(&Sleef_sind8_u10avx512f);  // the library declares its results const
  using Fn2 = decltype(&Sleef_atan2d8_u10avx512f);
  static constexpr unsigned lanes = 8;
  static V load(const double* p) { return _mm512_loadu_pd(p); }
  // The zero-masked form: the plain one reads an undefined register GCC warns of.
  static V min(V a, V b) { return _mm512_maskz_min_pd(0xff, a, b); }
  static void store(double* p, V v) { _mm512_storeu_pd(p, v); }
  static unsigned outside(V x, double small, double big) {
    const V a = _mm512_abs_pd(x);
    return _mm512_cmp_pd_mask(a, _mm512_set1_pd(small), _CMP_NGE_UQ) |
           _mm512_cmp_pd_mask(a, _mm512_set1_pd(big), _CMP_NLE_UQ);
  }
  static unsigned nan(V r) { return _mm512_cmp_pd_mask(r, r, _CMP_UNORD_Q); }
};

// In the order of VecFn.
const Avx512::Fn1 kFns[] = {
    Sleef_sind8_u10avx512f,   Sleef_cosd8_u10avx512f,   Sleef_tand8_u10avx512f,  Sleef_asind8_u10avx512f,
    Sleef_acosd8_u10avx512f,  Sleef_atand8_u10avx512f,  Sleef_sinhd8_u10avx512f, Sleef_coshd8_u10avx512f,
    Sleef_tanhd8_u10avx512f,  Sleef_asinhd8_u10avx512f, Sleef_acoshd8_u10avx512f, Sleef_atanhd8_u10avx512f,
    Sleef_expd8_u10avx512f,   Sleef_logd8_u10avx512f,   Sleef_log10d8_u10avx512f, Sleef_log2d8_u10avx512f,
    Sleef_cbrtd8_u10avx512f};
static_assert(sizeof kFns / sizeof kFns[0] == static_cast<size_t>(VecFn::Count));

double map(VecFn f, const double* x, double* out, size_t n, VecScalarFn libm, double small, double big) {
  return mapLoop<Avx512>(kFns[static_cast<size_t>(f)], x, out, n, libm, small, big);
}
void atan2(const double* y, const double* x, double* out, size_t n, VecScalarFn2 libm) {
  atan2Loop<Avx512>(Sleef_atan2d8_u10avx512f, y, x, out, n, libm);
}

}  // namespace

const VecPathKernels kVecAvx512Kernels = {map, atan2};
