// Copies of doubles read at a whole stride: a contiguous run as one block, every other
// element by whole vectors where the processor has eight lanes, any other stride one by one.
#include "kernels/elements/strided_copy.h"
#include <cstring>
#include "platform/cpu_features.h"
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

void copyOneByOne(double* out, const double* in, int64_t step, size_t n) {
  const double* p = in;
  for (size_t k = 0; k < n; ++k, p += step) out[k] = *p;
}

#if defined(__x86_64__)
// Two vectors of neighbours give eight even-placed elements: two reads and one shuffle per
// eight where one by one takes eight reads; what bounds it is the reading of every line.
__attribute__((target("avx512f"))) void copyEveryOther512(double* out, const double* in, size_t n) {
  const __m512i even = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
  size_t k = 0;
  // The last vector pair would read one element past the last one taken: it stops a block short.
  for (; k + 8 < n; k += 8) {
    __m512d lo = _mm512_loadu_pd(in + 2 * k), hi = _mm512_loadu_pd(in + 2 * k + 8);
    _mm512_storeu_pd(out + k, _mm512_permutex2var_pd(lo, even, hi));
  }
  for (; k < n; ++k) out[k] = in[2 * k];
}
#endif

}  // namespace

void copyStrided(double* out, const double* in, int64_t step, size_t n) {
  if (n == 0) return;
  if (step == 1) {
    memcpy(out, in, n * sizeof(double));
    return;
  }
#if defined(__x86_64__)
  if (step == 2 && cpuHasAvx512()) return copyEveryOther512(out, in, n);
#endif
  copyOneByOne(out, in, step, n);
}
