// Division kernels with a complex operand: element-wise quotients and complex systems.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Every kernel takes (B, A, node): B the dividend, A the divisor (for the bsl kernels the
// solution of A X = B). CS, CM: complex scalar and matrix; RS, RM: real scalar and a value
// whose elements are doubles in rdata. Each returns a new unlinked complex value and changes
// neither operand. Quotients of complex numbers use Smith's method; a zero divisor gives NaN
// parts, a singular system infinities or NaN, never an error.

// Element by element (the scalar side is a scalar by construction).
Matrix* dvdCS_CS(Matrix* b, Matrix* a, PcNode* node);
Matrix* dvdCS_RS(Matrix* b, Matrix* s, PcNode* node);
Matrix* dvdRS_CS(Matrix* s, Matrix* a, PcNode* node);
Matrix* dvdCM_CS(Matrix* B, Matrix* a, PcNode* node);
Matrix* dvdCS_CM(Matrix* b, Matrix* A, PcNode* node);
Matrix* dvdCM_RS(Matrix* B, Matrix* s, PcNode* node);
Matrix* dvdCS_RM(Matrix* b, Matrix* M, PcNode* node);
Matrix* dvdRS_CM(Matrix* s, Matrix* A, PcNode* node);
Matrix* dvdRM_CS(Matrix* M, Matrix* a, PcNode* node);

// X A = B; A must be square with B's column count, else "sizes don't match".
Matrix* dvdCM_CM(Matrix* B, Matrix* A, PcNode* node);
Matrix* dvdCM_RM(Matrix* B, Matrix* A, PcNode* node);
Matrix* dvdRM_CM(Matrix* B, Matrix* A, PcNode* node);
// A X = B; A must be square with B's row count, else "sizes don't match".
Matrix* bslCM_CM(Matrix* B, Matrix* A, PcNode* node);
Matrix* bslRM_CM(Matrix* B, Matrix* A, PcNode* node);
Matrix* bslCM_RM(Matrix* B, Matrix* A, PcNode* node);
