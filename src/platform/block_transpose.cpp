// A rectangle of doubles moved to its transpose, two by two in registers.
#include "platform/block_transpose.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void transposeBlock(const double* src, size_t srcRow, double* dst, size_t dstRow, uint32_t rows, uint32_t cols) {
  uint32_t r = 0;
#if defined(__SSE2__)
  // Two neighbours in each of two source rows are two neighbours in each of two destination
  // rows: one unpack of each half, where elements alone would take twice the loads and stores.
  for (; r + 2 <= rows; r += 2) {
    const double* s0 = src + r * srcRow;
    const double* s1 = s0 + srcRow;
    double* d = dst + r;
    uint32_t c = 0;
    for (; c + 2 <= cols; c += 2, d += 2 * dstRow) {
      const __m128d a = _mm_loadu_pd(s0 + c), b = _mm_loadu_pd(s1 + c);
      _mm_storeu_pd(d, _mm_unpacklo_pd(a, b));
      _mm_storeu_pd(d + dstRow, _mm_unpackhi_pd(a, b));
    }
    if (c < cols) {
      d[0] = s0[c];
      d[1] = s1[c];
    }
  }
#endif
  for (; r < rows; ++r) {
    const double* s = src + r * srcRow;
    for (uint32_t c = 0; c < cols; ++c) dst[c * dstRow + r] = s[c];
  }
}
