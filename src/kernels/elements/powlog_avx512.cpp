// The table-driven log and power kernels on AVX-512 (eight lanes); this file alone is compiled
// for it.
#include "kernels/elements/powlog_kernels.h"
#include "kernels/elements/powlog_vectors.h"
#include "kernels/elements/vector_lanes.h"

namespace {

struct Avx512Ops : lanes::Avx512 {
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

}  // namespace

#define POWLOG_DEFINE(Name, function) \
  const __m512d powlog##Name##Avx512(__m512d x) { return powlog::function<Avx512Ops>(x); }
POWLOG_UNARY_KERNELS(POWLOG_DEFINE)
const __m512d powlogPowAvx512(__m512d x, __m512d e) { return powlog::pow<Avx512Ops>(x, e); }
const __m512d powlogAtan2Avx512(__m512d y, __m512d x) { return powlog::atan2<Avx512Ops>(y, x); }
