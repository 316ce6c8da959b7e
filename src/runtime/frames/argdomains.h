// Head nodes of function bodies (input domains, output initialisation and defaults) and f(*k).
#pragma once
#include "values/matrix.h"

struct PcNode;
// Head nodes of function bodies: input domains, output initialisation and defaults.
Matrix* checkInputDomain_1(PcNode* node);
Matrix* checkInputDomain_2(PcNode* node);
Matrix* checkInputDomain_3(PcNode* node);
Matrix* checkInputDomain_7(PcNode* node);
Matrix* checkOutputDomain_1(PcNode* node);
Matrix* checkOutputDomain_2(PcNode* node);
Matrix* checkOutputDomain_3(PcNode* node);
Matrix* checkOutputDomain_7(PcNode* node);
Matrix* setDefaultReturnValue(PcNode* node);
// f(*k): the declared default of input k of a user function or builtin.
Matrix* getDfltArgVal(PcNode* node);
