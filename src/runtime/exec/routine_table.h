// The operation table: its filling at start-up, and the stand-in routine of unbuilt opcodes.
#pragma once
#include "frontend/routines.h"

// Fills both tables once at start-up.
void setTreeOprnFunc();
// The stand-in of every routine that a later layer provides: raises the undefined-operation error.
Value* undefinedOprn(PcNode* node);
