// The choice of the rounding loops' instruction set: the vector math path's.
#include "kernels/elements/rounding_lanes.h"
#include "core/exits.h"
#include "kernels/elements/vector_math.h"

void roundLanes(RoundTo to, const double* x, double* out, size_t n) {
  const RoundLoop loop = (vecPath() >= VecPath::Avx2 ? kRoundAvx2 : kRoundSse2)[static_cast<size_t>(to)];
  forEachStretch(n, [&](size_t k0, size_t k1) { loop(x + k0, out + k0, k1 - k0); });
}
