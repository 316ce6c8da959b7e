// Division by the upper, lower and symmetric kinds: the triangles by substitution, a
// symmetric divisor with the factor it holds.
#pragma once
#include "values/matrix.h"

struct PcNode;

// True for L2_UPPER, L2_LOWER and L2_SYMM.
bool isTriSymm(const Value* m);

// A \ B and B / A for a structured divisor A and a real-element B: substitution for the
// triangles, the held factor for a symmetric A (made on first use and kept on A). A new real
// matrix; sizes that do not fit raise "sizes don't match". The node only words errors.
Value* bslStructured(Value* B, Value* A, PcNode* node);
Value* dvdStructured(Value* B, Value* A, PcNode* node);
