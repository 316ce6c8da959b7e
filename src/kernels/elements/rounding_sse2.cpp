// The rounding loops on the baseline instruction set (two lanes).
#include "kernels/elements/rounding_loops.h"

const RoundLoop kRoundSse2[] = {kRoundLoops[0], kRoundLoops[1], kRoundLoops[2], kRoundLoops[3]};
