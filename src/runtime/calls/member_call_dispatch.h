// Member calls x.f(args): the node routines, which choose by the receiver's kind, and a field
// that does not hold a function, "called".
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// Node operations of member calls with 0, 1, 2, 3 and 4 or more arguments. Operand 0 is the
// field node (field index in its value, receiver expression as its operand 0), operand 1 the
// argument-list node.
Value* doMBFcall_0(PcNode* node);
Value* doMBFcall_1(PcNode* node);
Value* doMBFcall_2(PcNode* node);
Value* doMBFcall_3(PcNode* node);
Value* doMBFcall_N(PcNode* node);
// x.run() and x.output() of a variable x: an automaton's step and port-1 item without the choice
// by kind, anything else as doMBFcall_0.
Value* doVarRunCall(PcNode* node);
Value* doVarOutputCall(PcNode* node);
