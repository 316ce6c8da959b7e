// Concatenation of matrix blocks. Each routine takes a list value (L2_LIST) of
// blocks whose kinds and sizes the expression evaluator has checked, and returns a new value
// of the given size; a block of a kind a routine does not name contributes nothing.
#pragma once
#include <cstdint>
#include "values/matrix.h"

// Side by side.
Matrix* hCatRealRows(Matrix* list, uint32_t n);
Matrix* hCatCompRows(Matrix* list, uint32_t n);
Matrix* hCatRealMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* hCatCompMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* hCatIntMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* hCatByteMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* hCatBinaryMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* hCatBIntMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* hCatMpfMats(Matrix* list, uint32_t m, uint32_t n);
// The texts of the strings joined in order, length n.
Matrix* catstrings(Matrix* list, uint32_t n);

// Stacked.
Matrix* vCatRealMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* vCatCompMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* vCatIntMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* vCatByteMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* vCatBinaryMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* vCatBIntMats(Matrix* list, uint32_t m, uint32_t n);
Matrix* vCatMpfMats(Matrix* list, uint32_t m, uint32_t n);
