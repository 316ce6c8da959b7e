// The operation table: its filling at start-up, with the stand-in routine of unbuilt opcodes.
#pragma once
#include "frontend/routines.h"

// Fills both tables once at start-up; pcStandInOprn raises the undefined-operation error.
void setTreeOprnFunc();
