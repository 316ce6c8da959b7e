// Operand readers shared by the division, power, remainder and element-wise product cells.
#pragma once
#include "arith/elementwise.h"
#include "values/payload.h"

namespace arith {

constexpr bool isScalarClass(L1Type k) { return k == L1_RS || k == L1_IS; }

inline bool isComplexKind(const Matrix* m) {
  return m->l2type == L2_COMPLEX_SCALAR || m->l2type == L2_COMPLEX_MATRIX;
}

// Kinds whose elements are doubles in rdata, read in place by the dense kernels.
inline bool hasRealStorage(const Matrix* m) {
  switch (m->l2type) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED:
      return true;
    default:
      return false;
  }
}

// Kinds that read as reals, in place or through a real copy.
inline bool readsAsReals(const Matrix* m) {
  switch (m->l2type) {
    case L2_INT_SCALAR: case L2_INT_MATRIX: case L2_RANGE: case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: case L2_BAND: case L2_SPARSE: case L2_BIGINT:
      return true;
    default:
      return hasRealStorage(m);
  }
}

// Integer-valued kinds read as int32 quotients: integers, bytes and binary digits.
inline bool isIntegerKind(const Matrix* m) {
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
  explicit RealView(Matrix* m) : orig_(m), m_(hasRealStorage(m) ? m : convToDb(m)) {}
  ~RealView() {
    if (m_ != orig_ && m_ != keep_) releaseMat(m_);
  }
  RealView(const RealView&) = delete;
  RealView& operator=(const RealView&) = delete;
  Matrix* get() const { return m_; }
  Matrix* keep(Matrix* result) { keep_ = result; return result; }

 private:
  Matrix* orig_;
  Matrix* m_;
  Matrix* keep_ = nullptr;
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
bool withInt32Elems(Matrix* m, F&& f) {
  if (m->l2type == L2_INT_SCALAR || m->l2type == L2_INT_MATRIX) { f(m, IntElems{intData(m)}); return true; }
  if (m->l2type == L2_BYTE_MATRIX || m->l2type == L2_BINARY_MATRIX) { f(m, ByteElems{byteData(m)}); return true; }
  return false;
}
struct ReadInt32 {
  template <class F>
  bool operator()(Matrix* m, F&& f) const { return withInt32Elems(m, f); }
};

// Two matrices of one shape, at least one complex, element by element: op(ar, ai, br, bi,
// &re, &im). A real side (read as reals) has zero imaginary parts. Null when a side is
// neither complex nor read as reals.
template <class Op>
Matrix* complexElementwise(Matrix* a, Matrix* b, PcNode* node, int code, Op op) {
  if ((!isComplexKind(a) && !readsAsReals(a)) || (!isComplexKind(b) && !readsAsReals(b))) return nullptr;
  if (a->nrows != b->nrows || a->ncols != b->ncols) error_size_nomatch(node, a, b, code);
  struct Side {
    const double* re;
    const double* im;
  };
  Matrix* ra = isComplexKind(a) ? a : (hasRealStorage(a) ? a : convToDb(a));
  Matrix* rb = isComplexKind(b) ? b : (hasRealStorage(b) ? b : convToDb(b));
  auto parts = [](Matrix* m) {
    return isComplexKind(m) ? Side{compParts(m)->re->rdata, compParts(m)->im->rdata} : Side{m->rdata, nullptr};
  };
  const Side l = parts(ra), r = parts(rb);
  const uint32_t n = a->len;
  Matrix* res = n ? allocCompMat(n, a->nrows, a->ncols) : theEmptyMat();
  if (n) {
    double* re = compParts(res)->re->rdata;
    double* im = compParts(res)->im->rdata;
    for (uint32_t k = 0; k < n; ++k)
      op(l.re[k], l.im ? l.im[k] : 0.0, r.re[k], r.im ? r.im[k] : 0.0, &re[k], &im[k]);
  }
  if (ra != a) releaseMat(ra);
  if (rb != b) releaseMat(rb);
  return res;
}

}  // namespace arith
