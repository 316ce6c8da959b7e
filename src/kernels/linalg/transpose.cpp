// Transposes of dense values: real, integer, byte and binary matrices, into a new value or
// into a given one, and the negated transpose of a real matrix.
#include "kernels/linalg/transpose.h"
#include <cstddef>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "values/construct.h"
#include "values/pools.h"

namespace {
// new(i, j) = f(old(j, i)) over the new shape oldCols × oldRows. A vector keeps its element
// order, so it is copied straight; larger values go by tiles to stay in cache.
template <class T, class F>
void transposeInto(T* out, const T* in, uint32_t oldRows, uint32_t oldCols, F f) {
  const size_t r = oldCols, c = oldRows;
  if (r == 1 || c == 1) {
    for (size_t k = 0, n = r * c; k < n; ++k) out[k] = f(in[k]);
    return;
  }
  constexpr size_t kTile = 32;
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
  template <class T>
  T operator()(T v) const { return v; }
#if defined(__SSE2__)
  __m128d lanes(__m128d v) const { return v; }
#endif
};
// The sign changed, as the negation of a double does it (of a NaN too).
struct Negate {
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
