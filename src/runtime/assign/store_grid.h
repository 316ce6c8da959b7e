// Kernels of the two-index assignment x[i, j] = v by the storage classes of target and value.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// A kernel writes the value over the selection of the row and column indices (rows outer,
// columns inner; R and C their largest positions) in the target held in the slot, growing or
// converting it first, and returns the target after the assignment. A replacement is stored in
// the slot with one link and the old record loses it. Indices and value stay the caller's; node
// words the messages. An index may be empty when the three-index statement calls.
using Ref2AsgnFun = Value* (*)(Value* target, Value* rows, Value* cols, uint32_t R, uint32_t C,
                                Value* value, Value** slot, PcNode* node);

// Indexed by oprCell(target, value) (values/matrix.h).
extern const Ref2AsgnFun ref2AsgnFun[25];
