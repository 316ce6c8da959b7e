// The grids of kind groups of .* and % for a side of the last class: the cells of objects'
// operator members, lists, multidimensional arrays and complex remainders; every other pair is
// the class cells' to decide, and says so in a rule.
#include "runtime/arith/product_remainder_kinds.h"
#include <cmath>
#include "runtime/arith/shared_grid_kernels.h"
#include "runtime/arith/quotient_common.h"

using namespace arith;

namespace {

// A complex value reduced part by part by a real divisor: one element spreads over the
// other side, two matrices need one shape.
Value* complexRemainder(Value* x, Value* y, PcNode* node) {
  RealView d(y);
  const Value* dv = d.get();
  const CompParts* p = compParts(x);
  const double* xr = p->re->rdata;
  const double* xi = p->im->rdata;
  const bool oneX = x->len == 1, oneY = dv->len == 1;
  if (!oneX && !oneY && (x->nrows != y->nrows || x->ncols != y->ncols)) {
    if (y->l1type == L1_PF) error_size_nomatch(node, x, y, OPR_MOD);
    error_undef_opr2(node, x, y, OPR_MOD);
  }
  const Value* shape = oneX ? y : x;
  const uint32_t n = oneX ? dv->len : x->len;
  Value* r = allocCompMat(n, shape->nrows, shape->ncols);
  double* re = compParts(r)->re->rdata;
  double* im = compParts(r)->im->rdata;
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t i = oneX ? 0 : k;
    const double m = dv->rdata[oneY ? 0 : k];
    re[k] = std::fmod(xr[i], m);
    im[k] = std::fmod(xi[i], m);
  }
  return r;
}

// Divisors a complex remainder reads as reals.
constexpr GroupSet REAL_DIVISORS = groups({G_RS, G_RM, G_RNG, G_UP, G_LO, G_SY, G_BD, G_SP, G_PR, G_BIG});

constexpr GridRule kDmuRules[] = {
    {groups({G_OBJ}), ALL_GROUPS, objectMember<&StartTables::FIELD_INDEX__DMU, OPR_DMU>},
    {groups({G_RNG}), groups({G_RNG}), unequalRanges<OPR_DMU>},
    {groups({G_LS}), groups({G_LS}), listPairs<getMatProduct, OPR_DMU>},
    {groups({G_MD}), groups({G_MD}), dmuMD_MD},

    {NUMBERS, LAST_CLASS, byClassCells},
    {groups({G_RNG}), ALL_GROUPS & ~groups({G_RNG}), byClassCells},
    {LAST_CLASS & ~groups({G_RNG, G_LS, G_OBJ, G_MD}), ALL_GROUPS, byClassCells},
    {groups({G_LS}), ALL_GROUPS & ~groups({G_LS}), byClassCells},
    {groups({G_MD}), ALL_GROUPS & ~groups({G_MD}), byClassCells},
};

constexpr GridRule kModRules[] = {
    {groups({G_MD}), groups({G_RS}), modMD_RS},
    {groups({G_CS, G_CM}), REAL_DIVISORS, complexRemainder},

    {NUMBERS, LAST_CLASS, byClassCells},
    {LAST_CLASS & ~groups({G_CS, G_CM, G_MD}), ALL_GROUPS, byClassCells},
    {groups({G_CS, G_CM}), ALL_GROUPS & ~REAL_DIVISORS, byClassCells},
    {groups({G_MD}), ALL_GROUPS & ~groups({G_RS}), byClassCells},
};

constexpr KindGrid kDmuGrid = buildKindGrid(kDmuRules);
constexpr KindGrid kModGrid = buildKindGrid(kModRules);

}  // namespace

Value* productRemainderOfKinds(int code, Value* left, Value* right, PcNode* node) {
  const GridKernel k = gridCell(code == OPR_DMU ? kDmuGrid : kModGrid, left, right);
  return k ? k(left, right, node) : nullptr;
}
