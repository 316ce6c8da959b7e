// The operator and accessor members of objects, called with values already computed.
#pragma once
#include "values/matrix.h"

struct PcNode;

// An object's operator or accessor member with one argument (a value that is no user function
// multiplies the argument), and with two (a non-function gives the empty value).
Value* callMemberFunc(Value* fn, Value* arg, Value* parent, PcNode* node);
Value* callMemberFunc2(Value* fn, Value* a, Value* b, Value* parent, PcNode* node);
