// Head nodes of function bodies (input domains, output initialisation and defaults) and f(*k).
#pragma once
#include "values/matrix.h"

struct PcNode;
// Head nodes of function bodies: input domains, output initialisation and defaults.
Value* checkInputDomain_1(PcNode* node);
Value* checkInputDomain_2(PcNode* node);
Value* checkInputDomain_3(PcNode* node);
Value* checkInputDomain_N(PcNode* node);
Value* checkOutputDomain_1(PcNode* node);
Value* checkOutputDomain_2(PcNode* node);
Value* checkOutputDomain_3(PcNode* node);
Value* checkOutputDomain_N(PcNode* node);
Value* setDefaultReturnValue(PcNode* node);
// f(*k): the declared default of input k of a user function or builtin.
Value* getDfltArgVal(PcNode* node);
