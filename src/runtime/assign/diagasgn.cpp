// The statement x[\, k] = v: values stored along the diagonals at the offsets k lists.
#include <cstdlib>
#include "runtime/assign/growth.h"
#include "runtime/assign/idxstmt.h"
#include "runtime/assign/lvalue.h"
#include "runtime/assign/specmat.h"
#include "runtime/eval/index_eval.h"
#include "runtime/eval/opnodes.h"
#include "runtime/frames/errors.h"
#include "frontend/tree.h"
#include "platform/imath.h"
#include "values/bigint.h"
#include "values/convert.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/payload.h"

namespace {

bool isComplexKind(unsigned k) { return k == L2_COMPLEX_SCALAR || k == L2_COMPLEX_MATRIX; }

// Each selected diagonal takes the one element, or the next n - |k| elements of the value.
template <class Store>
void perDiagonal(Value* offsets, int first, uint32_t n, Store store) {
  size_t used = 0;
  forEachOffset(offsets, first, [&](int k) {
    store(k, used);
    used += diagLength(n, k);
  });
}

// Multiprecision and big-integer targets receive copies into their own element records.
template <class E, void (*Copy)(E*, E*)>
void numberDiagonals(Value* t, Value* offsets, int first, uint32_t n, Value* v) {
  E** from = static_cast<E**>(v->xdata);
  E** to = static_cast<E**>(t->xdata);
  bool one = v->len == 1;
  perDiagonal(offsets, first, n, [&](int k, size_t used) {
    size_t p = k >= 0 ? size_t(k) : size_t(-k) * n;
    uint32_t len = diagLength(n, k);
    for (uint32_t i = 0; i < len; ++i, p += size_t(n) + 1) Copy(from[one ? 0 : used + i], to[p]);
  });
}

void assignDiagonals(Value** slot, Value* t, Value* offsets, int first, uint32_t n, Value* v,
                     PcNode* node) {
  unsigned tk = t->l2type, vk = v->l2type;
  bool one = v->len == 1;
  if (tk <= L2_PROCESSED && vk <= L2_MPF) {
    ConvertedValue x(v, vk == L2_REAL_SCALAR || vk == L2_REAL_MATRIX, convToDb);
    const double* d = x.get()->rdata;
    perDiagonal(offsets, first, n, [&](int k, size_t used) {
      if (one) diag_asgn_specmat_s(slot, k, d[0]);
      else diag_asgn_specmat(slot, k, d + used);
    });
    return;
  }
  if ((isComplexKind(tk) && vk <= L2_COMPLEX_MATRIX) || (tk <= L2_PROCESSED && isComplexKind(vk))) {
    if (!isComplexKind(tk)) replaceInSlot(slot, t, convToCM(t));
    ConvertedValue z(v, isComplexKind(vk), convToCM);
    const double* re = compParts(z.get())->re->rdata;
    const double* im = compParts(z.get())->im->rdata;
    perDiagonal(offsets, first, n, [&](int k, size_t used) {
      if (one) diag_asgn_specmat_cplx(slot, k, re[0], nullptr, im[0], nullptr);
      else diag_asgn_specmat_cplx(slot, k, 0, re + used, 0, im + used);
    });
    return;
  }
  if (tk == L2_MPF && vk <= L2_MPF) {
    ConvertedValue x(v, vk == L2_MPF, convToMpf);
    numberDiagonals<Mpf, copyMpfElement>(t, offsets, first, n, x.get());
    return;
  }
  if (tk == L2_BIGINT && vk <= L2_MPF) {
    ConvertedValue x(v, vk == L2_BIGINT, convToBigInt);
    numberDiagonals<BigInt, copyBigIntElement>(t, offsets, first, n, x.get());
    return;
  }
  // A value that no path stores is refused rather than left unstored in silence.
  error_undef_opr2(node, t, v, 0);
}

}  // namespace

// The value and the offsets are evaluated first and held, as for the other indexed
// statements; the offsets are checked once the target's order is known.
Value* doDiagMAsgn(PcNode* node) {
  PcNode* target = node->operands[0];
  PcNode* offsetNode = target->operands[1]->operands[1];
  HeldValue value(evalCub(node, 1));
  HeldValue raw(offsetNode->fn(offsetNode));
  LvalueChange change(target->operands[0]);
  Value* t = *change.slot;
  Value* v = value.get();
  if (t->l2type > L2_COMPLEX_MATRIX) error_undef_opr(node, t, OP_DIAGM_ASGN);
  if (t->nrows != t->ncols) error_mat_no_square(target, t, 0);
  uint32_t n = t->nrows;
  int first = 0;
  uint64_t total = 0;
  Value* offsets = chkDiagIndxMat(raw.get(), static_cast<int>(n) - 1, &first, &total, offsetNode);
  HeldValue heldOffsets(offsets);
  // A string, a list and the like are refused as they are on the main diagonal.
  if (v->l2type > L2_COMPLEX_MATRIX) error_undef_opr2(node, t, v, 0);
  if (v->len != 1 && v->len != total) error_size_nomatch(node, t, v, 0);
  if (offsets->len > 0) assignDiagonals(change.slot, t, offsets, first, n, v, node);
  heldOffsets.drop();
  raw.drop();
  value.drop();
  change.commit(node);
  return *change.slot;
}
