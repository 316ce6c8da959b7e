// The order tables over pairs of storage classes: less-than and less-or-equal. Equality is in
// values/equality.h; > and >= are these tables with the operands exchanged, != the negated
// equality.
#pragma once
#include "values/equality.h"

struct PcNode;

// Cell l1type(a) * 5 + l1type(b); 1 when the order holds between a and b. Kernels read their
// operands only. Two matrices of different shapes under an order raise " sizes don't match"
// with the node; every other pair that cannot be ordered gives 0.
using OrdKernel = int (*)(Value* a, Value* b, PcNode* node);
extern const OrdKernel lesfun[25];
extern const OrdKernel leqfun[25];
