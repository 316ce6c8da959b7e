// The operators as functions of two values (one for the unary ones), for the code that
// applies an operator to values it already holds: builtins, folding literals, domains.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Each runs the cell of its operator's table for the operands' storage classes. They release
// nothing and link nothing: the caller owns operands and result. The node only words errors.
Matrix* getMatSum(Matrix* a, Matrix* b, PcNode* node);
Matrix* getMatSub(Matrix* a, Matrix* b, PcNode* node);
Matrix* getMatProduct(Matrix* a, Matrix* b, PcNode* node);
Matrix* getMatSlash(Matrix* a, Matrix* b, PcNode* node);
Matrix* getMatBsl(Matrix* a, Matrix* b, PcNode* node);  // a \ b
Matrix* getMatPow(Matrix* a, Matrix* b, PcNode* node);
Matrix* getMatMod(Matrix* a, Matrix* b, PcNode* node);
Matrix* getMatDmu(Matrix* a, Matrix* b, PcNode* node);
Matrix* getMatDdv(Matrix* a, Matrix* b, PcNode* node);
Matrix* getMatDpw(Matrix* a, Matrix* b, PcNode* node);
Matrix* getMatNeg(Matrix* x, PcNode* node);
Matrix* getMatTrs(Matrix* x, PcNode* node);
