// List literals: the list node that also carries the right operand of every binary product.
#pragma once
#include "values/matrix.h"

struct PcNode;

// No child: the empty value; one child: its value itself; several: a new list of them.
Matrix* buildMatList(PcNode* node);
