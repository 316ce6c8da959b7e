// Calls of user functions with values already computed (predicates, operators, comparators).
#pragma once
#include "values/matrix.h"

struct FuncRec;
struct PcNode;

// The function must have exactly one input; the result is the caller's temporary.
Matrix* callUfByMat(FuncRec* f, Matrix* arg, PcNode* node);
// A list's items spread over the inputs (one input takes the list itself).
Matrix* callUfByList(FuncRec* f, Matrix* list, PcNode* node);
