// The in-place arithmetic of x += e, x -= e, x *= e and x /= e: four kernel tables.
#pragma once
#include "values/matrix.h"

struct Variable;
struct PcNode;

// A kernel changes the variable's value (left, already unshared) where it lies, or stores the
// operator's result into the variable; it returns the variable's value afterwards. The right
// operand stays the caller's. The node only words messages.
using InplaceFun = Value* (*)(Value* left, Value* right, Variable* var, PcNode* node);

// Indexed by oprCell(left, right) (values/matrix.h).
extern const InplaceFun addfun[25];
extern const InplaceFun dedfun[25];
extern const InplaceFun mulfun[25];
extern const InplaceFun divfun[25];
