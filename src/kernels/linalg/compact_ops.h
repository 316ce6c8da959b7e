// Operators on band and sparse matrices: the kernels and the table that picks them by kinds.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Each entry answers the pairs its table lists and returns null for every other pair, which
// the operator then computes as before (on dense readings of the operands).
Value* compactSum(Value* a, Value* b, PcNode* node);
Value* compactSub(Value* a, Value* b, PcNode* node);
Value* compactMpy(Value* a, Value* b, PcNode* node);
Value* compactDmu(Value* a, Value* b, PcNode* node);
// x .^ e with a real or integer scalar e.
Value* compactDpw(Value* x, Value* e, PcNode* node);
Value* compactNeg(Value* x, PcNode* node);
Value* compactTrs(Value* x, PcNode* node);
// a \ b and b / a with a band or sparse divisor a (called (b, a) like the operator cells).
Value* compactBsl(Value* b, Value* a, PcNode* node);
Value* compactDvd(Value* b, Value* a, PcNode* node);

