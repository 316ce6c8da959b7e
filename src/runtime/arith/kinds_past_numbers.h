// +, -, * and the unary operators on lists, strings, complex values, functions, objects,
// sets, hash tables, multidimensional arrays and intervals: their kernels and the cells that
// the operator tables' last-class kernels hand these kinds to.
#pragma once
#include <cstdint>
#include "runtime/arith/class_tables.h"
#include "values/matrix.h"

struct PcNode;

// Operator members of objects are read by eval/, which lies above this layer; start-up
// sets the hook. It returns the member's result, or null when the object's class has no member
// of that field index. Unset, every object operand is an undefined operation.
struct ArithHooks {
  Value* (*callObjOperator)(Value* object, int fieldIndex, Value* arg, PcNode* node);
};
extern ArithHooks arithHooks;

// Unary minus and transpose of the kinds past the numbers (neg_trs_kinds.cpp); their binary
// cells are in each operator's kind grid (kind_grid.h).
Value* negOtherPF(Value* x, PcNode* node);
Value* trsOtherPF(Value* x, PcNode* node);

// ---- lists: a new value list, item by item through the operator's entry ----
Value* sumLS_LS(Value* a, Value* b, PcNode* node);
Value* subLS_LS(Value* a, Value* b, PcNode* node);
Value* sumLS_XX(Value* a, Value* x, PcNode* node);  // items a[i] + x, for x + list too
Value* subLS_XX(Value* a, Value* x, PcNode* node);
Value* subXX_LS(Value* x, Value* b, PcNode* node);
Value* mpyLS_XX(Value* a, Value* x, PcNode* node);
Value* mpyXX_LS(Value* x, Value* b, PcNode* node);
Value* dvdLS_XX(Value* a, Value* x, PcNode* node);
Value* dvdXX_LS(Value* x, Value* b, PcNode* node);
Value* negLS(Value* x, PcNode* node);

// ---- objects: the operator member called with the other operand ----
Value* sumOBJ_XX(Value* obj, Value* x, PcNode* node);
Value* subOBJ_XX(Value* obj, Value* x, PcNode* node);
Value* mpyOBJ_XX(Value* obj, Value* x, PcNode* node);

// ---- strings ----
Value* sumTX_TX(Value* s, Value* t, PcNode* node);
Value* subTX_TX(Value* s, Value* t, PcNode* node);
Value* subIM_TX(Value* m, Value* s, PcNode* node);
// 1-based position of a's text in b's, or false.
Value* mpyTX_TX(Value* a, Value* b, PcNode* node);

// ---- complex values ----
Value* mpyCS_RMDM(Value* s, Value* a, PcNode* node);
Value* mpyCS_CMDM(Value* s, Value* a, PcNode* node);
