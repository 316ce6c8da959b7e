// The normal distribution function from erfc, inline for the loops that take erfc a block at a
// time.
#pragma once
#include <cmath>
#include "kernels/special/two_double.h"

namespace cephes {

// Φ(x) = erfc(-x/√2)/2: the argument of erfc, -x/√2 rounded.
inline double ndtrErfcArgument(double x) { return -x / 1.4142135623730951; }

// Φ(x) from erfc at z = ndtrErfcArgument(x). In the lower tail the rounding of x/√2 would cost 2z²
// ulp (1e-13 at 1e-300): the part of -x/√2 the double drops is put back by erfc's logarithmic
// derivative, -(2z + 1/z). Where erfc underflowed to 0 (z past 27) Φ is 0 too: the correction
// is not taken there, where its exact product would overflow (NaN) or its factor turn negative (-0).
inline double ndtrOfErfc(double x, double erfcOfZ) {
  const double z = ndtrErfcArgument(x);
  double r = 0.5 * erfcOfZ;
  if (z > 1 && r > 0 && std::isfinite(z)) {
    constexpr double kInvSqrt2Lo = -4.8336466567264565e-17;  // 1/√2 - 0.7071067811865476
    const TwoDouble p = twoProduct(-x, 0.7071067811865476);
    const double dz = (p.hi - z) + (p.lo - x * kInvSqrt2Lo);  // the exact -x/√2 less z
    r *= 1 - (2 * z + 1 / z) * dz;
  }
  return r;
}

}  // namespace cephes
