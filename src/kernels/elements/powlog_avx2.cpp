// The table-driven log and power kernels on AVX2 with fused multiply-adds (four lanes); this
// file alone is compiled for it.
#include "kernels/elements/powlog_kernels.h"
#include "kernels/elements/powlog_vectors.h"
#include "kernels/elements/vector_lanes.h"

namespace {

struct Avx2Ops : lanes::Avx2 {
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

}  // namespace

#define POWLOG_DEFINE(Name, function) \
  const __m256d powlog##Name##Avx2(__m256d x) { return powlog::function<Avx2Ops>(x); }
POWLOG_UNARY_KERNELS(POWLOG_DEFINE)
const __m256d powlogPowAvx2(__m256d x, __m256d e) { return powlog::pow<Avx2Ops>(x, e); }
const __m256d powlogAtan2Avx2(__m256d y, __m256d x) { return powlog::atan2<Avx2Ops>(y, x); }
