// Member calls whose receiver is an object or a class, the forced form x::C.f(args), calls
// with named arguments, and the operator and accessor members that operators call.
#pragma once
#include "values/matrix.h"

struct PcNode;

// obj.f(args): the member found by its access code, run with the object as parent (k is the
// argument-count code 0, 1, 2, 3 or 7).
Matrix* objectMemberCall(PcNode* node, Matrix* recv, int field, PcNode* args, int k);
// C.new(args): the constructor run with the class as parent.
Matrix* classNewCall(PcNode* node, Matrix* cls, PcNode* args, int k);
// x::C.f(args): the member as class C declares it.
Matrix* forcedMemberCall(PcNode* node, PcNode* forcing, int field, PcNode* args, int k);
// x.f{name = value, ...} on objects and classes.
Matrix* doMBFcall_Np(PcNode* node);

// An object's operator or accessor member with one argument (a value that is no user function
// multiplies the argument), and with two (a non-function gives the empty value).
Matrix* callMemberFunc(Matrix* fn, Matrix* arg, Matrix* parent, PcNode* node);
Matrix* callMemberFunc2(Matrix* fn, Matrix* a, Matrix* b, Matrix* parent, PcNode* node);
