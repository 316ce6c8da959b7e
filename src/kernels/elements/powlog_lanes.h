// The lane operations the kernels of powlog_kernels.h need beyond vector_lanes.h's, on AVX2 with
// fused multiply-adds and on AVX-512; included by the files compiled for those sets alone.
#pragma once
#include <immintrin.h>
#include <cstdint>
#include "kernels/elements/vector_lanes.h"

namespace lanes {

#if defined(__AVX2__) && defined(__FMA__)
struct Avx2Ops : Avx2 {
  using I = __m256i;
  static I seti(uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  static I bits(V v) { return _mm256_castpd_si256(v); }
  static V fromBits(I v) { return _mm256_castsi256_pd(v); }
  static I iadd(I a, I b) { return _mm256_add_epi64(a, b); }
  static I iand(I a, I b) { return _mm256_and_si256(a, b); }
  static I ior(I a, I b) { return _mm256_or_si256(a, b); }
  template <int n>
  static I srl(I v) { return _mm256_srli_epi64(v, n); }
  template <int n>
  static I sll(I v) { return _mm256_slli_epi64(v, n); }
  // Sixteen entries in four registers: a permutation of each by the low two bits of the
  // index, then two rounds of choice by its next two, moved to the sign bits blendv reads;
  // a gather is slower on some processors (several times so on the one measured).
  static V lookup(const double* table, I index) {
    // The 32-bit halves of entry i are 2i and 2i + 1, modulo the four entries.
    const I twice = _mm256_shuffle_epi32(_mm256_slli_epi64(index, 1), 0xa0);
    const I pairs = _mm256_add_epi32(twice, _mm256_set1_epi64x(1ll << 32));
    auto part = [&](int k) {
      return _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(_mm256_load_pd(table + 4 * k)), pairs));
    };
    const V bit2 = _mm256_castsi256_pd(_mm256_slli_epi64(index, 61)), bit3 = _mm256_castsi256_pd(_mm256_slli_epi64(index, 60));
    return _mm256_blendv_pd(_mm256_blendv_pd(part(0), part(1), bit2), _mm256_blendv_pd(part(2), part(3), bit2), bit3);
  }
  static V div(V a, V b) { return _mm256_div_pd(a, b); }
  static V sqrt(V v) { return _mm256_sqrt_pd(v); }
  static V lessThen(V a, V b, V yes, V no) { return _mm256_blendv_pd(no, yes, _mm256_cmp_pd(a, b, _CMP_LT_OQ)); }
  // All ones, a NaN, where a < b fails.
  static V nanUnlessLess(V v, V a, V b) { return _mm256_or_pd(v, _mm256_cmp_pd(a, b, _CMP_NLT_UQ)); }
};
#endif

#ifdef __AVX512F__
struct Avx512Ops : Avx512 {
  using I = __m512i;
  static I seti(uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
  static I bits(V v) { return _mm512_castpd_si512(v); }
  static V fromBits(I v) { return _mm512_castsi512_pd(v); }
  static I iadd(I a, I b) { return _mm512_add_epi64(a, b); }
  static I iand(I a, I b) { return _mm512_and_si512(a, b); }
  static I ior(I a, I b) { return _mm512_or_si512(a, b); }
  // The masked forms: the plain ones read an undefined register GCC warns of.
  template <int n>
  static I srl(I v) { return _mm512_maskz_srli_epi64(0xff, v, n); }
  template <int n>
  static I sll(I v) { return _mm512_maskz_slli_epi64(0xff, v, n); }
  // Sixteen entries in two registers, one permutation, which reads the low four bits alone.
  static V lookup(const double* table, I index) {
    return _mm512_permutex2var_pd(_mm512_load_pd(table), index, _mm512_load_pd(table + 8));
  }
  static V div(V a, V b) { return _mm512_div_pd(a, b); }
  static V sqrt(V v) { return _mm512_maskz_sqrt_pd(0xff, v); }
  static V lessThen(V a, V b, V yes, V no) { return _mm512_mask_blend_pd(_mm512_cmp_pd_mask(a, b, _CMP_LT_OQ), no, yes); }
  static V nanUnlessLess(V v, V a, V b) {
    return _mm512_mask_mov_pd(v, _mm512_cmp_pd_mask(a, b, _CMP_NLT_UQ), _mm512_set1_pd(__builtin_nan("")));
  }
};
#endif

}  // namespace lanes
