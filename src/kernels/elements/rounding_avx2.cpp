// The rounding loops on AVX2 (four lanes); this file alone is compiled for it.
#include "kernels/elements/rounding_loops.h"

const RoundLoop kRoundAvx2[] = {kRoundLoops[0], kRoundLoops[1], kRoundLoops[2], kRoundLoops[3]};
