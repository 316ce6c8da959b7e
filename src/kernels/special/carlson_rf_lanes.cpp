// R_F by Carlson's duplication in extended precision, several arguments in step: the operations of
// the special-function library's routine of one (Boost's ellint_rf at the extended precision it
// takes for doubles), in its order, so its bits.
#include "kernels/special/carlson_rf_lanes.h"
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace cephes {
namespace {

// The routine's bound on the steps' shrinking spread, (3 eps)^(-1/8) of the extended format,
// the routine's own constant to the bit: the correctly rounded power, written out, as not every
// compiler works out powl in a constant expression.
constexpr long double kRfSpreadFactor = 0xc.ca17ddd9b42b9a3p+4L;
// The argument counts that run in step, and the steps past which an argument is left to the
// routine (the spread falls by 4 a step: some ten steps take any finite arguments).
constexpr int kRfInStep = 4;
constexpr int kRfMostSteps = 64;

bool rfApart(double x, double y, double z) {
  return x > 0 && y > 0 && z > 0 && x <= DBL_MAX && y <= DBL_MAX && z <= DBL_MAX && x != y && y != z && x != z;
}

// R_F of kRfInStep arguments, all in the general case.
void rfInStep(const double* x, const double* y, double z, double* out) {
  long double xn[kRfInStep], yn[kRfInStep], zn[kRfInStep], an[kRfInStep], a0[kRfInStep], q[kRfInStep], fn[kRfInStep];
  bool going[kRfInStep];
  for (int l = 0; l < kRfInStep; ++l) {
    xn[l] = x[l];
    yn[l] = y[l];
    zn[l] = z;
    an[l] = (xn[l] + yn[l] + zn[l]) / 3;
    a0[l] = an[l];
    q[l] = kRfSpreadFactor * std::max(std::max(std::fabs(an[l] - xn[l]), std::fabs(an[l] - yn[l])), std::fabs(an[l] - zn[l]));
    fn[l] = 1;
    going[l] = true;
  }
  int left = kRfInStep;
  for (int k = 1; k < kRfMostSteps && left > 0; ++k) {
    left = 0;
    for (int l = 0; l < kRfInStep; ++l) {
      if (!going[l]) continue;
      const long double rootX = std::sqrt(xn[l]), rootY = std::sqrt(yn[l]), rootZ = std::sqrt(zn[l]);
      const long double lambda = rootX * rootY + rootX * rootZ + rootY * rootZ;
      an[l] = (an[l] + lambda) / 4;
      xn[l] = (xn[l] + lambda) / 4;
      yn[l] = (yn[l] + lambda) / 4;
      zn[l] = (zn[l] + lambda) / 4;
      q[l] /= 4;
      fn[l] *= 4;
      going[l] = !(q[l] < std::fabs(an[l]));
      left += going[l];
    }
  }
  for (int l = 0; l < kRfInStep; ++l) {
    const long double X = (a0[l] - static_cast<long double>(x[l])) / (an[l] * fn[l]);
    const long double Y = (a0[l] - static_cast<long double>(y[l])) / (an[l] * fn[l]);
    const long double Z = -X - Y;
    const long double e2 = X * Y - Z * Z, e3 = X * Y * Z;
    const long double r = (1 + e3 * (1.0L / 14 + 3 * e3 / 104) +
                           e2 * (-1.0L / 10 + e2 / 24 - (3 * e3) / 44 - 5 * e2 * e2 / 208 + e2 * e3 / 16)) /
                          std::sqrt(an[l]);
    // Past the doubles the routine's narrowing answers alone (an infinity where the plain
    // conversion would round to the largest double).
    out[l] = going[l] || !(r <= DBL_MAX) ? NAN : static_cast<double>(r);
  }
}

}  // namespace

void carlsonRFApart(const double* x, const double* y, double z, double* out, size_t n) {
  // The general case's arguments gathered, kRfInStep at a time; the last group filled with a
  // copy of its first.
  double gx[kRfInStep], gy[kRfInStep], r[kRfInStep];
  size_t place[kRfInStep];
  int filled = 0;
  auto flush = [&] {
    for (int l = filled; l < kRfInStep; ++l) {
      gx[l] = gx[0];
      gy[l] = gy[0];
    }
    rfInStep(gx, gy, z, r);
    for (int l = 0; l < filled; ++l) out[place[l]] = r[l];
    filled = 0;
  };
  for (size_t k = 0; k < n; ++k) {
    if (!rfApart(x[k], y[k], z)) {
      out[k] = NAN;
      continue;
    }
    gx[filled] = x[k];
    gy[filled] = y[k];
    place[filled++] = k;
    if (filled == kRfInStep) flush();
  }
  if (filled > 0) flush();
}

}  // namespace cephes
