// Kernels of the paired-index assignment x[r; c] = v by the storage classes of target and value.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// A kernel writes the value at the pairs of row and column positions (R and C the largest of
// each, both indices with at least one position) into the target held in the slot, growing or
// converting it first, and returns the target after the assignment. A replacement is stored
// in the slot with one link and the old record loses it. Indices and value stay the caller's.
using RefMAsgnFun = Value* (*)(Value* target, Value* rows, Value* cols, uint32_t R, uint32_t C,
                                Value* value, Value** slot, PcNode* node);

// Indexed by oprCell(target, value) (values/matrix.h).
extern const RefMAsgnFun refMAsgnFun[25];
