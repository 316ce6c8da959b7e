// The last statement of a class constructor: the new object from the constructor's locals.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Makes the object of the class being constructed (the frame's parent) into slot 0.
Value* struct2obj(PcNode* node);
