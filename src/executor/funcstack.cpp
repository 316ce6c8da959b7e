// The function stack: frames of running calls, with the command-line frame at depth 0.
#include "executor/funcstack.h"

namespace {
uint32_t depth = 0;
}

void initFuncStack() { depth = 0; }

uint32_t getStackDepth() { return depth; }

void dumpFuncStack() { depth = 0; }
