// + with a value of the last class on a side: the grid of kind groups, one rule table.
//
// Band, sparse and big-integer values take part where their sum is that of their real copy.
// Sums built elsewhere (structured, sparse and big-integer kernels, multiprecision values, the
// kinds past the numbers) are reached through their own kernels.
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid.h"
#include "kernels/elements/mp_kernels.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/quotient_common.h"
#include "kernels/linalg/compact_ops.h"
#include "runtime/arith/structured_ops.h"

using namespace arith;

namespace {

Value* rangesAdded(Value* a, Value* b, PcNode* node) { return dot_sbm_RNG_RNG(a, b, node, '+'); }
Value* bytesAdded(Value* a, Value* b, PcNode* node) { return dot_sbm_BY_BY(a, b, node, '+'); }
Value* structuredAdded(Value* a, Value* b, PcNode* node) { return structuredSameKind(a, b, node, '+'); }

// Binary digits stay binary where they pair up; otherwise the right operand's shape leads.
Value* binaryAdded(Value* a, Value* b, PcNode* node) {
  if (Value* r = binaryDigits(a, b, node, OPR_SUM)) return r;
  return realCombine<'+'>(b, a, node, OPR_SUM);
}

// A sparse matrix with an integer matrix is the sum with the integers read as reals, as with
// a real matrix; a single integer has no sparse kernel and is added to the dense reading.
Value* sparseWithIntMatrix(Value* x, Value* m, PcNode* node) {
  RealView reals(m);
  if (x->nrows == m->nrows && x->ncols == m->ncols)
    if (Value* r = compactSum(x, reals.get(), node)) return r;
  return realCombine<'+'>(x, m, node, OPR_SUM);
}

// A sparse matrix with a real matrix of its shape keeps the sparse kernel; a column or row
// spread over the other side is the sum of the real copy, as with the real twin.
Value* sparseWithRealMatrix(Value* x, Value* m, PcNode* node) {
  if (x->nrows == m->nrows && x->ncols == m->ncols) return compactSum(x, m, node);
  return realCombine<'+'>(x, m, node, OPR_SUM);
}

// A number on the left is added as if it stood on the right.
Value* numberFirst(Value* a, Value* b, PcNode* node);

constexpr GridRule kSumRules[] = {
    {NUMBERS, LAST_CLASS, numberFirst},

    {groups({G_RNG}), groups({G_RS}), swapped<sumRS_RNG>},
    {groups({G_RNG}), groups({G_RM}), swapped<sumRM_RNG>},
    {groups({G_RNG}), groups({G_IS}), swapped<sumIS_RNG>},
    {groups({G_RNG}), groups({G_IM}), swapped<sumIM_RNG>},

    {groups({G_BY, G_BI}), groups({G_RS, G_RM}), realsCombined<'+', OPR_SUM>},
    {groups({G_BY, G_BI}), groups({G_IS, G_IM}), intsCombined<'+', OPR_SUM>},

    {groups({G_UP, G_LO, G_PR}), groups({G_RS}), sumRM_RS},
    {groups({G_SY}), groups({G_RS}), symmetricResult<sumRM_RS>},
    {groups({G_UP, G_LO, G_SY, G_PR}), groups({G_RM}), sumRM_RM},
    {groups({G_UP, G_LO, G_SY, G_PR}), groups({G_IS}), sumRM_IS},
    {groups({G_UP, G_LO, G_SY, G_PR}), groups({G_IM}), sumRM_IM},

    {groups({G_BD, G_SP}), groups({G_RS, G_IS}), realsCombined<'+', OPR_SUM>},
    {groups({G_BD}), groups({G_RM, G_IM}), realsCombined<'+', OPR_SUM>},
    {groups({G_SP}), groups({G_RM}), sparseWithRealMatrix},
    {groups({G_SP}), groups({G_IM}), sparseWithIntMatrix},

    // Big integers with integers are joined exactly by the multiprecision kernels.
    {groups({G_BIG}), groups({G_RS, G_RM}), realsCombined<'+', OPR_SUM>},
    {groups({G_BIG, G_MPF}), groups({G_IS, G_IM}), undefinedPair<OPR_SUM>},
    {groups({G_MPF}), groups({G_RS, G_RM}), undefinedPair<OPR_SUM>},

    // The kinds past the numbers with a number; an object is the receiver of its "_sum".
    {groups({G_CS, G_CM}), NUMBERS, sumCX_XX},
    {groups({G_LS}), NUMBERS, sumLS_XX},
    {groups({G_FN}), NUMBERS, sumFN_XX},
    {groups({G_OBJ}), NUMBERS, sumOBJ_XX},
    {groups({G_MD}), groups({G_RS}), sumMD_RS},
    {groups({G_TX}), groups({G_RS}), sumTX_RS},
    {groups({G_TX}), groups({G_RM}), sumTX_RM},
    {groups({G_TX}), groups({G_IS}), sumTX_IS},
    {groups({G_TX}), groups({G_IM}), sumTX_IM},
    {groups({G_ITV}), groups({G_RS}), sumITV_RS},
    // An array with a real matrix is left undefined, as it is with an integer matrix.
    {groups({G_MD, G_ITV}), groups({G_RM, G_IS, G_IM}), undefinedPair<OPR_SUM>},
    {groups({G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), NUMBERS, undefinedPair<OPR_SUM>},

    // Two numeric kinds of the last class, by their NumPair case (below).
    numPairCases(NUMERIC_PF, NUMERIC_PF),

    // The kinds past the numbers with the last class.
    {CX_WITH, groups({G_CS, G_CM}), sumCX_PF},
    {groups({G_CS, G_CM}), PF_NUMBERS, sumCX_PF},
    {FUNCTION_WITH, groups({G_LS}), sumXX_LS},
    {groups({G_LS}), FUNCTION_WITH | groups({G_OBJ}), sumLS_XX},
    {groups({G_LS}), groups({G_LS}), sumLS_LS},
    {groups({G_FN}), LIST_WITH | groups({G_OBJ}), sumFN_XX},
    {FUNCTION_WITH, groups({G_FN}), sumFN_XX},
    {groups({G_OBJ}), OBJECT_WITH, sumOBJ_XX},
    {ONE_NUMBER, groups({G_MD}), sumNUM1_MD},
    {groups({G_MD}), ONE_NUMBER, sumMD_NUM1},
    {groups({G_CS}), groups({G_MD}), sumCS_MD},
    {groups({G_MD}), groups({G_CS}), sumMD_CS},
    {groups({G_MD}), groups({G_MD}), sumMD_MD},
    {TEXT_NUMBERS, groups({G_TX}), sumNUM_TX},
    {groups({G_TX}), TEXT_NUMBERS, sumTX_NUM},
    {groups({G_TX}), groups({G_TX}), sumTX_TX},
    {groups({G_ITV}), groups({G_ITV}), sumITV_ITV},

    // The pairs of the last class that no kernel takes.
    {groups({G_RNG}), groups({G_MPF, G_OBJ, G_MD, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUM>},
    {groups({G_BY, G_BI, G_BIG}), groups({G_MPF, G_OBJ, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUM>},
    {groups({G_UP, G_LO, G_SY, G_BD, G_SP, G_PR}), groups({G_MPF, G_OBJ, G_MD, G_TX, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUM>},
    {groups({G_MPF}), LAST_CLASS & ~groups({G_CS, G_CM, G_LS, G_FN, G_MD, G_TX}), undefinedPair<OPR_SUM>},
    {groups({G_CS}), groups({G_OBJ, G_TX, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUM>},
    {groups({G_CM}), groups({G_OBJ, G_MD, G_TX, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUM>},
    {groups({G_LS, G_FN, G_OBJ}), groups({G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUM>},
    {groups({G_MD}), LAST_CLASS & ~groups({G_BY, G_BI, G_BIG, G_MPF, G_CS, G_LS, G_FN, G_MD}), undefinedPair<OPR_SUM>},
    {groups({G_TX}), LAST_CLASS & ~groups({G_RNG, G_BY, G_BI, G_BIG, G_MPF, G_LS, G_FN, G_TX}), undefinedPair<OPR_SUM>},
    {groups({G_ITV}), LAST_CLASS & ~groups({G_ITV}), undefinedPair<OPR_SUM>},
    {groups({G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), LAST_CLASS, undefinedPair<OPR_SUM>},
};

// The kernel of each NumPair case, for the cells numPairCases names above.
constexpr NumPairKernels kSumPairs = byNumPair({
    {NumPair::RangeRange, rangesAdded},
    {NumPair::Bytes, bytesAdded},
    {NumPair::Binary, binaryAdded},
    {NumPair::BigIntegers, undefinedPair<OPR_SUM>},
    {NumPair::RealMix, realsCombined<'+', OPR_SUM>},
    {NumPair::CopyFull, sumXXX_RM},
    {NumPair::FullCopy, sumRM_XXX},
    {NumPair::FullFull, sumRM_RM},
    {NumPair::SameStructured, structuredAdded},
    {NumPair::CompactCompact, compactSum},
});

constexpr KindGrid kSumGrid = buildKindGrid(kSumRules, kSumPairs);

Value* numberFirst(Value* a, Value* b, PcNode* node) { return gridCell(kSumGrid, b, a)(b, a, node); }

}  // namespace

Value* sumOfKinds(Value* a, Value* b, PcNode* node) {
  // The multiprecision kernels take the last-class operand first as well.
  if (Value* r = a->l1type == L1_PF ? mpOperator(MpOp::Sum, a, b, node) : mpOperator(MpOp::Sum, b, a, node))
    return r;
  return gridCell(kSumGrid, a, b)(a, b, node);
}

