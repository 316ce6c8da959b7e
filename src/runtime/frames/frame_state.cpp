// The one instance of the running program's frame state.
#include "runtime/frames/frame_state.h"

constinit FrameState g_frameState{};
