// Brackets on objects: o[i] and o[i, j] run the object's "_sqbracket" and "_sqbracket2" members.
#pragma once
#include "values/matrix.h"

struct PcNode;

// o[i]: the member "_sqbracket" run on the index value (a member that is no function is
// multiplied by it); error_dne naming the member when the class has none.
Value* objectIndexRef(Value* object, PcNode* node);
// o[i, j]: the member "_sqbracket2" run on the two items as given (no index check); the empty
// value for a member that is no function; the undefined-operation error when there is none.
Value* objectIndexRef2(Value* object, PcNode* node);
