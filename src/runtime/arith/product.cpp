// * on the numeric storage classes, and the products of ranges, bytes and binary digits.
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include "core/exits.h"
#include "kernels/linalg/dense.h"
#include "runtime/arith/elementwise.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/product.h"
#include "runtime/arith/quotient_common.h"
#include "runtime/arith/class_cell_macros.h"

using namespace arith;

namespace {

// One multiply-add of the row-by-row product: acc + x·v, rounded (or wrapped) each step.
struct RealMulAdd {
  double operator()(double acc, double x, double v) const { return acc + x * v; }
};
struct IntMulAdd {
  int32_t operator()(int32_t acc, int32_t x, int32_t v) const {
    return wrapMulAdd(acc, x, v);
  }
};

// C = A·B row by row into a zeroed result: for each row i of A and each k in order, row k of
// B times A[i][k] is added into row i of C. The innermost loop runs over contiguous memory.
template <class Out, class AV, class BV, class MulAdd>
Value* matmulRows(uint32_t m, uint32_t inner, uint32_t n, AV a, BV b, MulAdd mulAdd) {
  Value* res = Out::make(m, n);
  typename Out::T* c = Out::data(res);
  for (size_t i = 0; i < m; ++i) {
    typename Out::T* ci = c + i * n;
    for (size_t l = 0; l < n; ++l) ci[l] = 0;
    for (size_t k = 0; k < inner; ++k) {
      pollEvery(k);  // a row of a large result takes milliseconds
      const auto v = a[i * inner + k];
      const size_t row = k * n;
      for (size_t l = 0; l < n; ++l) ci[l] = mulAdd(ci[l], b[row + l], v);
    }
  }
  return res;
}

// Integer one times a value held elsewhere is that value itself, uncopied.
inline bool isLinkedUnder(int32_t n, const Value* m) { return n == 1 && m->status >= MAT_LINK; }

}  // namespace

namespace arith {

bool productFitsBlas(const Value* a, const Value* b) {
  const uint64_t work = uint64_t(a->nrows) * a->ncols * b->ncols;
  if (work < kBlasMinWork || b->ncols < 2) return false;
  return a->nrows <= INT_MAX && a->ncols <= INT_MAX && b->ncols <= INT_MAX;
}

// Non-finite elements keep the plain loop, so 0·Inf is NaN whatever the library would skip.
Value* libraryProduct(Value* a, Value* b) {
  const uint32_t m = a->nrows, inner = a->ncols, n = b->ncols;
  if (!blasProductMayRun(a->rdata, b->rdata, m, inner, n)) return nullptr;
  Value* res = RealResult::make(m, n);
  if (blasProductHolds(a->rdata, b->rdata, res->rdata, m, inner, n)) return res;
  releaseMat(res);
  return nullptr;
}

Value* realMatmul(Value* a, Value* b) {
  const uint32_t m = a->nrows, inner = a->ncols, n = b->ncols;
  const double* A = a->rdata;
  const double* B = b->rdata;
  if (n == 1) {
    // Matrix times column: each element summed in a local and written once.
    Value* res = RealResult::make(m, 1);
    for (size_t i = 0; i < m; ++i) {
      const double* ai = A + i * inner;
      double sum = 0.0;
      for (size_t j = 0; j < inner; ++j) sum = ai[j] * B[j] + sum;
      res->rdata[i] = sum;
    }
    return res;
  }
  if (productFitsBlas(a, b))
    if (Value* res = libraryProduct(a, b)) return res;
  return matmulRows<RealResult>(m, inner, n, RealElems{A}, RealElems{B}, RealMulAdd{});
}

Value* realProduct(Value* a, Value* b, PcNode* node) {
  Value* res = nullptr;
  withRealElems(a, [&](Value* a, auto av) {
    withRealElems(b, [&](Value* b, auto bv) {
      if (a->len == 1 && b->len == 1) {
        res = newRealScalarMat(static_cast<double>(av[0]) * static_cast<double>(bv[0]));
      } else if (a->len == 1) {
        res = combineByPlan<RealResult>(samePlan(b), Broadcast<double>{static_cast<double>(av[0])},
                                        bv, RealOp<'*'>{});
      } else if (b->len == 1) {
        // The scalar leads as in every scalar product.
        res = combineByPlan<RealResult>(samePlan(a), Broadcast<double>{static_cast<double>(bv[0])},
                                        av, RealOp<'*'>{});
      } else {
        if (a->ncols != b->nrows) error_size_nomatch(node, a, b, OPR_MPY);
        if constexpr (std::is_same_v<decltype(av), RealElems> && std::is_same_v<decltype(bv), RealElems>)
          res = realMatmul(a, b);
        else
          res = matmulRows<RealResult>(a->nrows, a->ncols, b->ncols, av, bv, RealMulAdd{});
      }
    });
  });
  if (!res) error_undef_opr2(node, a, b, OPR_MPY);
  return res;
}

}  // namespace arith

// ---- the cells ----

namespace {

// Every element of m times the scalar, the scalar first; result of Out's element type.
template <class Out, class MV, class S>
Value* scaled(Value* m, MV mv, S s) {
  if constexpr (std::is_same_v<Out, IntResult>)
    return combineByPlan<Out>(samePlan(m), Broadcast<S>{s}, mv, IntOp<'*'>{});
  else
    return combineByPlan<Out>(samePlan(m), Broadcast<double>{static_cast<double>(s)}, mv,
                              RealOp<'*'>{});
}

}  // namespace

// Two scalars multiply, a scalar scales a matrix (an integer one hands back a linked
// matrix itself), two matrices take the matrix product; a value of the last class on either
// side takes its kernel from the grid of kind groups.
template <L1Type L, L1Type R>
Value* mpyCell(Value* a, Value* b, PcNode* node) {
  if constexpr (L == L1_PF || R == L1_PF) {
    return productOfKinds(a, b, node);
  } else if constexpr (L == L1_IS && R == L1_IS) {
    return newIntScalarMat(IntOp<'*'>{}(intData(a)[0], intData(b)[0]));
  } else if constexpr (isScalarClass(L) && isScalarClass(R)) {
    // The integer factor converted first, as it always was.
    if constexpr (L == L1_IS) return newRealScalarMat(static_cast<double>(intData(a)[0]) * b->rdata[0]);
    else if constexpr (R == L1_IS) return newRealScalarMat(static_cast<double>(intData(b)[0]) * a->rdata[0]);
    else return newRealScalarMat(a->rdata[0] * b->rdata[0]);
  } else if constexpr (isScalarClass(L) || isScalarClass(R)) {
    constexpr bool scalarLeft = isScalarClass(L);
    Value* s = scalarLeft ? a : b;
    Value* m = scalarLeft ? b : a;
    constexpr L1Type S = scalarLeft ? L : R, M = scalarLeft ? R : L;
    if constexpr (S == L1_IS) {
      // A real matrix times an integer scalar always makes a new value.
      if constexpr (!(L == L1_RM && R == L1_IS))
        if (isLinkedUnder(intData(s)[0], m)) return m;
      if constexpr (M == L1_IM) return scaled<IntResult>(m, IntElems{intData(m)}, intData(s)[0]);
      else return scaled<RealResult>(m, RealElems{m->rdata}, intData(s)[0]);
    } else if constexpr (M == L1_IM) {
      return scaled<RealResult>(m, IntElems{intData(m)}, s->rdata[0]);
    } else {
      return scaled<RealResult>(m, RealElems{m->rdata}, s->rdata[0]);
    }
  } else {
    if (a->ncols != b->nrows) error_size_nomatch(node, a, b, OPR_MPY);
    if constexpr (L == L1_RM && R == L1_RM)
      return realMatmul(a, b);
    else if constexpr (L == L1_IM && R == L1_IM)
      return matmulRows<IntResult>(a->nrows, a->ncols, b->ncols, IntElems{intData(a)},
                                   IntElems{intData(b)}, IntMulAdd{});
    else
      return matmulRows<RealResult>(a->nrows, a->ncols, b->ncols, classElems<L>(a),
                                    classElems<R>(b), RealMulAdd{});
  }
}

ARITH_INSTANTIATE_CELLS(mpyCell)

// ---- a numeric value read as reals with a real-element matrix ----

Value* mpyRM_XXX(Value* m, Value* x, PcNode* node) { return realProduct(m, x, node); }
Value* mpyXXX_RM(Value* x, Value* m, PcNode* node) { return realProduct(x, m, node); }

// ---- ranges: elements generated, never stored ----

Value* mpyRNG_RS(Value* r, Value* s, PcNode*) {
  return newRngMat(r->nrows, r->ncols, r->rdata[0] * s->rdata[0], r->rdata[1] * s->rdata[0]);
}

Value* mpyRNG_IS(Value* r, Value* n, PcNode*) {
  const int32_t k = intData(n)[0];
  if (k == 0) return newZerosMat(r->nrows, r->ncols);
  const double f = static_cast<double>(k);
  return newRngMat(r->nrows, r->ncols, r->rdata[0] * f, r->rdata[1] * f);
}

namespace arith {

// Range times a matrix read as reals: the range's element runs through it in row-major
// order by repeated addition of the step, never reset between rows.
template <class BV>
Value* rangeTimes(Value* r, Value* b, BV bv, PcNode* node) {
  if (r->ncols != b->nrows) error_size_nomatch(node, r, b, OPR_MPY);
  const uint32_t m = r->nrows, inner = b->nrows, n = b->ncols;
  Value* res = RealResult::make(m, n);
  double v = r->rdata[0];
  const double d = r->rdata[1];
  for (size_t i = 0; i < m; ++i) {
    double* ci = res->rdata + i * n;
    for (size_t l = 0; l < n; ++l) ci[l] = 0.0;
    for (size_t k = 0; k < inner; ++k) {
      for (size_t l = 0; l < n; ++l) ci[l] = ci[l] + static_cast<double>(bv[k * n + l]) * v;
      v += d;
    }
  }
  return res;
}

// A matrix read as reals times a range.
template <class AV>
Value* timesRange(Value* a, AV av, Value* r, PcNode* node) {
  if (a->ncols != r->nrows) error_size_nomatch(node, a, r, OPR_MPY);
  const uint32_t m = a->nrows, inner = a->ncols, n = r->ncols;
  const double s = r->rdata[0], d = r->rdata[1];
  Value* res = RealResult::make(m, n);
  double* c = res->rdata;
  if (r->nrows == 1) {
    for (size_t i = 0; i < m; ++i)
      for (size_t j = 0; j < n; ++j)
        c[i * n + j] = static_cast<double>(av[i]) * (s + d * static_cast<double>(j));
  } else if (n == 1) {
    for (size_t i = 0; i < m; ++i) {
      double sum = 0.0;
      for (size_t j = 0; j < inner; ++j)
        sum = static_cast<double>(av[i * inner + j]) * (s + d * static_cast<double>(j)) + sum;
      c[i] = sum;
    }
  } else {
    // Down a column of the range by repeated addition of one row's advance.
    const double down = d * static_cast<double>(n);
    for (size_t i = 0; i < m; ++i)
      for (size_t j = 0; j < n; ++j) {
        double f = s + d * static_cast<double>(j), sum = 0.0;
        for (size_t k = 0; k < inner; ++k) {
          sum = static_cast<double>(av[i * inner + k]) * f + sum;
          f += down;
        }
        c[i * n + j] = sum;
      }
  }
  return res;
}

Value* rangeTimesIntMatrix(Value* r, Value* m, PcNode* node) {
  return rangeTimes(r, m, IntElems{intData(m)}, node);
}
Value* intMatrixTimesRange(Value* m, Value* r, PcNode* node) {
  return timesRange(m, IntElems{intData(m)}, r, node);
}

}  // namespace arith

Value* mpyRNG_RM(Value* r, Value* b, PcNode* node) { return rangeTimes(r, b, RealElems{b->rdata}, node); }
Value* mpyRM_RNG(Value* a, Value* r, PcNode* node) { return timesRange(a, RealElems{a->rdata}, r, node); }

// Sum over k < n of (x0 + k·dx)(y0 + k·dy), in closed form.
static double rng_rng_dot(uint32_t n, double x0, double dx, double y0, double dy) {
  const double c2 = (dx * dy) / 3;
  const double c1 = ((x0 * dy - dx * dy) + dx * y0) / 2;
  const double c0 = ((x0 * y0 + (x0 * dy) / (-2)) + (dx * dy) / 6) + (dx * y0) / (-2);
  const double nn = static_cast<double>(n);
  return nn * (nn * (nn * c2 + c1) + c0);
}

Value* mpyRNG_RNG(Value* r1, Value* r2, PcNode* node) {
  if (r1->ncols != r2->nrows) error_size_nomatch(node, r1, r2, OPR_MPY);
  const uint32_t n = r1->ncols;
  const double s1 = r1->rdata[0], d1 = r1->rdata[1], s2 = r2->rdata[0], d2 = r2->rdata[1];
  if (r1->nrows == 1 && r2->ncols == 1) return newRealScalarMat(rng_rng_dot(n, s1, d1, s2, d2));
  const uint32_t rows = r1->nrows, cols = r2->ncols;
  Value* res = RealResult::make(rows, cols);
  const double rowAdvance = static_cast<double>(n) * d1, colStep = d2 * static_cast<double>(cols);
  for (size_t i = 0; i < rows; ++i)
    for (size_t j = 0; j < cols; ++j)
      res->rdata[i * cols + j] = rng_rng_dot(n, rowAdvance * static_cast<double>(i) + s1, d1,
                                             d2 * static_cast<double>(j) + s2, colStep);
  return res;
}

// ---- bytes and binary digits ----

namespace {

Value* copyBytes(Value* a) {
  Value* c = a->l2type == L2_BINARY_MATRIX ? newBinaryMat(a->nrows, a->ncols)
                                            : newByteMat(a->nrows, a->ncols);
  memcpy(byteData(c), byteData(a), a->len);
  return c;
}

// Bytes wrap modulo 256 at every step; binary digits keep the lowest bit of each result, so a
// binary product is taken over GF(2).
template <class Out>
Value* byteProduct(Value* a, Value* b, PcNode* node) {
  constexpr bool binary = std::is_same_v<Out, BinaryResult>;
  const uint8_t* A = byteData(a);
  const uint8_t* B = byteData(b);
  auto low = [](unsigned v) { return static_cast<uint8_t>(binary ? v & 1u : v & 0xffu); };
  if (a->ncols == b->nrows) {
    auto mulAdd = [](uint8_t acc, unsigned x, unsigned v) { return static_cast<uint8_t>(acc + x * v); };
    Value* res = matmulRows<Out>(a->nrows, a->ncols, b->ncols, ByteElems{A}, ByteElems{B}, mulAdd);
    if constexpr (binary)
      for (uint32_t k = 0; k < res->len; ++k) byteData(res)[k] &= 1u;
    return res;
  }
  if (a->len == 1) {
    if (A[0] == 1 && b->status >= MAT_LINK) return b;
    Value* res = Out::make(b->nrows, b->ncols);
    for (uint32_t k = 0; k < b->len; ++k) byteData(res)[k] = low(unsigned(A[0]) * B[k]);
    return res;
  }
  if (b->len != 1) error_size_nomatch(node, a, b, OPR_MPY);
  if (B[0] == 1) return a->status >= MAT_LINK ? a : copyBytes(a);
  Value* res = Out::make(a->nrows, a->ncols);
  for (uint32_t k = 0; k < a->len; ++k) byteData(res)[k] = low(unsigned(A[k]) * B[0]);
  return res;
}

}  // namespace

Value* mpyBY_BY(Value* a, Value* b, PcNode* node) { return byteProduct<ByteResult>(a, b, node); }
Value* mpyBI_BI(Value* a, Value* b, PcNode* node) { return byteProduct<BinaryResult>(a, b, node); }
