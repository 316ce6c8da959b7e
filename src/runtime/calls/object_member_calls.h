// Member calls whose receiver is an object or a class, the forced form x::C.f(args), and calls
// with named arguments.
#pragma once
#include "values/matrix.h"

struct PcNode;

// obj.f(args): the member found by its access code, run with the object as parent (k is the
// argument-count code 0, 1, 2, 3 or 7).
Value* objectMemberCall(PcNode* node, Value* recv, int field, PcNode* args, int k);
// C.new(args): the constructor run with the class as parent.
Value* classNewCall(PcNode* node, Value* cls, PcNode* args, int k);
// x::C.f(args): the member as class C declares it.
Value* forcedMemberCall(PcNode* node, PcNode* forcing, int field, PcNode* args, int k);
// x.f{name = value, ...} on objects and classes.
Value* doMBFcall_Np(PcNode* node);
