// * with a value of the last class on a side: the grid of kind groups, one rule table.
//
// Big-integer values, and band and sparse ones beside dense kinds, take part where their
// product is that of their real copy. Products built elsewhere (triangular, symmetric, band
// and sparse kernels, big-integer by integer, multiprecision operands) are reached through
// their own kernels; the kinds past the numbers take the cells of other_cells.cpp.
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid.h"
#include "kernels/elements/mp_kernels.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/other_kinds.h"
#include "runtime/arith/product.h"
#include "runtime/arith/quotient_common.h"
#include "runtime/arith/structured_ops.h"
#include "kernels/linalg/compact_ops.h"

using namespace arith;

namespace {

// An integer matrix times a byte or binary value read as integers: one element goes through
// the integer-scalar kernel, which returns a linked matrix itself for the factor 1.
Matrix* intMatrixTimesBytes(Matrix* m, Matrix* x, PcNode* node) {
  if (x->len == 1) {
    Matrix* k = newIntScalarMat(byteData(x)[0]);
    Matrix* res = mpyIM_IS(m, k, node);
    releaseMat(k);
    return res;
  }
  if (m->ncols != x->nrows) error_size_nomatch(node, m, x, OPR_MPY);
  Matrix* xi = newIntMat(x->nrows, x->ncols);
  for (uint32_t k = 0; k < x->len; ++k) intData(xi)[k] = byteData(x)[k];
  Matrix* res = mpyIM_IM(m, xi, node);
  releaseMat(xi);
  return res;
}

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

// A triangular or symmetric matrix scaled keeps its kind.
Matrix* structuredScaled(Matrix* x, Matrix* s, PcNode*) {
  return structuredTimesScalar(x, s->l1type == L1_IS ? intData(s)[0] : s->rdata[0]);
}
Matrix* triangleLeft(Matrix* t, Matrix* d, PcNode* node) { return triangleTimesDense(t, d, true, node); }
Matrix* triangleRight(Matrix* d, Matrix* t, PcNode* node) { return triangleTimesDense(t, d, false, node); }
Matrix* structuredMultiplied(Matrix* a, Matrix* b, PcNode* node) {
  return structuredSameKind(a, b, node, '*');
}

// A band or sparse side has its products in the compact kernels; K takes the pairs they leave.
template <GridKernel K>
Matrix* compactFirst(Matrix* a, Matrix* b, PcNode* node) {
  if (Matrix* r = compactMpy(a, b, node)) return r;
  return K(a, b, node);
}

// A band or sparse value with an integer matrix: the integers read as reals, as a real matrix
// would be multiplied.
template <bool CompactLeft>
Matrix* compactWithIntMatrix(Matrix* a, Matrix* b, PcNode* node) {
  RealView reals(CompactLeft ? b : a);
  Matrix* l = CompactLeft ? a : reals.get();
  Matrix* r = CompactLeft ? reals.get() : b;
  if (Matrix* res = compactMpy(l, r, node)) return res;
  return realProduct(a, b, node);
}

// A number on the left of another kind multiplies as if it stood on the right, where the
// kind allows it (an interval not with an integer).
template <OtherCell C>
Matrix* numberLeftOfOther(Matrix* s, Matrix* x, PcNode* node) {
  if (!scalesFromLeft(x->l2type) || (C == MPY_PF_IS && x->l2type == L2_INTERVAL))
    error_undef_opr2(node, s, x, OPR_MPY);
  return otherKindCell(C, x, s, node);
}

Matrix* scalarFirst(Matrix* s, Matrix* x, PcNode* node);

constexpr GroupSet FULL = groups({G_UP, G_LO, G_SY, G_PR}), TRI = groups({G_UP, G_LO}),
                   TRI_SYMM = groups({G_UP, G_LO, G_SY}), BYTES = groups({G_BY, G_BI}),
                   COMPACT = groups({G_BD, G_SP}), READ_AS_REALS = groups({G_RNG, G_BY, G_BI, G_BIG}),
                   SCALARS = groups({G_RS, G_IS});

constexpr GridRule kMpyRules[] = {
    // A scalar on the left.
    {SCALARS, LAST_CLASS & ~groups({G_OTHER}), scalarFirst},
    {groups({G_RS}), groups({G_OTHER}), numberLeftOfOther<MPY_PF_RS>},
    {groups({G_IS}), groups({G_OTHER}), numberLeftOfOther<MPY_PF_IS>},

    // A matrix on the left.
    {groups({G_RM}), groups({G_RNG}), mpyRM_RNG},
    {groups({G_RM}), BYTES | groups({G_BIG}), realProduct},
    {groups({G_RM}), groups({G_SY, G_PR}), mpyRM_RM},
    {groups({G_RM}), TRI, triangleRight},
    {groups({G_RM}), COMPACT, compactMpy},
    {groups({G_RM}), groups({G_OTHER}), otherKind<MPY_RM_PF>},
    {groups({G_IM}), groups({G_RNG}), intMatrixTimesRange},
    {groups({G_IM}), BYTES, intMatrixTimesBytes},
    {groups({G_IM}), FULL, mpyIM_RM},
    {groups({G_IM}), groups({G_OTHER}), otherKind<MPY_IM_PF>},
    {groups({G_IM}), COMPACT, compactWithIntMatrix<false>},
    {groups({G_IM}), groups({G_BIG}), undefinedPair<OPR_MPY>},
    {groups({G_RM, G_IM}), groups({G_MPF}), undefinedPair<OPR_MPY>},

    // A number on the right.
    {groups({G_RNG}), groups({G_RS}), mpyRNG_RS},
    {groups({G_RNG}), groups({G_IS}), mpyRNG_IS},
    {groups({G_RNG}), groups({G_RM}), mpyRNG_RM},
    {groups({G_RNG}), groups({G_IM}), rangeTimesIntMatrix},
    {BYTES | groups({G_BIG}), groups({G_RS, G_RM}), realProduct},
    {BYTES, groups({G_IS}), intsCombined<'*', OPR_MPY>},
    {BYTES, groups({G_IM}), bytesTimesIntMatrix},
    {groups({G_PR}), groups({G_RS}), mpyRM_RS},
    {groups({G_PR}), groups({G_IS}), mpyRM_IS},
    {TRI_SYMM, SCALARS, structuredScaled},
    {groups({G_SY, G_PR}), groups({G_RM}), mpyRM_RM},
    {TRI, groups({G_RM}), triangleLeft},
    {FULL, groups({G_IM}), mpyRM_IM},
    {COMPACT, groups({G_RS, G_IS, G_RM}), compactMpy},
    {COMPACT, groups({G_IM}), compactWithIntMatrix<true>},
    {groups({G_BIG}), groups({G_IS, G_IM}), undefinedPair<OPR_MPY>},
    {groups({G_MPF}), NUMBERS, undefinedPair<OPR_MPY>},
    {groups({G_OTHER}), groups({G_RS}), otherKind<MPY_PF_RS>},
    {groups({G_OTHER}), groups({G_RM}), otherKind<MPY_PF_RM>},
    {groups({G_OTHER}), groups({G_IS}), otherKind<MPY_PF_IS>},
    {groups({G_OTHER}), groups({G_IM}), otherKind<MPY_PF_IM>},

    // A band or sparse value with another numeric kind of the last class; a processed matrix
    // beside one has no product of its own.
    {COMPACT, COMPACT, compactFirst<undefinedPair<OPR_MPY>>},
    {COMPACT, READ_AS_REALS, compactFirst<realProduct>},
    {READ_AS_REALS, COMPACT, compactFirst<realProduct>},
    {COMPACT, TRI_SYMM, compactFirst<mpyXXX_RM>},
    {TRI_SYMM, COMPACT, compactFirst<mpyRM_XXX>},
    {COMPACT, groups({G_PR}), compactFirst<undefinedPair<OPR_MPY>>},
    {groups({G_PR}), COMPACT, compactFirst<undefinedPair<OPR_MPY>>},
};

// Two values of the last class.
constexpr NumPairKernels kMpyPairs = byNumPair({
    {NumPair::None, mpyOtherPF_PF},
    {NumPair::RangeRange, mpyRNG_RNG},
    {NumPair::Bytes, mpyBY_BY},
    {NumPair::Binary, mpyBI_BI},
    {NumPair::BigIntegers, undefinedPair<OPR_MPY>},
    {NumPair::RealMix, realProduct},
    {NumPair::CopyFull, mpyXXX_RM},
    {NumPair::FullCopy, mpyRM_XXX},
    {NumPair::FullFull, mpyRM_RM},
    {NumPair::SameStructured, structuredMultiplied},
    {NumPair::CompactCompact, undefinedPair<OPR_MPY>},
});

constexpr KindGrid kMpyGrid = buildKindGrid(kMpyRules, kMpyPairs);

// The multiprecision kernels are asked again with the operands the other way round.
Matrix* scalarFirst(Matrix* s, Matrix* x, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Mpy, x, s, node)) return r;
  return gridCell(kMpyGrid, x, s)(x, s, node);
}

}  // namespace

Matrix* productOfKinds(Matrix* a, Matrix* b, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Mpy, a, b, node)) return r;
  return gridCell(kMpyGrid, a, b)(a, b, node);
}
