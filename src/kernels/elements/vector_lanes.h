// The arithmetic of one vector of doubles on AVX2 with fused multiply-adds and on AVX-512, which
// the kernels of our own extend with what each needs; included by the files compiled for those
// sets alone.
#pragma once
#include <immintrin.h>

namespace lanes {

#if defined(__AVX2__) && defined(__FMA__)
struct Avx2 {
  using V = __m256d;
  static V set(double v) { return _mm256_set1_pd(v); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }    // a b + c
  static V fms(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }    // a b - c
  static V fnma(V a, V b, V c) { return _mm256_fnmadd_pd(a, b, c); }  // c - a b
  static V abs(V v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
};
#endif

#ifdef __AVX512F__
struct Avx512 {
  using V = __m512d;
  static V set(double v) { return _mm512_set1_pd(v); }
  static V add(V a, V b) { return _mm512_add_pd(a, b); }
  static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
  static V fms(V a, V b, V c) { return _mm512_fmsub_pd(a, b, c); }
  static V fnma(V a, V b, V c) { return _mm512_fnmadd_pd(a, b, c); }
  static V abs(V v) { return _mm512_abs_pd(v); }
};
#endif

}  // namespace lanes
