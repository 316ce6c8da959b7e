// Two-index reference A[i, j]: the rows and columns that two indices select.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Opcode 42: operand 0 the value, operand 1 a sequence of the row and the column index.
Matrix* getMatRef2(PcNode* node);
// Opcode 42 on a local variable indexed by two real-scalar variables or literals: value and
// indices are read from their slots; cases it does not serve go to getMatRef2.
Matrix* getMatRef2_v_vrs(PcNode* node);
// The same selection of an evaluated real or complex value (upper, lower and symmetric
// included) by operands 0 and 1 of the index list; releases the index values, not the value.
Matrix* matref2(Matrix* value, PcNode* indexList);
