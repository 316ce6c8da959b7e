// Error-free sums and products of doubles (Knuth's two-sum, Dekker's product by Veltkamp's
// split, no fused multiply-add): the rounded result and the exact remainder.
#pragma once
#include <cmath>

namespace cephes {

struct TwoDouble {
  double hi, lo;
};

inline TwoDouble twoSum(double a, double b) {
  double s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

inline TwoDouble twoProduct(double a, double b) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  double p = a * b;
  double ca = kSplit * a, ah = ca - (ca - a), al = a - ah;
  double cb = kSplit * b, bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// ζ = 2/3 z^(3/2) of the Airy functions' exponent and phase, z >= 0, as an unevaluated sum of
// two doubles (good to some 2^-100 of ζ while z^(3/2) stays a normal double).
inline TwoDouble airyZeta(double z) {
  double s = std::sqrt(z);
  TwoDouble ss = twoProduct(s, s);
  double sLo = ((z - ss.hi) - ss.lo) / (2 * s);  // sqrt(z) = s + sLo
  TwoDouble p = twoProduct(z, s);
  double pLo = p.lo + z * sLo;  // z^(3/2) = p.hi + pLo
  constexpr double kTwoThirds = 0.6666666666666666, kTwoThirdsLo = 3.700743415417185e-17;
  TwoDouble q = twoProduct(p.hi, kTwoThirds);
  return twoSum(q.hi, q.lo + (p.hi * kTwoThirdsLo + pLo * kTwoThirds));
}

}  // namespace cephes
