// Division by dense real matrices: the solvers behind the \ and / operators.
#pragma once
#include "values/matrix.h"

struct PcNode;

// B is the dividend and A the divisor; both keep their elements as row-major doubles (a
// real matrix or scalar, or a triangular, symmetric or processed value read as its elements).
// The node only words the errors. Results are new unlinked real values, except where a
// solve may hand back an unlinked B itself (solveRight*).

// A \ B. Square A: elimination on copies for orders up to 8 and for divisors that nothing
// holds; a linked real matrix of order 9 or more is factored once (it becomes processed) and
// solved with one refinement step. Wide A: the minimum-norm least-squares solution. Tall A:
// the cached QR (rank-deficient systems get the least-squares solution). A triangular
// divisor is solved by substitution, a symmetric one with the factor it holds (made on first
// use); a processed one uses its cache. Raises "sizes don't match" when the rows of A and B differ.
Value* solveLeftDense(Value* B, Value* A, PcNode* node);
// A \ B for a processed A: its cached LU (square) or QR (tall), made when absent.
// Other shapes raise "sizes don't match".
Value* solveLeftProcessed(Value* B, Value* A, PcNode* node);

// B / A, X A = B. Square A with as many columns as B: elimination on transposed copies up to
// order 16; from 17 a real matrix is factored once, linked or not, and solved with one
// refinement step. Non-square A with B's column count: least squares. Otherwise "sizes don't
// match". Triangular and symmetric divisors are solved as for A \ B.
Value* solveRightDense(Value* B, Value* A, PcNode* node);
// B / A for a processed A: its cached LU; a divisor that is not square with B's column count
// raises "cannot be evaluated".
Value* solveRightProcessed(Value* B, Value* A, PcNode* node);
