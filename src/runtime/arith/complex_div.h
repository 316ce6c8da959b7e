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
Value* dvdCS_CS(Value* b, Value* a, PcNode* node);
Value* dvdCS_RS(Value* b, Value* s, PcNode* node);
Value* dvdRS_CS(Value* s, Value* a, PcNode* node);
Value* dvdCM_CS(Value* B, Value* a, PcNode* node);
Value* dvdCS_CM(Value* b, Value* A, PcNode* node);
Value* dvdCM_RS(Value* B, Value* s, PcNode* node);
Value* dvdCS_RM(Value* b, Value* M, PcNode* node);
Value* dvdRS_CM(Value* s, Value* A, PcNode* node);
Value* dvdRM_CS(Value* M, Value* a, PcNode* node);

// X A = B; A must be square with B's column count, else "sizes don't match".
Value* dvdCM_CM(Value* B, Value* A, PcNode* node);
Value* dvdCM_RM(Value* B, Value* A, PcNode* node);
Value* dvdRM_CM(Value* B, Value* A, PcNode* node);
// A X = B; A must be square with B's row count, else "sizes don't match".
Value* bslCM_CM(Value* B, Value* A, PcNode* node);
Value* bslRM_CM(Value* B, Value* A, PcNode* node);
Value* bslCM_RM(Value* B, Value* A, PcNode* node);
