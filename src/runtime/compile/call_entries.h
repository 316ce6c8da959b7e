// The call entries of user functions, chosen by input count and shape: they bind the arguments
// and take the fast paths of real-scalar arguments and bodies; the function-literal node that
// chooses them.
#pragma once
#include "frontend/funccode.h"
#include "values/matrix.h"

struct PcNode;

// Chooses the five call entries of the code from its input count and shape.
void setFuncExe(FuncCode* code);
// Runs entry min(k, 4) of the function for the node's k arguments.
Value* callUfEntry(FuncRec* f, PcNode* call, Value* parent);
// The entries of a call standing as a condition with as many arguments as the function has
// inputs, by that count (1 to 3), for a body with an output whose frame needs no growing.
extern const UfCallEntry kConditionEntries[3];

// Node operation of a function literal: parameters and declared defaults, then the entries.
Value* setFuncParms(PcNode* node);
