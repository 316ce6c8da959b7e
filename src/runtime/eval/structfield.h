// Field access x.f: the kind's own fields first, then the automatic fields of values.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Node operation of x.f (field index in the node, x its operand 0). A field the value has not
// raises "field doesn't exist".
Matrix* getStructField(PcNode* node);
