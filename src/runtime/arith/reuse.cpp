// Operand-reusing +, - and *: the result is written into an unlinked temporary operand of
// the result's kind and shape instead of a new record; otherwise the plain kernel runs.
#include "runtime/arith/elementwise.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/class_tables.h"
#include "runtime/arith/product.h"

using namespace arith;

namespace {

// Every in-place path below depends on this test: a status of MAT_LINK or higher means the value
// is held elsewhere, so writing into it would change what that holder sees.
inline bool isTemp(const Value* m) { return m->status < MAT_LINK; }

// Scalar op scalar into whichever operand is a temporary, the left one first.
template <class T, class Op>
Value* scalarInto(Value* a, T* pa, Value* b, T* pb, Op op, OprFunc plain, PcNode* node) {
  // With both operands temporary the left one takes the result. Both elements are read before the
  // store, so a and b may even be the same value.
  if (isTemp(a)) {
    pa[0] = op(pa[0], pb[0]);
    return a;
  }
  // The operands keep their order although b receives the result: a linked 5 minus a temporary 3
  // leaves 2 in b.
  if (isTemp(b)) {
    pb[0] = op(pa[0], pb[0]);
    return b;
  }
  return plain(a, b, node);
}

// Every element of the temporary matrix m combined with the scalar, as op(left, right).
template <class T, class LV, class RV, class Op>
Value* matrixInto(Value* m, T* out, LV l, RV r, Op op) {
  // Callers pass as out the same storage that l or r reads, so the result at a position may depend
  // on the old elements of that position alone.
  combineInto(out, samePlan(m), l, r, op);
  return m;
}

// The element-wise shape rules, written into the operand whose shape the result has.
template <char C>
Value* realMatricesInto(Value* a, Value* b, PcNode* node, OprFunc plain) {
  ShapePlan p = planShape(a, b);
  const RealElems l{a->rdata}, r{b->rdata};
  Value* into = nullptr;
  switch (p.rule) {
    // Equal shapes let either operand hold the result; the left one is preferred.
    case Rule::Same: into = isTemp(a) ? a : isTemp(b) ? b : nullptr; break;
    // Here b is the side that gets spread, so only a has the result's shape: a 3x2 minus a 3x1 is
    // 3x2 and cannot fit in b.
    case Rule::RightCol:
    case Rule::RightRow: into = isTemp(a) ? a : nullptr; break;
    case Rule::LeftCol:
    case Rule::LeftRow: into = isTemp(b) ? b : nullptr; break;
    default: break;  // the column-and-row pairing and mismatches: the plain kernel decides
  }
  // A null covers both a missing temporary of the right shape and the rules left to the default
  // case.
  if (!into) return plain(a, b, node);
  combineInto(into->rdata, p, l, r, RealOp<C>{});
  return into;
}

// Unlike the real version, this one spreads nothing in place: any difference in shape goes to the
// plain kernel, which spreads or refuses.
template <char C>
Value* intMatricesInto(Value* a, Value* b, PcNode* node, OprFunc plain) {
  if (a->nrows != b->nrows || a->ncols != b->ncols) return plain(a, b, node);
  Value* into = isTemp(a) ? a : isTemp(b) ? b : nullptr;
  if (!into) return plain(a, b, node);
  combineInto(intData(into), samePlan(a), IntElems{intData(a)}, IntElems{intData(b)}, IntOp<C>{});
  return into;
}

}  // namespace

// ---- scalars ----

Value* qsumRS_RS(Value* a, Value* b, PcNode* n) { return scalarInto(a, a->rdata, b, b->rdata, RealOp<'+'>{}, sumRS_RS, n); }
Value* qsubRS_RS(Value* a, Value* b, PcNode* n) { return scalarInto(a, a->rdata, b, b->rdata, RealOp<'-'>{}, subRS_RS, n); }
Value* qmpyRS_RS(Value* a, Value* b, PcNode* n) { return scalarInto(a, a->rdata, b, b->rdata, RealOp<'*'>{}, mpyRS_RS, n); }
Value* qsumIS_IS(Value* a, Value* b, PcNode* n) { return scalarInto(a, intData(a), b, intData(b), IntOp<'+'>{}, sumIS_IS, n); }
Value* qsubIS_IS(Value* a, Value* b, PcNode* n) { return scalarInto(a, intData(a), b, intData(b), IntOp<'-'>{}, subIS_IS, n); }
Value* qmpyIS_IS(Value* a, Value* b, PcNode* n) { return scalarInto(a, intData(a), b, intData(b), IntOp<'*'>{}, mpyIS_IS, n); }

// The sum is real, so only the real operand can hold it; a temporary k is not reused.
Value* qsumRS_IS(Value* s, Value* k, PcNode* n) {
  if (!isTemp(s)) return sumRS_IS(s, k, n);
  s->rdata[0] = s->rdata[0] + static_cast<double>(intData(k)[0]);
  return s;
}

// ---- a scalar with a matrix ----

Value* qsumRS_RM(Value* s, Value* m, PcNode* n) {
  if (!isTemp(m)) return sumRS_RM(s, m, n);
  return matrixInto(m, m->rdata, Broadcast<double>{s->rdata[0]}, RealElems{m->rdata}, RealOp<'+'>{});
}
// The scalar stays on the left, since the difference depends on order: 10 minus {1, 2} writes {9,
// 8} into m.
Value* qsubRS_RM(Value* s, Value* m, PcNode* n) {
  if (!isTemp(m)) return subRS_RM(s, m, n);
  return matrixInto(m, m->rdata, Broadcast<double>{s->rdata[0]}, RealElems{m->rdata}, RealOp<'-'>{});
}
Value* qmpyRS_RM(Value* s, Value* m, PcNode* n) {
  if (!isTemp(m)) return mpyRS_RM(s, m, n);
  return matrixInto(m, m->rdata, Broadcast<double>{s->rdata[0]}, RealElems{m->rdata}, RealOp<'*'>{});
}
// Factors may swap in a real product, so the scalar-first kernel serves both orders, its plain
// fallback included.
Value* qmpyRM_RS(Value* m, Value* s, PcNode* n) { return qmpyRS_RM(s, m, n); }

Value* qsumRM_RS(Value* m, Value* s, PcNode* n) {
  if (!isTemp(m)) return sumRM_RS(m, s, n);
  return matrixInto(m, m->rdata, RealElems{m->rdata}, Broadcast<double>{s->rdata[0]}, RealOp<'+'>{});
}
Value* qsubRM_RS(Value* m, Value* s, PcNode* n) {
  if (!isTemp(m)) return subRM_RS(m, s, n);
  return matrixInto(m, m->rdata, RealElems{m->rdata}, Broadcast<double>{s->rdata[0]}, RealOp<'-'>{});
}
// The integer is widened once, before the pass; a double holds every int32 exactly.
Value* qsumRM_IS(Value* m, Value* k, PcNode* n) {
  if (!isTemp(m)) return sumRM_IS(m, k, n);
  return matrixInto(m, m->rdata, RealElems{m->rdata},
                    Broadcast<double>{static_cast<double>(intData(k)[0])}, RealOp<'+'>{});
}

Value* qsumIS_IM(Value* k, Value* m, PcNode* n) {
  if (!isTemp(m)) return sumIS_IM(k, m, n);
  return matrixInto(m, intData(m), Broadcast<int32_t>{intData(k)[0]}, IntElems{intData(m)}, IntOp<'+'>{});
}
Value* qsumIM_IS(Value* m, Value* k, PcNode* n) {
  if (!isTemp(m)) return sumIM_IS(m, k, n);
  return matrixInto(m, intData(m), IntElems{intData(m)}, Broadcast<int32_t>{intData(k)[0]}, IntOp<'+'>{});
}
Value* qsubIM_IS(Value* m, Value* k, PcNode* n) {
  if (!isTemp(m)) return subIM_IS(m, k, n);
  return matrixInto(m, intData(m), IntElems{intData(m)}, Broadcast<int32_t>{intData(k)[0]}, IntOp<'-'>{});
}
Value* qmpyIM_IS(Value* m, Value* k, PcNode* n) {
  if (!isTemp(m)) return mpyIM_IS(m, k, n);
  if (intData(k)[0] == 1) return m;  // unchanged
  return matrixInto(m, intData(m), Broadcast<int32_t>{intData(k)[0]}, IntElems{intData(m)}, IntOp<'*'>{});
}

// ---- two matrices ----

Value* qsumRM_IM(Value* a, Value* k, PcNode* n) {
  // The in-place path needs equal shapes, and only a can take the real result; everything else is
  // left to the plain kernel.
  if (!isTemp(a) || a->nrows != k->nrows || a->ncols != k->ncols) return sumRM_IM(a, k, n);
  return matrixInto(a, a->rdata, RealElems{a->rdata}, IntElems{intData(k)}, RealOp<'+'>{});
}

// The sign in the template argument and the plain kernel must name the same operation, because
// either one may produce the result.
Value* qsumIM_IM(Value* a, Value* b, PcNode* n) { return intMatricesInto<'+'>(a, b, n, sumIM_IM); }
Value* qsubIM_IM(Value* a, Value* b, PcNode* n) { return intMatricesInto<'-'>(a, b, n, subIM_IM); }
Value* qsumRM_RM(Value* a, Value* b, PcNode* n) { return realMatricesInto<'+'>(a, b, n, sumRM_RM); }
Value* qsubRM_RM(Value* a, Value* b, PcNode* n) { return realMatricesInto<'-'>(a, b, n, subRM_RM); }

// The product written back into a square-compatible factor through one row (or column) of
// workspace. A factor passed as both operands takes the plain kernel instead, and finite
// products large enough for BLAS a new result.
Value* qmpyRM_RM(Value* a, Value* b, PcNode* node) {
  const uint32_t r1 = a->nrows, c1 = a->ncols, r2 = b->nrows, c2 = b->ncols;
  if (c1 != r2) error_size_nomatch(node, a, b, OPR_MPY);
  // The result is r1 x c2. It has a's shape when b is square (5x3 times 3x3 is 5x3) and b's shape
  // when a is square (3x3 times 3x4 is 3x4).
  const bool intoA = isTemp(a) && r2 == c2, intoB = isTemp(b) && r1 == c1;
  if (a == b || !(intoA || intoB)) return mpyRM_RM(a, b, node);
  // A null from libraryProduct falls through to the in-place loops.
  if (productFitsBlas(a, b))
    if (Value* res = libraryProduct(a, b)) return res;
  if (intoA) {
    Value* work = allocRealMat(c1, 1, c1);
    double* w = work->rdata;
    const double* B = b->rdata;
    // Row i of the product needs only row i of a and the whole of b, so each row of a can be
    // overwritten once its own result is complete.
    for (size_t i = 0; i < r1; ++i) {
      double* ai = a->rdata + i * c1;
      // The first term assigns instead of adding, so the workspace needs no clearing between rows.
      // Row {1, 2} times {1, 2; 3, 4} gives w = {1, 2} here and {7, 10} after the next loop.
      for (size_t k = 0; k < c2; ++k) w[k] = ai[0] * B[k];
      for (size_t j = 1; j < c1; ++j)
        for (size_t k = 0; k < c2; ++k) w[k] = w[k] + ai[j] * B[j * c2 + k];
      // Copying back waits until every ai[j] has been used; b is square, so w has exactly the c1
      // elements of the row.
      for (size_t k = 0; k < c2; ++k) ai[k] = w[k];
    }
    releaseMat(work);
    return a;
  }
  Value* work = allocRealMat(r2, r2, 1);
  double* w = work->rdata;
  const double* A = a->rdata;
  // Mirror case: column i of the product needs only column i of b and the whole of a, so b is
  // replaced column by column.
  for (size_t i = 0; i < c2; ++i) {
    // The old column is saved first because each sum needs all of it while its entries are being
    // replaced. For a = {1, 2; 3, 4} and column {5, 6} the results are 17 and 39; without the copy
    // the second would read 17 in place of 5 and give 75.
    for (size_t t = 0; t < r2; ++t) w[t] = b->rdata[t * c2 + i];
    for (size_t j = 0; j < r1; ++j) {
      double sum = 0.0;
      for (size_t t = 0; t < r2; ++t) sum = sum + A[j * c1 + t] * w[t];
      b->rdata[j * c2 + i] = sum;
    }
  }
  releaseMat(work);
  return b;
}

// The caller gives up both operands and goes on with the returned value alone. The sum may be one
// of the operands itself, so each is compared with r before release; otherwise the result would be
// released too.
Value* addMatTo(Value* a, Value* b, PcNode* node) {
  Value* r = getMatSum(a, b, node);
  if (a != r) releaseMat(a);
  if (b != r) releaseMat(b);
  return r;
}
