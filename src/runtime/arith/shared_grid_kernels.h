// Kernels that the grids of / \ ./ .* ^ .^ and % share: an object's operator member, lists and
// ranges paired item by item, and the rule that leaves a pair to the class cells.
#pragma once
#include "runtime/arith/kind_grid.h"
#include "runtime/arith/kinds_past_numbers.h"
#include "frontend/start_tables.h"
#include "values/construct.h"

namespace arith {

// The member of the object's class, called with the other operand; undefined without it.
template <int StartTables::*Field, int Code>
Value* objectMember(Value* obj, Value* x, PcNode* node) {
  Value* r = arithHooks.callObjOperator ? arithHooks.callObjOperator(obj, startTables().*Field, x, node) : nullptr;
  if (!r) error_undef_opr2(node, obj, x, Code);
  return r;
}

// Lists with each other: a new value list of the item pairs through the operator's entry.
template <Value* (*Entry)(Value*, Value*, PcNode*), int Code>
Value* listPairs(Value* a, Value* b, PcNode* node) {
  if (a->len != b->len) error_size_nomatch(node, a, b, Code);
  Value* list = newVListMat(a->len);
  for (uint32_t i = 0; i < a->len; ++i) {
    listData(list)[i] = linkMat(Entry(listData(a)[i], listData(b)[i], node));
    list->len = i + 1;
  }
  return list;
}

// Ranges pair element by element only when they have one length, as the rows they stand for.
template <int Code>
Value* unequalRanges(Value* a, Value* b, PcNode* node) {
  if (a->len != b->len) error_size_nomatch(node, a, b, Code);
  return nullptr;
}

// A cell that leaves the pair to the class cell's own kernels.
constexpr GridKernel byClassCells = nullptr;

}  // namespace arith
