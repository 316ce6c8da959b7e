// The vector math kernels on AVX-512 (eight lanes); this file alone is compiled for it.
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
#define OWN_KERNEL_AVX512(Name, function) \
  [[gnu::always_inline]] inline const __m512d own##Name(__m512d x) { return powlog::function<lanes::Avx512Ops>(x); }
POWLOG_UNARY_KERNELS(OWN_KERNEL_AVX512)
#define OWN_ENTRY_AVX512(Name, function) {VecFn::Name, own##Name},
#define SLEEF_AVX512(name) Sleef_##name##d8_u10avx512f
// Our own tangent (vector_sincos.h), the library's beyond the range of its reduction.
[[gnu::always_inline]] inline const __m512d ownTan(__m512d x) { return tanLanes<8>(x, SLEEF_AVX512(tan)); }

struct Avx512 {
  using V = __m512d;
  using Fn1 = decltype(&Sleef_sind8_u10avx512f);  // the library declares its results const
  using Fn2 = decltype(&Sleef_atan2d8_u10avx512f);
  static constexpr unsigned lanes = 8;
  // The tangent, the logs, the hyperbolic functions and their inverses, the cube root, the
  // arctangents and the power are kernels of our own, faster than the library's.
  static constexpr auto library = std::to_array<Fn1>(VEC_MATH_KERNELS(SLEEF_AVX512));
  static constexpr auto fns = withOwnKernels(library, {POWLOG_UNARY_KERNELS(OWN_ENTRY_AVX512) {VecFn::Tan, ownTan}});
  static constexpr Fn2 atan2 = powlogAtan2Avx512, pow = powlogPowAvx512;
  static V load(const double* p) { return _mm512_loadu_pd(p); }
  static V broadcast(double v) { return _mm512_set1_pd(v); }
  static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V div(V a, V b) { return _mm512_div_pd(a, b); }
  // The zero-masked forms: the plain ones read an undefined register GCC warns of.
  static V min(V a, V b) { return _mm512_maskz_min_pd(0xff, a, b); }
  static V sqrt(V v) { return _mm512_maskz_sqrt_pd(0xff, v); }
  static V abs(V v) { return _mm512_abs_pd(v); }
  static void store(double* p, V v) { _mm512_storeu_pd(p, v); }
  static unsigned outside(V v, double lo, double hi) {
    return _mm512_cmp_pd_mask(v, _mm512_set1_pd(lo), _CMP_NGE_UQ) | _mm512_cmp_pd_mask(v, _mm512_set1_pd(hi), _CMP_NLE_UQ);
  }
  static unsigned nan(V r) { return _mm512_cmp_pd_mask(r, r, _CMP_UNORD_Q); }
};

}  // namespace

const VecPathKernels kVecAvx512Kernels = kernelsOn<Avx512>();
