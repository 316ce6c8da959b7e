// The fft, ifft and splinefit builtins.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

VELMO_BF_BODY(fft)
VELMO_BF_BODY(ifft)

// The shared body of fft and ifft: sign -1 forward, +1 inverse; scaling 1 none, -1 divides
// by the number of elements; name for messages.
Value* do_fft(int sign, double scaling, Value* a, PcNode* node, const char* name);
