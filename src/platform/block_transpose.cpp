// A rectangle of doubles moved to its transpose, four by four or two by two in registers, as
// they are or with each sign changed.
#include "platform/block_transpose.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && !defined(__clang__)
#include <immintrin.h>
#include "platform/cpu_features.h"
#endif

namespace {

// An element as it moves: itself, or its sign changed as negation does it (a NaN's too).
template <bool Negated>
inline double movedElement(double v) {
  return Negated ? -v : v;
}

// Rows [r, rows) element by element, each row read along and written down a column.
template <bool Negated>
void transposeRowsAlone(const double* src, size_t srcRow, double* dst, size_t dstRow, uint32_t r, uint32_t rows,
                        uint32_t cols) {
  for (; r < rows; ++r) {
    const double* s = src + r * srcRow;
    for (uint32_t c = 0; c < cols; ++c) dst[c * dstRow + r] = movedElement<Negated>(s[c]);
  }
}

// Two neighbours in each of two source rows are two neighbours in each of two destination
// rows: one unpack of each half, where elements alone would take twice the loads and stores.
template <bool Negated>
void transposeBlockPairs(const double* src, size_t srcRow, double* dst, size_t dstRow, uint32_t r, uint32_t rows,
                         uint32_t cols) {
#if defined(__SSE2__)
  const __m128d sign = _mm_set1_pd(Negated ? -0.0 : 0.0);
  for (; r + 2 <= rows; r += 2) {
    const double* s0 = src + r * srcRow;
    const double* s1 = s0 + srcRow;
    double* d = dst + r;
    uint32_t c = 0;
    for (; c + 2 <= cols; c += 2, d += 2 * dstRow) {
      const __m128d a = _mm_xor_pd(_mm_loadu_pd(s0 + c), sign), b = _mm_xor_pd(_mm_loadu_pd(s1 + c), sign);
      _mm_storeu_pd(d, _mm_unpacklo_pd(a, b));
      _mm_storeu_pd(d + dstRow, _mm_unpackhi_pd(a, b));
    }
    if (c < cols) {
      d[0] = movedElement<Negated>(s0[c]);
      d[1] = movedElement<Negated>(s1[c]);
    }
  }
#endif
  transposeRowsAlone<Negated>(src, srcRow, dst, dstRow, r, rows, cols);
}

#if defined(__x86_64__) && !defined(__clang__)
// Four by four in 256-bit registers: four neighbours in each of four source rows are four
// neighbours in each of four destination rows; the last columns of each band of four rows go
// one by one, the last rows by pairs.
template <bool Negated>
__attribute__((target("avx2"))) void transposeBlockQuads(const double* src, size_t srcRow, double* dst,
                                                         size_t dstRow, uint32_t rows, uint32_t cols) {
  const __m256d sign = _mm256_set1_pd(Negated ? -0.0 : 0.0);
  uint32_t r = 0;
  for (; r + 4 <= rows; r += 4) {
    const double* s0 = src + r * srcRow;
    double* d = dst + r;
    uint32_t c = 0;
    for (; c + 4 <= cols; c += 4, d += 4 * dstRow) {
      const __m256d a = _mm256_xor_pd(_mm256_loadu_pd(s0 + c), sign);
      const __m256d b = _mm256_xor_pd(_mm256_loadu_pd(s0 + srcRow + c), sign);
      const __m256d e = _mm256_xor_pd(_mm256_loadu_pd(s0 + 2 * srcRow + c), sign);
      const __m256d f = _mm256_xor_pd(_mm256_loadu_pd(s0 + 3 * srcRow + c), sign);
      const __m256d ab0 = _mm256_unpacklo_pd(a, b), ab1 = _mm256_unpackhi_pd(a, b);
      const __m256d ef0 = _mm256_unpacklo_pd(e, f), ef1 = _mm256_unpackhi_pd(e, f);
      _mm256_storeu_pd(d, _mm256_permute2f128_pd(ab0, ef0, 0x20));
      _mm256_storeu_pd(d + dstRow, _mm256_permute2f128_pd(ab1, ef1, 0x20));
      _mm256_storeu_pd(d + 2 * dstRow, _mm256_permute2f128_pd(ab0, ef0, 0x31));
      _mm256_storeu_pd(d + 3 * dstRow, _mm256_permute2f128_pd(ab1, ef1, 0x31));
    }
    for (; c < cols; ++c, d += dstRow)
      for (uint32_t k = 0; k < 4; ++k) d[k] = movedElement<Negated>(s0[k * srcRow + c]);
  }
  transposeBlockPairs<Negated>(src, srcRow, dst, dstRow, r, rows, cols);
}
#endif

template <bool Negated>
void transposeBlockAs(const double* src, size_t srcRow, double* dst, size_t dstRow, uint32_t rows, uint32_t cols) {
#if defined(__x86_64__) && !defined(__clang__)
  if (cpuHasAvx2Fma()) return transposeBlockQuads<Negated>(src, srcRow, dst, dstRow, rows, cols);
#endif
  transposeBlockPairs<Negated>(src, srcRow, dst, dstRow, 0, rows, cols);
}

}  // namespace

void transposeBlock(const double* src, size_t srcRow, double* dst, size_t dstRow, uint32_t rows, uint32_t cols) {
  transposeBlockAs<false>(src, srcRow, dst, dstRow, rows, cols);
}

void transposeBlockNegated(const double* src, size_t srcRow, double* dst, size_t dstRow, uint32_t rows,
                           uint32_t cols) {
  transposeBlockAs<true>(src, srcRow, dst, dstRow, rows, cols);
}
