// Kernels of the one-index assignment x[i] = v by the storage classes of target and value.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// A kernel writes the value at the positions of the index (at least one; M the largest) into
// the target held in the slot, growing or converting it first, and returns the target after
// the assignment. A replacement is stored in the slot with one link and the old record loses
// it. The index and the value stay the caller's; node words the messages.
using RefAsgnFun = Value* (*)(Value* target, Value* index, uint32_t M, Value* value,
                               Value** slot, PcNode* node);

// A real matrix in the slot grown for a store at position M past its end, as these kernels
// grow it (a row by its columns, anything else by rows); the empty value becomes the column of
// M zeros a real number's store makes of it.
Value* growRealForOneIndex(Value** slot, Value* t, uint32_t M);

// Indexed by oprCell(target, value) (values/matrix.h).
extern const RefAsgnFun refAsgnFun[25];
