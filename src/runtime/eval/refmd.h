// Three-index and multidimensional references A[i, j, k] and A[i1, ..., in].
#pragma once
#include "values/matrix.h"

struct PcNode;

// Opcode 43: three indices; opcode 44: four or more. Operand 1 is the index list.
Matrix* getMatRef3(PcNode* node);
Matrix* getMatRefMd(PcNode* node);
