// An operator of the tables applied to two values, the cell chosen by their storage classes as
// the operator nodes choose it: for tests of the operators the library calls only from trees.
#pragma once
#include "runtime/arith/class_tables.h"
#include "values/matrix.h"

template <const OprFunc* Table>
Value* tableCell(Value* a, Value* b, PcNode* node) {
  return Table[oprCell(a, b)](a, b, node);
}
