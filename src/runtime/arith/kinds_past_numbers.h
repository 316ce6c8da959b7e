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
  Matrix* (*callObjOperator)(Matrix* object, int fieldIndex, Matrix* arg, PcNode* node);
};
extern ArithHooks arithHooks;

// Unary minus and transpose of the kinds past the numbers (neg_trs_kinds.cpp); their binary
// cells are in each operator's kind grid (kind_grid.h).
Matrix* negOtherPF(Matrix* x, PcNode* node);
Matrix* trsOtherPF(Matrix* x, PcNode* node);

// ---- lists: a new value list, item by item through the operator's entry ----
Matrix* sumLS_LS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subLS_LS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumLS_XX(Matrix* a, Matrix* x, PcNode* node);  // items a[i] + x, for x + list too
Matrix* subLS_XX(Matrix* a, Matrix* x, PcNode* node);
Matrix* subXX_LS(Matrix* x, Matrix* b, PcNode* node);
Matrix* mpyLS_XX(Matrix* a, Matrix* x, PcNode* node);
Matrix* mpyXX_LS(Matrix* x, Matrix* b, PcNode* node);
Matrix* dvdLS_XX(Matrix* a, Matrix* x, PcNode* node);
Matrix* dvdXX_LS(Matrix* x, Matrix* b, PcNode* node);
// x * y of two lists is mpyLS_LS(y, x): a sum of item products, or a list of them.
Matrix* mpyLS_LS(Matrix* a, Matrix* b, PcNode* node);
Matrix* negLS(Matrix* x, PcNode* node);

// ---- objects: the operator member called with the other operand ----
Matrix* sumOBJ_XX(Matrix* obj, Matrix* x, PcNode* node);
Matrix* subOBJ_XX(Matrix* obj, Matrix* x, PcNode* node);
Matrix* mpyOBJ_XX(Matrix* obj, Matrix* x, PcNode* node);

// ---- strings ----
Matrix* sumTX_TX(Matrix* s, Matrix* t, PcNode* node);
Matrix* subTX_TX(Matrix* s, Matrix* t, PcNode* node);
Matrix* sumIS_TX(int32_t n, Matrix* s, PcNode* node);
Matrix* sumIM_TX(Matrix* m, Matrix* s, PcNode* node);
Matrix* subIS_TX(int32_t n, Matrix* s, PcNode* node);
Matrix* subIM_TX(Matrix* m, Matrix* s, PcNode* node);
// The string n times; n <= 0 gives the empty value.
Matrix* mpyInteger_TX(int32_t n, Matrix* s, PcNode* node);
// 1-based position of a's text in b's, or false.
Matrix* mpyTX_TX(Matrix* a, Matrix* b, PcNode* node);

// ---- complex values ----
Matrix* mpyCS_CS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyCS_CM(Matrix* s, Matrix* m, PcNode* node);
Matrix* mpyCS_RMDM(Matrix* s, Matrix* a, PcNode* node);
Matrix* mpyCS_CMDM(Matrix* s, Matrix* a, PcNode* node);
Matrix* mpyCM_CM(Matrix* a, Matrix* b, PcNode* node);

// ---- multidimensional arrays, by operator character '+', '-', '*', '/' ----
Matrix* pmRMDM_RMDM(char c, Matrix* a, Matrix* b, PcNode* node);
Matrix* pmRMDM_CMDM(char c, Matrix* a, Matrix* b, PcNode* node);
Matrix* pmCMDM_RMDM(char c, Matrix* a, Matrix* b, PcNode* node);
Matrix* pmCMDM_CMDM(char c, Matrix* a, Matrix* b, PcNode* node);
