// The grids of kind groups of /, \ and ./ for a side of the last class: the cells of objects'
// operator members, intervals, finite sets, lists, multidimensional arrays and the kinds that
// division refuses; every other pair is the class cells' to decide, and says so in a rule.
#include "runtime/arith/quotient_kinds.h"
#include <cmath>
#include "runtime/arith/shared_grid_kernels.h"
#include "runtime/arith/quotient_common.h"
#include "runtime/arith/structured_ops.h"
#include "values/hash.h"

using namespace arith;

namespace {

// A \ B with the divisor A an object: its "_backdivide" gets B. Called (B, A).
Value* backdivideObject(Value* b, Value* obj, PcNode* node) {
  Value* r = arithHooks.callObjOperator ? arithHooks.callObjOperator(obj, startTables().FIELD_INDEX__BSL, b, node) : nullptr;
  if (!r) error_undef_opr2(node, b, obj, OPR_BSL);
  return r;
}

// S \ T of two finite sets, called (T, S): the members of S that are not members of T.
Value* setDifference(Value* t, Value* s, PcNode*) { return newSetMat(makeSetDiff(xsetOf(s), xsetOf(t))); }

// A range by a finite non-zero number stays a range; other divisors go element by element,
// where start + k step would mix infinities into NaN.
Value* dvdRNG_S(Value* r, Value* s, PcNode*) {
  const double d = s->l1type == L1_RS ? s->rdata[0] : intData(s)[0];
  if (d == 0 || !std::isfinite(d)) return nullptr;
  return newRngMat(r->nrows, r->ncols, r->rdata[0] / d, r->rdata[1] / d);
}

Value* dvdTRI_S(Value* x, Value* s, PcNode*) {
  return structuredByScalar(x, s->l1type == L1_RS ? s->rdata[0] : intData(s)[0]);
}

// Byte matrices pair element by element only in one shape (or with one element).
Value* unequalByteShapes(Value* a, Value* b, PcNode* node) {
  if (a->len != 1 && b->len != 1 && (a->nrows != b->nrows || a->ncols != b->ncols))
    error_undef_opr2(node, a, b, OPR_DDV);
  return nullptr;
}

Value* refuseAsSizes(Value* a, Value* b, PcNode* node) { error_size_nomatch(node, a, b, OPR_DVD); }

// Last-class kinds that division reads as reals, and those it reads in no way.
constexpr GroupSet READ_AS_REALS = PF_NUMBERS & ~groups({G_MPF});
constexpr GroupSet UNREAD = PAST_NUMBERS & ~groups({G_CS, G_CM});
constexpr GroupSet NOT_COMPLEX = READ_AS_REALS | UNREAD;
// B / A, the dividend B the left group.
constexpr GridRule kDvdRules[] = {
    {groups({G_OBJ}), ALL_GROUPS, objectMember<&StartTables::FIELD_INDEX__DVD, OPR_DVD>},
    {groups({G_ITV}), groups({G_ITV}), dvdITV_ITV},
    {groups({G_ITV}), groups({G_RS}), dvdITV_RS},
    {groups({G_RS}), groups({G_ITV}), dvdRS_ITV},
    {groups({G_RNG}), groups({G_RS, G_IS}), dvdRNG_S},
    {groups({G_UP, G_LO, G_SY}), groups({G_RS, G_IS}), dvdTRI_S},
    {groups({G_LS}), NUMBERS, dvdLS_XX},
    {NUMBERS, groups({G_LS}), dvdXX_LS},
    {groups({G_MD}), groups({G_RS}), dvdMD_RS},
    {groups({G_RS}), groups({G_MD}), dvdRS_MD},
    {groups({G_MD}), groups({G_CS}), dvdMD_CS},
    // Two values of the last class, neither complex nor multiprecision, one of them not read as
    // reals: worded as shapes that do not fit.
    {UNREAD & ~groups({G_OBJ, G_ITV}), NOT_COMPLEX, refuseAsSizes},
    {groups({G_ITV}), NOT_COMPLEX & ~groups({G_ITV}), refuseAsSizes},
    {READ_AS_REALS, UNREAD, refuseAsSizes},

    {groups({G_RS}), LAST_CLASS & ~groups({G_LS, G_MD, G_ITV}), byClassCells},
    {groups({G_RM, G_IS, G_IM}), LAST_CLASS & ~groups({G_LS}), byClassCells},
    {groups({G_RNG, G_UP, G_LO, G_SY}), groups({G_RM, G_IM}) | PF_NUMBERS | groups({G_CS, G_CM}), byClassCells},
    {groups({G_BY, G_BI, G_BD, G_SP, G_PR, G_BIG}), NUMBERS | PF_NUMBERS | groups({G_CS, G_CM}), byClassCells},
    {groups({G_MPF, G_CS, G_CM}), ALL_GROUPS, byClassCells},
    {groups({G_LS}), groups({G_MPF, G_CS, G_CM}), byClassCells},
    {groups({G_FN, G_TX, G_FSET, G_CLASS, G_ALL, G_HASH, G_REST}), NUMBERS | groups({G_MPF, G_CS, G_CM}), byClassCells},
    {groups({G_MD}), groups({G_RM, G_IS, G_IM, G_MPF, G_CM}), byClassCells},
    {groups({G_ITV}), groups({G_RM, G_IS, G_IM, G_MPF, G_CS, G_CM}), byClassCells},
};

// A \ B, called (B, A): the dividend B the left group, the divisor A the right.
constexpr GridRule kBslRules[] = {
    {ALL_GROUPS, groups({G_OBJ}), backdivideObject},
    {groups({G_FSET}), groups({G_FSET}), setDifference},

    {NUMBERS, LAST_CLASS & ~groups({G_OBJ}), byClassCells},
    {LAST_CLASS & ~groups({G_FSET}), ALL_GROUPS & ~groups({G_OBJ}), byClassCells},
    {groups({G_FSET}), ALL_GROUPS & ~groups({G_OBJ, G_FSET}), byClassCells},
};

// B ./ A, the dividend B the left group.
constexpr GridRule kDdvRules[] = {
    {groups({G_OBJ}), ALL_GROUPS, objectMember<&StartTables::FIELD_INDEX__DDV, OPR_DDV>},
    {groups({G_RNG}), groups({G_RNG}), unequalRanges<OPR_DDV>},
    {groups({G_BY, G_BI}), groups({G_BY, G_BI}), unequalByteShapes},
    {groups({G_SY}), groups({G_SY}), ddvSYMM_SYMM},
    {groups({G_LS}), groups({G_LS}), listPairs<getMatSlash, OPR_DDV>},
    {groups({G_MD}), groups({G_MD}), ddvMD_MD},

    {NUMBERS, LAST_CLASS, byClassCells},
    {groups({G_RNG}), ALL_GROUPS & ~groups({G_RNG}), byClassCells},
    {groups({G_BY, G_BI}), ALL_GROUPS & ~groups({G_BY, G_BI}), byClassCells},
    {LAST_CLASS & ~groups({G_RNG, G_BY, G_BI, G_SY, G_LS, G_OBJ, G_MD}), ALL_GROUPS, byClassCells},
    {groups({G_SY}), ALL_GROUPS & ~groups({G_SY}), byClassCells},
    {groups({G_LS}), ALL_GROUPS & ~groups({G_LS}), byClassCells},
    {groups({G_MD}), ALL_GROUPS & ~groups({G_MD}), byClassCells},
};

constexpr KindGrid kDvdGrid = buildKindGrid(kDvdRules);
constexpr KindGrid kBslGrid = buildKindGrid(kBslRules);
constexpr KindGrid kDdvGrid = buildKindGrid(kDdvRules);

const KindGrid& quotientGrid(int code) {
  switch (code) {
    case OPR_DVD: return kDvdGrid;
    case OPR_BSL: return kBslGrid;
    default: return kDdvGrid;
  }
}

}  // namespace

Value* quotientOfKinds(int code, Value* left, Value* right, PcNode* node) {
  const GridKernel k = gridCell(quotientGrid(code), left, right);
  return k ? k(left, right, node) : nullptr;
}
