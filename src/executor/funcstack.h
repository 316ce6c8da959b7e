// The function stack: frames of running calls, with the command-line frame at depth 0.
#pragma once
#include <cstdint>

void initFuncStack();
uint32_t getStackDepth();
// Unwinds to the command line after an error; prints the call-stack lines when deeper.
void dumpFuncStack();
