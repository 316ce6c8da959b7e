// Indexed assignment into multiprecision and big-integer matrices: size rules, growth and the
// copying of numbers into the target's own records.
#include "runtime/assign/store_multiprecision.h"
#include "runtime/assign/store_family.h"
#include "values/bigint.h"
#include "values/mpfconv.h"

using namespace idxasgn;

namespace {

struct MpfTarget {
  using T = Mpf;
  static constexpr L2Type kind = L2_MPF;
  static Value* convert(Value* v) { return convToMpf(v); }
  static void copy(Mpf* from, Mpf* to) { copyMpfTo(from, to); }
  static Value* hvec(Value** s, Value* t, uint32_t n) { return mpfmGetNewCol(s, t, n); }
  static Value* rows(Value** s, Value* t, uint32_t r) { return mpfmGetNewRow(s, t, r); }
  static Value* cols(Value** s, Value* t, uint32_t c) { return mpfmGetNewCol(s, t, c); }
  static Value* rc(Value** s, Value* t, uint32_t r, uint32_t c) { return mpfmGetNewRC(s, t, r, c); }
};
struct BigIntTarget {
  using T = BigInt;
  static constexpr L2Type kind = L2_BIGINT;
  static Value* convert(Value* v) { return convToBigInt(v); }
  static void copy(BigInt* from, BigInt* to) { mp_int_copy(from, to); }
  static Value* hvec(Value** s, Value* t, uint32_t n) { return bintmGetNewCol(s, t, n); }
  static Value* rows(Value** s, Value* t, uint32_t r) { return bintmGetNewRow(s, t, r); }
  static Value* cols(Value** s, Value* t, uint32_t c) { return bintmGetNewCol(s, t, c); }
  static Value* rc(Value** s, Value* t, uint32_t r, uint32_t c) { return bintmGetNewRC(s, t, r, c); }
};

template <class F>
typename F::T** recordsOf(Value* m) {
  return static_cast<typename F::T**>(m->xdata);
}

// The value in the target's kind: itself, or a conversion released at the end. A value that
// is the target itself is read from a private copy, since growth may replace the target.
template <class F>
class Converted {
 public:
  Converted(Value* v, Value* t)
      : unaliased_(v, t), value_(number(unaliased_.get()), unaliased_.get()->l2type == F::kind, F::convert) {}
  Value* get() const { return value_.get(); }

 private:
  // Texts are no numbers here, whatever digits they hold.
  static Value* number(Value* u) {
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

// The value's numbers copied into the target's own records at the selection, the target
// grown first.
template <class F, class Sel>
Value* storeNumbers(Value* t, const Sel& sel, Value* v, Value** slot, PcNode* node) {
  Converted<F> cv(v, t);
  Value* x = cv.get();
  const bool one = x->len == 1;
  sel.require(x->len, one, node);
  if (sel.empty()) return t;
  t = sel.template grow<F>(slot, t);
  typename F::T** d = recordsOf<F>(t);
  const Source<F> src{recordsOf<F>(x), one};
  sel.visit(t->ncols, [&](size_t k, size_t off) { F::copy(src[k], d[off]); });
  return t;
}

template <class F>
Value* oneIndex(Value* t, Value* index, uint32_t M, Value* v, Value** slot, PcNode* node) {
  LinearSelection sel(t, index, M);
  return storeNumbers<F>(t, sel, v, slot, node);
}

template <class F, class Sel>
Value* twoIndices(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                   Value** slot, PcNode* node) {
  Sel sel(t, rows, cols, R, C);
  return storeNumbers<F>(t, sel, v, slot, node);
}

}  // namespace

Value* refAsgnMP(Value* t, Value* index, uint32_t M, Value* v, Value** slot, PcNode* node) {
  if (t->l2type == L2_MPF) return oneIndex<MpfTarget>(t, index, M, v, slot, node);
  return oneIndex<BigIntTarget>(t, index, M, v, slot, node);
}

Value* ref2AsgnMP(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                   Value** slot, PcNode* node) {
  if (t->l2type == L2_MPF) return twoIndices<MpfTarget, GridSelection>(t, rows, cols, R, C, v, slot, node);
  return twoIndices<BigIntTarget, GridSelection>(t, rows, cols, R, C, v, slot, node);
}

Value* refMAsgnMP(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                   Value** slot, PcNode* node) {
  if (t->l2type == L2_MPF) return twoIndices<MpfTarget, PairedSelection>(t, rows, cols, R, C, v, slot, node);
  return twoIndices<BigIntTarget, PairedSelection>(t, rows, cols, R, C, v, slot, node);
}
