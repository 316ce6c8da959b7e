// Node operations of call sites of user functions.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Callee in a global (by index), in a slot of the current frame, or the running function;
// the suffix is the argument count, 7 for four or more.
Value* doUFCall_0(PcNode* node);
Value* doUFCall_1(PcNode* node);
Value* doUFCall_2(PcNode* node);
Value* doUFCall_3(PcNode* node);
Value* doUFCall_N(PcNode* node);
Value* evalFunc_0(PcNode* node);
Value* evalFunc_1(PcNode* node);
Value* evalFunc_2(PcNode* node);
Value* evalFunc_3(PcNode* node);
Value* evalFunc_N(PcNode* node);
Value* doSelfCall_0(PcNode* node);
Value* doSelfCall_1(PcNode* node);
Value* doSelfCall_2(PcNode* node);
Value* doSelfCall_3(PcNode* node);
Value* doSelfCall_N(PcNode* node);
// f{name = value, ...}: user functions and builtins.
Value* doNpFCall(PcNode* node);

