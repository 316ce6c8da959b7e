// Cloning, copying and truth of values . Every copy is a new unlinked temporary;
// containers in a copy hold new links to their items.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct FuncRec;
struct PcNode;

// Deep copy by kind; values of the kinds that are never copied come back themselves.
Value* cloneMatrix(Value* value);
// The copy a holder takes of a shared value to change its own: as cloneMatrix, but a
// triangular or symmetric matrix stays of its kind, which decides what later stores do.
Value* cloneKeepingKind(Value* value);
// A dense real kind as a plain real matrix (a real scalar for one element).
Value* cloneRM(Value* value);
Value* cloneMpfMat(Value* value);
Value* cloneUfMat(Value* value);
// The n x n real identity (a real scalar 1 for n = 1).
Value* theEleMat(uint32_t n);
Value* copy_rm_lower(Value* value);
// A new square real matrix whose lower triangle is the transposed upper one of value, 0 above.
Value* copy_rm_upper_to_lower(Value* value);
// In place: the strict lower triangle takes the transposed upper one, which stays.
void mirror_upper_to_lower(Value* value);
// In place: the upper triangle takes the transposed lower one; the strict lower becomes 0.
void lower_to_upper(Value* value);

// The truth of a value: 1 or 0.
int getMatLogVal(Value* value);
// The negated value: in place when unlinked and of a kind negated in place, else a new value.
Value* negateMat(Value* value, PcNode* node);
