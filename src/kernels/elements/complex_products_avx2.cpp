// Complex products of whole arrays on AVX2 with fused multiply-adds (four elements at a time);
// this file alone is compiled for that set. The low half of a product is fma(a, b, -ab), the
// same exact value Dekker's split gives, so every bit is cmpl_mul's.
#include <immintrin.h>
#include <cstddef>
#include "kernels/elements/complex_products.h"
#include "kernels/elements/complex_products_isa.h"

namespace {

using V = __m256d;

// Whether every lane is zero or between 2^-450 and 2^450 in magnitude (NaN is not): the range
// in which cmpl_mul forms each part from exact products.
inline V moderateLanes(V a) {
  const V m = _mm256_andnot_pd(_mm256_set1_pd(-0.0), a);
  const V inRange = _mm256_and_pd(_mm256_cmp_pd(m, _mm256_set1_pd(0x1p450), _CMP_LE_OQ),
                                  _mm256_cmp_pd(m, _mm256_set1_pd(0x1p-450), _CMP_GE_OQ));
  return _mm256_or_pd(inRange, _mm256_cmp_pd(m, _mm256_setzero_pd(), _CMP_EQ_OQ));
}

// a*b - c*d with both products exact, then one sum of their halves: cmpl_mul's exact
// difference, whose zero takes the sign of the plain formula's.
inline V negated(V a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }

inline V exactDifference(V a, V b, V c, V d) {
  const V p = _mm256_mul_pd(a, b), q = _mm256_mul_pd(c, d);
  const V pl = _mm256_fmsub_pd(a, b, p), ql = _mm256_fmsub_pd(c, d, q);
  const V s = _mm256_sub_pd(p, q), bb = _mm256_sub_pd(s, p);
  const V sl = _mm256_add_pd(_mm256_sub_pd(p, _mm256_sub_pd(s, bb)), _mm256_sub_pd(negated(q), bb));
  const V r = _mm256_add_pd(s, _mm256_add_pd(sl, _mm256_sub_pd(pl, ql)));
  return _mm256_blendv_pd(r, s, _mm256_cmp_pd(r, _mm256_setzero_pd(), _CMP_EQ_OQ));
}

}  // namespace

void cmplMulArraysAvx2(size_t n, const double* xr, const double* xi, const double* ur, const double* ui, double* re,
                       double* im) {
  size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    const V x = _mm256_loadu_pd(xr + k), y = _mm256_loadu_pd(xi + k);
    const V u = _mm256_loadu_pd(ur + k), v = _mm256_loadu_pd(ui + k);
    const V ok = _mm256_and_pd(_mm256_and_pd(moderateLanes(x), moderateLanes(y)),
                               _mm256_and_pd(moderateLanes(u), moderateLanes(v)));
    if (_mm256_movemask_pd(ok) != 0xF) {
      for (size_t j = k; j < k + 4; ++j) cmpl_mul(&xr[j], &xi[j], &ur[j], &ui[j], &re[j], &im[j]);
      continue;
    }
    _mm256_storeu_pd(re + k, exactDifference(x, u, y, v));
    _mm256_storeu_pd(im + k, exactDifference(x, v, negated(y), u));
  }
  for (; k < n; ++k) cmpl_mul(&xr[k], &xi[k], &ur[k], &ui[k], &re[k], &im[k]);
}
