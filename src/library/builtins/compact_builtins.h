// The band and sparse paths of the shape, predicate, reduction and linear-algebra builtins.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// A band or sparse mask of 1.0 where test(element) holds. Band slots outside the matrix stay
// 0; a sparse mask stores the positions whose element passes (all of them when 0 passes).
Value* compactMask(Value* x, bool (*test)(double));
bool compactHasNan(Value* x);
// Sum of the elements: band slots outside the matrix are left out; a symmetric sparse
// matrix counts each off-diagonal entry twice.
double compactElementSum(Value* x, int skipnan);
// The first elements in row-major order laid out as rows x cols, as a sparse matrix.
Value* compactReshape(Value* x, uint32_t rows, uint32_t cols);

// The linear-algebra builtins' band and sparse cases; a is L2_BAND or L2_SPARSE and square
// where the builtin requires it; order and tol are read by the builtin as for dense values.
Value* compact_lu(Value* a, int order, double tol);    // holds the factor, returns a
Value* compact_LU(Value* a, int order, double tol);    // [L, U, P] or [L, U, P, Q]
Value* compact_qr(Value* a, int order);                // sparse only: holds a QR, returns a
Value* compact_QR(Value* a, int order);                // sparse only: [V, beta, p, R (, q)]
Value* compact_cholesky(Value* a);                     // upper R with A = R'R, or empty
Value* compact_inverse(Value* a, PcNode* node);
Value* compact_det(Value* a);
