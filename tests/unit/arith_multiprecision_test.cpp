// Multiprecision and big-integer operators over many operations: every number record a kernel
// takes, for results, conversions and scratch work, goes back to its pool, so memory stays flat.
#include <gtest/gtest.h>
#include <iterator>
#include <vector>
#include "runtime/arith/class_tables.h"
#include "core/exits.h"
#include "support/operator_cells.h"
#include "support/values_builders.h"
#include "values/bigint.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/pools.h"

namespace {

class MultiprecisionOperators : public vt::ValuesTest {};

TEST_F(MultiprecisionOperators, HundredThousandOperationsReturnEveryRecord) {
  Value* f = convToMpf(vt::realMat(2, 2, {2, 1, 1, 3}));
  Value* g = convToMpf(vt::realMat(2, 2, {-1.5, 4, 0.25, 2}));
  Value* s = vt::realMat(1, 1, {0.5});
  Value* b = vt::bigIntsOf(2, 2, {"123456789012345678901234567890", "-7", "3", "40"});
  Value* k = newIntScalarMat(3);
  Value* zero = vt::bigIntsOf(1, 1, {"0"});
  for (Value* m : {f, g, s, b, k, zero}) m->status += MAT_LINK;  // kept for the whole loop
  using Entry = Value* (*)(Value*, Value*, PcNode*);
  struct Op {
    Entry entry;
    Value* left;
    Value* right;
  };
  const Op ops[] = {
      {getMatSum, f, g},          {getMatSub, g, s},          {getMatProduct, f, g},
      {getMatSlash, g, f},        {getMatBsl, f, g},          {tableCell<modfun>, g, s},
      {tableCell<dmufun>, f, g},  {tableCell<ddvfun>, f, g},  {getMatPow, f, k},
      {tableCell<dpwfun>, g, s},  {getMatSum, b, k},          {getMatProduct, b, b},
      {getMatSlash, b, b},        {tableCell<modfun>, b, k},  {getMatSub, k, b},
      {getMatProduct, b, f},
  };
  auto round = [&] {
    for (const Op& op : ops) releaseMat(op.entry(op.left, op.right, nullptr));
    return int(std::size(ops));
  };
  // The pools and the cached constants (log 2) reach their size at once.
  for (int i = 0; i < 10; ++i) round();
  const int64_t before = get_total_mem_allocated();
  for (int count = 0; count < 100000;) count += round();
  // A record lost per operation would have grown the pools by megabytes.
  EXPECT_LT(get_total_mem_allocated() - before, 16384);
  // A failing division leaves the records it took to the sweep after the command.
  const uint32_t bigFree = bigIntPoolFreeCount();
  for (int i = 0; i < 1000; ++i) {
    EXPECT_THROW(getMatSlash(b, zero, nullptr), CommandLoopJump);
    cleanTempMats();
  }
  EXPECT_EQ(bigFree, bigIntPoolFreeCount());
}

}  // namespace
