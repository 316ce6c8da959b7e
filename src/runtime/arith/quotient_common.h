// Operand readers shared by the division, power, remainder and element-wise product cells.
#pragma once
#include "runtime/arith/elementwise.h"
#include "kernels/elements/complex_products.h"
#include "values/payload.h"

namespace arith {

constexpr bool isScalarClass(L1Type k) { return k == L1_RS || k == L1_IS; }

inline bool isComplexKind(const Value* m) {
  return m->l2type == L2_COMPLEX_SCALAR || m->l2type == L2_COMPLEX_MATRIX;
}

// Kinds whose elements are doubles in rdata, read in place by the dense kernels.
inline bool hasRealStorage(const Value* m) {
  switch (m->l2type) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED:
      return true;
    default:
      return false;
  }
}

// Numbers and matrices of the numeric classes, and the kinds that stand for such a matrix.
inline bool standsForMatrix(const Value* m) {
  return m->l1type != L1_PF || isFullStorage(m) || m->l2type == L2_RANGE;
}

// Kinds that read as reals, in place or through a real copy.
inline bool readsAsReals(const Value* m) {
  switch (m->l2type) {
    case L2_INT_SCALAR: case L2_INT_MATRIX: case L2_RANGE: case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: case L2_BAND: case L2_SPARSE: case L2_BIGINT:
      return true;
    default:
      return hasRealStorage(m);
  }
}

// Integer-valued kinds read as int32 quotients: integers, bytes and binary digits.
inline bool isIntegerKind(const Value* m) {
  switch (m->l2type) {
    case L2_INT_SCALAR: case L2_INT_MATRIX: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return true;
    default:
      return false;
  }
}

// A value read as doubles for the span of a kernel: the value itself when its storage is
// real, else a real copy released at the end unless the kernel returned it.
class RealView {
 public:
  explicit RealView(Value* m) : orig_(m), m_(hasRealStorage(m) ? m : convToDb(m)) {}
  ~RealView() {
    if (m_ != orig_ && m_ != keep_) releaseMat(m_);
  }
  RealView(const RealView&) = delete;
  RealView& operator=(const RealView&) = delete;
  Value* get() const { return m_; }
  Value* keep(Value* result) { keep_ = result; return result; }

 private:
  Value* orig_;
  Value* m_;
  Value* keep_ = nullptr;
};

// Int32 quotient of two integer-valued views, zero divisors refused.
struct IntQuotient {
  PcNode* node;
  int32_t operator()(int32_t a, int32_t b) const {
    if (b == 0) error_divide_by_zero(node);
    return wrapDiv(a, b);
  }
};

// Element view of an integer-valued kind as int32.
template <class F>
bool withInt32Elems(Value* m, F&& f) {
  if (m->l2type == L2_INT_SCALAR || m->l2type == L2_INT_MATRIX) { f(m, IntElems{intData(m)}); return true; }
  if (m->l2type == L2_BYTE_MATRIX || m->l2type == L2_BINARY_MATRIX) { f(m, ByteElems{byteData(m)}); return true; }
  return false;
}
struct ReadInt32 {
  template <class F>
  bool operator()(Value* m, F&& f) const { return withInt32Elems(m, f); }
};

// The parts of one side of a complex element-wise operation; a real side has no imaginary
// array (its parts are real, not complex with a zero imaginary part).
struct ComplexSide {
  const double* re;
  const double* im;
  double imAt(size_t k) const { return im ? im[k] : 0.0; }
  // The side from element k on.
  ComplexSide from(size_t k) const { return {re + k, im ? im + k : nullptr}; }
};

// How the shapes of two matrices pair in a complex element-wise operation.
enum class ComplexShapes : uint8_t {
  Rules,         // the element-wise shape rules, a column with a row of one length included
  RulesNoColRow, // the same without the column-with-row rule
  Same,          // equal shapes only
};

// Element pairs of equal shapes by the op's kernel of whole arrays, where it has one that takes
// these sides (false leaves them to the element loop).
template <class Op>
bool wholeArrays(const Op& op, const ComplexSide& l, const ComplexSide& r, size_t n, double* re, double* im) {
  if constexpr (requires { op.arrays(l, r, n, re, im); }) return op.arrays(l, r, n, re, im);
  else return false;
}

// Two values, at least one complex, element by element: op(l, kl, r, kr, &re, &im) with the
// sides' parts and element indices. A side of one element meets every element of the other;
// two matrices pair by the shape rules asked for, else "sizes don't match". Null when a side
// is neither complex nor read as reals.
template <class Op>
Value* complexElementwise(Value* a, Value* b, PcNode* node, int code, Op op,
                           ComplexShapes shapes = ComplexShapes::Rules) {
  if ((!isComplexKind(a) && !readsAsReals(a)) || (!isComplexKind(b) && !readsAsReals(b))) return nullptr;
  ShapePlan plan{Rule::None, 0, 0};
  const bool oneA = a->len == 1, oneB = b->len == 1;
  if (!oneA && !oneB) {
    if (shapes == ComplexShapes::Same)
      plan = a->nrows == b->nrows && a->ncols == b->ncols ? samePlan(a) : ShapePlan{Rule::None, 0, 0};
    else
      plan = planShape(a, b, shapes == ComplexShapes::Rules);
    if (plan.rule == Rule::None) error_size_nomatch(node, a, b, code);
  } else {
    plan = samePlan(oneA ? b : a);
  }
  Value* ra = isComplexKind(a) ? a : (hasRealStorage(a) ? a : convToDb(a));
  Value* rb = isComplexKind(b) ? b : (hasRealStorage(b) ? b : convToDb(b));
  auto parts = [](Value* m) {
    return isComplexKind(m) ? ComplexSide{compParts(m)->re->rdata, compParts(m)->im->rdata} : ComplexSide{m->rdata, nullptr};
  };
  const ComplexSide l = parts(ra), r = parts(rb);
  const uint64_t n = uint64_t(plan.nrows) * plan.ncols;
  Value* res = n ? allocCompMat(static_cast<uint32_t>(n), plan.nrows, plan.ncols) : theEmptyMat();
  if (n) {
    double* re = compParts(res)->re->rdata;
    double* im = compParts(res)->im->rdata;
    // The result is new: every loop polls between stretches.
    if (oneA || oneB) {
      forEachStretch(n, [&](size_t k0, size_t k1) {
        for (size_t k = k0; k < k1; ++k) op(l, oneA ? 0 : k, r, oneB ? 0 : k, &re[k], &im[k]);
      });
    } else if (plan.rule == Rule::Same && wholeArrays(op, l, r, 0, re, im)) {
      // The op has a kernel of whole arrays for these sides (asked with no elements).
      forEachStretch(n, [&](size_t k0, size_t k1) { wholeArrays(op, l.from(k0), r.from(k0), k1 - k0, re + k0, im + k0); });
    } else {
      forEachPair<true>(plan, [&](size_t k, size_t kl, size_t kr) { op(l, kl, r, kr, &re[k], &im[k]); });
    }
  }
  if (ra != a) releaseMat(ra);
  if (rb != b) releaseMat(rb);
  return res;
}

// The element op of complexElementwise for *. A real side scales both parts of the other, so that an
// infinite or zero real element gives what the real arithmetic of each part gives; two complex
// elements take the complex product's kernel, as the scalars do.
struct ComplexProductOp {
  void operator()(const ComplexSide& l, size_t kl, const ComplexSide& r, size_t kr, double* re, double* im) const {
    const double x = l.re[kl], u = r.re[kr];
    if (!l.im) {
      *re = x * u;
      *im = x * r.im[kr];
    } else if (!r.im) {
      *re = x * u;
      *im = l.im[kl] * u;
    } else {
      cmpl_mul(&l.re[kl], &l.im[kl], &r.re[kr], &r.im[kr], re, im);
    }
  }
  // Two complex sides: the kernel of whole arrays, which gives the same bits faster.
  bool arrays(const ComplexSide& l, const ComplexSide& r, size_t n, double* re, double* im) const {
    if (!l.im || !r.im) return false;
    cmpl_mul_arrays(n, l.re, l.im, r.re, r.im, re, im);
    return true;
  }
};

}  // namespace arith
