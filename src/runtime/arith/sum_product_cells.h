// Cells of +, - and * on the storage classes, one template per operator.
//
// Each cell takes (left, right, node) and never releases or links an operand; a product by
// the integer one may hand back a linked operand itself. The node only words error messages.
#pragma once
#include "values/matrix.h"

struct PcNode;

template <L1Type L, L1Type R> Value* sumCell(Value* a, Value* b, PcNode* node);
template <L1Type L, L1Type R> Value* subCell(Value* a, Value* b, PcNode* node);
template <L1Type L, L1Type R> Value* mpyCell(Value* a, Value* b, PcNode* node);

// The cells with a value of the last class on a side: the multiprecision kernels first, then
// the operator's grid of kind groups.
Value* sumOfKinds(Value* a, Value* b, PcNode* node);
Value* differenceOfKinds(Value* a, Value* b, PcNode* node);
Value* productOfKinds(Value* a, Value* b, PcNode* node);
