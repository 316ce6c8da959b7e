// * with a value of the last class on a side: the grid of kind groups, one rule table.
//
// Big-integer values, and band and sparse ones beside dense kinds, take part where their
// product is that of their real copy. Products built elsewhere (triangular, symmetric, band
// and sparse kernels, big-integer by integer, multiprecision operands, the kinds past the
// numbers) are reached through their own kernels.
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid.h"
#include "kernels/elements/mp_kernels.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/product.h"
#include "runtime/arith/quotient_common.h"
#include "runtime/arith/structured_ops.h"
#include "kernels/linalg/compact_ops.h"

using namespace arith;

namespace {

// An integer matrix times a byte or binary value read as integers: one element goes through
// the integer-scalar kernel, which returns a linked matrix itself for the factor 1.
Value* intMatrixTimesBytes(Value* m, Value* x, PcNode* node) {
  if (x->len == 1) {
    Value* k = newIntScalarMat(byteData(x)[0]);
    Value* res = mpyIM_IS(m, k, node);
    releaseMat(k);
    return res;
  }
  if (m->ncols != x->nrows) error_size_nomatch(node, m, x, OPR_MPY);
  Value* xi = newIntMat(x->nrows, x->ncols);
  for (uint32_t k = 0; k < x->len; ++k) intData(xi)[k] = byteData(x)[k];
  Value* res = mpyIM_IM(m, xi, node);
  releaseMat(xi);
  return res;
}

Value* bytesTimesIntMatrix(Value* x, Value* m, PcNode* node) {
  if (x->len == 1) {
    Value* k = newIntScalarMat(byteData(x)[0]);
    Value* res = mpyIS_IM(k, m, node);
    releaseMat(k);
    return res;
  }
  if (x->ncols != m->nrows) error_size_nomatch(node, x, m, OPR_MPY);
  Value* xi = newIntMat(x->nrows, x->ncols);
  for (uint32_t k = 0; k < x->len; ++k) intData(xi)[k] = byteData(x)[k];
  Value* res = mpyIM_IM(xi, m, node);
  releaseMat(xi);
  return res;
}

// A triangular or symmetric matrix scaled keeps its kind.
Value* structuredScaled(Value* x, Value* s, PcNode*) {
  return structuredTimesScalar(x, s->l1type == L1_IS ? intData(s)[0] : s->rdata[0]);
}
Value* triangleLeft(Value* t, Value* d, PcNode* node) { return triangleTimesDense(t, d, true, node); }
Value* triangleRight(Value* d, Value* t, PcNode* node) { return triangleTimesDense(t, d, false, node); }
Value* structuredMultiplied(Value* a, Value* b, PcNode* node) {
  return structuredSameKind(a, b, node, '*');
}

// A band or sparse side has its products in the compact kernels; K takes the pairs they leave.
template <GridKernel K>
Value* compactFirst(Value* a, Value* b, PcNode* node) {
  if (Value* r = compactMpy(a, b, node)) return r;
  return K(a, b, node);
}

// A band or sparse value with an integer matrix, a range, bytes or big integers: the other side
// read as reals, as a real matrix would be multiplied, so that the compact kernels take it
// (never the dense copy of the band or sparse side, which a column as long as a range asks for
// can make n by n).
template <bool CompactLeft>
Value* compactWithRealsRead(Value* a, Value* b, PcNode* node) {
  RealView reals(CompactLeft ? b : a);
  Value* l = CompactLeft ? a : reals.get();
  Value* r = CompactLeft ? reals.get() : b;
  if (Value* res = compactMpy(l, r, node)) return res;
  return realProduct(a, b, node);
}

Value* scalarFirst(Value* s, Value* x, PcNode* node);

constexpr GroupSet FULL = groups({G_UP, G_LO, G_SY, G_PR}), TRI = groups({G_UP, G_LO}),
                   TRI_SYMM = groups({G_UP, G_LO, G_SY}), BYTES = groups({G_BY, G_BI}),
                   COMPACT = groups({G_BD, G_SP}), READ_AS_REALS = groups({G_RNG, G_BY, G_BI, G_BIG}),
                   SCALARS = groups({G_RS, G_IS});

constexpr GridRule kMpyRules[] = {
    // A scalar on the left.
    {SCALARS, PF_NUMBERS, scalarFirst},
    // Of the kinds past the numbers, those a scalar scales from the left as from the right.
    {SCALARS, groups({G_CS, G_CM}), swapped<mpyCX_XX>},
    {SCALARS, groups({G_LS}), swapped<mpyLS_XX>},
    {groups({G_RS}), groups({G_MD}), swapped<mpyMD_RS>},
    {groups({G_IS}), groups({G_MD}), swapped<mpyMD_IS>},
    {groups({G_RS}), groups({G_TX}), swapped<mpyTX_RS>},
    {groups({G_IS}), groups({G_TX}), swapped<mpyTX_IS>},
    {groups({G_RS}), groups({G_ITV}), swapped<mpyITV_RS>},
    {groups({G_IS}), groups({G_ITV}), undefinedPair<OPR_MPY>},
    {SCALARS, groups({G_FN, G_OBJ, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_MPY>},

    // A matrix on the left.
    {groups({G_RM}), groups({G_RNG}), mpyRM_RNG},
    {groups({G_RM}), BYTES | groups({G_BIG}), realProduct},
    {groups({G_RM}), groups({G_SY, G_PR}), mpyRM_RM},
    {groups({G_RM}), TRI, triangleRight},
    {groups({G_RM}), COMPACT, compactMpy},
    {groups({G_RM}), groups({G_CS, G_CM}), mpyXX_CX},
    {groups({G_RM}), groups({G_LS}), mpyXX_LS},
    {groups({G_IM}), groups({G_RNG}), intMatrixTimesRange},
    {groups({G_IM}), BYTES, intMatrixTimesBytes},
    {groups({G_IM}), FULL, mpyIM_RM},
    {groups({G_IM}), groups({G_CS, G_CM}), mpyXX_CX},
    {groups({G_IM}), groups({G_LS}), mpyXX_LS},
    {groups({G_IM}), COMPACT, compactWithRealsRead<false>},
    {groups({G_IM}), groups({G_BIG}), undefinedPair<OPR_MPY>},
    {groups({G_RM, G_IM}), groups({G_MPF}), undefinedPair<OPR_MPY>},
    {groups({G_RM, G_IM}), PAST_NUMBERS & ~groups({G_CS, G_CM, G_LS}), undefinedPair<OPR_MPY>},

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
    {COMPACT, groups({G_IM}), compactWithRealsRead<true>},
    {groups({G_BIG}), groups({G_IS, G_IM}), undefinedPair<OPR_MPY>},
    {groups({G_MPF}), NUMBERS, undefinedPair<OPR_MPY>},
    {groups({G_CS, G_CM}), NUMBERS, mpyCX_XX},
    {groups({G_LS}), NUMBERS, mpyLS_XX},
    {groups({G_FN}), NUMBERS, applyFN},
    {groups({G_OBJ}), NUMBERS, mpyOBJ_XX},
    {groups({G_MD}), groups({G_RS}), mpyMD_RS},
    {groups({G_MD}), groups({G_IS}), mpyMD_IS},
    {groups({G_TX}), groups({G_RS}), mpyTX_RS},
    {groups({G_TX}), groups({G_IS}), mpyTX_IS},
    {groups({G_ITV}), groups({G_RS}), mpyITV_RS},
    {SETS, NUMBERS, memberOf},
    {groups({G_ALL}), NUMBERS, universalMember},
    {groups({G_HASH}), NUMBERS, hashLookup},
    {groups({G_MD, G_TX}), groups({G_RM, G_IM}), undefinedPair<OPR_MPY>},
    {groups({G_ITV}), groups({G_RM, G_IS, G_IM}), undefinedPair<OPR_MPY>},
    {groups({G_REST}), NUMBERS, undefinedPair<OPR_MPY>},

    // Two numeric kinds of the last class but band and sparse ones, by their NumPair case
    // (below).
    numPairCases(NUMERIC_PF & ~COMPACT, NUMERIC_PF & ~COMPACT),

    // A band or sparse value with another numeric kind of the last class; a processed matrix
    // beside one has no product of its own.
    {COMPACT, COMPACT, compactFirst<undefinedPair<OPR_MPY>>},
    {COMPACT, READ_AS_REALS, compactWithRealsRead<true>},
    {READ_AS_REALS, COMPACT, compactWithRealsRead<false>},
    {COMPACT, TRI_SYMM, compactFirst<mpyXXX_RM>},
    {TRI_SYMM, COMPACT, compactFirst<mpyRM_XXX>},
    {COMPACT, groups({G_PR}), compactFirst<undefinedPair<OPR_MPY>>},
    {groups({G_PR}), COMPACT, compactFirst<undefinedPair<OPR_MPY>>},

    // The kinds past the numbers with the last class. A set, an interval, the universal set
    // and a hash table are asked for the member or the key on the right, whatever its kind.
    {CX_WITH, groups({G_CS, G_CM}), mpyCX_PF},
    {groups({G_CS, G_CM}), PF_NUMBERS, mpyCX_PF},
    {LIST_WITH, groups({G_LS}), mpyXX_LSright},
    {groups({G_LS}), FUNCTION_WITH | groups({G_OBJ}), mpyLS_XX},
    {groups({G_LS}), groups({G_LS}), mpyLS_LSswap},
    {groups({G_FN}), LIST_WITH | groups({G_LS, G_OBJ}), applyFN},
    {groups({G_OBJ}), OBJECT_WITH, mpyOBJ_XX},
    {ONE_NUMBER, groups({G_MD}), mpyNUM1_MD},
    {groups({G_MD}), ONE_NUMBER, mpyMD_NUM1},
    {groups({G_CS}), groups({G_MD}), mpyCSany_MD},
    {groups({G_MD}), groups({G_CS}), mpyMD_CS},
    {TEXT_NUMBERS, groups({G_TX}), mpyNUM_TX},
    {groups({G_TX}), TEXT_NUMBERS, mpyTX_NUM},
    {groups({G_TX}), groups({G_TX}), mpyTX_TX},
    {groups({G_ITV}), groups({G_ITV}), mpyITV_ITV},
    {groups({G_ITV}), LAST_CLASS & ~(ONE_NUMBER | groups({G_ITV})), memberOf},
    {SETS, LAST_CLASS, memberOf},
    {groups({G_ALL}), LAST_CLASS, universalMember},
    {groups({G_HASH}), LAST_CLASS, hashLookup},
    // A pointer set asks for the member; a regular expression matches a string.
    {groups({G_REST}), LAST_CLASS, mpyREST_XX},

    // The pairs of the last class that no kernel takes.
    {groups({G_RNG}), groups({G_MPF, G_FN, G_OBJ, G_MD, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_MPY>},
    {groups({G_BY, G_BI, G_BIG}), groups({G_MPF, G_FN, G_OBJ, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_MPY>},
    {groups({G_UP, G_LO, G_SY, G_BD, G_SP, G_PR}), groups({G_MPF, G_FN, G_OBJ, G_MD, G_TX, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_MPY>},
    {groups({G_MPF}), LAST_CLASS & ~groups({G_CS, G_CM, G_LS, G_MD, G_TX}), undefinedPair<OPR_MPY>},
    {groups({G_CS}), groups({G_FN, G_OBJ, G_TX, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_MPY>},
    {groups({G_CM}), groups({G_FN, G_OBJ, G_MD, G_TX, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_MPY>},
    {groups({G_LS, G_OBJ}), groups({G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_MPY>},
    {groups({G_FN}), groups({G_FN, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_MPY>},
    {groups({G_MD}), LAST_CLASS & ~groups({G_BY, G_BI, G_BIG, G_MPF, G_CS, G_LS}), undefinedPair<OPR_MPY>},
    {groups({G_TX}), LAST_CLASS & ~groups({G_RNG, G_BY, G_BI, G_BIG, G_MPF, G_LS, G_TX}), undefinedPair<OPR_MPY>},
    {groups({G_ITV}), groups({G_BY, G_BI, G_BIG, G_MPF}), undefinedPair<OPR_MPY>},
};

// The kernel of each NumPair case, for the cells numPairCases names above.
constexpr NumPairKernels kMpyPairs = byNumPair({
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
Value* scalarFirst(Value* s, Value* x, PcNode* node) {
  if (Value* r = mpOperator(MpOp::Mpy, x, s, node)) return r;
  return gridCell(kMpyGrid, x, s)(x, s, node);
}

}  // namespace

Value* productOfKinds(Value* a, Value* b, PcNode* node) {
  if (Value* r = mpOperator(MpOp::Mpy, a, b, node)) return r;
  return gridCell(kMpyGrid, a, b)(a, b, node);
}

