// Routines of the indexing nodes with the placeholder ".": M[.], M[., .], M[., j], M[i, .].
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* makeMatEntryFun1(PcNode* node);
Value* makeMatEntryFun2(PcNode* node);
// The rows and columns forms first read M[:, j] or M[i, :], the placeholder standing for the
// whole dimension.
Value* makeMatEntryFunRows(PcNode* node);
Value* makeMatEntryFunCols(PcNode* node);
