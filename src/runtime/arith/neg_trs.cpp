// Unary minus and transpose of the numeric kinds (the kinds past them in neg_trs_kinds.cpp);
// the dense transposes themselves are linear-algebra kernels.
#include "kernels/linalg/compact_ops.h"
#include "kernels/linalg/transpose.h"
#include <cstring>
#include "runtime/arith/elementwise.h"
#include "kernels/elements/mp_kernels.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/kinds_past_numbers.h"

using namespace arith;

// ---- unary minus ----

Value* negRS(Value* x, PcNode*) { return newRealScalarMat(-x->rdata[0]); }

Value* negRM(Value* x, PcNode*) {
  Value* m = allocRealMat(x->len, x->nrows, x->ncols);
  mapByStretches(x->rdata, m->rdata, x->len, [](double e) { return -e; });
  return m;
}

// Integer negation wraps: -(-2147483648) is itself.
Value* negIS(Value* x, PcNode*) {
  return newIntScalarMat(IntOp<'-'>{}(0, intData(x)[0]));
}

Value* negIM(Value* x, PcNode*) {
  Value* m = newIntMat(x->nrows, x->ncols);
  mapByStretches(intData(x), intData(m), x->len, [](int32_t e) { return IntOp<'-'>{}(0, e); });
  return m;
}

Value* negPF(Value* x, PcNode* node) {
  switch (x->l2type) {
    case L2_RANGE: return newRngMat(x->nrows, x->ncols, -x->rdata[0], -x->rdata[1]);
    case L2_BYTE_MATRIX: {
      Value* m = newByteMat(x->nrows, x->ncols);
      mapByStretches(byteData(x), byteData(m), x->len, [](uint8_t e) { return static_cast<uint8_t>(0u - e); });
      return m;
    }
    case L2_BINARY_MATRIX: {  // the logical not of each digit
      Value* m = newBinaryMat(x->nrows, x->ncols);
      mapByStretches(byteData(x), byteData(m), x->len, [](uint8_t e) { return static_cast<uint8_t>(1u - e); });
      return m;
    }
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM: return asStructured(negRM(x, node), static_cast<L2Type>(x->l2type));
    case L2_PROCESSED: return negRM(x, node);  // the factor cache is not carried over
    case L2_MPF: return negMPF(x, node);
    case L2_BIGINT: return negBINT(x, node);
    case L2_BAND: case L2_SPARSE: return compactNeg(x, node);
    default:
      if (isArithOtherKind(x->l2type)) return negOtherPF(x, node);
      error_undef_opr(node, x, OPR_NEG);
  }
}

// ---- transpose ----

// A scalar held elsewhere is its own transpose.
Value* trsRS(Value* x, PcNode*) {
  return x->status >= MAT_LINK ? x : newRealScalarMat(x->rdata[0]);
}

Value* trsIS(Value* x, PcNode*) {
  return x->status >= MAT_LINK ? x : newIntScalarMat(intData(x)[0]);
}

namespace {

// A range vector, or a constant block, transposed is again a range with the same start and
// step; a block with a non-zero step is not, so its elements are laid out transposed.
Value* trsRNG(Value* x) {
  const double start = x->rdata[0], step = x->rdata[1];
  if (x->nrows == 1 || x->ncols == 1 || step == 0.0) return newRngMat(x->ncols, x->nrows, start, step);
  Value* m = RealResult::make(x->ncols, x->nrows);
  const size_t r = x->ncols, c = x->nrows;
  for (size_t i = 0; i < r; ++i)
    for (size_t j = 0; j < c; ++j) m->rdata[i * c + j] = rangeElems(x)[j * r + i];
  return m;
}

}  // namespace

Value* trsPF(Value* x, PcNode* node) {
  switch (x->l2type) {
    case L2_RANGE: return trsRNG(x);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: return trsBM(x);
    case L2_UPPER: return asStructured(trsRM(x, node), L2_LOWER);
    case L2_LOWER: return asStructured(trsRM(x, node), L2_UPPER);
    case L2_SYMM: {
      Value* m = allocRealMat(x->len, x->nrows, x->ncols);
      memcpy(m->rdata, x->rdata, size_t(x->len) * sizeof(double));
      return asStructured(m, L2_SYMM);
    }
    case L2_PROCESSED: return trsRM(x, node);
    case L2_MPF: return trsMPF(x);
    case L2_BIGINT: return trsBINT(x);
    case L2_BAND: case L2_SPARSE: return compactTrs(x, node);
    default:
      if (isArithOtherKind(x->l2type)) return trsOtherPF(x, node);
      error_undef_opr(node, x, OPR_TRS);
  }
}
