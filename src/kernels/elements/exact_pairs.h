// Sums and products of two doubles held exactly as a pair of doubles (Knuth's sum, Dekker's
// product): no fused multiply-add, whose presence would change the bits from one processor to
// another.
#pragma once

struct ExactPair {
  double hi, lo;
};

inline ExactPair twoSum(double a, double b) {
  const double s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Exact while |a|, |b| stay below 2^996 and the product's low half above the subnormals.
inline ExactPair twoProduct(double a, double b) {
  const double p = a * b;
  const double ca = 134217729.0 * a, ah = ca - (ca - a), al = a - ah;
  const double cb = 134217729.0 * b, bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
