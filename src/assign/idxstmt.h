// Statements that assign into a part of a value: x[i] = v, x[i, j] = v, x[\] = v and L#i = v.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Each takes the statement node (operand 0 the indexing node over the target's l-value,
// operand 1 the value) and returns the target after the assignment, held by its slot.
Matrix* doRefAsgn(PcNode* node);    // opcode 5
Matrix* doRef2Asgn(PcNode* node);   // opcode 6
Matrix* doDiagAsgn(PcNode* node);   // opcode 18
Matrix* doListAsgn(PcNode* node);   // opcode 17
