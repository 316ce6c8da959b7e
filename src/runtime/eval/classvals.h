// Class and conditional-class values: running a definition builds the class record.
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* buildClass(PcNode* node);
Value* buildConditional(PcNode* node);
