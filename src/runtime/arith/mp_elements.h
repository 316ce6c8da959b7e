// Element loops shared by the multiprecision and big-integer kernels: the records of a value,
// broadcasting and the spread of a column or row, transposes and the matrix product.
#pragma once
#include <cstdint>
#include "core/exits.h"
#include "runtime/arith/elementwise.h"
#include "runtime/frames/errors.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/mpf.h"
#include "values/mpfcore.h"
#include "values/mpfconv.h"
#include "values/pools.h"

namespace arith {

template <class T>
T** mpElems(Value* m) {
  return static_cast<T**>(m->xdata);
}

// The two element kinds: how a value of fresh records is made and a record copied.
template <class T>
struct MpKind;
template <>
struct MpKind<Mpf> {
  static Value* alloc(uint32_t r, uint32_t c) { return allocMpfMat(r, c); }
  static void copy(Mpf* from, Mpf* to) { copyMpfTo(from, to); }
  static void zero(Mpf* z) { newSpecialMpf(z, MPF_FINITE); }
};
template <>
struct MpKind<BigInt> {
  static Value* alloc(uint32_t r, uint32_t c) { return allocBigIntMat(r, c); }
  static void copy(BigInt* from, BigInt* to) { mp_int_copy(from, to); }
  static void zero(BigInt* z) { mp_int_zero(z); }
};

// r[k] = op(a[k], b[k], r[k]) over two matrices paired by the shape rules of the real
// matrices (a column or a row spread over the other side), as their real twins pair.
template <class T, class Op>
Value* mpByPlan(Value* a, Value* b, PcNode* node, int code, Op op) {
  const ShapePlan p = planShape(a, b);
  if (p.rule == Rule::None) error_size_nomatch(node, a, b, code);
  Value* r = MpKind<T>::alloc(p.nrows, p.ncols);
  T** x = mpElems<T>(a);
  T** y = mpElems<T>(b);
  T** out = mpElems<T>(r);
  forEachPair(p, [&](size_t k, size_t kl, size_t kr) {
    pollInterrupt();  // one element of big operands may take a good part of a second
    op(x[kl], y[kr], out[k]);
  });
  return r;
}

// r[k] = op(a[k], b[k], r[k]) with a one-element side spread over the other; two matrices
// must have one shape (% and .^ pair no column or row with a matrix).
template <class T, class Op>
Value* mpBroadcast(Value* a, Value* b, PcNode* node, int code, Op op) {
  const bool aOne = a->len == 1, bOne = b->len == 1;
  if (!aOne && !bOne && (a->nrows != b->nrows || a->ncols != b->ncols))
    error_size_nomatch(node, a, b, code);
  const Value* shape = aOne ? b : a;
  Value* r = MpKind<T>::alloc(shape->nrows, shape->ncols);
  T** x = mpElems<T>(a);
  T** y = mpElems<T>(b);
  T** out = mpElems<T>(r);
  for (uint32_t k = 0; k < r->len; ++k) {
    pollInterrupt();  // one element of big operands may take a good part of a second
    op(x[aOne ? 0 : k], y[bOne ? 0 : k], out[k]);
  }
  pollInterrupt();  // a power's series cut short by the interrupt gave the last element
  return r;
}

// A new value of copies, ncols x nrows.
template <class T>
Value* mpTranspose(Value* m) {
  Value* r = MpKind<T>::alloc(m->ncols, m->nrows);
  T** in = mpElems<T>(m);
  T** out = mpElems<T>(r);
  for (uint32_t i = 0; i < r->nrows; ++i)
    for (uint32_t j = 0; j < r->ncols; ++j) MpKind<T>::copy(in[size_t(j) * m->ncols + i], out[size_t(i) * r->ncols + j]);
  return r;
}

// The matrix product, each sum formed left to right through one scratch record.
template <class T, class Mul, class AddTo>
Value* mpMatProduct(Value* a, Value* b, PcNode* node, int code, T* scratch, Mul mul, AddTo addTo) {
  if (a->ncols != b->nrows) error_size_nomatch(node, a, b, code);
  const uint32_t n = a->ncols, cols = b->ncols;
  Value* r = MpKind<T>::alloc(a->nrows, cols);
  T** x = mpElems<T>(a);
  T** y = mpElems<T>(b);
  T** out = mpElems<T>(r);
  for (uint32_t i = 0; i < a->nrows; ++i)
    for (uint32_t j = 0; j < cols; ++j) {
      T* dst = out[size_t(i) * cols + j];
      if (n == 0) {  // an empty sum
        MpKind<T>::zero(dst);
        continue;
      }
      mul(x[size_t(i) * n], y[j], dst);
      for (uint32_t k = 1; k < n; ++k) {
        pollInterrupt();
        mul(x[size_t(i) * n + k], y[size_t(k) * cols + j], scratch);
        addTo(dst, scratch);
      }
    }
  return r;
}

// A one-element side spread over the other, or a column or row over a matrix: + and -.
template <class T, class Op>
Value* mpSpread(Value* a, Value* b, PcNode* node, int code, Op op) {
  if (a->len == 1 || b->len == 1) return mpBroadcast<T>(a, b, node, code, op);
  return mpByPlan<T>(a, b, node, code, op);
}

}  // namespace arith
