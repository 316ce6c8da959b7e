// List literals, and the list of one item the parser puts around the right operand of a written
// product, which so reads as a call's argument list (asArgumentList, frontend/parser.cpp).
#pragma once
#include "values/matrix.h"

struct PcNode;

// No child: the empty value; one child: its value itself; several: a new list of them.
Value* buildMatList(PcNode* node);
