// Comparison and logical nodes, the truth of a condition node, and the subset tests.
#pragma once
#include "values/matrix.h"

struct PcNode;

// a == b, a != b, a < b, a > b, a <= b, a >= b: the truth singletons.
Matrix* testPcEqual(PcNode* node);
Matrix* testPcNotequal(PcNode* node);
Matrix* testPcLess(PcNode* node);
Matrix* testPcGreater(PcNode* node);
Matrix* testPcLequal(PcNode* node);
Matrix* testPcGequal(PcNode* node);
// !a, a && b, a || b: the truth singletons; the right operand runs only when it decides.
Matrix* testPcNot(PcNode* node);
Matrix* testPcAnd(PcNode* node);
Matrix* testPcOr(PcNode* node);

// The truth of a condition node, without building a truth value where it can; non-zero for
// true. The conditional jumps call it.
int getPcLogVal(PcNode* node);

// 1 when a is a subset (a proper subset) of b; pairs that cannot be decided raise "unable to
// determine if subset relation between the two arguments is true".
int testMatSubset(Matrix* a, Matrix* b, PcNode* node);
int testMatTsubset(Matrix* a, Matrix* b, PcNode* node);
