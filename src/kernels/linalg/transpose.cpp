// Transposes of dense values: real, integer, byte and binary matrices, into a new value or
// into a given one, and the negated transpose of a real matrix.
#include "kernels/linalg/transpose.h"
#include <cstddef>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include "platform/cpu_features.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {
// The side of a square tile: the tile's reads and writes (128 KiB each for doubles) stay in the
// second-level cache, and a row of the tile is 1 KiB of reading; a 3000 x 3000 transpose of
// doubles took three quarters of the time of tiles of 32, one of 1000 x 1000 four fifths.
constexpr size_t kTile = 128;

#if defined(__x86_64__) && !defined(__clang__)
// Doubles four by four, where the processor has 256-bit vectors: four neighbours in each of
// four old rows are four neighbours in each of four new rows, exchanged in registers (Negated:
// each sign changed, as in the loops below). Rows and columns past the last four by four go
// one element at a time.
template <bool Negated>
__attribute__((target("avx2"))) void transposeDoubles4(double* out, const double* in, size_t r, size_t c) {
  const __m256d sign = _mm256_set1_pd(Negated ? -0.0 : 0.0);
  auto one = [](double v) { return Negated ? -v : v; };
  for (size_t i0 = 0; i0 < r; i0 += kTile)
    for (size_t j0 = 0; j0 < c; j0 += kTile) {
      const size_t i1 = i0 + kTile < r ? i0 + kTile : r, j1 = j0 + kTile < c ? j0 + kTile : c;
      size_t i = i0;
      for (; i + 4 <= i1; i += 4) {
        size_t j = j0;
        for (; j + 4 <= j1; j += 4) {
          const __m256d a = _mm256_xor_pd(_mm256_loadu_pd(in + j * r + i), sign);
          const __m256d b = _mm256_xor_pd(_mm256_loadu_pd(in + (j + 1) * r + i), sign);
          const __m256d d = _mm256_xor_pd(_mm256_loadu_pd(in + (j + 2) * r + i), sign);
          const __m256d e = _mm256_xor_pd(_mm256_loadu_pd(in + (j + 3) * r + i), sign);
          const __m256d ab0 = _mm256_unpacklo_pd(a, b), ab1 = _mm256_unpackhi_pd(a, b);
          const __m256d de0 = _mm256_unpacklo_pd(d, e), de1 = _mm256_unpackhi_pd(d, e);
          _mm256_storeu_pd(out + i * c + j, _mm256_permute2f128_pd(ab0, de0, 0x20));
          _mm256_storeu_pd(out + (i + 1) * c + j, _mm256_permute2f128_pd(ab1, de1, 0x20));
          _mm256_storeu_pd(out + (i + 2) * c + j, _mm256_permute2f128_pd(ab0, de0, 0x31));
          _mm256_storeu_pd(out + (i + 3) * c + j, _mm256_permute2f128_pd(ab1, de1, 0x31));
        }
        for (; j < j1; ++j)
          for (size_t k = 0; k < 4; ++k) out[(i + k) * c + j] = one(in[j * r + i + k]);
      }
      for (; i < i1; ++i)
        for (size_t j = j0; j < j1; ++j) out[i * c + j] = one(in[j * r + i]);
    }
}
#endif

// new(i, j) = f(old(j, i)) over the new shape oldCols × oldRows. A vector keeps its element
// order, so it is copied straight; larger values go by tiles to stay in cache.
template <class T, class F>
void transposeInto(T* out, const T* in, uint32_t oldRows, uint32_t oldCols, F f) {
  const size_t r = oldCols, c = oldRows;
  if (r == 1 || c == 1) {
    for (size_t k = 0, n = r * c; k < n; ++k) out[k] = f(in[k]);
    return;
  }
#if defined(__x86_64__) && !defined(__clang__)
  if constexpr (std::is_same_v<T, double>) {
    if (cpuHasAvx2Fma()) return transposeDoubles4<F::kNegated>(out, in, r, c);
  }
#endif
  for (size_t i0 = 0; i0 < r; i0 += kTile)
    for (size_t j0 = 0; j0 < c; j0 += kTile) {
      const size_t i1 = i0 + kTile < r ? i0 + kTile : r, j1 = j0 + kTile < c ? j0 + kTile : c;
      size_t i = i0;
#if defined(__SSE2__)
      // Doubles two by two: two neighbours in each of two old rows are two neighbours in each
      // of two new rows, exchanged in registers, which halves the reads and writes.
      if constexpr (std::is_same_v<T, double>) {
        for (; i + 2 <= i1; i += 2) {
          size_t j = j0;
          for (; j + 2 <= j1; j += 2) {
            const __m128d a = f.lanes(_mm_loadu_pd(in + j * r + i)), b = f.lanes(_mm_loadu_pd(in + (j + 1) * r + i));
            _mm_storeu_pd(out + i * c + j, _mm_unpacklo_pd(a, b));
            _mm_storeu_pd(out + (i + 1) * c + j, _mm_unpackhi_pd(a, b));
          }
          for (; j < j1; ++j) {
            out[i * c + j] = f(in[j * r + i]);
            out[(i + 1) * c + j] = f(in[j * r + i + 1]);
          }
        }
      }
#endif
      for (; i < i1; ++i)
        for (size_t j = j0; j < j1; ++j) out[i * c + j] = f(in[j * r + i]);
    }
}

struct Same {
  static constexpr bool kNegated = false;
  template <class T>
  T operator()(T v) const { return v; }
#if defined(__SSE2__)
  __m128d lanes(__m128d v) const { return v; }
#endif
};
// The sign changed, as the negation of a double does it (of a NaN too).
struct Negate {
  static constexpr bool kNegated = true;
  double operator()(double v) const { return -v; }
#if defined(__SSE2__)
  __m128d lanes(__m128d v) const { return _mm_xor_pd(v, _mm_set1_pd(-0.0)); }
#endif
};

// Byte and binary values share one layout; only the kind of the new record differs.
Value* newBytesLike(const Value* x, uint32_t nrows, uint32_t ncols) {
  return x->l2type == L2_BINARY_MATRIX ? newBinaryMat(nrows, ncols) : newByteMat(nrows, ncols);
}
}  // namespace

Value* trsRM(Value* x, PcNode*) {
  Value* m = allocRealMat(x->len, x->ncols, x->nrows);
  transposeInto(m->rdata, x->rdata, x->nrows, x->ncols, Same{});
  return m;
}

Value* trsIM(Value* x, PcNode*) {
  Value* m = newIntMat(x->ncols, x->nrows);
  transposeInto(intData(m), intData(x), x->nrows, x->ncols, Same{});
  return m;
}

Value* trsBM(Value* x) {
  Value* m = newBytesLike(x, x->ncols, x->nrows);
  transposeInto(byteData(m), byteData(x), x->nrows, x->ncols, Same{});
  return m;
}

Value* ntrsRM(Value* x) {
  Value* m = allocRealMat(x->len, x->ncols, x->nrows);
  transposeInto(m->rdata, x->rdata, x->nrows, x->ncols, Negate{});
  return m;
}
