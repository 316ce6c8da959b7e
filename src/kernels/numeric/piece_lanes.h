// The polynomials of fitted pieces, eight points at a time: one point's Horner chain waits on each
// step's multiply and add, eight chains side by side keep the processor's units busy, and the
// widest instruction set the processor has takes the eight in one or two registers.
#pragma once
#include <cstddef>
#include "kernels/elements/path_width.h"
#include "kernels/elements/vector_math.h"

namespace piece_lanes {

typedef double Lanes __attribute__((vector_size(64)));

#define PIECE_LANES_INLINE inline __attribute__((always_inline))

// The value at v[l] of the polynomial of *piece[l] for l < 8: first + (low + t (c_0 + t (c_1 +
// ...))) with t = v - centre (less centreLow where Form gives a centre in two doubles), the
// operations of the one-point form in the same order, so the same bits. Form gives a piece's
// centre, first, low and inner(j) for j < kInner. Vectors stay local: none crosses a call.
template <class Form, class Piece>
PIECE_LANES_INLINE void eight(const Piece* const* piece, const double* v, double* out) {
  double buffer[8];
  Lanes t, s, c;
  for (int l = 0; l < 8; ++l) buffer[l] = v[l] - Form::centre(*piece[l]);
  if constexpr (requires { Form::centreLow(*piece[0]); })
    for (int l = 0; l < 8; ++l) buffer[l] -= Form::centreLow(*piece[l]);
  __builtin_memcpy(&t, buffer, sizeof t);
  for (int l = 0; l < 8; ++l) buffer[l] = Form::inner(*piece[l], Form::kInner - 1);
  __builtin_memcpy(&s, buffer, sizeof s);
  for (int j = Form::kInner - 2; j >= 0; --j) {
    for (int l = 0; l < 8; ++l) buffer[l] = Form::inner(*piece[l], j);
    __builtin_memcpy(&c, buffer, sizeof c);
    s = s * t + c;
  }
  for (int l = 0; l < 8; ++l) buffer[l] = Form::low(*piece[l]);
  __builtin_memcpy(&c, buffer, sizeof c);
  s = c + t * s;
  for (int l = 0; l < 8; ++l) buffer[l] = Form::first(*piece[l]);
  __builtin_memcpy(&c, buffer, sizeof c);
  s = c + s;
  __builtin_memcpy(out, &s, sizeof s);
}

// out[k] for k < n as eight() gives it; the last group is filled with the first point's piece.
template <class Form, class Piece>
PIECE_LANES_INLINE void all(const Piece* const* piece, const double* v, double* out, size_t n) {
  size_t k = 0;
  for (; k + 8 <= n; k += 8) eight<Form>(piece + k, v + k, out + k);
  if (k == n) return;
  const Piece* p[8];
  double w[8], r[8];
  for (size_t l = 0; l < 8; ++l) {
    p[l] = k + l < n ? piece[k + l] : piece[0];
    w[l] = k + l < n ? v[k + l] : v[0];
  }
  eight<Form>(p, w, r);
  for (size_t l = 0; k + l < n; ++l) out[k + l] = r[l];
}

// Runs work(), a lambda marked always_inline with every routine it calls (PIECE_LANES_INLINE), on the widest
// instruction set the vector math takes: inlined in full, its loops are compiled for that set.
template <class Work>
void onWidest(const Work& work) {
  path_width::onPathWidth([&](auto) __attribute__((always_inline)) { work(); });
}

}  // namespace piece_lanes
