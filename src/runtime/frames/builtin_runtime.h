// What builtins ask of the running interpreter's variables: storing into a variable that an
// address names, and the variables of the current frame (the ws listing).
#pragma once
#include <cstdint>
#include "values/matrix.h"
#include "values/payload.h"  // the Variable record, the value layer's, which addresses name

// Links the value, releases the variable's old one, stores and returns the value.
Value* updateVariable(Variable* v, Value* value);

// The named slots of the current frame, slot 0 (the result, ans on the command line) first.
uint32_t currentFrameSlotCount();
const Variable* currentFrameSlot(uint32_t k);

// A new variable record holding the value, linked (the input list of a builtin descriptor).
Variable* newVar(int symbol, Value* value);
