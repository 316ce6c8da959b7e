// Arithmetic trees over real scalars computed in doubles, with no temporary records.
#pragma once
#include "frontend/tree.h"
#include "values/matrix.h"

// The tree's value when every variable it reads holds a real scalar: +, -, * and / over
// variables and real-scalar literals, each operation the one its kernel would do, in the
// same order, so the double is the one the general route gives. False when some variable
// holds anything else; the caller then takes the general route.
bool evalScalarTree(const PcNode* node, double* out);

// An operand of any node read as a double without evaluating it: a variable holding a real
// scalar, a real-scalar literal, or a tree as above. False for anything else.
bool evalScalarOperand(const PcNode* node, double* out);

// Routine of the root of such a tree: the double in a new real scalar, else the node's
// general operator routine.
Matrix* getTreeScalarExpr(PcNode* node);
