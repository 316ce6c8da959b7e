// The choice of the rounding loops' instruction set: the vector math path's.
#include "kernels/elements/rounding_lanes.h"
#include "kernels/elements/vector_math.h"

void roundLanes(RoundTo to, const double* x, double* out, size_t n) {
  const RoundLoop* loops = vecPath() >= VecPath::Avx2 ? kRoundAvx2 : kRoundSse2;
  loops[static_cast<size_t>(to)](x, out, n);
}
