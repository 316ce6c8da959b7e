// The fft, ifft and splinefit builtins.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

VELMO_BF_BODY(fft)
VELMO_BF_BODY(ifft)
