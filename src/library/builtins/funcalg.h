// Function algebra: builtin values made by operators on functions (sums, differences,
// negation, products, quotients, composition, intersection, union, rows and columns of
// functions), which apply their operands to the argument when called.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Each returns a new unlinked builtin value holding one link on every operand.
Matrix* newFPlusBfMat(Matrix* op1, Matrix* op2);       // "funcsum": op1(x) + op2(x)
Matrix* newFMinusBfMat(Matrix* op1, Matrix* op2);      // "funcsub": op1(x) - op2(x)
Matrix* newFNegBfMat(Matrix* op1);                     // "funcneg": -op1(x)
Matrix* newFCompBfMat(Matrix* op1, Matrix* op2);       // "funccomp": op1(op2(x))
Matrix* newFAmuBfMat(Matrix* op1, Matrix* op2);        // "funcamu": op1(x) * op2(x)
Matrix* newFAdvBfMat(Matrix* op1, Matrix* op2);        // "funcadv": op1(x) / op2(x)
Matrix* newFIntersectBfMat(Matrix* op1, Matrix* op2);  // "intersect": x in op1 and in op2
Matrix* newFUnionBfMat(Matrix* op1, Matrix* op2);      // "union": x in op1 or in op2
// A literal's elements (a list value): "funcvec" joins the results side by side, "funcmat"
// stacks them.
Matrix* newFVecBfMat(Matrix* list);
Matrix* newFMatBfMat(Matrix* list);

// An operand applied to x as the application product does it: a function is called with x,
// a set or class answers membership, and any other value multiplies x. A new temporary, a
// stored value or x itself.
Matrix* applyOperandTo(Matrix* op, Matrix* x, PcNode* node);
