// Node operations of call sites of user functions.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Callee in a global (by index), in a slot of the current frame, or the running function;
// the suffix is the argument count, 7 for four or more.
Matrix* doUFCall_0(PcNode* node);
Matrix* doUFCall_1(PcNode* node);
Matrix* doUFCall_2(PcNode* node);
Matrix* doUFCall_3(PcNode* node);
Matrix* doUFCall_7(PcNode* node);
Matrix* evalFunc_0(PcNode* node);
Matrix* evalFunc_1(PcNode* node);
Matrix* evalFunc_2(PcNode* node);
Matrix* evalFunc_3(PcNode* node);
Matrix* evalFunc_7(PcNode* node);
Matrix* doSelfCall_0(PcNode* node);
Matrix* doSelfCall_1(PcNode* node);
Matrix* doSelfCall_2(PcNode* node);
Matrix* doSelfCall_3(PcNode* node);
Matrix* doSelfCall_7(PcNode* node);
// f{name = value, ...}: user functions and builtins.
Matrix* doNpFCall(PcNode* node);

