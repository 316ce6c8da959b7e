// Lengths and last indices (# and $), membership and subset operators.
#pragma once
#include "values/matrix.h"

struct PcNode;

Matrix* getListLength(PcNode* node);     // #L
Matrix* getMaxLIndex(PcNode* node);      // $ in a list or hash entry's brackets
Matrix* getMaxMIndex(PcNode* node);      // $ in A[...]
Matrix* getMaxMIndexRow(PcNode* node);   // $ in the first item of A[i, j] or A[r; c]
Matrix* getMaxMIndexCol(PcNode* node);   // $ in the second item
Matrix* getMaxMIndexDiag(PcNode* node);  // $ in the second item of A[\, k]

Matrix* checkTreeMemberShip(PcNode* node);  // x (- S and S -) x, operands x, S
Matrix* checkListEntry(PcNode* node);       // x in S
Matrix* checkSubset(PcNode* node);          // a (= b
Matrix* checkSuperset(PcNode* node);        // a =) b
Matrix* checkTSubset(PcNode* node);         // a (< b
Matrix* checkTSuperset(PcNode* node);       // a >) b
