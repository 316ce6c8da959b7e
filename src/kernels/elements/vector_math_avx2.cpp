// The vector math kernels on AVX2 with fused multiply-adds (four lanes); this file alone is compiled for it.
#define VEC_MATH_ISA_FILE
#include <immintrin.h>
#include <sleef.h>
#include "kernels/elements/powlog_kernels.h"
#include "kernels/elements/powlog_lanes.h"
#include "kernels/elements/powlog_vectors.h"
#include "kernels/elements/vector_math_loops.h"

namespace {

// Our own kernel of VecFn::Name, inlined into the loop of its function, and its entry in the
// list of kernels.
#define OWN_KERNEL_AVX2(Name, function) \
  [[gnu::always_inline]] inline const __m256d own##Name(__m256d x) { return powlog::function<lanes::Avx2Ops>(x); }
POWLOG_UNARY_KERNELS(OWN_KERNEL_AVX2)
#define OWN_ENTRY_AVX2(Name, function) {VecFn::Name, own##Name},
#define SLEEF_AVX2(name) Sleef_##name##d4_u10avx2
// Our own tangent (vector_sincos.h), the library's beyond the range of its reduction.
[[gnu::always_inline]] inline const __m256d ownTan(__m256d x) { return tanLanes<4>(x, SLEEF_AVX2(tan)); }

struct Avx2 {
  using V = __m256d;
  using Fn1 = decltype(&Sleef_sind4_u10avx2);  // the library declares its results const
  using Fn2 = decltype(&Sleef_atan2d4_u10avx2);
  static constexpr unsigned lanes = 4;
  // The tangent, the logs, the hyperbolic functions and their inverses, the cube root, the
  // arctangents and the power are kernels of our own, faster than the library's.
  static constexpr auto library = std::to_array<Fn1>(VEC_MATH_KERNELS(SLEEF_AVX2));
  static constexpr auto fns = withOwnKernels(library, {POWLOG_UNARY_KERNELS(OWN_ENTRY_AVX2) {VecFn::Tan, ownTan}});
  static constexpr Fn2 atan2 = powlogAtan2Avx2, pow = powlogPowAvx2;
  static V load(const double* p) { return _mm256_loadu_pd(p); }
  static V broadcast(double v) { return _mm256_set1_pd(v); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V div(V a, V b) { return _mm256_div_pd(a, b); }
  static V min(V a, V b) { return _mm256_min_pd(a, b); }
  static V abs(V v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
  static V sqrt(V v) { return _mm256_sqrt_pd(v); }
  static void store(double* p, V v) { _mm256_storeu_pd(p, v); }
  static unsigned outside(V v, double lo, double hi) {
    const V m = _mm256_or_pd(_mm256_cmp_pd(v, _mm256_set1_pd(lo), _CMP_NGE_UQ),
                             _mm256_cmp_pd(v, _mm256_set1_pd(hi), _CMP_NLE_UQ));
    return static_cast<unsigned>(_mm256_movemask_pd(m));
  }
  static unsigned nan(V r) { return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(r, r, _CMP_UNORD_Q))); }
};

}  // namespace

const VecPathKernels kVecAvx2Kernels = kernelsOn<Avx2>();
