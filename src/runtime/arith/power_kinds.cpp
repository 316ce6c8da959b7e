// The grids of kind groups of ^ and .^ for a side of the last class: the cells of objects'
// operator members, intervals and multidimensional arrays; every other pair is the class
// cells' to decide, and says so in a rule.
#include "runtime/arith/power_kinds.h"
#include <cmath>
#include "runtime/arith/shared_grid_kernels.h"
#include "runtime/arith/quotient_common.h"

using namespace arith;

namespace {

// An interval to a whole power from 0 up; other exponents go to the class cells.
Value* powInterval(Value* x, Value* e, PcNode*) {
  const double p = e->l2type == L2_REAL_SCALAR ? e->rdata[0] : intData(e)[0];
  if (!(p >= 0 && std::floor(p) == p)) return nullptr;
  return powITV(x, p);
}

Value* dpwRSorIS_MD(Value* s, Value* x, PcNode* node) {
  RealView v(s);
  return dpwRS_MD(v.get(), x, node);
}

constexpr GridRule kPowRules[] = {
    {groups({G_OBJ}), ALL_GROUPS, objectMember<&StartTables::FIELD_INDEX__POW, OPR_POW>},
    {groups({G_ITV}), groups({G_RS, G_IS}), powInterval},

    {NUMBERS, LAST_CLASS, byClassCells},
    {LAST_CLASS & ~groups({G_OBJ, G_ITV}), ALL_GROUPS, byClassCells},
    {groups({G_ITV}), ALL_GROUPS & ~groups({G_RS, G_IS}), byClassCells},
};

constexpr GridRule kDpwRules[] = {
    {groups({G_RS, G_IS}), groups({G_MD}), dpwRSorIS_MD},
    {groups({G_MD}), groups({G_RS}), dpwMD_RS},
    {groups({G_MD}), groups({G_CS}), dpwMD_CS},
    {groups({G_MD}), groups({G_MD}), dpwMD_MD},

    {groups({G_RS, G_IS}), LAST_CLASS & ~groups({G_MD}), byClassCells},
    {groups({G_RM, G_IM}), LAST_CLASS, byClassCells},
    {LAST_CLASS & ~groups({G_MD}), ALL_GROUPS, byClassCells},
    {groups({G_MD}), ALL_GROUPS & ~groups({G_RS, G_CS, G_MD}), byClassCells},
};

constexpr KindGrid kPowGrid = buildKindGrid(kPowRules);
constexpr KindGrid kDpwGrid = buildKindGrid(kDpwRules);

}  // namespace

Value* powerOfKinds(int code, Value* left, Value* right, PcNode* node) {
  const GridKernel k = gridCell(code == OPR_POW ? kPowGrid : kDpwGrid, left, right);
  return k ? k(left, right, node) : nullptr;
}
