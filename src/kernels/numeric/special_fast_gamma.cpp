// Fast forms of the gamma family: Γ and 1/Γ by recurrence onto [1, 2) in two doubles, and the
// normal distribution function through the fast erfc.
#include "kernels/numeric/special_fast_gamma.h"
#include <cmath>
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/numeric/special_fast.h"
#include "kernels/special/cephes.h"
#include "kernels/special/two_double.h"

namespace {

#include "kernels/numeric/special_fast_gamma_coefficients.inc"

using cephes::TwoDouble;
using cephes::twoProduct;

constexpr double kNaN = __builtin_nan("");

// a·b for a in two doubles, renormalised: the rounding of each step is kept, so a product of
// exact factors is good to about 2^-100 after 170 of them.
inline TwoDouble timesDouble(TwoDouble a, double b) {
  const TwoDouble p = twoProduct(a.hi, b);
  const double lo = p.lo + a.lo * b;
  const double hi = p.hi + lo;
  return {hi, lo - (hi - p.hi)};
}

// a·b in two doubles, and rounded once.
inline TwoDouble productOf(TwoDouble a, TwoDouble b) {
  const TwoDouble p = twoProduct(a.hi, b.hi);
  const double lo = p.lo + (a.hi * b.lo + a.lo * b.hi);
  const double hi = p.hi + lo;
  return {hi, lo - (hi - p.hi)};
}
inline double roundedProductOf(TwoDouble a, TwoDouble b) {
  const TwoDouble p = twoProduct(a.hi, b.hi);
  return p.hi + (p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// a/b rounded once (near enough: the quotient's remainder is formed exactly).
inline double quotientOf(TwoDouble a, TwoDouble b) {
  const double q = a.hi / b.hi;
  const TwoDouble qb = twoProduct(q, b.hi);
  const double r = ((a.hi - qb.hi) - qb.lo) + (a.lo - q * b.lo);
  return q + r / b.hi;
}

// The range the forms take: beyond it Γ overflows or 1/Γ is subnormal (or both reach past the
// double range on the negative side), and the recurrence would take more steps.
constexpr double kLowest = -170.0;
constexpr double kHighest = 171.0;

// Γ(x) = P / R (up) or 1 / (P R), with R = 1/Γ(1 + t) for t = x - floor(x) and P the product of
// the factors the recurrence takes from 1 + t to x, each exact (x - k or x + k within x's own
// last place): down from x to 1 + t for x >= 2, up from x to 1 + t below 1.
// P is kept below 2^900 by taking 2^900 out of it as often as it passes (scale counts them): the
// split of Dekker's product overflows from about 1e300.
struct GammaParts {
  TwoDouble p, r;
  bool up;
  int scale;
};

constexpr double kScaleTop = 0x1p900, kScaleDown = 0x1p-900;

inline void keepBelowScaleTop(GammaParts& g) {
  if (g.p.hi > kScaleTop || g.p.hi < -kScaleTop) {
    g.p = {g.p.hi * kScaleDown, g.p.lo * kScaleDown};
    ++g.scale;
  }
}

inline GammaParts gammaParts(double x) {
  const double n = std::floor(x);
  const double t = x - n;
  double s = kRecGammaNearOne[16];
  for (int j = 15; j >= 0; --j) s = s * t + kRecGammaNearOne[j];
  const double ts = t * s;
  const double rh = 1.0 + ts;
  GammaParts g{{1.0, 0.0}, {rh, (1.0 - rh) + ts}, n >= 1, 0};
  if (g.up) {
    for (double k = 1; k < n; ++k) {
      g.p = timesDouble(g.p, x - k);
      keepBelowScaleTop(g);
    }
  } else {
    for (double k = 0; k <= -n; ++k) {
      g.p = timesDouble(g.p, x + k);
      keepBelowScaleTop(g);
    }
  }
  return g;
}

// Whether the form takes x: inside the range, not tiny, and not a pole; whole positive numbers go
// to the factorial table for Γ.
inline bool formTakes(double x, bool wholeTooForPositive) {
  if (!(x >= kLowest && x <= kHighest) || std::fabs(x) < 0x1p-1000) return false;
  if (x == std::floor(x)) return x > 0 && wholeTooForPositive;
  return true;
}

inline double gammaOf(double x) {
  if (!formTakes(x, false)) return kNaN;
  const GammaParts g = gammaParts(x);
  // At most once scaled in the range: the result is a normal double either way, so the power of
  // two put back is exact.
  const double back = g.scale ? (g.up ? kScaleTop : kScaleDown) : 1.0;
  if (g.up) return quotientOf(g.p, g.r) * back;
  return quotientOf({1.0, 0.0}, productOf(g.p, g.r)) * back;
}

inline double rgammaOf(double x) {
  if (!formTakes(x, true)) return kNaN;
  const GammaParts g = gammaParts(x);
  const double back = g.scale ? (g.up ? kScaleDown : kScaleTop) : 1.0;
  if (g.up) return quotientOf(g.r, g.p) * back;
  return roundedProductOf(g.p, g.r) * back;
}

}  // namespace

double gammaForm(double x) { return gammaOf(x); }

void gammaFamilyMap(FastGammaFamily f, const double* x, double* out, size_t n) {
  switch (f) {
    case FastGammaFamily::Gamma:
      for (size_t k = 0; k < n; ++k) {
        const double v = gammaOf(x[k]);
        out[k] = v == v ? v : gamma_zj(x[k]);
      }
      break;
    case FastGammaFamily::Rgamma:
      for (size_t k = 0; k < n; ++k) {
        const double v = rgammaOf(x[k]);
        out[k] = v == v ? v : cephes::rgamma(x[k]);
      }
      break;
    case FastGammaFamily::Ndtr: {
      // erfc of the whole block by its fast form, then Φ from each.
      for (size_t k = 0; k < n; ++k) out[k] = cephes::ndtrErfcArgument(x[k]);
      constexpr size_t kPart = 256;
      double e[kPart];
      for (size_t k = 0; k < n; k += kPart) {
        const size_t m = n - k < kPart ? n - k : kPart;
        specialFastMap(FastSpecial::Erfc, out + k, e, m);
        for (size_t j = 0; j < m; ++j) out[k + j] = cephes::ndtrOfErfc(x[k + j], e[j]);
      }
      break;
    }
  }
}
