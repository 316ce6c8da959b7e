// * with a value of the last storage class: the numeric kinds, by kind or kind pair.
//
// Big-integer values, and band and sparse ones beside dense kinds, take part where their
// product is that of their real copy. Products built elsewhere (triangular, symmetric, band
// and sparse kernels, big-integer by integer, multiprecision operands) are refused as
// undefined; the kinds past them take the cells of other_cells.cpp.
#include "arith/elementwise.h"
#include "arith/mp_kernels.h"
#include "arith/numeric_kernels.h"
#include "arith/other_kinds.h"
#include "arith/pf_roles.h"
#include "arith/product.h"
#include "linalg/structured_ops.h"
#include "linalg/compact_ops.h"

using namespace arith;

namespace {

// An integer matrix times a byte or binary value read as integers: one element goes through
// the integer-scalar kernel, which returns a linked matrix itself for the factor 1.
Matrix* intMatrixTimesBytes(Matrix* m, Matrix* x, PcNode* node) {
  // A single element must branch off before the size check: a 1x1 x beside a 3x4 m is a scalar
  // factor, yet 4 != 1 would fail the check as a matrix product.
  if (x->len == 1) {
    Matrix* k = newIntScalarMat(byteData(x)[0]);
    Matrix* res = mpyIM_IS(m, k, node);
    // The scalar k is this function's own temporary, and the kernels leave their operands
    // unreleased, so it is released here, after its last use.
    releaseMat(k);
    return res;
  }
  // The check comes before the allocation because the raiser does not return, so a mismatch leaves
  // no temporary behind.
  if (m->ncols != x->nrows) error_size_nomatch(node, m, x, OPR_MPY);
  // mpyIM_IM reads both operands as integers, so the bytes are widened into a copy of the same
  // shape. Storage order is the same on both sides, which lets one flat loop do it.
  Matrix* xi = newIntMat(x->nrows, x->ncols);
  for (uint32_t k = 0; k < x->len; ++k) intData(xi)[k] = byteData(x)[k];
  Matrix* res = mpyIM_IM(m, xi, node);
  releaseMat(xi);
  return res;
}

// Mirror of intMatrixTimesBytes, with x kept on the left throughout because a matrix product does
// not commute. A 2x3 x with a 3x4 m passes the check as 3 == 3 and gives 2x4.
Matrix* bytesTimesIntMatrix(Matrix* x, Matrix* m, PcNode* node) {
  if (x->len == 1) {
    Matrix* k = newIntScalarMat(byteData(x)[0]);
    Matrix* res = mpyIS_IM(k, m, node);
    releaseMat(k);
    return res;
  }
  if (x->ncols != m->nrows) error_size_nomatch(node, x, m, OPR_MPY);
  Matrix* xi = newIntMat(x->nrows, x->ncols);
  for (uint32_t k = 0; k < x->len; ++k) intData(xi)[k] = byteData(x)[k];
  Matrix* res = mpyIM_IM(xi, m, node);
  releaseMat(xi);
  return res;
}

// Kinds that a number on the left multiplies as if it stood on the right.
bool scalesFromLeft(uint8_t kind) {
  // Being listed only permits the swap to the right-hand kernel; that kernel's own switch still
  // decides whether the product exists. A kind left out is refused by mpyRS_PF and mpyIS_PF.
  switch (kind) {
    case L2_RANGE: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_UPPER: case L2_LOWER:
    case L2_SYMM: case L2_BAND: case L2_SPARSE: case L2_PROCESSED: case L2_BIGINT: case L2_MPF:
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: case L2_LIST: case L2_VLIST: case L2_RMDM:
    case L2_CMDM: case L2_STRING: case L2_INTERVAL:
      return true;
    default:
      return false;
  }
}

}  // namespace

Matrix* mpyPF_RS(Matrix* x, Matrix* s, PcNode* node) {
  // A null result means the pair was not taken there, and the switch on the kind goes on. This
  // precedes the switch in each kernel here, so a pair it does take never reaches the cases below.
  if (Matrix* r = mpOperator(MpOp::Mpy, x, s, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return mpyRNG_RS(x, s, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_BIGINT: return realProduct(x, s, node);
    case L2_PROCESSED: return mpyRM_RS(x, s, node);
    // Only the number itself is passed on, so s has to hold its value as a real in rdata.
    case L2_UPPER: case L2_LOWER: case L2_SYMM: return structuredTimesScalar(x, s->rdata[0]);
    case L2_BAND: case L2_SPARSE: return compactMpy(x, s, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(MPY_PF_RS, x, s, node);
      // The raiser does not return, which is why nothing follows the switch.
      error_undef_opr2(node, x, s, OPR_MPY);
  }
}

Matrix* mpyPF_IS(Matrix* x, Matrix* n, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Mpy, x, n, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return mpyRNG_IS(x, n, node);
    case L2_BYTE_MATRIX:
    // With an integer scalar, bytes stay in integer arithmetic, whereas mpyPF_RS takes the same
    // kinds through realProduct.
    case L2_BINARY_MATRIX: return intCombine<'*'>(x, n, node, OPR_MPY);
    case L2_PROCESSED: return mpyRM_IS(x, n, node);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: return structuredTimesScalar(x, intData(n)[0]);
    case L2_BAND: case L2_SPARSE: return compactMpy(x, n, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(MPY_PF_IS, x, n, node);
      error_undef_opr2(node, x, n, OPR_MPY);
  }
}

Matrix* mpyPF_RM(Matrix* x, Matrix* b, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Mpy, x, b, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return mpyRNG_RM(x, b, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_BIGINT: return realProduct(x, b, node);
    case L2_SYMM:
    case L2_PROCESSED: return mpyRM_RM(x, b, node);
    // The triangle is the first argument whichever side it stands on; true says it is the left
    // factor. mpyRM_PF passes false for the opposite order.
    case L2_UPPER: case L2_LOWER: return triangleTimesDense(x, b, true, node);
    case L2_BAND: case L2_SPARSE: return compactMpy(x, b, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(MPY_PF_RM, x, b, node);
      error_undef_opr2(node, x, b, OPR_MPY);
  }
}

Matrix* mpyPF_IM(Matrix* x, Matrix* m, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Mpy, x, m, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return rangeTimesIntMatrix(x, m, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: return bytesTimesIntMatrix(x, m, node);
    // Triangular and symmetric values go to the same kernel as a full real matrix here, with no
    // structured routine as in mpyPF_RM. Band and sparse have no case of their own and fall to the
    // default.
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: return mpyRM_IM(x, m, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(MPY_PF_IM, x, m, node);
      error_undef_opr2(node, x, m, OPR_MPY);
  }
}

Matrix* mpyRS_PF(Matrix* s, Matrix* x, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Mpy, s, x, node)) return r;
  // The test must precede the swap: without it, a kind that may only stand on the left of a number
  // would be silently computed as x * s.
  if (!scalesFromLeft(x->l2type)) error_undef_opr2(node, s, x, OPR_MPY);
  return mpyPF_RS(x, s, node);
}

Matrix* mpyIS_PF(Matrix* n, Matrix* x, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Mpy, n, x, node)) return r;
  // Intervals are in the shared list for real scalars, so an integer on the left has to exclude
  // them separately.
  if (!scalesFromLeft(x->l2type) || x->l2type == L2_INTERVAL) error_undef_opr2(node, n, x, OPR_MPY);
  return mpyPF_IS(x, n, node);
}

Matrix* mpyRM_PF(Matrix* a, Matrix* x, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Mpy, a, x, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return mpyRM_RNG(a, x, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_BIGINT: return realProduct(a, x, node);
    case L2_SYMM:
    case L2_PROCESSED: return mpyRM_RM(a, x, node);
    // The operands are swapped in the call only to put the triangle first; false keeps the product
    // as a * x.
    case L2_UPPER: case L2_LOWER: return triangleTimesDense(x, a, false, node);
    case L2_BAND: case L2_SPARSE: return compactMpy(a, x, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(MPY_RM_PF, a, x, node);
      error_undef_opr2(node, a, x, OPR_MPY);
  }
}

Matrix* mpyIM_PF(Matrix* m, Matrix* x, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Mpy, m, x, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return intMatrixTimesRange(m, x, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: return intMatrixTimesBytes(m, x, node);
    // As in mpyPF_IM, structured kinds are multiplied like a full real matrix, but with the
    // integer matrix on the left.
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: return mpyIM_RM(m, x, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(MPY_IM_PF, m, x, node);
      error_undef_opr2(node, m, x, OPR_MPY);
  }
}

// A processed matrix beside a band or sparse one, like the pairs sumPF_PF leaves out, has
// products of its own.
Matrix* mpyPF_PF(Matrix* a, Matrix* b, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Mpy, a, b, node)) return r;
  // Tested in both orders, since numPair can report such a pair as CopyFull or FullCopy, and both
  // cases consult this flag.
  const bool processedWithCompact =
      (pfRole(a->l2type) == PfRole::Processed && pfRole(b->l2type) == PfRole::Compact) ||
      (pfRole(a->l2type) == PfRole::Compact && pfRole(b->l2type) == PfRole::Processed);
  // Here null means the pair is not one for the compact kernels, so it is tested rather than
  // returned directly as in the kernels with one value of this class.
  if (Matrix* r = compactMpy(a, b, node)) return r;
  switch (numPair(a, b)) {
    case NumPair::RangeRange: return mpyRNG_RNG(a, b, node);
    case NumPair::CopyFull:
      // A processed matrix beside a band or sparse one that compactMpy declined leaves the switch
      // for the error below, instead of being multiplied through a real copy.
      if (processedWithCompact) break;
      return mpyXXX_RM(a, b, node);
    case NumPair::RealMix: return realProduct(a, b, node);
    case NumPair::FullCopy:
      if (processedWithCompact) break;
      return mpyRM_XXX(a, b, node);
    case NumPair::Bytes: return mpyBY_BY(a, b, node);
    case NumPair::Binary: return mpyBI_BI(a, b, node);
    case NumPair::FullFull: return mpyRM_RM(a, b, node);
    case NumPair::None: return mpyOtherPF_PF(a, b, node);
    case NumPair::SameStructured: return structuredSameKind(a, b, node, '*');
    default: break;
  }
  // Reached by the two guarded breaks and by pair classes without a case.
  error_undef_opr2(node, a, b, OPR_MPY);
}
