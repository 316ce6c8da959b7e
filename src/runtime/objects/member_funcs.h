// The operator and accessor members of objects, called with values already computed.
#pragma once
#include "values/matrix.h"

struct PcNode;

// An object's operator or accessor member with one argument (a value that is no user function
// multiplies the argument), and with two (a non-function gives the empty value).
Matrix* callMemberFunc(Matrix* fn, Matrix* arg, Matrix* parent, PcNode* node);
Matrix* callMemberFunc2(Matrix* fn, Matrix* a, Matrix* b, Matrix* parent, PcNode* node);
