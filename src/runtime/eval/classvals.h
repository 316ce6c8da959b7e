// Class and conditional-class values: running a definition builds the class record.
#pragma once
#include "values/matrix.h"

struct PcNode;

Matrix* buildClass(PcNode* node);
Matrix* buildConditional(PcNode* node);
