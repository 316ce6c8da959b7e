// Matrix entries as functions: the builtin values made by indexing with the placeholder ".",
// which read the matrix's elements, rows or columns at the indices they are called with.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Each returns a new unlinked builtin value holding one link on the stored matrix, or null
// for a kind whose entries cannot be read this way.
Value* newMatEntry1BfMat(Value* m, PcNode* node);     // M[.]: elements in storage order
Value* newMatEntry2BfMat(Value* m, PcNode* node);     // M[., .]: elements by row and column
Value* newMatEntryRowsBfMat(Value* b, PcNode* node);  // rows of B = M[:, j]
Value* newMatEntryColsBfMat(Value* b, PcNode* node);  // columns of B = M[i, :]
