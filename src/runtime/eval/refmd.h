// Three-index and multidimensional references A[i, j, k] and A[i1, ..., in].
#pragma once
#include "values/matrix.h"

struct PcNode;

// OP_REF3: three indices; OP_REFMD: four or more. Operand 1 is the index list.
Value* getMatRef3(PcNode* node);
Value* getMatRefMd(PcNode* node);
