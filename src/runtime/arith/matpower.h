// Integer powers of square matrices. The power operator has checked that A is
// square and n whole; the node serves only error messages. Every result is a new temporary:
// n = 0 gives the real identity, n = 1 a copy, n >= 2 repeated squaring, n < 0 powers of
// the inverse.
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* matpow_d(Value* a, int n, PcNode* node);
Value* matpow_i(Value* a, int n, PcNode* node);
Value* matpow_c(Value* a, int n, PcNode* node);
Value* matpow_generic(Value* a, int n, PcNode* node);
