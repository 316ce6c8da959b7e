// Function algebra: builtin values made by operators on functions (sums, differences,
// negation, products, quotients, composition, intersection, union, rows and columns of
// functions), which apply their operands to the argument when called.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Each returns a new unlinked builtin value holding one link on every operand.
Value* newFPlusBfMat(Value* op1, Value* op2);       // "funcsum": op1(x) + op2(x)
Value* newFMinusBfMat(Value* op1, Value* op2);      // "funcsub": op1(x) - op2(x)
Value* newFNegBfMat(Value* op1);                     // "funcneg": -op1(x)
Value* newFCompBfMat(Value* op1, Value* op2);       // "funccomp": op1(op2(x))
Value* newFAmuBfMat(Value* op1, Value* op2);        // "funcamu": op1(x) * op2(x)
Value* newFAdvBfMat(Value* op1, Value* op2);        // "funcadv": op1(x) / op2(x)
Value* newFIntersectBfMat(Value* op1, Value* op2);  // "intersect": x in op1 and in op2
Value* newFUnionBfMat(Value* op1, Value* op2);      // "union": x in op1 or in op2
// A literal's elements (a list value): "funcvec" joins the results side by side, "funcmat"
// stacks them.
Value* newFVecBfMat(Value* list);
Value* newFMatBfMat(Value* list);

// An operand applied to x as the application product does it: a function is called with x,
// a set or class answers membership, and any other value multiplies x. A new temporary, a
// stored value or x itself.
Value* applyOperandTo(Value* op, Value* x, PcNode* node);
