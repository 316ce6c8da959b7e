// Division by the upper, lower and symmetric kinds: the triangles by substitution, a
// symmetric divisor with the factor it holds.
#pragma once
#include "values/matrix.h"

struct PcNode;

// True for L2_UPPER, L2_LOWER and L2_SYMM.
bool isTriSymm(const Matrix* m);

// A \ B and B / A for a structured divisor A and a real-element B: substitution for the
// triangles, the held factor for a symmetric A (made on first use and kept on A). A new real
// matrix; sizes that do not fit raise "sizes don't match". The node only words errors.
Matrix* bslStructured(Matrix* B, Matrix* A, PcNode* node);
Matrix* dvdStructured(Matrix* B, Matrix* A, PcNode* node);

// The cells of the kind pairs, by divisor kind.
Matrix* bslRM_UPPER(Matrix* b, Matrix* u, PcNode* node);
Matrix* bslRM_LOWER(Matrix* b, Matrix* l, PcNode* node);
Matrix* bslRM_SYMM(Matrix* b, Matrix* s, PcNode* node);
Matrix* dvdRM_UPPER(Matrix* b, Matrix* u, PcNode* node);
Matrix* dvdRM_LOWER(Matrix* b, Matrix* l, PcNode* node);
Matrix* dvdRM_SYMM(Matrix* b, Matrix* s, PcNode* node);
