// Cells of /, \, ./, .*, %, ^ and .^ on the storage classes, one template per operator.
//
// Each cell takes (left, right, node) -- for \ the dividend B first and the divisor A second --
// and never releases or links an operand; a solve may hand back an unlinked dividend itself.
// The node only words error messages.
#pragma once
#include "runtime/arith/class_cell_macros.h"
#include "values/matrix.h"

struct PcNode;

template <L1Type L, L1Type R> Matrix* dvdCell(Matrix* b, Matrix* a, PcNode* node);
template <L1Type L, L1Type R> Matrix* bslCell(Matrix* b, Matrix* a, PcNode* node);
template <L1Type L, L1Type R> Matrix* ddvCell(Matrix* b, Matrix* a, PcNode* node);
template <L1Type L, L1Type R> Matrix* dmuCell(Matrix* a, Matrix* b, PcNode* node);
template <L1Type L, L1Type R> Matrix* modCell(Matrix* a, Matrix* b, PcNode* node);
template <L1Type L, L1Type R> Matrix* powCell(Matrix* x, Matrix* e, PcNode* node);
template <L1Type L, L1Type R> Matrix* dpwCell(Matrix* x, Matrix* e, PcNode* node);
