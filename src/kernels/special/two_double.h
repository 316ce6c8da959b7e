// Error-free sums and products of doubles (Knuth's two-sum, Dekker's product by Veltkamp's
// split, no fused multiply-add): the rounded result and the exact remainder.
#pragma once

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

}  // namespace cephes
