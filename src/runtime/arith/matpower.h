// Integer powers of square matrices. The power operator has checked that A is
// square and n whole; the node serves only error messages. Every result is a new temporary:
// n = 0 gives the real identity, n = 1 a copy, n >= 2 repeated squaring, n < 0 powers of
// the inverse.
#pragma once
#include "values/matrix.h"

struct PcNode;

Matrix* matpow_d(Matrix* a, int n, PcNode* node);
Matrix* matpow_i(Matrix* a, int n, PcNode* node);
Matrix* matpow_c(Matrix* a, int n, PcNode* node);
Matrix* matpow_generic(Matrix* a, int n, PcNode* node);
