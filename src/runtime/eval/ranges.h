// Evenly spaced vectors (a:b, a:s:b), interval literals (a to b) and the union and
// intersection of sets.
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* getTreeColon1(PcNode* node);            // a:b
Value* getTreeColon2(PcNode* node);            // a:s:b, operands a, s, b
Value* makeInterval(PcNode* node);             // a to b; node->value holds the closed ends
Value* buildMatSetUnion(PcNode* node);         // S \/ T
Value* buildMatSetIntersection(PcNode* node);  // S /\ T
// The end a counting loop over a:s:b compares its counter with, so that it makes as many
// passes as the range a:s:b has elements.
double countingLoopEnd(double start, double end, double step);

// The closed-end flags of an interval node: 3 both ends closed, 2 the low end only, 1 the
// high end only, 0 neither.
constexpr uint32_t ITV_LOW_CLOSED = 2;
constexpr uint32_t ITV_HIGH_CLOSED = 1;
