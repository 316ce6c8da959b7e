// The lane operations the kernels of powlog_kernels.h need beyond vector_lanes.h's, on AVX2 with
// fused multiply-adds and on AVX-512; included by the files compiled for those sets alone.
#pragma once
#include <immintrin.h>
#include <cstdint>
#include "kernels/elements/powlog_tables.h"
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
  // The entries of a lane's index (its low four bits) by rows: one load a lane, at an index
  // moved to an integer register, and a transposition. Three tables of sixteen took twelve
  // permutations and nine blends so (the log 2%, the power 10%, the inverse hyperbolic
  // functions 18% slower); a gather is slower on some processors (several times so on one).
  static void lookupLog(I index, V& invc, V& logcHi, V& logcLo) {
    const auto& t = kPowLogTables.logRows;
    const I i = _mm256_and_si256(index, _mm256_set1_epi64x(powlog::kLogN - 1));
    const __m128i a = _mm256_castsi256_si128(i), b = _mm256_extracti128_si256(i, 1);
    const V r0 = _mm256_load_pd(t[_mm_cvtsi128_si64(a)]), r1 = _mm256_load_pd(t[_mm_extract_epi64(a, 1)]);
    const V r2 = _mm256_load_pd(t[_mm_cvtsi128_si64(b)]), r3 = _mm256_load_pd(t[_mm_extract_epi64(b, 1)]);
    const V c01 = _mm256_unpacklo_pd(r0, r1), c23 = _mm256_unpacklo_pd(r2, r3);  // invc and logcLo
    invc = _mm256_permute2f128_pd(c01, c23, 0x20);
    logcLo = _mm256_permute2f128_pd(c01, c23, 0x31);
    logcHi = _mm256_permute2f128_pd(_mm256_unpackhi_pd(r0, r1), _mm256_unpackhi_pd(r2, r3), 0x20);
  }
  static void lookupExp(I index, V& hi, V& lo) {
    const auto& t = kPowLogTables.expRows;
    const I i = _mm256_and_si256(index, _mm256_set1_epi64x(powlog::kExpN - 1));
    const __m128i a = _mm256_castsi256_si128(i), b = _mm256_extracti128_si256(i, 1);
    // Lanes 0 and 2 in one register, 1 and 3 in the other: each row's two entries in a half.
    const V r02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(t[_mm_cvtsi128_si64(a)])),
                                       _mm_load_pd(t[_mm_cvtsi128_si64(b)]), 1);
    const V r13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(t[_mm_extract_epi64(a, 1)])),
                                       _mm_load_pd(t[_mm_extract_epi64(b, 1)]), 1);
    hi = _mm256_unpacklo_pd(r02, r13);
    lo = _mm256_unpackhi_pd(r02, r13);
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
  static void lookupLog(I index, V& invc, V& logcHi, V& logcLo) {
    invc = lookup(kPowLogTables.invc, index);
    logcHi = lookup(kPowLogTables.logcHi, index);
    logcLo = lookup(kPowLogTables.logcLo, index);
  }
  static void lookupExp(I index, V& hi, V& lo) {
    hi = lookup(kPowLogTables.expHi, index);
    lo = lookup(kPowLogTables.expLo, index);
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
