// The polynomials of fitted pieces, eight points at a time: one point's Horner chain waits on each
// step's multiply and add, eight chains side by side keep the processor's units busy. The eight
// are kept in registers of the width of the instruction set that runs (one on AVX-512, two on
// AVX2, four on the baseline): a vector wider than the registers would be split through memory at
// every step. Each lane runs the same operations in the same order, so the bits are the same on
// every path.
#pragma once
#include <cstddef>
#include "kernels/elements/path_width.h"
#include "kernels/elements/vector_math.h"

namespace piece_lanes {

#define PIECE_LANES_INLINE inline __attribute__((always_inline))

// W doubles, one register of the path; the eight points as 8 / W of them, point k in element
// k % W of register k / W.
template <int W>
struct Lanes {
  typedef double V __attribute__((vector_size(8 * W)));
  static constexpr int kRegisters = 8 / W;
};

// The registers of eight values gathered one per point (get(l) for point l).
template <int W, class Get>
PIECE_LANES_INLINE void gatherLanes(typename Lanes<W>::V* into, const Get& get) {
  double buffer[8];
  for (int l = 0; l < 8; ++l) buffer[l] = get(l);
  for (int r = 0; r < Lanes<W>::kRegisters; ++r) __builtin_memcpy(&into[r], buffer + r * W, sizeof into[r]);
}

// The value at v[l] of the polynomial of *piece[l] for l < 8: first + (low + t (c_0 + t (c_1 +
// ...))) with t = v - centre (less centreLow where Form gives a centre in two doubles), the
// operations of the one-point form in the same order, so the same bits. Form gives a piece's
// centre, first, low and inner(j) for j < kInner. Vectors stay local: none crosses a call.
template <class Form, int W, class Piece>
PIECE_LANES_INLINE void eight(const Piece* const* piece, const double* v, double* out) {
  using V = typename Lanes<W>::V;
  constexpr int kR = Lanes<W>::kRegisters;
  V t[kR], s[kR], c[kR];
  gatherLanes<W>(t, [&](int l) __attribute__((always_inline)) { return v[l] - Form::centre(*piece[l]); });
  if constexpr (requires { Form::centreLow(*piece[0]); }) {
    gatherLanes<W>(c, [&](int l) __attribute__((always_inline)) { return Form::centreLow(*piece[l]); });
    for (int r = 0; r < kR; ++r) t[r] -= c[r];
  }
  gatherLanes<W>(s, [&](int l) __attribute__((always_inline)) { return Form::inner(*piece[l], Form::kInner - 1); });
  for (int j = Form::kInner - 2; j >= 0; --j) {
    gatherLanes<W>(c, [&](int l) __attribute__((always_inline)) { return Form::inner(*piece[l], j); });
    for (int r = 0; r < kR; ++r) s[r] = s[r] * t[r] + c[r];
  }
  gatherLanes<W>(c, [&](int l) __attribute__((always_inline)) { return Form::low(*piece[l]); });
  for (int r = 0; r < kR; ++r) s[r] = c[r] + t[r] * s[r];
  gatherLanes<W>(c, [&](int l) __attribute__((always_inline)) { return Form::first(*piece[l]); });
  for (int r = 0; r < kR; ++r) {
    s[r] = c[r] + s[r];
    __builtin_memcpy(out + r * W, &s[r], sizeof s[r]);
  }
}

// out[k] for k < n as eight() gives it; the last group is filled with the first point's piece.
template <class Form, int W, class Piece>
PIECE_LANES_INLINE void all(const Piece* const* piece, const double* v, double* out, size_t n) {
  size_t k = 0;
  for (; k + 8 <= n; k += 8) eight<Form, W>(piece + k, v + k, out + k);
  if (k == n) return;
  const Piece* p[8];
  double w[8], r[8];
  for (size_t l = 0; l < 8; ++l) {
    p[l] = k + l < n ? piece[k + l] : piece[0];
    w[l] = k + l < n ? v[k + l] : v[0];
  }
  eight<Form, W>(p, w, r);
  for (size_t l = 0; k + l < n; ++l) out[k + l] = r[l];
}

}  // namespace piece_lanes
