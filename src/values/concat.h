// Concatenation of matrix blocks. Each routine takes a list value (L2_LIST) of
// blocks whose kinds and sizes the expression evaluator has checked, and returns a new value
// of the given size; a block of a kind a routine does not name contributes nothing.
#pragma once
#include <cstdint>
#include "values/matrix.h"

// Side by side.
Value* hCatRealRows(Value* list, uint32_t n);
Value* hCatCompRows(Value* list, uint32_t n);
Value* hCatRealMats(Value* list, uint32_t m, uint32_t n);
Value* hCatCompMats(Value* list, uint32_t m, uint32_t n);
Value* hCatIntMats(Value* list, uint32_t m, uint32_t n);
Value* hCatByteMats(Value* list, uint32_t m, uint32_t n);
Value* hCatBinaryMats(Value* list, uint32_t m, uint32_t n);
Value* hCatBIntMats(Value* list, uint32_t m, uint32_t n);
Value* hCatMpfMats(Value* list, uint32_t m, uint32_t n);
// The texts of the strings joined in order, length n.
Value* catstrings(Value* list, uint32_t n);

// Stacked.
Value* vCatRealMats(Value* list, uint32_t m, uint32_t n);
Value* vCatCompMats(Value* list, uint32_t m, uint32_t n);
Value* vCatIntMats(Value* list, uint32_t m, uint32_t n);
Value* vCatByteMats(Value* list, uint32_t m, uint32_t n);
Value* vCatBinaryMats(Value* list, uint32_t m, uint32_t n);
Value* vCatBIntMats(Value* list, uint32_t m, uint32_t n);
Value* vCatMpfMats(Value* list, uint32_t m, uint32_t n);
