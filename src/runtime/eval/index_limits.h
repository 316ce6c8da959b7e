// Lengths and last indices: # of a list, and what $ stands for in the brackets of a reference.
#pragma once
#include "values/matrix.h"

struct PcNode;

Matrix* getListLength(PcNode* node);     // #L
Matrix* getMaxLIndex(PcNode* node);      // $ in a list or hash entry's brackets
Matrix* getMaxMIndex(PcNode* node);      // $ in A[...]
Matrix* getMaxMIndexRow(PcNode* node);   // $ in the first item of A[i, j] or A[r; c]
Matrix* getMaxMIndexCol(PcNode* node);   // $ in the second item
Matrix* getMaxMIndexDiag(PcNode* node);  // $ in the second item of A[\, k]
