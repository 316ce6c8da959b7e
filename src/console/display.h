// The display of values in the console, chosen by kind.
#pragma once
#include "values/matrix.h"

// Prints the value as the user sees it after a statement that shows its result and returns
// it; in screen mode prints nothing and returns the null value. Neither links nor releases.
Value* dispMat(Value* value);
