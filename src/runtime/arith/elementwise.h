// Shared templates of the element-wise kernels: element views, operations, shape rules.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/exits.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/kinds.h"
#include "values/matrix.h"
#include "values/memory.h"
#include "values/pools.h"

namespace arith {

// ---- element views: every numeric layout read as a flat row-major sequence ----

struct RealElems {
  const double* p;
  double operator[](size_t k) const { return p[k]; }
};
struct IntElems {
  const int32_t* p;
  int32_t operator[](size_t k) const { return p[k]; }
};
struct ByteElems {
  const uint8_t* p;
  uint8_t operator[](size_t k) const { return p[k]; }
};
// Elements are generated, never stored: start + k·step each time, not by repeated addition,
// formed as the conversion to reals forms them so a range read here equals its real copy.
struct RangeElems {
  const Value* r;
  double operator[](size_t k) const { return static_cast<double>(rangeEntry(r, k)); }
};
template <class T>
struct Broadcast {
  T v;
  T operator[](size_t) const { return v; }
};

inline RangeElems rangeElems(const Value* r) { return {r}; }

// ---- element operations; C is the operator character of the kernels ----

template <char C>
struct RealOp;
template <>
struct RealOp<'+'> {
  double operator()(double a, double b) const { return a + b; }
};
template <>
struct RealOp<'-'> {
  double operator()(double a, double b) const { return a - b; }
};
template <>
struct RealOp<'*'> {
  double operator()(double a, double b) const { return a * b; }
};
template <>
struct RealOp<'/'> {
  double operator()(double a, double b) const { return a / b; }
};

// 32-bit integers wrap (values/kinds.h).
template <char C>
struct IntOp;
template <>
struct IntOp<'+'> {
  int32_t operator()(int32_t a, int32_t b) const { return wrapAdd(a, b); }
};
template <>
struct IntOp<'-'> {
  int32_t operator()(int32_t a, int32_t b) const { return wrapSub(a, b); }
};
template <>
struct IntOp<'*'> {
  int32_t operator()(int32_t a, int32_t b) const { return wrapMul(a, b); }
};
template <>
struct IntOp<'/'> {
  PcNode* node;
  int32_t operator()(int32_t a, int32_t b) const {
    if (b == 0) error_divide_by_zero(node);
    return wrapDiv(a, b);
  }
};

// Bytes are the low 8 bits of the operation on the two unsigned bytes.
template <char C>
struct ByteOp {
  uint8_t operator()(unsigned a, unsigned b) const {
    if constexpr (C == '+') return static_cast<uint8_t>(a + b);
    else if constexpr (C == '-') return static_cast<uint8_t>(a - b);
    else return static_cast<uint8_t>(a * b);
  }
};

// ---- result records ----

struct RealResult {
  using T = double;
  static Value* make(uint32_t r, uint32_t c) {
    uint64_t n = uint64_t(r) * c;  // a product's shape may outgrow both factors
    if (n > UINT32_MAX) allocFailed(n * sizeof(double));
    return n ? allocRealMat(static_cast<uint32_t>(n), r, c) : theEmptyMat();
  }
  static double* data(Value* m) { return m->rdata; }
};
struct IntResult {
  using T = int32_t;
  static Value* make(uint32_t r, uint32_t c) { return newIntMat(r, c); }
  static int32_t* data(Value* m) { return intData(m); }
};
struct ByteResult {
  using T = uint8_t;
  static Value* make(uint32_t r, uint32_t c) { return newByteMat(r, c); }
  static uint8_t* data(Value* m) { return byteData(m); }
};
struct BinaryResult {
  using T = uint8_t;
  static Value* make(uint32_t r, uint32_t c) { return newBinaryMat(r, c); }
  static uint8_t* data(Value* m) { return byteData(m); }
};

// ---- shape rules of the element-wise kernels ----

enum class Rule : uint8_t {
  None,
  Same,      // equal shapes, element by element
  LeftCol,   // equal rows, the left a column: left(i) with right(i, j)
  RightCol,  // equal rows, the right a column: left(i, j) with right(i)
  LeftRow,   // equal columns, the left a row: left(j) with right(i, j)
  RightRow,  // equal columns, the right a row: left(i, j) with right(j)
  ColRow     // a column and a row of one length: element k with element k, left's shape
};

struct ShapePlan {
  Rule rule;
  uint32_t nrows, ncols;
};

inline ShapePlan planShape(uint32_t r1, uint32_t c1, uint32_t r2, uint32_t c2,
                           bool allowColRow = true) {
  if (r1 == r2) {
    if (c1 == c2) return {Rule::Same, r1, c1};
    if (c1 == 1) return {Rule::LeftCol, r2, c2};
    if (c2 == 1) return {Rule::RightCol, r1, c1};
    return {Rule::None, 0, 0};
  }
  if (c1 == c2) {
    if (r1 == 1) return {Rule::LeftRow, r2, c2};
    if (r2 == 1) return {Rule::RightRow, r1, c1};
    return {Rule::None, 0, 0};
  }
  if (allowColRow && ((r1 == c2 && c1 == 1 && r2 == 1) || (c1 == r2 && r1 == 1 && c2 == 1)))
    return {Rule::ColRow, r1, c1};
  return {Rule::None, 0, 0};
}

inline ShapePlan planShape(const Value* a, const Value* b, bool allowColRow = true) {
  return planShape(a->nrows, a->ncols, b->nrows, b->ncols, allowColRow);
}

inline ShapePlan samePlan(const Value* shape) { return {Rule::Same, shape->nrows, shape->ncols}; }

// Row by row, column by column: result element k (row i, column j) with element k of the full
// side and element i (a column) or j (a row) of the short side, on the left or the right.
// Polled, it polls the interrupt once kPollStretch elements have passed, within a long row too.
template <bool ShortLeft, bool ShortIsColumn, bool Polled, class F>
inline void pairWithLine(size_t R, size_t C, F& f) {
  size_t since = 0;
  for (size_t i = 0, k = 0; i < R; ++i)
    for (size_t j0 = 0; j0 < C;) {
      const size_t j1 = !Polled || C - j0 <= kPollStretch ? C : j0 + kPollStretch;
      for (size_t j = j0; j < j1; ++j, ++k) {
        const size_t s = ShortIsColumn ? i : j;
        if constexpr (ShortLeft) f(k, s, k);
        else f(k, k, s);
      }
      if constexpr (Polled) {
        if ((since += j1 - j0) >= kPollStretch) {
          since = 0;
          pollInterrupt();
        }
      }
      j0 = j1;
    }
}

// Calls f(result index, left index, right index) row by row, and within a row column by
// column, as the plan pairs the elements. Polled, the interrupt is polled between stretches of
// kPollStretch elements: only for a new result, which the sweep frees when the interrupt ends
// the statement; an operand written in place must not be left half written.
template <bool Polled = false, class F>
inline void forEachPair(const ShapePlan& p, F&& f) {
  const size_t R = p.nrows, C = p.ncols;
  switch (p.rule) {
    case Rule::Same:
    case Rule::ColRow:
      if constexpr (Polled)
        forEachStretch(R * C, [&](size_t k0, size_t k1) {
          for (size_t k = k0; k < k1; ++k) f(k, k, k);
        });
      else
        for (size_t k = 0, n = R * C; k < n; ++k) f(k, k, k);
      break;
    case Rule::LeftCol: pairWithLine<true, true, Polled>(R, C, f); break;
    case Rule::RightCol: pairWithLine<false, true, Polled>(R, C, f); break;
    case Rule::LeftRow: pairWithLine<true, false, Polled>(R, C, f); break;
    case Rule::RightRow: pairWithLine<false, false, Polled>(R, C, f); break;
    case Rule::None:
      break;
  }
}

// A new result of the plan's shape, element = op(left element, right element).
template <class Out, class LV, class RV, class Op>
Value* combineByPlan(const ShapePlan& p, LV l, RV r, Op op) {
  Value* res = Out::make(p.nrows, p.ncols);
  typename Out::T* out = Out::data(res);
  forEachPair<true>(p, [&](size_t k, size_t kl, size_t kr) { out[k] = op(l[kl], r[kr]); });
  return res;
}

// Same, written into an operand's own elements; the plan keeps the operand's shape, and each
// element is read before it is written.
template <class T, class LV, class RV, class Op>
void combineInto(T* out, const ShapePlan& p, LV l, RV r, Op op) {
  forEachPair(p, [&](size_t k, size_t kl, size_t kr) { out[k] = op(l[kl], r[kr]); });
}

// ---- reading any numeric layout ----

// Integer-valued layouts only: integers, bytes and binary digits.
template <class F>
bool withIntElems(Value* m, F&& f) {
  switch (m->l2type) {
    case L2_INT_SCALAR:
    case L2_INT_MATRIX:
      f(m, IntElems{intData(m)});
      return true;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      f(m, ByteElems{byteData(m)});
      return true;
    default:
      return false;
  }
}

// Calls f(m, view) with the element view of a value whose elements read as numbers in place
// (reals and their full-storage kinds, integers, bytes, binary digits, ranges); false for
// other kinds.
template <class F>
bool withElems(Value* m, F&& f) {
  if (withIntElems(m, f)) return true;
  switch (m->l2type) {
    case L2_REAL_SCALAR:
    case L2_REAL_MATRIX:
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED:
      f(m, RealElems{m->rdata});
      return true;
    case L2_RANGE:
      f(m, rangeElems(m));
      return true;
    default:
      return false;
  }
}

// As withElems, and band, sparse and big-integer values through a real copy (convToDb),
// which f receives in place of the value and which is released afterwards.
template <class F>
bool withRealElems(Value* m, F&& f) {
  if (withElems(m, f)) return true;
  if (m->l2type != L2_BAND && m->l2type != L2_SPARSE && m->l2type != L2_BIGINT) return false;
  Value* copy = convToDb(m);
  f(copy, RealElems{copy->rdata});
  releaseMat(copy);
  return true;
}

// a op b over given views, the result of Out's element type: a side of one element is
// spread over the other, two larger sides follow the shape rules (the column-and-row rule
// only when allowColRow).
template <class Out, class LV, class RV, class Op>
Value* elementwise(Value* a, LV la, Value* b, RV rb, Op op, PcNode* node, int code,
                    bool allowColRow = true) {
  if (a->len == 1 && b->len == 1) {
    Value* res = Out::make(1, 1);
    Out::data(res)[0] = op(la[0], rb[0]);
    return res;
  }
  if (a->len == 1) return combineByPlan<Out>(samePlan(b), Broadcast<decltype(la[0])>{la[0]}, rb, op);
  if (b->len == 1) return combineByPlan<Out>(samePlan(a), la, Broadcast<decltype(rb[0])>{rb[0]}, op);
  ShapePlan p = planShape(a, b, allowColRow);
  if (p.rule == Rule::None) error_size_nomatch(node, a, b, code);
  return combineByPlan<Out>(p, la, rb, op);
}

// The same with both views chosen by kind; kinds the reader does not know are undefined.
template <class Out, class Op, class Reader>
Value* combineValues(Value* a, Value* b, Op op, Reader read, PcNode* node, int code,
                      bool allowColRow = true) {
  Value* res = nullptr;
  read(a, [&](Value* x, auto la) {
    read(b, [&](Value* y, auto rb) { res = elementwise<Out>(x, la, y, rb, op, node, code, allowColRow); });
  });
  if (!res) error_undef_opr2(node, a, b, code);
  return res;
}

struct ReadReal {
  template <class F>
  bool operator()(Value* m, F&& f) const { return withRealElems(m, f); }
};
struct ReadInt {
  template <class F>
  bool operator()(Value* m, F&& f) const { return withIntElems(m, f); }
};

// Real result of a op b: integers, bytes and ranges read as doubles.
template <char C>
Value* realCombine(Value* a, Value* b, PcNode* node, int code, bool allowColRow = true) {
  return combineValues<RealResult>(a, b, RealOp<C>{}, ReadReal{}, node, code, allowColRow);
}

// Integer result of a op b: bytes and binary digits read as integers, wrapping arithmetic.
template <char C>
Value* intCombine(Value* a, Value* b, PcNode* node, int code) {
  return combineValues<IntResult>(a, b, IntOp<C>{}, ReadInt{}, node, code);
}

// A real result recast as a structured kind over the same full storage.
inline Value* asStructured(Value* m, L2Type kind) {
  if (m->len < 2) return m;  // a one-element value stays a scalar
  m->l1type = L1_PF;
  m->l2type = kind;
  m->xdata = nullptr;  // no factor cache
  return m;
}



// ---- a matrix with a range ----

// Element e of the matrix with the range element start + k·step, each in its own order of
// operations: start + e + k·step for the sum, e − (start + k·step) for the difference.
struct PlusRange {
  double operator()(double e, double start, double step, size_t k) const {
    return start + e + static_cast<double>(k) * step;
  }
};
struct MinusRange {
  double operator()(double e, double start, double step, size_t k) const {
    return e - (start + static_cast<double>(k) * step);
  }
};

// A range minus an element: each difference taken the way round it is written, so that equal
// elements give +0 as they do in a matrix.
struct RangeMinus {
  double operator()(double e, double start, double step, size_t k) const {
    return (start + static_cast<double>(k) * step) - e;
  }
};

template <class MV, class Op>
Value* matrixWithRange(const ShapePlan& p, MV m, const Value* r, Op op) {
  const double start = r->rdata[0], step = r->rdata[1];
  Value* res = RealResult::make(p.nrows, p.ncols);
  double* out = res->rdata;
  forEachPair<true>(p, [&](size_t k, size_t km, size_t kr) { out[k] = op(m[km], start, step, kr); });
  return res;
}

// A real or integer matrix pairs with the range by the shape rules short of the
// column-and-row one (a range of ones(3, 3) spreads a column as the real matrix does).
template <class Op>
Value* realMatrixWithRange(Value* m, Value* r, PcNode* node, int code, Op op) {
  ShapePlan p = planShape(m, r, false);
  if (p.rule == Rule::None) error_size_nomatch(node, m, r, code);
  return matrixWithRange(p, RealElems{m->rdata}, r, op);
}
template <class Op>
Value* intMatrixWithRange(Value* m, Value* r, PcNode* node, int code, Op op) {
  ShapePlan p = planShape(m, r, false);
  if (p.rule == Rule::None) error_size_nomatch(node, m, r, code);
  return matrixWithRange(p, IntElems{intData(m)}, r, op);
}

// ---- the sixteen numeric cells of an element-wise operator ----

constexpr int elementwiseCode(char c) {
  return c == '+' ? OPR_SUM : c == '-' ? OPR_SUB : c == '*' ? OPR_DMU : OPR_DDV;
}

constexpr bool isIntClass(L1Type k) { return k == L1_IS || k == L1_IM; }

template <L1Type K>
auto classElems(Value* m) {
  if constexpr (isIntClass(K)) return IntElems{intData(m)};
  else return RealElems{m->rdata};
}

// left op right over the classes RS, RM, IS, IM: two integer classes wrap into an integer
// result, every other pair gives reals; a real matrix with an integer matrix takes the
// reduced shape test (no column-and-row pairing).
template <char C, L1Type L, L1Type R>
Value* numericCell(Value* a, Value* b, PcNode* node) {
  constexpr int code = elementwiseCode(C);
  if constexpr (L == L1_IM && R == L1_IM) {
    return dot_sbm_IM_IM(a, b, node, C);
  } else if constexpr (isIntClass(L) && isIntClass(R)) {
    if constexpr (L == L1_IS && R == L1_IS) return newIntScalarMat(IntOp<C>{}(intData(a)[0], intData(b)[0]));
    else return elementwise<IntResult>(a, classElems<L>(a), b, classElems<R>(b), IntOp<C>{}, node, code);
  } else {
    if constexpr ((L == L1_RS || L == L1_IS) && (R == L1_RS || R == L1_IS))
      return newRealScalarMat(RealOp<C>{}(classElems<L>(a)[0], classElems<R>(b)[0]));
    constexpr bool mixedMatrices = (L == L1_RM && R == L1_IM) || (L == L1_IM && R == L1_RM);
    return elementwise<RealResult>(a, classElems<L>(a), b, classElems<R>(b), RealOp<C>{}, node,
                                   code, !mixedMatrices);
  }
}

// Binary digits with binary digits, + and - alike (both are the exclusive or): a binary
// result while one side is a single digit or the shapes are equal; null otherwise, for the
// caller's real fallback.
inline Value* binaryDigits(Value* a, Value* b, PcNode* node, int code) {
  if (a->len != 1 && b->len != 1 && (a->nrows != b->nrows || a->ncols != b->ncols)) return nullptr;
  auto bitXor = [](unsigned x, unsigned y) { return static_cast<uint8_t>((x ^ y) & 1u); };
  return elementwise<BinaryResult>(a, ByteElems{byteData(a)}, b, ByteElems{byteData(b)}, bitXor,
                                   node, code);
}

}  // namespace arith
