// Binary - with a value of the last class on a side: the grid of kind groups, one rule table.
//
// Band, sparse and big-integer values take part where their difference is that of their real
// copy. Differences built elsewhere (structured, sparse and big-integer kernels,
// multiprecision values, the kinds past the numbers) are reached through their own kernels.
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid.h"
#include "kernels/elements/mp_kernels.h"
#include "runtime/arith/numeric_kernels.h"
#include "kernels/linalg/compact_ops.h"
#include "runtime/arith/structured_ops.h"

using namespace arith;

namespace {

// An integer matrix with a band or sparse value takes the reduced shape test of integer with
// real matrices.
Value* intMatrixWithCompact(Value* a, Value* b, PcNode* node) {
  return realCombine<'-'>(a, b, node, OPR_SUB, false);
}

Value* rangesSubtracted(Value* a, Value* b, PcNode* node) { return dot_sbm_RNG_RNG(a, b, node, '-'); }
Value* bytesSubtracted(Value* a, Value* b, PcNode* node) { return dot_sbm_BY_BY(a, b, node, '-'); }
Value* structuredSubtracted(Value* a, Value* b, PcNode* node) {
  return structuredSameKind(a, b, node, '-');
}

Value* binarySubtracted(Value* a, Value* b, PcNode* node) {
  if (Value* r = binaryDigits(a, b, node, OPR_SUB)) return r;
  return realCombine<'-'>(a, b, node, OPR_SUB);
}

constexpr GroupSet FULL = groups({G_UP, G_LO, G_SY, G_PR}), TRI_PROC = groups({G_UP, G_LO, G_PR}),
                   BYTES = groups({G_BY, G_BI}), COMPACT = groups({G_BD, G_SP});

constexpr GridRule kSubRules[] = {
    // A number on the left.
    {groups({G_RS}), groups({G_RNG}), subRS_RNG},
    {groups({G_IS}), groups({G_RNG}), subIS_RNG},
    {groups({G_RM}), groups({G_RNG}), subRM_RNG},
    {groups({G_IM}), groups({G_RNG}), subIM_RNG},
    {groups({G_RS, G_RM}), BYTES | groups({G_BIG}), realsCombined<'-', OPR_SUB>},
    {groups({G_IS, G_IM}), BYTES, intsCombined<'-', OPR_SUB>},
    {groups({G_RS}), COMPACT, compactSub},
    {groups({G_IS}), COMPACT, realsCombined<'-', OPR_SUB>},
    {groups({G_RM}), COMPACT, realsCombined<'-', OPR_SUB>},
    {groups({G_IM}), COMPACT, intMatrixWithCompact},
    {groups({G_RS}), TRI_PROC, subRS_RM},
    {groups({G_RS}), groups({G_SY}), symmetricResult<subRS_RM>},
    {groups({G_IS}), TRI_PROC, subIS_RM},
    {groups({G_IS}), groups({G_SY}), symmetricResult<subIS_RM>},
    {groups({G_RM}), FULL, subRM_RM},
    {groups({G_IM}), FULL, subIM_RM},
    {groups({G_IS, G_IM}), groups({G_BIG}), undefinedPair<OPR_SUB>},
    {NUMBERS, groups({G_MPF}), undefinedPair<OPR_SUB>},
    {NUMBERS, groups({G_CS, G_CM}), subXX_CX},
    {NUMBERS, groups({G_LS}), subXX_LS},
    {NUMBERS, groups({G_FN}), subXX_FN},
    {groups({G_RS}), groups({G_TX}), subRS_TX},
    {groups({G_RM}), groups({G_TX}), subRM_TX},
    {groups({G_IS}), groups({G_TX}), subIScell_TX},
    {groups({G_IM}), groups({G_TX}), subIM_TX},
    {groups({G_RS}), groups({G_ITV}), subRS_ITV},
    // An object takes "-" on the left only.
    {NUMBERS, groups({G_OBJ, G_MD, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUB>},
    {groups({G_RM, G_IS, G_IM}), groups({G_ITV}), undefinedPair<OPR_SUB>},

    // A number on the right.
    {groups({G_RNG}), groups({G_RS}), subRNG_RS},
    {groups({G_RNG}), groups({G_IS}), subRNG_IS},
    {groups({G_RNG}), groups({G_RM}), subRNG_RM},
    {groups({G_RNG}), groups({G_IM}), subRNG_IM},
    {BYTES | COMPACT | groups({G_BIG}), groups({G_RS, G_RM}), realsCombined<'-', OPR_SUB>},
    {BYTES, groups({G_IS, G_IM}), intsCombined<'-', OPR_SUB>},
    {COMPACT, groups({G_IS}), realsCombined<'-', OPR_SUB>},
    {COMPACT, groups({G_IM}), intMatrixWithCompact},
    {TRI_PROC, groups({G_RS}), subRM_RS},
    {groups({G_SY}), groups({G_RS}), symmetricResult<subRM_RS>},
    {TRI_PROC, groups({G_IS}), subRM_IS},
    {groups({G_SY}), groups({G_IS}), symmetricResult<subRM_IS>},
    {FULL, groups({G_RM}), subRM_RM},
    {FULL, groups({G_IM}), subRM_IM},
    {groups({G_BIG}), groups({G_IS, G_IM}), undefinedPair<OPR_SUB>},
    {groups({G_MPF}), NUMBERS, undefinedPair<OPR_SUB>},
    {groups({G_CS, G_CM}), NUMBERS, subCX_XX},
    {groups({G_LS}), NUMBERS, subLS_XX},
    {groups({G_FN}), NUMBERS, subFN_XX},
    {groups({G_OBJ}), NUMBERS, subOBJ_XX},
    {groups({G_TX}), groups({G_RS}), subTX_RS},
    {groups({G_TX}), groups({G_IS}), subTX_IS},
    {groups({G_ITV}), groups({G_RS}), subITV_RS},
    {groups({G_MD, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), NUMBERS, undefinedPair<OPR_SUB>},
    {groups({G_TX}), groups({G_RM, G_IM}), undefinedPair<OPR_SUB>},
    {groups({G_ITV}), groups({G_RM, G_IS, G_IM}), undefinedPair<OPR_SUB>},

    // Two numeric kinds of the last class, by their NumPair case (below).
    numPairCases(NUMERIC_PF, NUMERIC_PF),

    // The kinds past the numbers with the last class.
    {CX_WITH, groups({G_CS, G_CM}), subCX_PF},
    {groups({G_CS, G_CM}), PF_NUMBERS, subCX_PF},
    {FUNCTION_WITH, groups({G_LS}), subXX_LS},
    {groups({G_LS}), FUNCTION_WITH | groups({G_OBJ}), subLS_XX},
    {groups({G_LS}), groups({G_LS}), subLS_LS},
    {groups({G_FN}), LIST_WITH | groups({G_OBJ}), subFN_XX},
    {FUNCTION_WITH, groups({G_FN}), subFN_XX},
    {groups({G_OBJ}), OBJECT_WITH, subOBJ_XX},
    {groups({G_CS}), groups({G_MD}), subCS_MD},
    {groups({G_MD}), groups({G_CS}), subMD_CS},
    {groups({G_MD}), groups({G_MD}), subMD_MD},
    {TEXT_NUMBERS, groups({G_TX}), subNUM_TX},
    {groups({G_TX}), TEXT_NUMBERS, subTX_NUM},
    {groups({G_TX}), groups({G_TX}), subTX_TX},
    {groups({G_ITV}), groups({G_ITV}), subITV_ITV},

    // The pairs of the last class that no kernel takes.
    {groups({G_RNG, G_BY, G_BI, G_BIG}), groups({G_MPF, G_OBJ, G_MD, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUB>},
    {groups({G_UP, G_LO, G_SY, G_BD, G_SP, G_PR}), groups({G_MPF, G_OBJ, G_MD, G_TX, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUB>},
    {groups({G_MPF}), LAST_CLASS & ~groups({G_CS, G_CM, G_LS, G_FN, G_TX}), undefinedPair<OPR_SUB>},
    {groups({G_CS}), groups({G_OBJ, G_TX, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUB>},
    {groups({G_CM}), groups({G_OBJ, G_MD, G_TX, G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUB>},
    {groups({G_LS, G_FN, G_OBJ}), groups({G_ITV, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), undefinedPair<OPR_SUB>},
    {groups({G_MD}), LAST_CLASS & ~groups({G_CS, G_LS, G_FN, G_MD}), undefinedPair<OPR_SUB>},
    {groups({G_TX}), LAST_CLASS & ~groups({G_RNG, G_BY, G_BI, G_BIG, G_MPF, G_LS, G_FN, G_TX}), undefinedPair<OPR_SUB>},
    {groups({G_ITV}), LAST_CLASS & ~groups({G_ITV}), undefinedPair<OPR_SUB>},
    {groups({G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), LAST_CLASS, undefinedPair<OPR_SUB>},
};

// The kernel of each NumPair case, for the cells numPairCases names above.
constexpr NumPairKernels kSubPairs = byNumPair({
    {NumPair::RangeRange, rangesSubtracted},
    {NumPair::Bytes, bytesSubtracted},
    {NumPair::Binary, binarySubtracted},
    {NumPair::BigIntegers, undefinedPair<OPR_SUB>},
    {NumPair::RealMix, realsCombined<'-', OPR_SUB>},
    {NumPair::CopyFull, subXXX_RM},
    {NumPair::FullCopy, subRM_XXX},
    {NumPair::FullFull, subRM_RM},
    {NumPair::SameStructured, structuredSubtracted},
    {NumPair::CompactCompact, compactSub},
});

constexpr KindGrid kSubGrid = buildKindGrid(kSubRules, kSubPairs);

}  // namespace

Value* differenceOfKinds(Value* a, Value* b, PcNode* node) {
  if (Value* r = mpOperator(MpOp::Sub, a, b, node)) return r;
  return gridCell(kSubGrid, a, b)(a, b, node);
}

