// The operators as functions of two values (one for the unary ones), for the code that
// applies an operator to values it already holds: builtins, folding literals, domains.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Each runs the cell of its operator's table for the operands' storage classes. They release
// nothing and link nothing: the caller owns operands and result. The node only words errors.
Value* getMatSum(Value* a, Value* b, PcNode* node);
Value* getMatSub(Value* a, Value* b, PcNode* node);
Value* getMatProduct(Value* a, Value* b, PcNode* node);
Value* getMatSlash(Value* a, Value* b, PcNode* node);
Value* getMatBsl(Value* a, Value* b, PcNode* node);  // a \ b
Value* getMatPow(Value* a, Value* b, PcNode* node);
Value* getMatNeg(Value* x, PcNode* node);
Value* getMatTrs(Value* x, PcNode* node);
