// The rounding loops every instruction set's file compiles (rounding_sse2.cpp,
// rounding_avx2.cpp), one template over the direction, free of calls and branches.
#pragma once
#include "kernels/elements/rounding_lanes.h"

namespace {

// Below 2^52 in magnitude, adding 2^52 and taking it away again rounds to a whole number by
// the default rounding, to nearest with ties to even: nearbyint. A step of one towards the
// direction asked then gives floor or ceil, and the sign of x is put back last, which keeps
// the signed zeros the library gives (floor(-0.0), ceil(-0.5) and trunc(-0.5) are -0).
// From 2^52 on every double is whole, and NaN and the infinities are themselves. The builtins
// are always inlined, so no out-of-line copy compiled for one set is shared with another.
template <RoundTo To>
inline double roundOne(double x) {
  const double a = __builtin_fabs(x);
  double r = (a + 0x1p52) - 0x1p52;
  if constexpr (To == RoundTo::Trunc) {
    r = r > a ? r - 1 : r;
  } else {
    r = __builtin_copysign(r, x);
    if constexpr (To == RoundTo::Floor) r = r > x ? r - 1 : r;
    if constexpr (To == RoundTo::Ceil) r = r < x ? r + 1 : r;
  }
  return a < 0x1p52 ? __builtin_copysign(r, x) : x;
}

template <RoundTo To>
void roundLoop(const double* x, double* out, size_t n) {
  for (size_t k = 0; k < n; ++k) out[k] = roundOne<To>(x[k]);
}

constexpr RoundLoop kRoundLoops[] = {roundLoop<RoundTo::Floor>, roundLoop<RoundTo::Ceil>,
                                     roundLoop<RoundTo::Trunc>, roundLoop<RoundTo::Even>};
static_assert(sizeof kRoundLoops / sizeof kRoundLoops[0] == static_cast<size_t>(RoundTo::Count));

}  // namespace
