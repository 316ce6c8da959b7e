// Cells of /, \, ./, .*, %, ^ and .^ on the storage classes, one template per operator.
//
// Each cell takes (left, right, node) -- for \ the dividend B first and the divisor A second --
// and never releases or links an operand; a solve may hand back an unlinked dividend itself.
// The node only words error messages.
#pragma once
#include "runtime/arith/class_cell_macros.h"
#include "values/matrix.h"

struct PcNode;

template <L1Type L, L1Type R> Value* dvdCell(Value* b, Value* a, PcNode* node);
template <L1Type L, L1Type R> Value* bslCell(Value* b, Value* a, PcNode* node);
template <L1Type L, L1Type R> Value* ddvCell(Value* b, Value* a, PcNode* node);
template <L1Type L, L1Type R> Value* dmuCell(Value* a, Value* b, PcNode* node);
template <L1Type L, L1Type R> Value* modCell(Value* a, Value* b, PcNode* node);
template <L1Type L, L1Type R> Value* powCell(Value* x, Value* e, PcNode* node);
template <L1Type L, L1Type R> Value* dpwCell(Value* x, Value* e, PcNode* node);
