// + with a value of the last class on a side: the grid of kind groups, one rule table.
//
// Band, sparse and big-integer values take part where their sum is that of their real copy.
// Sums built elsewhere (structured, sparse and big-integer kernels, multiprecision values) are
// reached through their own kernels; the kinds past the numbers take the cells of
// other_cells.cpp.
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid.h"
#include "kernels/elements/mp_kernels.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/other_kinds.h"
#include "runtime/arith/quotient_common.h"
#include "kernels/linalg/compact_ops.h"
#include "runtime/arith/structured_ops.h"

using namespace arith;

namespace {

Matrix* rangesAdded(Matrix* a, Matrix* b, PcNode* node) { return dot_sbm_RNG_RNG(a, b, node, '+'); }
Matrix* bytesAdded(Matrix* a, Matrix* b, PcNode* node) { return dot_sbm_BY_BY(a, b, node, '+'); }
Matrix* structuredAdded(Matrix* a, Matrix* b, PcNode* node) { return structuredSameKind(a, b, node, '+'); }

// Binary digits stay binary where they pair up; otherwise the right operand's shape leads.
Matrix* binaryAdded(Matrix* a, Matrix* b, PcNode* node) {
  if (Matrix* r = binaryDigits(a, b, node, OPR_SUM)) return r;
  return realCombine<'+'>(b, a, node, OPR_SUM);
}

// A sparse matrix with an integer matrix is the sum with the integers read as reals, as with
// a real matrix; a single integer has no sparse kernel and is added to the dense reading.
Matrix* sparseWithIntMatrix(Matrix* x, Matrix* m, PcNode* node) {
  RealView reals(m);
  if (Matrix* r = compactSum(x, reals.get(), node)) return r;
  return realCombine<'+'>(x, m, node, OPR_SUM);
}

// A number on the left is added as if it stood on the right.
Matrix* numberFirst(Matrix* a, Matrix* b, PcNode* node);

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
    {groups({G_SP}), groups({G_RM}), compactSum},
    {groups({G_SP}), groups({G_IM}), sparseWithIntMatrix},

    // Big integers with integers are joined exactly by the multiprecision kernels.
    {groups({G_BIG}), groups({G_RS, G_RM}), realsCombined<'+', OPR_SUM>},
    {groups({G_BIG, G_MPF}), groups({G_IS, G_IM}), undefinedPair<OPR_SUM>},
    {groups({G_MPF}), groups({G_RS, G_RM}), undefinedPair<OPR_SUM>},

    {groups({G_OTHER}), groups({G_RS}), otherKind<SUM_PF_RS>},
    {groups({G_OTHER}), groups({G_RM}), otherKind<SUM_PF_RM>},
    {groups({G_OTHER}), groups({G_IS}), otherKind<SUM_PF_IS>},
    {groups({G_OTHER}), groups({G_IM}), otherKind<SUM_PF_IM>},
};

// Two values of the last class.
constexpr NumPairKernels kSumPairs = byNumPair({
    {NumPair::None, sumOtherPF_PF},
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

Matrix* numberFirst(Matrix* a, Matrix* b, PcNode* node) { return gridCell(kSumGrid, b, a)(b, a, node); }

}  // namespace

Matrix* sumOfKinds(Matrix* a, Matrix* b, PcNode* node) {
  // The multiprecision kernels take the last-class operand first as well.
  if (Matrix* r = a->l1type == L1_PF ? mpOperator(MpOp::Sum, a, b, node) : mpOperator(MpOp::Sum, b, a, node))
    return r;
  return gridCell(kSumGrid, a, b)(a, b, node);
}
