// Lengths and last indices: # of a list, and what $ stands for in the brackets of a reference.
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* getListLength(PcNode* node);     // #L
Value* getMaxLIndex(PcNode* node);      // $ in a list or hash entry's brackets
Value* getMaxMIndex(PcNode* node);      // $ in A[...]
Value* getMaxMIndexRow(PcNode* node);   // $ in the first item of A[i, j] or A[r; c]
Value* getMaxMIndexCol(PcNode* node);   // $ in the second item
Value* getMaxMIndexDiag(PcNode* node);  // $ in the second item of A[\, k]
