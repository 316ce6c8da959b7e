// Indexed assignment into multiprecision and big-integer matrices: size rules, growth and the
// copying of numbers into the target's own records.
#include "assign/refasgn_mp.h"
#include "assign/refasgn1.h"
#include "assign/refasgn2.h"
#include "values/bigint.h"
#include "values/mpfconv.h"
#include <vector>

using namespace idxasgn;

namespace {

struct MpfTarget {
  using T = Mpf;
  static constexpr L2Type kind = L2_MPF;
  static Matrix* convert(Matrix* v) { return convToMpf(v); }
  static void copy(Mpf* from, Mpf* to) { copyMpfTo(from, to); }
  static Matrix* hvec(Matrix** s, Matrix* t, uint32_t n) { return mpfmGetNewCol(s, t, n); }
  static Matrix* rows(Matrix** s, Matrix* t, uint32_t r) { return mpfmGetNewRow(s, t, r); }
  static Matrix* cols(Matrix** s, Matrix* t, uint32_t c) { return mpfmGetNewCol(s, t, c); }
  static Matrix* rc(Matrix** s, Matrix* t, uint32_t r, uint32_t c) { return mpfmGetNewRC(s, t, r, c); }
};
struct BigIntTarget {
  using T = BigInt;
  static constexpr L2Type kind = L2_BIGINT;
  static Matrix* convert(Matrix* v) { return convToBigInt(v); }
  static void copy(BigInt* from, BigInt* to) { mp_int_copy(from, to); }
  static Matrix* hvec(Matrix** s, Matrix* t, uint32_t n) { return bintmGetNewCol(s, t, n); }
  static Matrix* rows(Matrix** s, Matrix* t, uint32_t r) { return bintmGetNewRow(s, t, r); }
  static Matrix* cols(Matrix** s, Matrix* t, uint32_t c) { return bintmGetNewCol(s, t, c); }
  static Matrix* rc(Matrix** s, Matrix* t, uint32_t r, uint32_t c) { return bintmGetNewRC(s, t, r, c); }
};

template <class F>
typename F::T** recordsOf(Matrix* m) {
  return static_cast<typename F::T**>(m->xdata);
}

// The value in the target's kind: itself, or a conversion released at the end. A value that
// is the target itself is read from a private copy, since growth may replace the target.
template <class F>
class Converted {
 public:
  Converted(Matrix* v, Matrix* t)
      : unaliased_(v, t), value_(number(unaliased_.get()), unaliased_.get()->l2type == F::kind, F::convert) {}
  Matrix* get() const { return value_.get(); }

 private:
  // Texts are no numbers here, whatever digits they hold.
  static Matrix* number(Matrix* u) {
    if (u->l2type > L2_MPF) error_convert(nullptr, u, F::kind);
    return u;
  }
  Unaliased unaliased_;
  ConvertedValue value_;
};

// Element k of the value, or its only element when it is broadcast.
template <class F>
struct Source {
  typename F::T** x;
  bool broadcast;
  typename F::T* operator[](size_t k) const { return x[broadcast ? 0 : k]; }
};

template <class F>
Matrix* oneIndex(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  Unaliased ui(index, t);
  index = ui.get();
  Converted<F> cv(v, t);
  Matrix* x = cv.get();
  const bool one = x->len == 1;
  if (!one) countRule(index, x->len, node);
  t = growForOneIndex<F>(slot, t, M);
  typename F::T** d = recordsOf<F>(t);
  const Source<F> src{recordsOf<F>(x), one};
  if (index->len == 1) F::copy(src[0], d[M - 1]);
  else forEachPosition(index, [&](uint32_t k, uint32_t p) { F::copy(src[k], d[p]); });
  return t;
}

// Both two-index forms: every row position with every column position (a grid), or the
// k-th row position with the k-th column position (paired).
template <class F, bool Paired>
Matrix* twoIndices(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                   Matrix** slot, PcNode* node) {
  Unaliased ur(rows, t), uc(cols, t);
  rows = ur.get();
  cols = uc.get();
  Converted<F> cv(v, t);
  Matrix* x = cv.get();
  const bool one = x->len == 1;
  if constexpr (Paired) {
    if (rows->len != cols->len || (!one && x->len != rows->len)) error_refasgnm_size_nomatch(node);
  } else {
    if (!one) sizeRule(rows, cols, x->len, node);
    if (rows->len == 0 || cols->len == 0) return t;
  }
  t = growForTwoIndices<F>(slot, t, R, C);
  typename F::T** d = recordsOf<F>(t);
  const size_t nc = t->ncols;
  const Source<F> src{recordsOf<F>(x), one};
  if (rows->len == 1 && cols->len == 1) {
    F::copy(src[0], d[size_t(R - 1) * nc + (C - 1)]);
    return t;
  }
  if constexpr (Paired) {
    // The column positions are gathered once; both indices have the same length.
    std::vector<uint32_t> cpos(cols->len);
    forEachPosition(cols, [&](uint32_t k, uint32_t c) { cpos[k] = c; });
    forEachPosition(rows, [&](uint32_t k, uint32_t r) { F::copy(src[k], d[size_t(r) * nc + cpos[k]]); });
  } else {
    size_t k = 0;
    forEachPosition(rows, [&](uint32_t, uint32_t r) {
      forEachPosition(cols, [&](uint32_t, uint32_t c) { F::copy(src[k++], d[size_t(r) * nc + c]); });
    });
  }
  return t;
}

}  // namespace

Matrix* refAsgnMP(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  if (t->l2type == L2_MPF) return oneIndex<MpfTarget>(t, index, M, v, slot, node);
  return oneIndex<BigIntTarget>(t, index, M, v, slot, node);
}

Matrix* ref2AsgnMP(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                   Matrix** slot, PcNode* node) {
  if (t->l2type == L2_MPF) return twoIndices<MpfTarget, false>(t, rows, cols, R, C, v, slot, node);
  return twoIndices<BigIntTarget, false>(t, rows, cols, R, C, v, slot, node);
}

Matrix* refMAsgnMP(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                   Matrix** slot, PcNode* node) {
  if (t->l2type == L2_MPF) return twoIndices<MpfTarget, true>(t, rows, cols, R, C, v, slot, node);
  return twoIndices<BigIntTarget, true>(t, rows, cols, R, C, v, slot, node);
}
