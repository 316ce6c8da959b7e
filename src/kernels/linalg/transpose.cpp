// Transposes of dense values: real, integer, byte and binary matrices, into a new value or
// into a given one, and the negated transpose of a real matrix.
#include "kernels/linalg/transpose.h"
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include "platform/block_transpose.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {
// The side of a square tile: the tile's reads and writes (128 KiB each for doubles) stay in the
// second-level cache, and a row of the tile is 1 KiB of reading; a 3000 x 3000 transpose of
// doubles took three quarters of the time of tiles of 32, one of 1000 x 1000 four fifths.
constexpr size_t kTile = 128;

// new(i, j) = f(old(j, i)) over the new shape oldCols × oldRows. A vector keeps its element
// order, so it is copied straight; larger values go by tiles to stay in cache.
template <class T, class F>
void transposeInto(T* out, const T* in, uint32_t oldRows, uint32_t oldCols, F f) {
  const size_t r = oldCols, c = oldRows;
  if (r == 1 || c == 1) {
    for (size_t k = 0, n = r * c; k < n; ++k) out[k] = f(in[k]);
    return;
  }
  if constexpr (std::is_same_v<T, double>) {
    // Doubles go tile by tile through the shared block transpose (four by four or two by two
    // in registers, as the processor allows).
    auto block = F::kNegated ? transposeBlockNegated : transposeBlock;
    for (size_t i0 = 0; i0 < r; i0 += kTile)
      for (size_t j0 = 0; j0 < c; j0 += kTile)
        block(in + j0 * r + i0, r, out + i0 * c + j0, c, uint32_t(std::min(kTile, c - j0)),
              uint32_t(std::min(kTile, r - i0)));
    return;
  }
  for (size_t i0 = 0; i0 < r; i0 += kTile)
    for (size_t j0 = 0; j0 < c; j0 += kTile) {
      const size_t i1 = i0 + kTile < r ? i0 + kTile : r, j1 = j0 + kTile < c ? j0 + kTile : c;
      for (size_t i = i0; i < i1; ++i)
        for (size_t j = j0; j < j1; ++j) out[i * c + j] = f(in[j * r + i]);
    }
}

struct Same {
  static constexpr bool kNegated = false;
  template <class T>
  T operator()(T v) const { return v; }
};
// The sign changed, as the negation of a double does it (of a NaN too).
struct Negate {
  static constexpr bool kNegated = true;
  double operator()(double v) const { return -v; }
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
