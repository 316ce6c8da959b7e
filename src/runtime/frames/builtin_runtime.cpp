// The current frame's variables as builtins see them.
#include "runtime/frames/builtin_runtime.h"
#include "runtime/frames/funcstack.h"

uint32_t currentFrameSlotCount() { return persistent().top->vars->count; }

const Variable* currentFrameSlot(uint32_t k) { return static_cast<const Variable*>(elementAt(persistent().top->vars, k)); }
